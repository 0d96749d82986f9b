#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/range_array.h"
#include "plot/draw_surface.h"
#include "plot/plot_types.h"

constexpr int kUserScaleCount = 8;

// The printable page of a printer as the device reports it, in whole millimetres.
struct TPrinterPage {
  int32_t HorzSize = 0;
  int32_t VertSize = 0;
};

// The device-independent plotting object. A page is laid out in plot coordinates (centimetres,
// origin at the page's lower-left corner, y up); drawing calls take user coordinates (plot
// coordinates measured from the user origin); the surface gets device units of 0.1 mm. Eight
// numbered user scales turn data values into user coordinates. Without a surface every drawing
// operation does nothing, while conversions and scales still work.
class TPlot {
 public:
  // Create: bound to the surface for the plot object's whole life.
  explicit TPlot(TDrawSurface* canvas);
  // Create1: without a surface.
  TPlot();
  virtual ~TPlot() = default;
  TPlot(const TPlot&) = delete;
  TPlot& operator=(const TPlot&) = delete;

  // --- Units and conversion flags
  TUnits Units() const { return PlotUnits_; }
  void SetUnits(TUnits units);
  bool OEMConvert() const { return POEMConvert_; }
  void SetOEMConvert(bool convert) { POEMConvert_ = convert; }

  // --- Page geometry (plot units)
  // printer: the printable page, or nothing when no printer is installed.
  TFPoint GetPaperSize(const std::optional<TPrinterPage>& printer) const;
  TFRect GetDefMargins(TPrinterOrientation orientation) const;
  void SetPlotField(TFPoint ASize, TFRect ARand);
  void SetPrintWindow(TShowMargin ShowRand);
  void SetClipWindow(const TRect& Rect);
  void SetScreenWindow(TShowMargin ShowRand, TPoint Size);
  // Origin in percent (0 = left/top end), Zoom the magnification in x and y.
  void SetScreenWindowEx(TPoint WinSize, TPoint Origin, TFPoint Zoom);
  // The window extent, each coordinate cut to its low 16 bits.
  void GetActWindow(uint16_t& x, uint16_t& y) const;
  void ViewToWindow(TPoint& Pt);
  void WindowToView(TPoint& Pt);

  // --- Coordinate conversion
  TPoint RawScale(double x, double y) const;
  TPoint Scale(double x, double y) const;  // held inside WindField
  TFPoint InvScale(int32_t gx, int32_t gy) const;
  TPoint CScale(double X, double Y) const;  // user coordinates
  TFPoint InvCScale(int32_t ix, int32_t iy) const;

  // --- User field and user scales (scale numbers 1..8)
  void DefUserField(int Mode, double XL, double XR, double YU, double YO);
  void DefUserScale(int varNr, TScaleTypes ScalTyp, double XLL, double XUR);
  double UserScale(int varNr, double Val) const;
  double RelUserScale(int varNr, double Val) const;
  double InvUserScale(int varNr, double Val) const;
  bool InUserRange(int varNr, double& Val) const;
  double GetUserMinValue(int varNr) const;
  double GetUserMaxValue(int varNr) const;
  const TUserScale& GetXsc(int varNr) const { return Xsc_[varNr]; }

  // The time scale for date-time values in days.
  void DefTimeScale(double TAnf, double TEnd);
  double TimeScale(double Val) const;
  double InvTimeScale(double Val) const;

  // --- Drawing state and primitives
  void InitPlot(bool Clear, TColor Col);
  void StartPlot(bool Clear, int BakCol);
  void EndPlot();
  TColor PenColor() const;
  void SetPenColor(TColor color);
  void SetColor(int TPFarbe);
  TColor BackColor() const { return ActBgColor_; }
  void SetBackColorRGB(TColor color);
  int SetBackColor(int TPFarbe);
  int GetBackColor() const { return ActBgTPFarbe_; }
  void SetLineStyle(uint16_t Typ);
  void SetLineWidth(uint16_t Width);  // 0.1 mm
  int GetLineWidth() const;
  void SetSymbolSize(double Size) { SymbolHeight = Size; }
  void MoveA(double X, double Y);  // plot coordinates
  void DrawA(double X, double Y);
  void CPlot(double XIN, double YIN, int PenMode, int Mark);
  void PlotDot(double x, double y, TColor Col);
  void PlotRect(double x1, double y1, double x2, double y2, TColor Col);
  void ClrBox(double x1, double y1, double x2, double y2, int Bak);
  void PlotImage(double x, double y, double w, double h, const TBitmap& Bitmap);
  void PlotFrame(const TRect& Border, TColor FCol, TPenStyle FStyle, TPenMode FMode);
  void PlotCrosshair(TPoint Center, TColor FCol, TPenStyle FStyle, TPenMode FMode);
  const TFPoint& GetUserOrigin() const { return UserOrigin_; }
  const TFPoint& GetPosit() const { return Posit_; }

  // --- Text
  void SetTextFont(const std::string& FName);
  virtual void SetTextHeight(double ASize);  // cm
  virtual void SetTextSize(double ASize);    // points
  virtual void SetTextStyle(int Style);
  virtual void SetTextDir(double Angle);  // degrees, counter-clockwise
  void SetReverseDir(bool Reverse);
  void SetTransparent(bool ATrans) { TextBackMode_ = ATrans; }
  virtual double GetTextHeight() const { return TextHgt_; }
  virtual double GetTextWidth(const std::string& s);
  std::string StrTrunc(const std::string& s, double x);
  virtual void PlotColStr(double X, double Y, const std::string& S, bool Format, uint16_t Align,
                          TColor Farbe);
  virtual void PlotStr(double X, double Y, const std::string& S, bool Format, uint16_t Align,
                       int TPFarbe);
  void PlotFontStr(double X, double Y, const std::string& S, bool Format, uint16_t Align,
                   TColor Farbe, const std::string& FName);
  // The box, in user coordinates, that a level text written by PlotColStr at (X, Y) with the
  // alignment covers at the current text height: its width, from the top of its cell down to
  // the lowest descender. Before it is held inside the plot field.
  TFRect TextBox(double X, double Y, const std::string& S, uint16_t Align);
  TFontStyles GetTextStyle() const { return TextStyle_; }
  double GetTextDir() const { return TextAngle_; }

  static std::string FloatToPlotStr(double Value, int n);
  static std::string ANumb(double F, int N);
  static std::string ZNumb(double x, int n);

  // --- Axes
  void SetAxisProp(int ADec, double ASize, double AThick, double ADist, double ACoLen,
                   double AFiLen);
  // Returns the box the labels cover (level labels; see TextBox), nothing for an axis without.
  std::optional<TFRect> PlotColAxis(int varNr, double Pos, double Grob, int Teil,
                                    TAxisStyles AxStyle, TColor Farbe);
  void Axis(int varNr, double Pos, double Grob, int Teil, TAxisStyles AxStyle, int TPFarbe);
  double GetGrid(int varNr) const;
  int GetFGrid(int varNr, double Grob) const;

  // The colour of an index of the 16-colour table; an index above 15 means 15.
  static TColor TableColor(int index);

  // --- Public fields
  TDrawSurface* PlotCanvas = nullptr;  // may be absent
  TFRect PlotField;                    // plot coordinates
  TFRect UserField;                    // user coordinates
  TRect PaperField;                    // the whole page, device units
  TRect WindRand;                      // the four margins, device units
  TRect WindField;                     // the plot field, device units
  TAxis AxisProperties = kMetricAxis;
  double Ratio = 0;
  double SymbolHeight = 0;  // cm

 private:
  void DrawMarker(double x, double y, int Mark);
  void MoveToUserOrigin(double x, double y);

  const TFontSpec& OutputFont();
  void SelectPlotFont();
  void ReleasePlotFont();
  // The width of a text drawn without markup: its "_" and "^" are drawn, so they are measured,
  // and the text ends where its alignment says.
  double DrawnWidth(const std::string& s) const;
  // A piece of a text between markup characters: its start along the baseline and its raise, in
  // plot units from the text's output point.
  struct TTextSegment {
    std::string text;
    double along;
    double raise;
    double width;
  };
  void PlotSegments(TFPoint at, const std::string& S, bool Format, TFPoint b, double e);
  // The shift in device units that brings the whole text at `at` inside the plot field.
  TPoint HoldInside(TFPoint at, const std::vector<TTextSegment>& segments, TFPoint b,
                    TFPoint u) const;

  static bool ValidScale(int varNr) { return varNr >= 1 && varNr <= kUserScaleCount; }

  bool POEMConvert_ = false;
  TUnits PlotUnits_ = TUnits::unMetric;
  double scx0_ = 100;
  double scy0_ = 100;
  int PenStat_ = 3;
  TColor ActBgColor_ = 0;
  uint16_t ActBgTPFarbe_ = 0;
  TFPoint Posit_;
  TFPoint UserOrigin_;
  TFPoint Offset_;
  TFPoint Fac_{1, 1};
  TRangeArray<TUserScale, 1, kUserScaleCount> Xsc_;
  TUserScale Tsc_;
  TFontStyles TextStyle_;
  float TextHgt_ = 0.5f;
  float TextAngle_ = 0;
  bool TextBackMode_ = false;
  bool RotReverse_ = false;
  bool FontChange_ = true;
  TFontSpec PlotFont_;  // the output font, remade when FontChange_ is set
};
