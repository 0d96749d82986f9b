/*
 * Holds the mapping, pen, brush and fonts of a drawing surface and converts points between logical
 * and device units. Setters call Change before they store anything, so StateChanging runs while
 * the old state still stands. The mapping setters that affect scale then end in UpdateScale, whose
 * factors DPtoLP divides by.
 */
#include "plot/draw_surface.h"

#include <cmath>

#include "plot/round_half_even.h"

namespace {

// Extents standing for the scale of a fixed mapping when the free one takes over.
constexpr int32_t kFixedExtent = 10000;

// The inch mapping has 1 / 0.0254, about 39.37 units per mm, which makes 1000 per inch; the others
// have 254 per inch.
double LogicalUnitsPerMm(TMapMode mode) { return mode == TMapMode::mmHiEnglish ? 1 / 0.0254 : 10; }

// The plot's logical units are tenths of a millimetre in every mapping but the inch one.
double LogicalUnitsPerInch(TMapMode mode) { return LogicalUnitsPerMm(mode) * 25.4; }

}  // namespace

TDrawSurface::TDrawSurface(TFPoint dotsPerMm) : dotsPerMm_(dotsPerMm) {}

void TDrawSurface::Change() { StateChanging(); }

void TDrawSurface::SetMapMode(TMapMode mode) {
  Change();
  mapMode_ = mode;
  if (mode != TMapMode::mmAnisotropic) {
    // With 4 dots per mm and 10 units per mm the viewport extents become 4000 and -4000. A later
    // switch to mmAnisotropic keeps them, so it starts from the same scale, up to rounding.
    const double perMm = LogicalUnitsPerMm(mode);
    windowExt_ = {kFixedExtent, kFixedExtent};
    viewportExt_ = {RoundHalfEven(kFixedExtent * dotsPerMm_.X / perMm),
                    RoundHalfEven(-kFixedExtent * dotsPerMm_.Y / perMm)};
  }
  UpdateScale();
}

void TDrawSurface::SetWindowOrg(TPoint org) {
  Change();
  windowOrg_ = org;
}

void TDrawSurface::SetViewportOrg(TPoint org) {
  Change();
  viewportOrg_ = org;
}

// Zero extents are refused, as the Windows interface does; fixed mappings ignore extents.
void TDrawSurface::SetWindowExt(TPoint ext) {
  // Extents count only once mmAnisotropic is set, so SetMapMode must come first.
  if (mapMode_ != TMapMode::mmAnisotropic || ext.X == 0 || ext.Y == 0) return;
  Change();
  windowExt_ = ext;
  UpdateScale();
}

void TDrawSurface::SetViewportExt(TPoint ext) {
  if (mapMode_ != TMapMode::mmAnisotropic || ext.X == 0 || ext.Y == 0) return;
  Change();
  viewportExt_ = ext;
  UpdateScale();
}

void TDrawSurface::UpdateScale() {
  if (mapMode_ == TMapMode::mmAnisotropic) {
    // The setters refuse zero extents, which keeps this division defined.
    scaleX_ = static_cast<double>(viewportExt_.X) / windowExt_.X;
    scaleY_ = static_cast<double>(viewportExt_.Y) / windowExt_.Y;
  } else {
    const double perMm = LogicalUnitsPerMm(mapMode_);
    scaleX_ = dotsPerMm_.X / perMm;
    // Negative because logical Y grows upwards and device Y downwards.
    scaleY_ = -dotsPerMm_.Y / perMm;
  }
}

TPoint TDrawSurface::LPtoDP(TPoint p) const {
  return {RoundHalfEven(DeviceX(p.X)), RoundHalfEven(DeviceY(p.Y))};
}

TPoint TDrawSurface::DPtoLP(TPoint p) const {
  return {RoundHalfEven((p.X - viewportOrg_.X) / scaleX_ + windowOrg_.X),
          RoundHalfEven((p.Y - viewportOrg_.Y) / scaleY_ + windowOrg_.Y)};
}

void TDrawSurface::SetPen(const TPen& pen) {
  // An equal pen returns before Change, so StateChanging is not called for it.
  if (pen == pen_) return;
  Change();
  pen_ = pen;
}

void TDrawSurface::SetPenColor(TColor color) {
  TPen pen = pen_;
  pen.Color = color;
  SetPen(pen);
}

void TDrawSurface::SetPenWidth(int32_t width) {
  TPen pen = pen_;
  pen.Width = width;
  SetPen(pen);
}

void TDrawSurface::SetBrush(const TBrush& brush) {
  if (brush == brush_) return;
  Change();
  brush_ = brush;
}

void TDrawSurface::SetFont(const TSurfaceFont& font) {
  if (font == font_) return;
  Change();
  font_ = font;
}

void TDrawSurface::SetFontColor(TColor color) {
  TSurfaceFont font = font_;
  font.Color = color;
  SetFont(font);
}

// A cell height gives a negative size, as the Windows toolkit computes it.
int32_t TDrawSurface::FontSize() const {
  return RoundHalfEven(-font_.Height * 72.0 / LogicalUnitsPerInch(mapMode_));
}

void TDrawSurface::SetFontSize(int32_t points) {
  TSurfaceFont font = font_;
  // 12 points at 254 units per inch give -42, which FontSize reads back as 12. The height stays
  // when the mapping changes, so the size in points then differs.
  font.Height = -RoundHalfEven(points * LogicalUnitsPerInch(mapMode_) / 72.0);
  SetFont(font);
}

void TDrawSurface::SelectFont(const TFontSpec& font) {
  // Leaves font_ untouched, so RestoreFont only has to clear the flag.
  Change();
  selected_ = font;
  fontSelected_ = true;
}

void TDrawSurface::RestoreFont() {
  Change();
  fontSelected_ = false;
}

TFontSpec TDrawSurface::ActiveFont() const {
  // A selected font hides font_, including changes SetFont makes meanwhile.
  if (fontSelected_) return selected_;
  TFontSpec font;
  font.Name = font_.Name;
  font.Height = font_.Height;
  font.Weight = font_.Style.Has(TFontStyle::fsBold) ? 700 : 400;
  font.Italic = font_.Style.Has(TFontStyle::fsItalic);
  font.Underline = font_.Style.Has(TFontStyle::fsUnderline);
  font.StrikeOut = font_.Style.Has(TFontStyle::fsStrikeOut);
  return font;
}
