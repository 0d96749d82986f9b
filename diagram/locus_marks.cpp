#include "diagram/locus_marks.h"

#include <algorithm>
#include <cmath>

#include "core/engine/transfer_function.h"
#include "core/model/number_settings.h"
#include "core/model/number_utils.h"
#include "plot/axis_ticks.h"

namespace {

constexpr TColor kBlack = 0;
constexpr int kAutoDigits = -999;
// The marks' text height, as part of the axis labels' height: the size of the legend's texts.
constexpr double kTextScale = 0.8;
constexpr double kDotRadius = 0.06;  // cm
constexpr double kTextGap = 0.1;     // cm between the dot and its text
// The frequency ratio to the neighbours whose points tell the curve's direction and bend.
constexpr double kNeighbour = 1.02;

// The axis writes its labels with a comma; the marks follow the number settings.
std::string MarkText(std::string label) {
  std::replace(label.begin(), label.end(), ',', DecimalSeparator());
  return label + " Hz";
}

// The unit normal of the curve at `at` that points away from the centre of its bend, from the
// points just before and after; up and to the right where the curve gives no direction.
TFPoint OuterNormal(TFPoint before, TFPoint at, TFPoint after) {
  TFPoint n{before.Y - after.Y, after.X - before.X};
  const TFPoint bend{after.X + before.X - 2 * at.X, after.Y + before.Y - 2 * at.Y};
  if (n.X * bend.X + n.Y * bend.Y > 0) n = {-n.X, -n.Y};
  const double length = std::hypot(n.X, n.Y);
  if (!(length > 0) || !std::isfinite(length)) return {M_SQRT1_2, M_SQRT1_2};
  return {n.X / length, n.Y / length};
}

// The alignment (of PlotColStr) of a text that stands beside a point in the direction n, so that
// it grows away from the point: left-aligned to the right of it, centred above or below, ...
uint16_t AlignAway(TFPoint n) {
  constexpr double kLevel = 0.38;  // about 22.5°: eight directions
  const auto side = [](double c) { return c > kLevel ? 0 : c < -kLevel ? 2 : 1; };
  return static_cast<uint16_t>(1 + 3 * side(n.X) + side(n.Y));
}

TFRect DotBox(TFPoint c) {
  return {c.X - kDotRadius, c.Y + kDotRadius, c.X + kDotRadius, c.Y - kDotRadius};
}

bool Within(const TFRect& box, const TPanelFrame& panel) {
  return box.Left >= panel.xl && box.Right <= panel.xr && box.Bottom >= panel.y0 &&
         box.Top <= panel.y0 + panel.h;
}

// A round dot made of the one filled shape every surface has: a square with a cross over it.
void DrawDot(TPlot& P, TFPoint c) {
  const double r = kDotRadius;
  for (const TFPoint half :
       {TFPoint{r, 0.4 * r}, TFPoint{0.4 * r, r}, TFPoint{0.75 * r, 0.75 * r}}) {
    P.PlotRect(c.X - half.X, c.Y - half.Y, c.X + half.X, c.Y + half.Y, kBlack);
  }
}

// Draws the marks of the curves of one variant.
class TVariantMarks {
 public:
  TVariantMarks(TPlot& P, const TCircuitModel& circuit, int variant, const TPanelFrame& panel)
      : P_(P), function_(circuit, variant), panel_(panel) {}

  // The mark at the frequency on the output's curve, with its text on the outer side of the
  // curve's bend, or else on the inner one, where dot and text meet nothing taken and stay in
  // the panel. Both are taken then.
  void Draw(int output, const TFrequencyMark& mark, std::vector<TFRect>& taken) {
    TFPoint at, before, after;
    if (!Point(output, mark.F, at)) return;
    const TFRect dot = DotBox(at);
    const auto free = [&](const TFRect& box) {
      return Within(box, panel_) &&
             std::none_of(taken.begin(), taken.end(),
                          [&](const TFRect& t) { return RectsMeet(t, box); });
    };
    if (!free(dot)) return;
    const TFPoint n = Point(output, mark.F / kNeighbour, before) &&
                              Point(output, mark.F * kNeighbour, after)
                          ? OuterNormal(before, at, after)
                          : OuterNormal(at, at, at);
    for (const TFPoint side : {n, TFPoint{-n.X, -n.Y}}) {
      constexpr double kReach = kDotRadius + kTextGap;
      const TFPoint anchor{at.X + side.X * kReach, at.Y + side.Y * kReach};
      const uint16_t align = AlignAway(side);
      const TFRect text = P_.TextBox(anchor.X, anchor.Y, mark.Text, align);
      if (!free(text)) continue;
      DrawDot(P_, at);
      P_.PlotColStr(anchor.X, anchor.Y, mark.Text, false, align, kBlack);
      taken.push_back(dot);
      taken.push_back(text);
      return;
    }
  }

 private:
  // The point of H at f in user coordinates; false where the circuit cannot be solved or the
  // scales cannot place it.
  bool Point(int output, double f, TFPoint& at) {
    TResponse h;
    if (output > function_.OutputCount() || !function_.Evaluate(f, h)) return false;
    const std::complex<double> H = h[output - 1];
    at = {P_.UserScale(1, H.real()), P_.UserScale(2, H.imag())};
    return std::isfinite(at.X) && std::isfinite(at.Y);
  }

  TPlot& P_;
  TTransferFunction function_;
  const TPanelFrame& panel_;
};

}  // namespace

std::vector<TFrequencyMark> FrequencyMarks(double first, double last, bool logarithmic) {
  const double low = std::min(first, last), high = std::max(first, last);
  if (!(std::isfinite(low) && std::isfinite(high) && high > low)) return {};
  std::vector<TFrequencyMark> marks;
  if (logarithmic && low > 0) {
    // A decade at an end counts though the sweep's rounding may leave it just outside.
    const int e0 = static_cast<int>(std::ceil(std::log10(low) - 1e-9));
    const int e1 = static_cast<int>(std::floor(std::log10(high) + 1e-9));
    if (e1 > e0) {
      for (int e = e0; e <= e1; ++e) {
        const double f = std::pow(10.0, e);
        marks.push_back({f, MarkText(FloatToPrefixStr(0, "", ',', f))});
      }
      return marks;
    }
  }
  const TAxisTicks ticks(low, high, {TAxisStyle::asPrefix}, kAutoDigits,
                         [](const std::vector<TAxisTick>&) { return true; });
  for (const TAxisTick& t : ticks.Linear(CoarseSpacing(high - low), 1)) {
    if (t.coarse && !t.label.empty() && t.value > 0) marks.push_back({t.value, MarkText(t.label)});
  }
  return marks;
}

void DrawFrequencyMarks(TPlot& P, const TCircuitModel& circuit, int outputs,
                        const TPanelFrame& panel, std::vector<TFRect> taken) {
  const int last = std::clamp(circuit.NPkt, 0, kNPkt);
  const std::vector<TFrequencyMark> marks = FrequencyMarks(
      circuit.Freq[0], circuit.Freq[last], circuit.ScFreq.Mode != TScaleMode::scLin);
  if (marks.empty()) return;
  const double kept = P.GetTextHeight();
  P.SetTextHeight(kTextScale * P.AxisProperties.TSz);
  // The circuit's own curves first: their marks matter most where texts would collide.
  const int variants = std::clamp(circuit.VarCount, 0, kMaxVarValues) + 1;
  for (int v = 1; v <= variants; ++v) {
    TVariantMarks curves(P, circuit, v, panel);
    for (int o = 1; o <= outputs; ++o) {
      for (const TFrequencyMark& mark : marks) curves.Draw(o, mark, taken);
    }
  }
  P.SetTextHeight(kept);
}
