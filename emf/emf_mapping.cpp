#include "emf/emf_mapping.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

int32_t MillimetersOf(int32_t micrometers) {
  return static_cast<int32_t>(std::lround(micrometers / 1000.0));
}

namespace {

// Logical units per millimetre of the fixed modes; 0 for the free ones and MM_TEXT.
double UnitsPerMillimeter(TEmfMapMode mode) {
  switch (mode) {
    case TEmfMapMode::mmLoMetric:
      return 10.0;
    case TEmfMapMode::mmHiMetric:
      return 100.0;
    case TEmfMapMode::mmLoEnglish:
      return 100.0 / 25.4;
    case TEmfMapMode::mmHiEnglish:
      return 1000.0 / 25.4;
    case TEmfMapMode::mmTwips:
      return 1440.0 / 25.4;
    default:
      return 0.0;
  }
}

bool IsFree(TEmfMapMode mode) {
  return mode == TEmfMapMode::mmIsotropic || mode == TEmfMapMode::mmAnisotropic;
}

int32_t Round(double value) { return static_cast<int32_t>(std::lround(value)); }

}  // namespace

TEmfMapping::TEmfMapping(const TEmfDevice& device) : device_(device) {}

// Like GDI: a fixed mode sets both extents from the device's size, MM_TEXT makes them 1:1, and
// switching to a free mode keeps the extents the previous mode left.
void TEmfMapping::SetMapMode(TEmfMapMode mode) {
  mode_ = mode;
  const double perMm = UnitsPerMillimeter(mode);
  if (perMm > 0) {
    windowExt_ = {Round(MillimetersOf(device_.micrometersX) * perMm),
                  Round(MillimetersOf(device_.micrometersY) * perMm)};
    viewportExt_ = {device_.pixelsX, -device_.pixelsY};
  } else if (mode == TEmfMapMode::mmText) {
    windowExt_ = {1, 1};
    viewportExt_ = {1, 1};
  } else if (mode == TEmfMapMode::mmIsotropic) {
    FitIsotropic();
  }
}

void TEmfMapping::SetWindowOrg(TPoint origin) { windowOrg_ = origin; }

void TEmfMapping::SetWindowExt(TPoint extent) {
  if (!IsFree(mode_) || extent.X == 0 || extent.Y == 0) return;
  windowExt_ = extent;
  if (mode_ == TEmfMapMode::mmIsotropic) FitIsotropic();
}

void TEmfMapping::SetViewportOrg(TPoint origin) { viewportOrg_ = origin; }

void TEmfMapping::SetViewportExt(TPoint extent) {
  if (!IsFree(mode_) || extent.X == 0 || extent.Y == 0) return;
  viewportExt_ = extent;
  if (mode_ == TEmfMapMode::mmIsotropic) FitIsotropic();
}

TEmfMapMode TEmfMapping::MapMode() const { return mode_; }
TPoint TEmfMapping::WindowOrg() const { return windowOrg_; }
TPoint TEmfMapping::WindowExt() const { return windowExt_; }
TPoint TEmfMapping::ViewportOrg() const { return viewportOrg_; }
TPoint TEmfMapping::ViewportExt() const { return viewportExt_; }

double TEmfMapping::ScaleX() const { return double(viewportExt_.X) / windowExt_.X; }
double TEmfMapping::ScaleY() const { return double(viewportExt_.Y) / windowExt_.Y; }

TPoint TEmfMapping::LogicalToDevice(TPoint logical) const {
  return {Round((double(logical.X) - windowOrg_.X) * ScaleX() + viewportOrg_.X),
          Round((double(logical.Y) - windowOrg_.Y) * ScaleY() + viewportOrg_.Y)};
}

TPoint TEmfMapping::DeviceToLogical(TPoint device) const {
  return {Round((double(device.X) - viewportOrg_.X) / ScaleX() + windowOrg_.X),
          Round((double(device.Y) - viewportOrg_.Y) / ScaleY() + windowOrg_.Y)};
}

// Isotropic mode keeps one logical unit equally long in x and y on the device: the viewport
// extent whose scale is larger shrinks to the other's, keeping its sign.
void TEmfMapping::FitIsotropic() {
  const double pxPerMmX = double(device_.pixelsX) * 1000.0 / device_.micrometersX;
  const double pxPerMmY = double(device_.pixelsY) * 1000.0 / device_.micrometersY;
  const double mmX = std::abs(ScaleX()) / pxPerMmX;  // millimetres per logical unit
  const double mmY = std::abs(ScaleY()) / pxPerMmY;
  if (mmX > mmY) {
    const int32_t x = Round(std::abs(double(windowExt_.X)) * mmY * pxPerMmX);
    viewportExt_.X = (viewportExt_.X < 0 ? -1 : 1) * std::max(x, 1);
  } else if (mmY > mmX) {
    const int32_t y = Round(std::abs(double(windowExt_.Y)) * mmX * pxPerMmY);
    viewportExt_.Y = (viewportExt_.Y < 0 ? -1 : 1) * std::max(y, 1);
  }
}
