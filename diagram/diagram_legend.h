#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "plot/winplot.h"

// The legend of a page's curves, on a white framed box in a corner of a panel: a row per output
// with a sample of its line and its node ("Knoten 3", with the variable part's own value when
// there is one), and for a variable part a block with a sample of every output's variant line
// beside the part's values ("R2 = 500,0; 2,000k; ..."), wrapped over as many rows as they need.
class TDiagramLegend {
 public:
  struct TPen {
    TColor Color = 0;
    uint16_t Style = 0;
    uint16_t Width = 1;
  };
  // Rows that share their line samples: the samples are spread over the rows' height. Rows after
  // the first stand indented, under the first value.
  struct TBlock {
    std::vector<TPen> Pens;
    std::vector<std::string> Rows;
    double Indent = 0;
  };

  // Curve points covered by a box in user coordinates.
  using TCoverage = std::function<int(const TFRect&)>;

  TDiagramLegend(const TCircuitModel& model, int outputs);

  // Draws the legend in the corner of the panel where its box meets none of the keep-out areas
  // (axis labels) and covers the fewest curve points. Nothing is drawn when no corner has room.
  // Returns the box.
  std::optional<TFRect> Draw(TPlot& P, const TPanelFrame& panel,
                             const std::vector<TFRect>& keepOut, const TCoverage& covered) const;

 private:
  // The blocks laid out for the plot's current text height, values wrapped at `wrap`.
  std::vector<TBlock> Blocks(TPlot& P, double wrap) const;
  TFPoint BoxSize(TPlot& P, const std::vector<TBlock>& blocks) const;
  void DrawBox(TPlot& P, const TFRect& box, const std::vector<TBlock>& blocks) const;

  const TCircuitModel& model_;
  int outputs_;
  bool variable_;
};

// The first of the panel's corners (top right, top left, bottom right, bottom left) whose box of
// the given size meets no keep-out area and covers the fewest curve points; none when the box
// does not fit.
std::optional<TFRect> LegendPlace(const TPanelFrame& panel, TFPoint size,
                                  const std::vector<TFRect>& keepOut,
                                  const TDiagramLegend::TCoverage& covered);
