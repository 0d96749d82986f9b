#pragma once

#include <cmath>

#include "emf/emf_writer.h"

// Where emf2svg-conv puts the logical points of a metafile in its SVG: through the metafile's
// last mapping onto the reference device, then scaled so that the header's bounds fill the
// requested width. Coordinates are those inside the SVG's translating group.
class TSvgFit {
 public:
  TSvgFit(const TEmfWriter& writer, int svgWidth)
      : mapping_(writer.Mapping()),
        fit_(static_cast<double>(svgWidth) / (writer.Bounds().Right - writer.Bounds().Left)) {}

  double SvgX(double logicalX) const {
    return ((logicalX - mapping_.WindowOrg().X) * mapping_.ScaleX() + mapping_.ViewportOrg().X) *
           fit_;
  }
  double SvgY(double logicalY) const {
    return ((logicalY - mapping_.WindowOrg().Y) * mapping_.ScaleY() + mapping_.ViewportOrg().Y) *
           fit_;
  }
  double LogicalX(double svgX) const {
    return (svgX / fit_ - mapping_.ViewportOrg().X) / mapping_.ScaleX() + mapping_.WindowOrg().X;
  }
  double LogicalY(double svgY) const {
    return (svgY / fit_ - mapping_.ViewportOrg().Y) / mapping_.ScaleY() + mapping_.WindowOrg().Y;
  }
  // SVG units per logical unit along y, for heights.
  double ScaleY() const { return std::abs(mapping_.ScaleY()) * fit_; }

 private:
  TEmfMapping mapping_;
  double fit_;
};
