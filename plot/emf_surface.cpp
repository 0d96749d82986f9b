#include "plot/emf_surface.h"

#include <QString>
#include <cmath>

#include "plot/round_half_even.h"

namespace {

constexpr double kMicrometersPerMm = 1000;

TFPoint DeviceDotsPerMm(const TEmfDevice& device) {
  return {device.pixelsX / std::round(device.micrometersX / kMicrometersPerMm),
          device.pixelsY / std::round(device.micrometersY / kMicrometersPerMm)};
}

TEmfMapMode EmfMapMode(TMapMode mode) {
  switch (mode) {
    case TMapMode::mmLoMetric:
      return TEmfMapMode::mmLoMetric;
    case TMapMode::mmHiEnglish:
      return TEmfMapMode::mmHiEnglish;
    default:
      return TEmfMapMode::mmAnisotropic;
  }
}

TEmfPenStyle EmfPenStyle(TPenStyle style) {
  switch (style) {
    case TPenStyle::psDash:
      return TEmfPenStyle::psDash;
    case TPenStyle::psDot:
      return TEmfPenStyle::psDot;
    case TPenStyle::psDashDot:
      return TEmfPenStyle::psDashDot;
    case TPenStyle::psDashDotDot:
      return TEmfPenStyle::psDashDotDot;
    case TPenStyle::psClear:
      return TEmfPenStyle::psNull;
    default:
      return TEmfPenStyle::psSolid;
  }
}

TEmfPoint ToEmf(TPoint p) { return {p.X, p.Y}; }

// Replaces the selected object of a kind by a new one and frees the old.
template <typename Make>
void Replace(TEmfWriter& writer, TEmfHandle& handle, Make make) {
  const TEmfHandle old = handle;
  handle = make();
  writer.SelectObject(handle);
  if (old != 0) writer.DeleteObject(old);
}

}  // namespace

TEmfSurface::TEmfSurface(const TEmfDevice& device)
    : TDrawSurface(DeviceDotsPerMm(device)), writer_(device) {
  writer_.SetTextAlign(TEmfHAlign::haLeft, TEmfVAlign::vaTop);
}

// Mapping records are written only when something is drawn, and only what changed.
void TEmfSurface::SyncMapping() {
  const bool newMode = written_.mode != MapMode();
  if (newMode) {
    writer_.SetMapMode(EmfMapMode(MapMode()));
    written_.mode = MapMode();
  }
  if (newMode || written_.windowOrg != WindowOrg()) {
    writer_.SetWindowOrg(ToEmf(WindowOrg()));
    written_.windowOrg = WindowOrg();
  }
  if (newMode || written_.viewportOrg != ViewportOrg()) {
    writer_.SetViewportOrg(ToEmf(ViewportOrg()));
    written_.viewportOrg = ViewportOrg();
  }
  if (MapMode() != TMapMode::mmAnisotropic) return;
  if (newMode || written_.windowExt != WindowExt()) {
    writer_.SetWindowExt(ToEmf(WindowExt()));
    written_.windowExt = WindowExt();
  }
  if (newMode || written_.viewportExt != ViewportExt()) {
    writer_.SetViewportExt(ToEmf(ViewportExt()));
    written_.viewportExt = ViewportExt();
  }
}

void TEmfSurface::SyncPen() {
  const TPen& pen = Pen();
  if (written_.pen != pen) {
    if (!written_.pen || written_.pen->Mode != pen.Mode) {
      writer_.SetMixMode(static_cast<TEmfMixMode>(pen.Mode));
    }
    Replace(writer_, written_.penHandle, [&] {
      return writer_.CreatePen({EmfPenStyle(pen.Style), pen.Width, pen.Color});
    });
    written_.pen = pen;
  } else if (!written_.penSelected) {
    writer_.SelectObject(written_.penHandle);
  }
  written_.penSelected = true;
}

void TEmfSurface::SyncBrush() {
  const TBrush& brush = Brush();
  if (written_.brush == brush) return;
  Replace(writer_, written_.brushHandle, [&] {
    const TEmfBrushStyle style =
        brush.Style == TBrushStyle::bsClear ? TEmfBrushStyle::bsNull : TEmfBrushStyle::bsSolid;
    return writer_.CreateBrush(style, brush.Color);
  });
  written_.brush = brush;
}

void TEmfSurface::SyncFont(const TFontSpec& font) {
  if (written_.font != font) {
    Replace(writer_, written_.fontHandle, [&] {
      TEmfFont f;
      f.height = font.Height;
      // The metafile turns text counter-clockwise for a positive angle.
      f.escapement = f.orientation = -font.Escapement;
      f.weight = font.Weight;
      f.italic = font.Italic;
      f.underline = font.Underline;
      f.strikeOut = font.StrikeOut;
      f.faceName = font.Name;
      return writer_.CreateFont(f);
    });
    written_.font = font;
  }
  if (written_.textColor != Font().Color) {
    writer_.SetTextColor(Font().Color);
    written_.textColor = Font().Color;
  }
}

// An opaque text cell is filled with the brush colour.
void TEmfSurface::SyncTextBackground(bool transparent) {
  if (written_.transparent != transparent) {
    writer_.SetBkMode(transparent ? TEmfBkMode::bmTransparent : TEmfBkMode::bmOpaque);
    written_.transparent = transparent;
  }
  if (!transparent && written_.backColor != Brush().Color) {
    writer_.SetBkColor(Brush().Color);
    written_.backColor = Brush().Color;
  }
}

double TEmfSurface::Aspect() const { return std::abs(ScaleY() / ScaleX()); }

void TEmfSurface::MoveTo(TPoint p) {
  SyncMapping();
  writer_.MoveTo(ToEmf(p));
}

void TEmfSurface::LineTo(TPoint p) {
  SyncMapping();
  SyncPen();
  writer_.LineTo(ToEmf(p));
}

void TEmfSurface::FillRect(const TRect& r) {
  if (Brush().Style == TBrushStyle::bsClear) return;
  SyncMapping();
  SyncBrush();
  writer_.SelectStockObject(TEmfStockObject::soNullPen);
  written_.penSelected = false;
  writer_.Rectangle({r.Left, r.Top, r.Right, r.Bottom});
}

void TEmfSurface::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  SyncMapping();
  writer_.StretchBitmap({r.Left, r.Top, r.Right, r.Bottom},
                        {bitmap.Width, bitmap.Height, bitmap.Pixels});
}

void TEmfSurface::TextOut(TPoint p, std::string_view text, bool transparent) {
  SyncMapping();
  const TFontSpec font = ActiveFont();
  SyncFont(font);
  SyncTextBackground(transparent);
  const std::string utf8(text);
  const QString s = QString::fromStdString(utf8);
  writer_.TextOut(ToEmf(p), utf8, fonts_.LogicalAdvances(font, s, Aspect()));
}

int32_t TEmfSurface::TextWidth(std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return RoundHalfEven(fonts_.LogicalWidth(ActiveFont(), s, Aspect()));
}
