#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/model/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "plot/winplot.h"

// The legend of a page's curves, on a white framed box in a corner of a panel: a row per output
// with a sample of its line and its node ("Knoten 3", with the variable part's own value when
// there is one), and for a variable part a block of the part's values. With the graded family
// every value has a sample of its own lines before it, the values standing in columns after the
// part's name ("R2 ="); with the single colour for the variable values a sample of every output's
// variant line stands beside the values ("R2 = 500,0; 2,000k; ..."), wrapped over as many rows
// as they need. A tolerance band adds a row with its shades: "Toleranzband, 500 Stichproben".
class TDiagramLegend {
 public:
  struct TPen {
    TColor Color = 0;
    uint16_t Style = 0;
    uint16_t Width = 1;
  };
  // A text in a row, at X from the start of its block's texts, after a short sample of its pens
  // (stacked over the row's height) when it has any.
  struct TPiece {
    double X = 0;
    std::vector<TPen> Pens;
    std::string Text;
  };
  // Rows that share their line samples: the samples are spread over the rows' height at the
  // box's left side, the texts after them. A block without samples starts at the left side.
  struct TBlock {
    std::vector<TPen> Pens;
    std::vector<std::vector<TPiece>> Rows;
  };

  // Curve points covered by a box in user coordinates.
  using TCoverage = std::function<int(const TFRect&)>;

  // bandSamples: the samples of a tolerance band drawn on the page, which gets a row of its
  // shades; 0 for none.
  TDiagramLegend(const TCircuitModel& model, int outputs, int bandSamples = 0);

  // Draws the legend in the corner of the panel where its box meets none of the keep-out areas
  // (axis labels) and covers the fewest curve points. Nothing is drawn when no corner has room.
  // Returns the box.
  std::optional<TFRect> Draw(TPlot& P, const TPanelFrame& panel,
                             const std::vector<TFRect>& keepOut, const TCoverage& covered) const;

 private:
  // The blocks laid out for the plot's current text height, rows no wider than `room`, and no
  // wider than the usual rows unless they `spread` over the room.
  std::vector<TBlock> Blocks(TPlot& P, double room, bool spread) const;
  // The values of the variable part after `head` ("R2 = ").
  TBlock PaleValues(TPlot& P, const std::string& head, double wrap) const;
  TBlock GradedValues(TPlot& P, const std::string& head, double wrap) const;
  int Values() const { return std::clamp(model_.VarCount, 0, kMaxVarValues); }
  std::vector<std::string> ValueTexts() const;
  // The pens of every output's curve of a variant.
  std::vector<TPen> VariantPens(int variant) const;
  double PieceWidth(TPlot& P, const TPiece& piece) const;
  // Where a block's texts start, in text heights from the box's inner left edge.
  double TextStart(const TBlock& block) const;
  TFPoint BoxSize(TPlot& P, const std::vector<TBlock>& blocks) const;
  void DrawBox(TPlot& P, const TFRect& box, const std::vector<TBlock>& blocks) const;

  const TCircuitModel& model_;
  int outputs_;
  int bandSamples_;
  bool variable_;
};

// The first of the panel's corners (top right, top left, bottom right, bottom left) whose box of
// the given size meets no keep-out area and covers the fewest curve points; none when the box
// does not fit.
std::optional<TFRect> LegendPlace(const TPanelFrame& panel, TFPoint size,
                                  const std::vector<TFRect>& keepOut,
                                  const TDiagramLegend::TCoverage& covered);
