#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plot/plot_types.h"

// What TPlot needs of a device: a mapping from logical to device coordinates in the manner of the
// Windows graphics interface, a pen, a brush, a font, lines, filled rectangles, stretched bitmaps
// and text. The attributes live here; the surfaces below only draw. All coordinates handed in are
// logical units.

enum class TMapMode {
  mmLoMetric,    // 0.1 mm per logical unit, y up
  mmHiEnglish,   // 0.001 inch per logical unit, y up
  mmAnisotropic  // window (logical) rectangle onto viewport (device) rectangle
};

struct TPen {
  TColor Color = 0;
  int32_t Width = 1;  // logical units
  TPenStyle Style = TPenStyle::psSolid;
  TPenMode Mode = TPenMode::pmCopy;
  bool operator==(const TPen&) const = default;
};

struct TBrush {
  TColor Color = 0xFFFFFF;
  TBrushStyle Style = TBrushStyle::bsSolid;
  bool operator==(const TBrush&) const = default;
};

// Font heights follow the Windows convention: negative is the character (em) height, positive the
// cell height (ascent plus descent), both in logical units.
struct TSurfaceFont {
  std::string Name = "Arial";
  int32_t Height = -28;  // 8 points at 254 logical units per inch
  TFontStyles Style;
  TColor Color = 0;
  bool operator==(const TSurfaceFont&) const = default;
};

// A font made for output. Escapement turns the baseline by tenths of a degree from the logical
// x axis towards the logical -y axis, as the Windows interface turns TrueType fonts: clockwise as
// seen on a surface whose y axis points up.
struct TFontSpec {
  std::string Name = "Arial";
  int32_t Height = -28;
  int32_t Weight = 400;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int32_t Escapement = 0;
  bool operator==(const TFontSpec&) const = default;
};

// 32-bit pixels 0xAARRGGBB, row by row from the top.
struct TBitmap {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<uint32_t> Pixels;
};

class TDrawSurface {
 public:
  virtual ~TDrawSurface() = default;
  TDrawSurface(const TDrawSurface&) = delete;
  TDrawSurface& operator=(const TDrawSurface&) = delete;

  // Mapping. A fixed mode ignores extents set while it is active; switching to the free mode
  // keeps the scale of the fixed one until new extents are set.
  TMapMode MapMode() const { return mapMode_; }
  TPoint WindowOrg() const { return windowOrg_; }
  TPoint WindowExt() const { return windowExt_; }
  TPoint ViewportOrg() const { return viewportOrg_; }
  TPoint ViewportExt() const { return viewportExt_; }
  void SetMapMode(TMapMode mode);
  void SetWindowOrg(TPoint org);
  void SetWindowExt(TPoint ext);
  void SetViewportOrg(TPoint org);
  void SetViewportExt(TPoint ext);
  TPoint LPtoDP(TPoint p) const;
  TPoint DPtoLP(TPoint p) const;

  // Pen, brush and the surface font.
  const TPen& Pen() const { return pen_; }
  const TBrush& Brush() const { return brush_; }
  const TSurfaceFont& Font() const { return font_; }
  void SetPen(const TPen& pen);
  void SetPenColor(TColor color);
  void SetPenWidth(int32_t width);
  void SetBrush(const TBrush& brush);
  void SetFont(const TSurfaceFont& font);
  void SetFontColor(TColor color);
  // The font size in points; writing it sets the height as a character height.
  int32_t FontSize() const;
  void SetFontSize(int32_t points);

  // A created font replaces the surface font for text output and measuring until restored.
  void SelectFont(const TFontSpec& font);
  void RestoreFont();
  TFontSpec ActiveFont() const;

  // Output in logical units. The current position is the end of the last line or move.
  virtual void MoveTo(TPoint p) = 0;
  virtual void LineTo(TPoint p) = 0;
  virtual void FillRect(const TRect& r) = 0;  // with the brush
  virtual void StretchDraw(const TRect& r, const TBitmap& bitmap) = 0;
  // Text with the top-left corner of its character cell at p, in the font colour; an opaque
  // background fills the cell with the brush colour.
  virtual void TextOut(TPoint p, std::string_view text, bool transparent) = 0;
  virtual int32_t TextWidth(std::string_view text) = 0;  // logical units
  // Completes output kept back for speed.
  virtual void Flush() {}

 protected:
  // dotsPerMm: the device's resolution, which the fixed mappings need.
  explicit TDrawSurface(TFPoint dotsPerMm);

  // Called before any attribute or mapping actually changes.
  virtual void StateChanging() {}

  // The mapping in floating point: device = (logical - window origin) * scale + viewport origin.
  double DeviceX(double x) const { return (x - windowOrg_.X) * scaleX_ + viewportOrg_.X; }
  double DeviceY(double y) const { return (y - windowOrg_.Y) * scaleY_ + viewportOrg_.Y; }
  double ScaleX() const { return scaleX_; }
  double ScaleY() const { return scaleY_; }

 private:
  void UpdateScale();
  void Change();

  TFPoint dotsPerMm_;
  TMapMode mapMode_ = TMapMode::mmAnisotropic;
  TPoint windowOrg_;
  TPoint windowExt_{1, 1};
  TPoint viewportOrg_;
  TPoint viewportExt_{1, 1};
  double scaleX_ = 1;
  double scaleY_ = 1;
  TPen pen_;
  TBrush brush_;
  TSurfaceFont font_;
  TFontSpec selected_;
  bool fontSelected_ = false;
};
