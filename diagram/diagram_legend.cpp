#include "diagram/diagram_legend.h"

#include <algorithm>
#include <array>

#include "core/number_utils.h"

namespace {

constexpr TColor kBlack = 0;
constexpr TColor kWhite = 0xFFFFFF;
constexpr uint16_t kFrameWidth = 1;  // 0.1 mm: a thin frame that does not compete with curves

// The legend's text height, as part of the axis labels' height.
constexpr double kTextScale = 0.8;
// Distances in legend text heights.
constexpr double kPitch = 1.4;      // from row to row
constexpr double kPadX = 0.5;       // inner margin at the box's sides
constexpr double kPadY = 0.3;       // inner margin above the first and below the last row
constexpr double kSample = 3.2;     // length of a line sample: long enough for a dash pattern
constexpr double kSampleGap = 0.6;  // between a sample and its text
constexpr double kWrap = 20;        // the widest row of values
// Centimetres between the box and the panel frame: clear of the axis ticks on the frame.
constexpr double kInset = 0.25;

bool Meet(const TFRect& a, const TFRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}

// The part's values after `head` ("R2 = "), joined by "; " and broken into rows no wider than
// `wrap`; rows after the first start at `indent`.
std::vector<std::string> WrapValues(TPlot& P, const std::string& head,
                                    const std::vector<std::string>& values, double indent,
                                    double wrap) {
  std::vector<std::string> rows = {head + values.front()};
  for (std::size_t i = 1; i < values.size(); ++i) {
    const std::string joined = rows.back() + "; " + values[i];
    const double lead = rows.size() == 1 ? 0 : indent;
    // Measured with the ";" the row gets when it is broken after this value.
    if (lead + P.GetTextWidth(joined + ";") <= wrap) {
      rows.back() = joined;
    } else {
      rows.back() += ";";
      rows.push_back(values[i]);
    }
  }
  return rows;
}

int RowCount(const std::vector<TDiagramLegend::TBlock>& blocks) {
  int rows = 0;
  for (const auto& b : blocks) rows += static_cast<int>(b.Rows.size());
  return rows;
}

}  // namespace

TDiagramLegend::TDiagramLegend(const TCircuitModel& model, int outputs)
    : model_(model),
      outputs_(outputs),
      variable_(HasVariants(model)) {}

std::optional<TFRect> TDiagramLegend::Draw(TPlot& P, const TPanelFrame& panel,
                                           const std::vector<TFRect>& keepOut,
                                           const TCoverage& covered) const {
  const double kept = P.GetTextHeight();
  const double th = kTextScale * P.AxisProperties.TSz;
  P.SetTextHeight(th);
  // The values wrap within the panel when it is narrower than the usual row.
  const double room = panel.xr - panel.xl - 2 * kInset - (2 * kPadX + kSample + kSampleGap) * th;
  const std::vector<TBlock> blocks = Blocks(P, std::min(kWrap * th, room));
  const std::optional<TFRect> box = LegendPlace(panel, BoxSize(P, blocks), keepOut, covered);
  if (box) DrawBox(P, *box, blocks);
  P.SetTextHeight(kept);
  return box;
}

std::vector<TDiagramLegend::TBlock> TDiagramLegend::Blocks(TPlot& P, double wrap) const {
  std::string head;
  if (variable_) {
    const TPart& part = model_.Parts[model_.VarNdx];
    head = PartName(part) + " = ";
  }
  std::vector<TBlock> blocks;
  for (int o = 1; o <= outputs_; ++o) {
    std::string text = "Knoten " + std::to_string(model_.OutNodes[o]);
    if (variable_) text += ": " + head + ValueToStr(model_.Parts[model_.VarNdx].Value, 3);
    blocks.push_back(
        {{{model_.CvFixColors[o], model_.CvFixStyle, model_.CvFixWidth}}, {text}, 0});
  }
  if (variable_) {
    TBlock values;
    for (int o = 1; o <= outputs_; ++o) {
      values.Pens.push_back({model_.CvVarColors[o], model_.CvVarStyle, model_.CvVarWidth});
    }
    std::vector<std::string> texts;
    const int count = std::clamp(model_.VarCount, 0, kMaxVarValues);
    for (int v = 1; v <= count; ++v) texts.push_back(ValueToStr(model_.VarValues[v], 3));
    values.Indent = P.GetTextWidth(head);
    values.Rows = WrapValues(P, head, texts, values.Indent, wrap);
    blocks.push_back(values);
  }
  return blocks;
}

TFPoint TDiagramLegend::BoxSize(TPlot& P, const std::vector<TBlock>& blocks) const {
  const double th = P.GetTextHeight();
  double widest = 0;
  for (const TBlock& b : blocks) {
    for (std::size_t r = 0; r < b.Rows.size(); ++r) {
      widest = std::max(widest, (r > 0 ? b.Indent : 0) + P.GetTextWidth(b.Rows[r]));
    }
  }
  return {widest + (2 * kPadX + kSample + kSampleGap) * th,
          (2 * kPadY + kPitch * RowCount(blocks)) * th};
}

void TDiagramLegend::DrawBox(TPlot& P, const TFRect& box, const std::vector<TBlock>& blocks) const {
  // The page goes on with the pen it had.
  const TColor keptColor = P.PenColor();
  const int keptWidth = P.GetLineWidth();
  P.PlotRect(box.Left, box.Bottom, box.Right, box.Top, kWhite);
  P.SetLineStyle(0);
  P.SetPenColor(kBlack);
  P.SetLineWidth(kFrameWidth);
  P.CPlot(box.Left, box.Bottom, 3, 0);
  for (const TFPoint c : {TFPoint{box.Right, box.Bottom}, TFPoint{box.Right, box.Top},
                          TFPoint{box.Left, box.Top}, TFPoint{box.Left, box.Bottom}}) {
    P.CPlot(c.X, c.Y, 2, 0);
  }

  const double th = P.GetTextHeight();
  const double x0 = box.Left + kPadX * th;
  const double xText = x0 + (kSample + kSampleGap) * th;
  double top = box.Top - kPadY * th;
  for (const TBlock& b : blocks) {
    const double height = kPitch * th * static_cast<double>(b.Rows.size());
    for (std::size_t i = 0; i < b.Pens.size(); ++i) {
      const TPen& pen = b.Pens[i];
      const double y = top - (static_cast<double>(i) + 0.5) * height / static_cast<double>(b.Pens.size());
      P.SetLineStyle(pen.Style);
      P.SetPenColor(pen.Color);
      P.SetLineWidth(pen.Width);
      P.CPlot(x0, y, 3, 0);
      P.CPlot(x0 + kSample * th, y, 2, 0);
    }
    for (std::size_t r = 0; r < b.Rows.size(); ++r) {
      const double y = top - (static_cast<double>(r) + 0.5) * kPitch * th;
      P.PlotColStr(xText + (r > 0 ? b.Indent : 0), y, b.Rows[r], false, 2, kBlack);
    }
    top -= height;
  }
  P.SetLineStyle(0);
  P.SetPenColor(keptColor);
  P.SetLineWidth(static_cast<uint16_t>(keptWidth));
}

std::optional<TFRect> LegendPlace(const TPanelFrame& panel, TFPoint size,
                                  const std::vector<TFRect>& keepOut,
                                  const TDiagramLegend::TCoverage& covered) {
  const double left = panel.xl + kInset, right = panel.xr - kInset;
  const double bottom = panel.y0 + kInset, top = panel.y0 + panel.h - kInset;
  if (size.X > right - left || size.Y > top - bottom) return std::nullopt;
  // Top right first: the amplitudes of the usual low-pass circuits fall towards high
  // frequencies and leave it free. Another corner takes the box when it covers fewer points.
  const std::array<TFRect, 4> corners = {
      TFRect{right - size.X, top, right, top - size.Y},
      TFRect{left, top, left + size.X, top - size.Y},
      TFRect{right - size.X, bottom + size.Y, right, bottom},
      TFRect{left, bottom + size.Y, left + size.X, bottom}};
  std::optional<TFRect> best;
  int fewest = 0;
  for (const TFRect& box : corners) {
    if (std::any_of(keepOut.begin(), keepOut.end(), [&](const TFRect& k) { return Meet(box, k); })) {
      continue;
    }
    const int points = covered ? covered(box) : 0;
    if (!best || points < fewest) {
      best = box;
      fewest = points;
    }
  }
  return best;
}
