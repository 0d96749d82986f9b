// TPlot: linear and logarithmic axes with ticks, grid lines and labels, and the choice of tick
// spacings.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/model/number_utils.h"
#include "plot/axis_ticks.h"
#include "plot/draw_surface.h"
#include "plot/round_half_even.h"
#include "plot/winplot.h"

namespace {

// The least gap between neighbouring labels, in text heights: about a blank.
constexpr double kLabelGap = 0.3;

constexpr int kMove = 3;
constexpr int kDraw = 2;

// Where the labels go relative to a tick's point on the axis (alignment codes of PlotColStr).
struct TLabelPlacement {
  uint16_t align;
  double dx;
  double dy;
};

TLabelPlacement LabelPlacement(bool vertical, TAxisStyles style, double abst) {
  const bool otherSide = style.Has(TAxisStyle::asTop) || style.Has(TAxisStyle::asRight);
  if (!vertical) return otherSide ? TLabelPlacement{4, 0, abst} : TLabelPlacement{6, 0, -abst};
  if (style.Has(TAxisStyle::asRotate)) {
    return otherSide ? TLabelPlacement{6, abst, 0} : TLabelPlacement{4, -abst, 0};
  }
  return otherSide ? TLabelPlacement{2, abst, 0} : TLabelPlacement{8, -abst, 0};
}

// Draws one axis through the plot's public operations, all in user coordinates. A scale defined
// from a larger to a smaller value is drawn as the rising one, mirrored.
class TAxisPainter {
 public:
  TAxisPainter(TPlot& plot, int n, double pos, TAxisStyles style, TColor color)
      : plot_(plot),
        n_(n),
        pos_(pos),
        style_(style),
        color_(color),
        vertical_(!plot.GetXsc(n).hor),
        grid_(style.Has(TAxisStyle::asGrid)),
        placement_(LabelPlacement(vertical_, style, plot.AxisProperties.Abst)) {}

  void Linear(double Grob, int Teil) const;
  void Logarithmic() const;
  const std::optional<TFRect>& Labels() const { return labels_; }

 private:
  // A point at user coordinate u along the axis and a along its normal.
  void Plot(double u, double a, int penMode) const {
    if (vertical_) {
      plot_.CPlot(a, u, penMode, 0);
    } else {
      plot_.CPlot(u, a, penMode, 0);
    }
  }
  double Start() const { return vertical_ ? plot_.UserField.Bottom : plot_.UserField.Left; }
  double End() const { return vertical_ ? plot_.UserField.Top : plot_.UserField.Right; }
  bool Falling() const { return plot_.GetXsc(n_).scend < plot_.GetXsc(n_).scanf; }
  void Tick(double u, double L) const {
    Plot(u, pos_ - L, kMove);
    Plot(u, pos_ + L, kDraw);
  }
  void GridLine(double u) const {
    const TFRect& f = plot_.UserField;
    Plot(u, vertical_ ? f.Left : f.Top, kMove);
    Plot(u, vertical_ ? f.Right : f.Bottom, kDraw);
  }
  // The ticks of the scale, labels kept apart where they will stand.
  TAxisTicks Ticks() const;
  void Label(double u, const std::string& text) const;
  // Whether the labels among the ticks, in the order of the axis, keep a gap between them.
  bool LabelsFit(const std::vector<TAxisTick>& ticks) const;

  TPlot& plot_;
  int n_;
  double pos_;
  TAxisStyles style_;
  TColor color_;
  bool vertical_;
  bool grid_;
  TLabelPlacement placement_;
  mutable std::optional<TFRect> labels_;  // the box of the labels drawn
};

TAxisTicks TAxisPainter::Ticks() const {
  const TUserScale& s = plot_.GetXsc(n_);
  return TAxisTicks(s.scanf, s.scend, style_, plot_.AxisProperties.Digits,
                    [this](const std::vector<TAxisTick>& ticks) { return LabelsFit(ticks); });
}

void TAxisPainter::Label(double u, const std::string& text) const {
  const TLabelPlacement& p = placement_;
  const TFPoint at = vertical_ ? TFPoint{pos_ + p.dx, u + p.dy} : TFPoint{u + p.dx, pos_ + p.dy};
  plot_.PlotColStr(at.X, at.Y, text, true, p.align, color_);
  const TFRect box = plot_.TextBox(at.X, at.Y, text, p.align);
  labels_ = labels_ ? TFRect{std::min(labels_->Left, box.Left), std::max(labels_->Top, box.Top),
                             std::max(labels_->Right, box.Right),
                             std::min(labels_->Bottom, box.Bottom)}
                    : box;
}

// Labels beside a vertical axis stack by their height, all others line up by their width. A
// label beyond the plot field is held inside it, so it is measured where it will stand.
bool TAxisPainter::LabelsFit(const std::vector<TAxisTick>& ticks) const {
  const bool byWidth = !vertical_ || style_.Has(TAxisStyle::asRotate);
  const double height = plot_.GetTextHeight();
  const TFRect& f = plot_.PlotField;
  const double origin = vertical_ ? plot_.GetUserOrigin().Y : plot_.GetUserOrigin().X;
  const double first = (vertical_ ? std::min(f.Bottom, f.Top) : std::min(f.Left, f.Right)) - origin;
  const double last = (vertical_ ? std::max(f.Bottom, f.Top) : std::max(f.Left, f.Right)) - origin;
  std::vector<std::pair<double, double>> spans;
  for (const TAxisTick& t : ticks) {
    if (t.label.empty()) continue;
    const double extent = byWidth ? plot_.GetTextWidth(t.label) : height;
    const double u = plot_.UserScale(n_, t.value);
    const double start = std::max(std::min(u - extent / 2, last - extent), first);
    spans.emplace_back(start, start + extent);
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first < spans[i - 1].second + kLabelGap * height) return false;
  }
  return true;
}

void TAxisPainter::Linear(double Grob, int Teil) const {
  for (const TAxisTick& t : Ticks().Linear(Grob, Teil)) {
    const double u = plot_.UserScale(n_, t.value);
    if (!t.coarse) {
      Tick(u, plot_.AxisProperties.XF);
      continue;
    }
    if (grid_) GridLine(u);
    Tick(u, plot_.AxisProperties.XG);
    if (!t.label.empty()) Label(u, t.label);
  }
  Plot(End(), pos_, kMove);
  Plot(Start(), pos_, kDraw);
}

void TAxisPainter::Logarithmic() const {
  // The line runs through the ticks in the order of their values, from the low end.
  Plot(Falling() ? End() : Start(), pos_, kMove);
  for (const TAxisTick& t : Ticks().Logarithmic()) {
    const double u = plot_.UserScale(n_, t.value);
    Plot(u, pos_, kDraw);
    if (t.coarse) {
      if (grid_) GridLine(u);
      if (!t.label.empty()) Label(u, t.label);
      Tick(u, plot_.AxisProperties.XG);
    } else {
      Tick(u, plot_.AxisProperties.XF);
    }
    Plot(u, pos_, kMove);
  }
  Plot(Falling() ? Start() : End(), pos_, kDraw);
}

}  // namespace

void TPlot::SetAxisProp(int ADec, double ASize, double AThick, double ADist, double ACoLen,
                        double AFiLen) {
  AxisProperties = {ADec, ADist, ACoLen, AFiLen, ASize, AThick};
}

std::optional<TFRect> TPlot::PlotColAxis(int varNr, double Pos, double Grob, int Teil,
                                         TAxisStyles AxStyle, TColor Farbe) {
  const int n = std::abs(varNr);
  if (!ValidScale(n) || PlotCanvas == nullptr) return std::nullopt;
  const TColor keptColor = PenColor();
  const int32_t keptWidth = PlotCanvas->Pen().Width;
  SetPenColor(Farbe);
  PlotCanvas->SetPenWidth(RoundHalfEven(scx0_ * AxisProperties.LnTh));
  const TFontStyles keptStyle = TextStyle_;
  const double keptHeight = TextHgt_;
  const double keptAngle = TextAngle_;
  const bool text = !AxStyle.Has(TAxisStyle::asNoText);
  if (text) {
    SetTextHeight(AxisProperties.TSz);
    SetTextStyle(0);
    const bool rotate = AxStyle.Has(TAxisStyle::asRotate) && !Xsc_[n].hor;
    SetTextDir(rotate ? 90 : 0);
  }
  const TAxisPainter painter(*this, n, Pos, AxStyle, Farbe);
  if (Xsc_[n].lin) {
    painter.Linear(Grob, Teil == 0 ? 10 : Teil);
  } else {
    painter.Logarithmic();
  }
  SetPenColor(keptColor);
  PlotCanvas->SetPenWidth(keptWidth);
  if (text) {
    TextStyle_ = keptStyle;
    SetTextHeight(keptHeight);
    SetTextDir(keptAngle);
  }
  return painter.Labels();
}

void TPlot::Axis(int varNr, double Pos, double Grob, int Teil, TAxisStyles AxStyle, int TPFarbe) {
  PlotColAxis(varNr, Pos, Grob, Teil, AxStyle, TableColor(TPFarbe));
}

double TPlot::GetGrid(int varNr) const {
  if (!ValidScale(varNr)) return 0;
  // A falling range is spaced as the rising one.
  return CoarseSpacing(std::abs(Xsc_[varNr].scend - Xsc_[varNr].scanf));
}

int TPlot::GetFGrid(int varNr, double Grob) const {
  if (!ValidScale(varNr)) return 2;
  // The length of one coarse step, whichever way the scale runs.
  const double a = std::abs(Xsc_[varNr].scfak * Grob) / AxisProperties.XF;
  if (a <= 8) return 2;
  if (a <= 15) return 5;
  return 10;
}
