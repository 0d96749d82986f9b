#include "diagram/diagram_legend.h"

#include <algorithm>
#include <array>

#include "core/model/number_utils.h"
#include "diagram/band_colors.h"
#include "diagram/curve_colors.h"

namespace {

constexpr TColor kBlack = 0;
constexpr TColor kWhite = 0xFFFFFF;
constexpr uint16_t kFrameWidth = 1;  // 0.1 mm: a thin frame that does not compete with curves
constexpr uint16_t kBandWidth = 15;  // 1.5 mm: the band's sample reads as a shade, not a line

// The legend's text height, as part of the axis labels' height.
constexpr double kTextScale = 0.8;
// Distances in legend text heights.
constexpr double kPitch = 1.4;      // from row to row
constexpr double kPadX = 0.5;       // inner margin at the box's sides
constexpr double kPadY = 0.3;       // inner margin above the first and below the last row
constexpr double kSample = 3.2;     // length of a line sample: long enough for a dash pattern
constexpr double kSampleGap = 0.6;  // between a sample and its text
constexpr double kCellSample = 2;   // a sample before a value: shorter, still a few dashes long
constexpr double kCellGap = 1.4;    // between the columns of values: a value keeps to its sample
constexpr double kWrap = 20;        // the widest row of values
constexpr double kGridWrap = 28;    // the widest row of values with their samples: three columns
// Centimetres between the box and the panel frame: clear of the axis ticks on the frame.
constexpr double kInset = 0.25;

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

// Samples of the pens from x on, `length` long, spread over the height below `top`.
void DrawSamples(TPlot& P, const std::vector<TDiagramLegend::TPen>& pens, double x, double length,
                 double top, double height) {
  for (std::size_t i = 0; i < pens.size(); ++i) {
    const TDiagramLegend::TPen& pen = pens[i];
    const double y =
        top - (static_cast<double>(i) + 0.5) * height / static_cast<double>(pens.size());
    P.SetLineStyle(pen.Style);
    P.SetPenColor(pen.Color);
    P.SetLineWidth(pen.Width);
    P.CPlot(x, y, 3, 0);
    P.CPlot(x + length, y, 2, 0);
  }
}

int RowCount(const std::vector<TDiagramLegend::TBlock>& blocks) {
  int rows = 0;
  for (const auto& b : blocks) rows += static_cast<int>(b.Rows.size());
  return rows;
}

}  // namespace

TDiagramLegend::TDiagramLegend(const TCircuitModel& model, int outputs, int bandSamples)
    : model_(model),
      outputs_(outputs),
      bandSamples_(bandSamples),
      variable_(HasVariants(model)) {}

std::optional<TFRect> TDiagramLegend::Draw(TPlot& P, const TPanelFrame& panel,
                                           const std::vector<TFRect>& keepOut,
                                           const TCoverage& covered) const {
  const double kept = P.GetTextHeight();
  const double th = kTextScale * P.AxisProperties.TSz;
  P.SetTextHeight(th);
  // The values wrap within the panel when it is narrower than the usual row.
  const double room = panel.xr - panel.xl - 2 * kInset - (2 * kPadX + kSample + kSampleGap) * th;
  std::vector<TBlock> blocks = Blocks(P, room, false);
  // A legend too tall for the panel spreads its values over the panel's width.
  if (BoxSize(P, blocks).Y > panel.h - 2 * kInset) blocks = Blocks(P, room, true);
  const std::optional<TFRect> box = LegendPlace(panel, BoxSize(P, blocks), keepOut, covered);
  if (box) DrawBox(P, *box, blocks);
  P.SetTextHeight(kept);
  return box;
}

std::vector<TDiagramLegend::TBlock> TDiagramLegend::Blocks(TPlot& P, double room,
                                                           bool spread) const {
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
        {{{CurveColor(model_, 1, o), model_.CvFixStyle, model_.CvFixWidth}}, {{{0, {}, text}}}});
  }
  if (bandSamples_ > 0) {
    TBlock band;
    for (int o = 1; o <= outputs_; ++o) band.Pens.push_back({BandColor(model_, o), 0, kBandWidth});
    band.Rows = {{{0, {}, "Toleranzband, " + std::to_string(bandSamples_) + " Stichproben"}}};
    blocks.push_back(band);
  }
  if (variable_) {
    const double th = P.GetTextHeight();
    blocks.push_back(model_.CvVarGraded
                         ? GradedValues(P, head, spread ? room : std::min(kGridWrap * th, room))
                         : PaleValues(P, head, spread ? room : std::min(kWrap * th, room)));
  }
  return blocks;
}

std::vector<std::string> TDiagramLegend::ValueTexts() const {
  std::vector<std::string> texts;
  for (int v = 1; v <= Values(); ++v) texts.push_back(ValueToStr(model_.VarValues[v], 3));
  return texts;
}

std::vector<TDiagramLegend::TPen> TDiagramLegend::VariantPens(int variant) const {
  std::vector<TPen> pens;
  for (int o = 1; o <= outputs_; ++o) {
    pens.push_back({CurveColor(model_, variant, o), model_.CvVarStyle, model_.CvVarWidth});
  }
  return pens;
}

TDiagramLegend::TBlock TDiagramLegend::PaleValues(TPlot& P, const std::string& head,
                                                  double wrap) const {
  // Every value has the same lines: one sample of them serves all.
  TBlock values{VariantPens(2), {}};
  const double indent = P.GetTextWidth(head);
  const std::vector<std::string> rows = WrapValues(P, head, ValueTexts(), indent, wrap);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    values.Rows.push_back({{r > 0 ? indent : 0, {}, rows[r]}});
  }
  return values;
}

TDiagramLegend::TBlock TDiagramLegend::GradedValues(TPlot& P, const std::string& head,
                                                    double wrap) const {
  const double th = P.GetTextHeight();
  const std::vector<std::string> texts = ValueTexts();
  double widest = 0;
  for (const std::string& t : texts) widest = std::max(widest, P.GetTextWidth(t));
  // The values stand in columns of equal width after the part's name, in their order.
  const double indent = P.GetTextWidth(head) + kSampleGap * th;
  const double pitch = (kCellSample + kSampleGap + kCellGap) * th + widest;
  const int columns = std::max(1, static_cast<int>((wrap - indent + kCellGap * th) / pitch));
  TBlock values{{}, {{{0, {}, head.substr(0, head.size() - 1)}}}};
  for (int i = 0; i < static_cast<int>(texts.size()); ++i) {
    const std::size_t row = i / columns;
    if (row == values.Rows.size()) values.Rows.emplace_back();
    values.Rows[row].push_back({indent + (i % columns) * pitch, VariantPens(i + 2), texts[i]});
  }
  return values;
}

double TDiagramLegend::PieceWidth(TPlot& P, const TPiece& piece) const {
  const double sample = piece.Pens.empty() ? 0 : (kCellSample + kSampleGap) * P.GetTextHeight();
  return sample + P.GetTextWidth(piece.Text);
}

double TDiagramLegend::TextStart(const TBlock& block) const {
  return block.Pens.empty() ? 0 : kSample + kSampleGap;
}

TFPoint TDiagramLegend::BoxSize(TPlot& P, const std::vector<TBlock>& blocks) const {
  const double th = P.GetTextHeight();
  double widest = 0;
  for (const TBlock& b : blocks) {
    for (const auto& row : b.Rows) {
      for (const TPiece& piece : row) {
        widest = std::max(widest, TextStart(b) * th + piece.X + PieceWidth(P, piece));
      }
    }
  }
  return {widest + 2 * kPadX * th, (2 * kPadY + kPitch * RowCount(blocks)) * th};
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
  const double row = kPitch * th;
  double top = box.Top - kPadY * th;
  for (const TBlock& b : blocks) {
    const double height = row * static_cast<double>(b.Rows.size());
    DrawSamples(P, b.Pens, x0, kSample * th, top, height);
    const double xText = x0 + TextStart(b) * th;
    for (std::size_t r = 0; r < b.Rows.size(); ++r) {
      const double rowTop = top - static_cast<double>(r) * row;
      for (const TPiece& piece : b.Rows[r]) {
        double x = xText + piece.X;
        if (!piece.Pens.empty()) {
          DrawSamples(P, piece.Pens, x, kCellSample * th, rowTop, row);
          x += (kCellSample + kSampleGap) * th;
        }
        P.PlotColStr(x, rowTop - row / 2, piece.Text, false, 2, kBlack);
      }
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
    if (std::any_of(keepOut.begin(), keepOut.end(),
                    [&](const TFRect& k) { return RectsMeet(box, k); })) {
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
