// TPlot: construction, units, page geometry, window set-ups, coordinate conversion and the
// user scales.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "plot/draw_surface.h"
#include "plot/round_half_even.h"
#include "plot/winplot.h"

namespace {

constexpr double kMetricUnitsPerCm = 100;  // device units of 0.1 mm per centimetre
// In the inch system a plot unit is an inch and a device unit a thousandth of one.
constexpr double kEnglishUnitsPerInch = 1000;

// A linear value v lands at v·scfak + scoff, which puts XLL on c and XUR on a. With c = 2, a = 12
// and limits 0 to 100, scfak is 0.1 and scoff 2, so 50 lands at 7. A logarithmic scale does the
// same with log10(v): limits 10 to 1000 on 0 to 10 give 5 and -5, so 100 lands at 5. The limits
// have to differ, and logarithmic ones have to be positive.
TUserScale MakeScale(bool lin, bool hor, double c, double a, double XLL, double XUR) {
  TUserScale s;
  s.lin = lin;
  s.hor = hor;
  if (lin) {
    s.scfak = (a - c) / (XUR - XLL);
    s.scoff = c - XLL * s.scfak;
  } else {
    s.scfak = (a - c) / std::log10(XUR / XLL);
    s.scoff = c - std::log10(XLL) * s.scfak;
  }
  s.scanf = XLL;
  s.scend = XUR;
  return s;
}

}  // namespace

TPlot::TPlot(TDrawSurface* canvas) : PlotCanvas(canvas) {
  if (PlotCanvas != nullptr) {
    TSurfaceFont font = PlotCanvas->Font();
    font.Name = "Arial";
    PlotCanvas->SetFont(font);
  }
}

TPlot::TPlot() : TPlot(nullptr) {}

void TPlot::SetUnits(TUnits units) {
  PlotUnits_ = units;
  // Set before the test for a surface, so that a plot without one can still convert coordinates:
  // 2.5 becomes 250 device units in the metric system and 2500 in the inch system.
  scx0_ = scy0_ = units == TUnits::unMetric ? kMetricUnitsPerCm : kEnglishUnitsPerInch;
  if (PlotCanvas == nullptr) return;
  PlotCanvas->SetMapMode(units == TUnits::unMetric ? TMapMode::mmLoMetric : TMapMode::mmHiEnglish);
  AxisProperties = units == TUnits::unMetric ? kMetricAxis : kEnglishAxis;
}

TFPoint TPlot::GetPaperSize(const std::optional<TPrinterPage>& printer) const {
  TFPoint size{29.48, 21.0};
  if (printer) {
    // Millimetres to centimetres, 297 to 29.7. The inch conversion has to come last, because the
    // fallback sizes are centimetres too: 21.0 becomes 8.27.
    size = {printer->HorzSize / 10.0, printer->VertSize / 10.0};
    if (size.X <= 0) size.X = 29.4;
    if (size.Y <= 0) size.Y = 21.0;
  }
  if (PlotUnits_ == TUnits::unEnglish) size = {size.X / 2.54, size.Y / 2.54};
  return size;
}

TFRect TPlot::GetDefMargins(TPrinterOrientation orientation) const {
  const double m = PlotUnits_ == TUnits::unMetric ? 1.0 : 0.4;
  TFRect margin;
  if (orientation == TPrinterOrientation::poPortrait) {
    margin.Left = m;
  } else {
    margin.Top = m;
  }
  return margin;
}

void TPlot::SetPlotField(TFPoint ASize, TFRect ARand) {
  // ARand holds margin widths, not coordinates, and y runs upward from the lower edge of the
  // paper. A 21 by 29.7 page with a left margin of 1 gives the field {1, 29.7, 21, 0}, in metric
  // device units {100, 2970, 2100, 0}. Those integers are fixed with the current unit factors, so
  // SetUnits has to come first.
  PlotField = {ARand.Left, ASize.Y - ARand.Top, ASize.X - ARand.Right, ARand.Bottom};
  UserField = PlotField;
  const TPoint topLeft = RawScale(PlotField.Left, PlotField.Top);
  const TPoint bottomRight = RawScale(PlotField.Right, PlotField.Bottom);
  WindField = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
  const TPoint randTopLeft = RawScale(ARand.Left, ARand.Top);
  const TPoint randBottomRight = RawScale(ARand.Right, ARand.Bottom);
  WindRand = {randTopLeft.X, randTopLeft.Y, randBottomRight.X, randBottomRight.Y};
  const TPoint page = RawScale(ASize.X, ASize.Y);
  PaperField = {0, page.Y, page.X, 0};
}

void TPlot::SetPrintWindow(TShowMargin ShowRand) {
  if (PlotCanvas == nullptr) return;
  PlotCanvas->SetMapMode(PlotUnits_ == TUnits::unMetric ? TMapMode::mmLoMetric
                                                       : TMapMode::mmHiEnglish);
  const TRect& r = ShowRand == TShowMargin::shMargin ? PaperField : WindField;
  PlotCanvas->SetWindowOrg({r.Left, r.Top});
  // With y upward, Bottom less Top is negative, for example 0 - 2970, which turns the axis against
  // the downward one of the device.
  PlotCanvas->SetWindowExt({r.Right - r.Left, r.Bottom - r.Top});
}

void TPlot::SetClipWindow(const TRect& Rect) {
  if (PlotCanvas == nullptr) return;
  PlotCanvas->SetMapMode(TMapMode::mmLoMetric);
  PlotCanvas->SetWindowOrg({Rect.Left, Rect.Top});
  PlotCanvas->SetWindowExt({Rect.Right - Rect.Left, Rect.Bottom - Rect.Top});
}

void TPlot::SetScreenWindow(TShowMargin ShowRand, TPoint Size) {
  if (PlotCanvas == nullptr) return;
  const TRect& r = ShowRand == TShowMargin::shMargin ? PaperField : WindField;
  PlotCanvas->SetMapMode(TMapMode::mmAnisotropic);
  PlotCanvas->SetWindowOrg({r.Left, r.Top});
  PlotCanvas->SetWindowExt({r.Right - r.Left, r.Bottom - r.Top});
  PlotCanvas->SetViewportOrg({0, 0});
  PlotCanvas->SetViewportExt(Size);
  const double denominator = static_cast<double>(Size.Y) * (PlotField.Right - PlotField.Left);
  // Pixels per plot unit across, divided by pixels per plot unit upward: 800 by 600 pixels over a
  // field of 20 by 10 give 40 / 60 = 0.67. An empty window or field gives 0.
  Ratio = denominator != 0 ? Size.X * (PlotField.Top - PlotField.Bottom) / denominator : 0;
}

void TPlot::SetScreenWindowEx(TPoint WinSize, TPoint Origin, TFPoint Zoom) {
  if (PlotCanvas == nullptr) return;
  // A magnification that is not a positive number shows the whole field.
  const auto validZoom = [](double z) { return std::isfinite(z) && z > 0 ? z : 1.0; };
  PlotCanvas->SetMapMode(TMapMode::mmAnisotropic);
  const int32_t w = WindField.Right - WindField.Left;
  const int32_t cx = RoundHalfEven(w / validZoom(Zoom.X));
  // Origin is a percentage of the part the zoom hides. With w = 2000 and zoom 2, cx is 1000, and
  // an origin of 50 moves the window by 500. A zoom below 1 hides nothing, so the offset stays 0.
  const int32_t dx = RoundHalfEven(Origin.X / 100.0 * (cx < w ? w - cx : 0));
  const int32_t h = WindField.Bottom - WindField.Top;
  const int32_t cy = RoundHalfEven(h / validZoom(Zoom.Y));
  // The height is negative, so the comparison is the reverse of the one for x: h = -2000 and zoom
  // 2 give cy = -1000, and an origin of 50 moves the window 500 down.
  const int32_t dy = RoundHalfEven(Origin.Y / 100.0 * (cy > h ? h - cy : 0));
  PlotCanvas->SetWindowOrg({WindField.Left + dx, WindField.Top + dy});
  PlotCanvas->SetWindowExt({cx, cy});
  PlotCanvas->SetViewportOrg({0, 0});
  PlotCanvas->SetViewportExt(WinSize);
  const double denominator = static_cast<double>(WinSize.Y) * (PlotField.Right - PlotField.Left);
  Ratio = denominator != 0 ? WinSize.X * (PlotField.Top - PlotField.Bottom) / denominator : 0;
}

void TPlot::GetActWindow(uint16_t& x, uint16_t& y) const {
  if (PlotCanvas == nullptr) return;
  const TPoint ext = PlotCanvas->WindowExt();
  x = static_cast<uint16_t>(ext.X & 0xFFFF);
  y = static_cast<uint16_t>(ext.Y & 0xFFFF);
}

void TPlot::ViewToWindow(TPoint& Pt) {
  if (PlotCanvas == nullptr) return;
  PlotCanvas->SetMapMode(TMapMode::mmAnisotropic);
  Pt = PlotCanvas->DPtoLP(Pt);
}

void TPlot::WindowToView(TPoint& Pt) {
  if (PlotCanvas == nullptr) return;
  PlotCanvas->SetMapMode(TMapMode::mmAnisotropic);
  Pt = PlotCanvas->LPtoDP(Pt);
}

TPoint TPlot::RawScale(double x, double y) const {
  return {RoundHalfEven(x * scx0_), RoundHalfEven(y * scy0_)};
}

TPoint TPlot::Scale(double x, double y) const {
  const TPoint raw = RawScale(x, y);
  // Points outside the field land on its edge. std::clamp needs its lower limit not above the
  // upper one, which the inner std::max ensures for an empty or reversed field.
  return {std::clamp(raw.X, WindField.Left, std::max(WindField.Left, WindField.Right)),
          std::clamp(raw.Y, WindField.Bottom, std::max(WindField.Bottom, WindField.Top))};
}

TFPoint TPlot::InvScale(int32_t gx, int32_t gy) const { return {gx / scx0_, gy / scy0_}; }

TPoint TPlot::CScale(double X, double Y) const { return Scale(X + UserOrigin_.X, Y + UserOrigin_.Y); }

TFPoint TPlot::InvCScale(int32_t ix, int32_t iy) const {
  const TFPoint p = InvScale(ix, iy);
  return {p.X - UserOrigin_.X, p.Y - UserOrigin_.Y};
}

void TPlot::DefUserField(int Mode, double XL, double XR, double YU, double YO) {
  if (Mode == 1) {
    UserField = {XL, YO, XR, YU};
    return;
  }
  // In the other modes the arguments are distances inward from the edges of the plot field. The
  // user origin is taken off because CScale adds it again: a left edge of 1, XL = 2 and an origin
  // at 1 give 2.
  UserField = {PlotField.Left + XL - UserOrigin_.X, PlotField.Top - YO - UserOrigin_.Y,
               PlotField.Right - XR - UserOrigin_.X, PlotField.Bottom + YU - UserOrigin_.Y};
}

void TPlot::DefUserScale(int varNr, TScaleTypes ScalTyp, double XLL, double XUR) {
  const int n = std::abs(varNr);
  if (!ValidScale(n)) return;
  const bool vertical = ScalTyp.Has(TScaleType::stVert);
  // The edges are read now, so a later DefUserField does not move a scale already defined.
  const double c = vertical ? UserField.Bottom : UserField.Left;
  const double a = vertical ? UserField.Top : UserField.Right;
  Xsc_[n] = MakeScale(!ScalTyp.Has(TScaleType::stLog), !vertical, c, a, XLL, XUR);
}

double TPlot::UserScale(int varNr, double Val) const {
  if (!ValidScale(varNr)) return 1.0;
  return RelUserScale(varNr, Val) + Xsc_[varNr].scoff;
}

double TPlot::RelUserScale(int varNr, double Val) const {
  if (!ValidScale(varNr)) return 1.0;
  const TUserScale& s = Xsc_[varNr];
  // Without the offset this is a length: on a logarithmic scale with scfak = 5, a factor of 10 is
  // 5 long.
  return (s.lin ? Val : std::log10(Val)) * s.scfak;
}

double TPlot::InvUserScale(int varNr, double Val) const {
  if (!ValidScale(varNr)) return 1.0;
  const TUserScale& s = Xsc_[varNr];
  const double v = (Val - s.scoff) / s.scfak;
  return s.lin ? v : std::pow(10.0, v);
}

bool TPlot::InUserRange(int varNr, double& Val) const {
  if (!ValidScale(varNr)) return false;
  // The limits may have been given in falling order. A value outside is pulled to the nearer limit
  // in the caller's variable, although the result is false.
  const double lo = std::min(Xsc_[varNr].scanf, Xsc_[varNr].scend);
  const double hi = std::max(Xsc_[varNr].scanf, Xsc_[varNr].scend);
  if (Val >= lo && Val <= hi) return true;
  if (Val < lo) Val = lo;
  if (Val > hi) Val = hi;
  return false;
}

double TPlot::GetUserMinValue(int varNr) const { return ValidScale(varNr) ? Xsc_[varNr].scanf : 0; }

double TPlot::GetUserMaxValue(int varNr) const { return ValidScale(varNr) ? Xsc_[varNr].scend : 10; }

void TPlot::DefTimeScale(double TAnf, double TEnd) {
  // Written with a negation so that a NaN end is caught as well. The substitute of 1/24, an hour
  // if times count in days, keeps MakeScale from dividing by zero.
  if (!(TEnd > TAnf)) TEnd = TAnf + 1.0 / 24;
  Tsc_ = MakeScale(true, true, UserField.Left, UserField.Right, TAnf, TEnd);
}

double TPlot::TimeScale(double Val) const { return Val * Tsc_.scfak + Tsc_.scoff; }

double TPlot::InvTimeScale(double Val) const { return (Val - Tsc_.scoff) / Tsc_.scfak; }
