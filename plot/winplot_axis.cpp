// TPlot: linear and logarithmic axes with ticks, grid lines and labels, and the choice of tick
// spacings.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/number_utils.h"
#include "plot/draw_surface.h"
#include "plot/round_half_even.h"
#include "plot/winplot.h"

namespace {

constexpr int kAutoDigits = -999;
// More fine steps than this cannot be told apart on any page; such an axis gets its line only.
constexpr double kMaxLinearSteps = 10000;

// The least gap between neighbouring labels, in text heights: about a blank.
constexpr double kLabelGap = 0.3;
// Each sparser spacing at least doubles; this many leave at most one label on any scale.
constexpr int kMaxSparserSteps = 64;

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

// The subdivisions of a decade on a logarithmic axis, from the densest to the sparsest: coarse
// ticks at 1, 1 + h, ..., 1 + last·h. Pattern 8 comes in two forms: its own, with every coarse tick
// labelled, and the one for ranges of two decades begun, with labels at 1 to 5 only.
enum class TLogPattern { p89, p44, p17, p8, p8TwoDecades, p1, p0 };

struct TLogSteps {
  int last;
  double h;
};

TLogSteps LogSteps(TLogPattern pattern) {
  switch (pattern) {
    case TLogPattern::p89: return {89, 0.1};
    case TLogPattern::p44: return {44, 0.2};
    case TLogPattern::p17: return {17, 0.5};
    case TLogPattern::p8:
    case TLogPattern::p8TwoDecades: return {8, 1};
    case TLogPattern::p1: return {1, 4};
    default: return {0, 9};
  }
}

// The pattern of a range with the ratio R that begins D decades.
TLogPattern LogPattern(double R, int D) {
  if (R <= 2) return TLogPattern::p89;
  if (R <= 5) return TLogPattern::p44;
  if (R <= 20) return TLogPattern::p17;
  if (R <= 100) return D == 2 ? TLogPattern::p8TwoDecades : TLogPattern::p8;
  if (R <= 500000) return TLogPattern::p1;
  return TLogPattern::p0;
}

// Row I of a pattern: fine step o, number of fine ticks E, whether the coarse tick is labelled.
struct TLogRow {
  double o;
  int E;
  bool label;
};

TLogRow LogRow(TLogPattern pattern, int I) {
  switch (pattern) {
    case TLogPattern::p89:
      return I < 25 ? TLogRow{0.025, 3, true} : TLogRow{0.05, 1, I % 2 == 0};
    case TLogPattern::p44:
      return I < 12 ? TLogRow{0.05, 3, true} : TLogRow{0.1, 1, I % 5 == 0};
    case TLogPattern::p17:
      return I < 5 ? TLogRow{0.1, 4, true} : TLogRow{0.25, 1, I % 2 == 0};
    case TLogPattern::p8:
      return I < 5 ? TLogRow{0.1, 9, true} : TLogRow{0.2, 4, true};
    case TLogPattern::p8TwoDecades:
      return I < 5 ? TLogRow{0.2, 4, true} : TLogRow{0.5, 1, false};
    case TLogPattern::p1:
      return I == 0 ? TLogRow{0.5, 7, true} : TLogRow{1, 4, true};
    default:
      return {1, 9, true};
  }
}

// The spacing after S in the series 1, 2, 5, 10, 20, ... that is a whole multiple of G, so that
// labels stay on ticks; twice S where G lies outside the series.
double SparserSpacing(double S, double G) {
  const double decade = std::pow(10.0, FloorVal(std::log10(S)));
  for (const double c : {2.0, 5.0, 10.0, 20.0, 50.0, 100.0}) {
    const double next = c * decade;
    if (next > S * (1 + 1e-9) && std::abs(ModTol(next, G)) < 1e-6 * G) return next;
  }
  return 2 * S;
}

// A label by its place along the axis (user coordinate) and its text.
struct TLabel {
  double u;
  std::string text;
};

// The value of a label and the place value of its last digit that tells it from its neighbours.
struct TLabelValue {
  double v;
  double q;
};

// More digits than this the label forms cannot write.
constexpr int kMaxLabelDigits = 8;
// A double reads back exactly with this many significant digits.
constexpr int kMaxExponentDigits = 17;
// Digits below the first that a spacing off the series 1, 2, 5 may need.
constexpr int kMaxSpacingDigits = 6;

// The place value of the last digit of a spacing: 0.1 for 0.5, 10 for 20, 0.01 for 0.25.
double LastDigit(double step) {
  double q = std::pow(10.0, FloorVal(std::log10(step) + 1e-9));
  for (int i = 0; i < kMaxSpacingDigits; ++i) {
    const double units = step / q;
    if (std::abs(units - std::nearbyint(units)) < 1e-6 * units) break;
    q /= 10;
  }
  return q;
}

// The value a label text shows, its raised exponent included; NaN when it shows none.
double ShownValue(std::string text) {
  const std::string times = "\u00B710^";
  for (auto at = text.find(times); at != std::string::npos; at = text.find(times)) {
    text.replace(at, times.size(), "E");
  }
  std::erase_if(text, [](char ch) { return ch == '_' || ch == '^'; });
  double value = 0;
  return PrefixStrToFloat(text, ',', value) ? value : std::numeric_limits<double>::quiet_NaN();
}

// Whether a label text names its value: off by less than half its last digit.
bool Names(const std::string& text, const TLabelValue& l) {
  return std::abs(ShownValue(text) - l.v) < l.q / 2;
}

// The scientific form with a raised exponent (1,5·10^-17), with as many digits as name the
// value: for values that no digit count of the label forms writes, beyond their prefixes or with
// more than eight significant digits.
std::string ExponentLabel(const TLabelValue& l) {
  std::string text;
  for (int p = 1; p <= kMaxExponentDigits; ++p) {
    const std::string e = FloatToStrSep(TFloatFormat::Exponent, p, 1, ',', l.v);
    const std::size_t at = e.find('E');
    text = e.substr(0, at) + "\u00B710^" + std::to_string(std::stoi(e.substr(at + 1))) + "_";
    if (Names(text, l)) break;
  }
  return text;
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
        text_(!style.Has(TAxisStyle::asNoText)),
        grid_(style.Has(TAxisStyle::asGrid)),
        placement_(LabelPlacement(vertical_, style, plot.AxisProperties.Abst)) {}

  void Linear(double Grob, int Teil) const;
  void Logarithmic() const;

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
  // The smaller and the larger end value of the scale, whichever way it runs.
  double Low() const { return std::min(plot_.GetXsc(n_).scanf, plot_.GetXsc(n_).scend); }
  double High() const { return std::max(plot_.GetXsc(n_).scanf, plot_.GetXsc(n_).scend); }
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
  // Calls visit(v, coarse) for every tick value of a linear scale: every fine step f inside the
  // range, coarse at the multiples of G; none when there are too many steps to draw.
  template <typename Visit>
  void ForEachLinearTick(double G, double f, Visit visit) const;
  void LinearTicks(double G, double f) const;
  // The coarse spacing whose labels keep apart: G, or the next sparser one.
  double LabelledSpacing(double G, double f) const;
  std::vector<TLabel> LinearLabels(double G, double f) const;
  // The values of the labelled coarse ticks at the multiples of G.
  std::vector<TLabelValue> LinearValues(double G, double f) const;
  bool Labelled(double v, double f) const;
  // The label value of a coarse tick at v; a value within rounding of 0 is 0.
  TLabelValue LinearValue(double v, double G, double f) const {
    return {std::abs(v) < 0.1 * f ? 0 : v, LastDigit(G)};
  }
  // Calls visit(v, j, row, q) for every tick value of a logarithmic scale in the pattern, q the
  // last digit of the coarse step there.
  template <typename Visit>
  void ForEachLogTick(TLogPattern pattern, Visit visit) const;
  std::vector<TLabel> LogLabels(TLogPattern pattern) const;
  std::vector<TLabelValue> LogValues(TLogPattern pattern) const;
  std::string LabelText(double v, int k) const;
  // The label of a value with digit count k; where that does not name the value, the exponent
  // form.
  std::string NamedLabel(const TLabelValue& l, int k) const;
  // The least digit count from k on with which every label names its value; k where none does.
  int NamingDigits(int k, const std::vector<TLabelValue>& values) const;
  void Label(double u, const std::string& text) const;
  // Whether neighbouring labels, in the order of the axis, keep a gap between them.
  bool LabelsFit(const std::vector<TLabel>& labels) const;
  int LinearDigits(double G, double f) const;

  TPlot& plot_;
  int n_;
  double pos_;
  TAxisStyles style_;
  TColor color_;
  bool vertical_;
  bool text_;
  bool grid_;
  TLabelPlacement placement_;
};

std::string TAxisPainter::LabelText(double v, int k) const {
  if (style_.Has(TAxisStyle::asPrefix)) return FloatToPrefixStr(k, "", ',', v);
  if (style_.Has(TAxisStyle::asFixed)) return FloatToSigStr(k, ',', v);
  return TPlot::FloatToPlotStr(v, k);
}

std::string TAxisPainter::NamedLabel(const TLabelValue& l, int k) const {
  std::string text = LabelText(l.v, k);
  return Names(text, l) ? text : ExponentLabel(l);
}

int TAxisPainter::NamingDigits(int k, const std::vector<TLabelValue>& values) const {
  const auto allNamed = [&](int digits) {
    return std::all_of(values.begin(), values.end(),
                       [&](const TLabelValue& l) { return Names(LabelText(l.v, digits), l); });
  };
  if (allNamed(k)) return k;
  // Counts below 2 round to integers or act as 2; more digits begin at 2.
  for (int digits = std::max(k + 1, 2); digits <= kMaxLabelDigits; ++digits) {
    if (allNamed(digits)) return digits;
  }
  return k;
}

void TAxisPainter::Label(double u, const std::string& text) const {
  const TLabelPlacement& p = placement_;
  if (vertical_) {
    plot_.PlotColStr(pos_ + p.dx, u + p.dy, text, true, p.align, color_);
  } else {
    plot_.PlotColStr(u + p.dx, pos_ + p.dy, text, true, p.align, color_);
  }
}

// Labels beside a vertical axis stack by their height, all others line up by their width. A
// label beyond the plot field is held inside it, so it is measured where it will stand.
bool TAxisPainter::LabelsFit(const std::vector<TLabel>& labels) const {
  const bool byWidth = !vertical_ || style_.Has(TAxisStyle::asRotate);
  const double height = plot_.GetTextHeight();
  const TFRect& f = plot_.PlotField;
  const double origin = vertical_ ? plot_.GetUserOrigin().Y : plot_.GetUserOrigin().X;
  const double first = (vertical_ ? std::min(f.Bottom, f.Top) : std::min(f.Left, f.Right)) - origin;
  const double last = (vertical_ ? std::max(f.Bottom, f.Top) : std::max(f.Left, f.Right)) - origin;
  std::vector<std::pair<double, double>> spans;
  for (const TLabel& l : labels) {
    const double extent = byWidth ? plot_.GetTextWidth(l.text) : height;
    const double start = std::max(std::min(l.u - extent / 2, last - extent), first);
    spans.emplace_back(start, start + extent);
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) {
    if (spans[i].first < spans[i - 1].second + kLabelGap * height) return false;
  }
  return true;
}

// The automatic count grows with the magnitude of the labels. A range symmetric about zero has
// no mean to measure, so its span stands in for the sum of its ends. A range about zero has a
// small sum for its step, so the count is raised until every label names its value.
int TAxisPainter::LinearDigits(double G, double f) const {
  int digits = plot_.AxisProperties.Digits;
  if (digits == kAutoDigits) {
    const TUserScale& s = plot_.GetXsc(n_);
    const double sum = s.scanf + s.scend;
    const double magnitude = sum != 0 ? std::abs(sum) : std::abs(s.scend - s.scanf);
    digits = RoundHalfEven(std::log10(magnitude * 2 / G) + 1);
  }
  return NamingDigits(digits, LinearValues(G, f));
}

void TAxisPainter::Linear(double Grob, int Teil) const {
  const double G = std::abs(Grob);
  const double f = G / std::abs(Teil);
  if (f > 0 && std::isfinite(f)) LinearTicks(LabelledSpacing(G, f), f);
  Plot(End(), pos_, kMove);
  Plot(Start(), pos_, kDraw);
}

template <typename Visit>
void TAxisPainter::ForEachLinearTick(double G, double f, Visit visit) const {
  const double low = Low();
  const double high = High();
  const double k0 = FloorVal(low / f - 0.1);
  const double k1 = FloorVal(high / f + 0.1);
  const double count = std::nearbyint(std::abs(k1 - k0));
  if (!(count <= kMaxLinearSteps)) return;
  // Ends that are multiples of the fine step count as inside despite rounding errors of v.
  const double tolerance = 1e-6 * f;
  for (int i = 0; i <= static_cast<int>(count); ++i) {
    const double v = k0 * f + i * f;
    if (v < low - tolerance || v > high + tolerance) continue;
    // Nearest multiple of G rather than ModTol: its relative tolerance misses the multiples of
    // a step below a millionth of their value.
    visit(v, std::abs(v - G * std::nearbyint(v / G)) < 0.5 * f);
  }
}

// Ticks every fine step f, coarse ones (with grid line and label) at multiples of G.
void TAxisPainter::LinearTicks(double G, double f) const {
  const int k = LinearDigits(G, f);
  ForEachLinearTick(G, f, [&](double v, bool coarse) {
    const double u = plot_.UserScale(n_, v);
    if (!coarse) {
      Tick(u, plot_.AxisProperties.XF);
      return;
    }
    if (grid_) GridLine(u);
    Tick(u, plot_.AxisProperties.XG);
    if (Labelled(v, f)) Label(u, NamedLabel(LinearValue(v, G, f), k));
  });
}

bool TAxisPainter::Labelled(double v, double f) const {
  return text_ && !(style_.Has(TAxisStyle::asNoZero) && std::abs(v) < f);
}

std::vector<TLabelValue> TAxisPainter::LinearValues(double G, double f) const {
  std::vector<TLabelValue> values;
  ForEachLinearTick(G, f, [&](double v, bool coarse) {
    if (coarse && Labelled(v, f)) values.push_back(LinearValue(v, G, f));
  });
  return values;
}

std::vector<TLabel> TAxisPainter::LinearLabels(double G, double f) const {
  std::vector<TLabel> labels;
  const int k = LinearDigits(G, f);
  ForEachLinearTick(G, f, [&](double v, bool coarse) {
    if (coarse && Labelled(v, f)) {
      labels.push_back({plot_.UserScale(n_, v), NamedLabel(LinearValue(v, G, f), k)});
    }
  });
  return labels;
}

double TAxisPainter::LabelledSpacing(double G, double f) const {
  double S = G;
  for (int step = 0; text_ && step < kMaxSparserSteps; ++step) {
    const std::vector<TLabel> labels = LinearLabels(S, f);
    if (labels.size() < 2 || LabelsFit(labels)) break;
    S = SparserSpacing(S, G);
  }
  return S;
}

template <typename Visit>
void TAxisPainter::ForEachLogTick(TLogPattern pattern, Visit visit) const {
  const double low = Low();
  const double high = High();
  const int D = static_cast<int>(std::trunc(std::log10(high / low))) + 1;
  const int e0 = static_cast<int>(FloorVal(std::log10(low) + 0.001));
  const TLogSteps steps = LogSteps(pattern);
  for (int t = 0; t <= D; ++t) {
    const double decade = std::pow(10.0, t + e0);
    const double q = LastDigit(steps.h) * decade;
    for (int I = 0; I <= steps.last; ++I) {
      const TLogRow row = LogRow(pattern, I);
      for (int j = 0; j <= row.E; ++j) {
        const double v = decade * (1 + I * steps.h + j * row.o);
        if (low < v && v < high) visit(v, j, row, q);
      }
    }
  }
}

std::vector<TLabelValue> TAxisPainter::LogValues(TLogPattern pattern) const {
  std::vector<TLabelValue> values;
  ForEachLogTick(pattern, [&](double v, int j, const TLogRow& row, double q) {
    if (j == 0 && row.label) values.push_back({v, q});
  });
  return values;
}

// The digit count of every label is 0, raised where labels would not name their values.
std::vector<TLabel> TAxisPainter::LogLabels(TLogPattern pattern) const {
  std::vector<TLabel> labels;
  const int k = NamingDigits(0, LogValues(pattern));
  ForEachLogTick(pattern, [&](double v, int j, const TLogRow& row, double q) {
    if (j == 0 && row.label) labels.push_back({plot_.UserScale(n_, v), NamedLabel({v, q}, k)});
  });
  return labels;
}

void TAxisPainter::Logarithmic() const {
  // The line runs through the ticks in the order of their values, from the low end.
  Plot(Falling() ? End() : Start(), pos_, kMove);
  // Only a positive range has decades to divide.
  if (Low() > 0 && High() > Low() && std::isfinite(High())) {
    const double R = High() / Low();
    TLogPattern pattern = LogPattern(R, static_cast<int>(std::trunc(std::log10(R))) + 1);
    while (text_ && pattern != TLogPattern::p0 && !LabelsFit(LogLabels(pattern))) {
      pattern = static_cast<TLogPattern>(static_cast<int>(pattern) + 1);
    }
    const int k = NamingDigits(0, LogValues(pattern));
    ForEachLogTick(pattern, [&](double v, int j, const TLogRow& row, double q) {
      const double u = plot_.UserScale(n_, v);
      Plot(u, pos_, kDraw);
      if (j == 0) {
        if (grid_) GridLine(u);
        if (text_ && row.label) Label(u, NamedLabel({v, q}, k));
        Tick(u, plot_.AxisProperties.XG);
      } else {
        Tick(u, plot_.AxisProperties.XF);
      }
      Plot(u, pos_, kMove);
    });
  }
  Plot(Falling() ? Start() : End(), pos_, kDraw);
}

}  // namespace

void TPlot::SetAxisProp(int ADec, double ASize, double AThick, double ADist, double ACoLen,
                        double AFiLen) {
  AxisProperties = {ADec, ADist, ACoLen, AFiLen, ASize, AThick};
}

void TPlot::PlotColAxis(int varNr, double Pos, double Grob, int Teil, TAxisStyles AxStyle,
                        TColor Farbe) {
  const int n = std::abs(varNr);
  if (!ValidScale(n) || PlotCanvas == nullptr) return;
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
}

void TPlot::Axis(int varNr, double Pos, double Grob, int Teil, TAxisStyles AxStyle, int TPFarbe) {
  PlotColAxis(varNr, Pos, Grob, Teil, AxStyle, TableColor(TPFarbe));
}

double TPlot::GetGrid(int varNr) const {
  if (!ValidScale(varNr)) return 0;
  // A falling range is spaced as the rising one.
  const double d = std::abs(Xsc_[varNr].scend - Xsc_[varNr].scanf);
  // An empty or unmappable range has no spacing; an axis drawn with 0 gets its line only.
  if (d == 0 || !std::isfinite(d)) return 0;
  const double b = std::pow(10.0, FloorVal(std::log10(d) - 0.05));
  const double a = d / b;
  if (a <= 2.1) return 0.5 * b;
  if (a <= 5.1) return b;
  return 2 * b;
}

int TPlot::GetFGrid(int varNr, double Grob) const {
  if (!ValidScale(varNr)) return 2;
  // The length of one coarse step, whichever way the scale runs.
  const double a = std::abs(Xsc_[varNr].scfak * Grob) / AxisProperties.XF;
  if (a <= 8) return 2;
  if (a <= 15) return 5;
  return 10;
}
