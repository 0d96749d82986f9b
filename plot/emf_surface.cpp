/*
 * Turns drawing calls into metafile records, delaying each attribute until a drawing call depends
 * on it. Each output call first writes the pending polyline, then brings the metafile's state up
 * to date through the Sync functions it needs, then adds its own record. Those functions compare
 * the surface's current attributes with written_, which mirrors what the metafile already holds,
 * and write just the differences. This works only if written_ is updated together with every state
 * record sent to the writer.
 */
#include "plot/emf_surface.h"

#include <QString>
#include <cmath>

#include "plot/round_half_even.h"

namespace {

constexpr double kMicrometersPerMm = 1000;

// The size is rounded to whole millimetres before dividing, so 527400 micrometres count as 527 mm.
TFPoint DeviceDotsPerMm(const TEmfDevice& device) {
  return {device.pixelsX / std::round(device.micrometersX / kMicrometersPerMm),
          device.pixelsY / std::round(device.micrometersY / kMicrometersPerMm)};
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

// Replaces the selected object of a kind by a new one and frees the old.
template <typename Make>
void Replace(TEmfWriter& writer, TEmfHandle& handle, Make make) {
  // The new object is selected before the old one is deleted, so the deleted handle is no longer
  // the selected one. Handle 0 means that nothing of this kind has been created yet.
  const TEmfHandle old = handle;
  handle = make();
  writer.SelectObject(handle);
  if (old != 0) writer.DeleteObject(old);
}

}  // namespace

TEmfSurface::TEmfSurface(const TEmfDevice& device)
    : TDrawSurface(DeviceDotsPerMm(device)), writer_(device) {
  writer_.SetTextAlign(TEmfHAlign::haLeft, TEmfVAlign::vaTop);
  polyline_.reserve(1024);
}

// Mapping records are written when something is drawn after the mapping changed. A fixed
// mapping is written as the free one with the extents of the reference device, which every
// reader places alike.
void TEmfSurface::SyncMapping() {
  const TMapState now{MapMode(), WindowOrg(), WindowExt(), ViewportOrg(), ViewportExt()};
  // An empty optional differs from every value, so the first drawing call always writes the
  // mapping.
  if (written_.mapping == now) return;
  const TEmfDevice& device = writer_.Device();
  if (now.mode == TMapMode::mmLoMetric) {
    writer_.SetLoMetricMapping(now.windowOrg);
  } else {
    writer_.SetMapMode(TEmfMapMode::mmAnisotropic);
    if (now.mode == TMapMode::mmHiEnglish) {
      // 0.001 inch per unit: pixels × 25.4 device units per micrometre, as whole numbers.
      writer_.SetWindowExt({device.micrometersX * 5, device.micrometersY * 5});
      // One unit is 25.4 micrometres and 127 / 5 = 25.4, so both extents stay integers. The minus
      // sign makes y point up.
      writer_.SetViewportExt({device.pixelsX * 127, -device.pixelsY * 127});
    } else {
      writer_.SetWindowExt(now.windowExt);
      writer_.SetViewportExt(now.viewportExt);
    }
    writer_.SetWindowOrg(now.windowOrg);
  }
  writer_.SetViewportOrg(now.viewportOrg);
  written_.mapping = now;
}

void TEmfSurface::SyncPen() {
  const TPen& pen = Pen();
  if (written_.pen != pen) {
    if (!written_.pen || written_.pen->Mode != pen.Mode) {
      // The cast relies on both enumerations using the same numeric values.
      writer_.SetMixMode(static_cast<TEmfMixMode>(pen.Mode));
    }
    Replace(writer_, written_.penHandle, [&] {
      return writer_.CreatePen({EmfPenStyle(pen.Style), pen.Width, pen.Color});
    });
    written_.pen = pen;
  } else if (!written_.penSelected) {
    // FillRect left the null pen selected; the unchanged pen still exists and only needs selecting
    // again.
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
      f.escapement = f.orientation = font.Escapement;
      f.weight = font.Weight;
      f.italic = font.Italic;
      f.underline = font.Underline;
      f.strikeOut = font.StrikeOut;
      f.faceName = font.Name;
      return writer_.CreateFont(f);
    });
    written_.font = font;
  }
  // The colour is device context state, not part of the font object, so changing it alone creates
  // no new font. It comes from the surface font even while a created font is active.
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
  // While text is transparent a changed brush colour is left unwritten; the next opaque text
  // catches up.
  if (!transparent && written_.backColor != Brush().Color) {
    writer_.SetBkColor(Brush().Color);
    written_.backColor = Brush().Color;
  }
}

double TEmfSurface::Aspect() const { return std::abs(ScaleY() / ScaleX()); }

// A polyline record carries its own start, so the metafile needs no current position.
void TEmfSurface::MoveTo(TPoint p) {
  // Moving to the current position keeps the polyline open: move (0,0), line (5,0), move (5,0),
  // line (5,5) gives one record of three points.
  if (p != pos_) Flush();
  pos_ = p;
}

void TEmfSurface::LineTo(TPoint p) {
  if (polyline_.empty()) polyline_.push_back(pos_);
  polyline_.push_back(p);
  pos_ = p;
}

// Must run before a pen or mapping change takes effect, because the Sync functions read the
// current attributes. pos_ survives, so the next LineTo continues from the same point.
void TEmfSurface::Flush() {
  if (polyline_.size() >= 2) {
    SyncMapping();
    SyncPen();
    writer_.Polyline(polyline_);
  }
  polyline_.clear();
}

void TEmfSurface::FillRect(const TRect& r) {
  Flush();
  if (Brush().Style == TBrushStyle::bsClear) return;
  SyncMapping();
  SyncBrush();
  // Rectangle would outline the area with the selected pen. Clearing penSelected makes the next
  // polyline select its own pen again.
  writer_.SelectStockObject(TEmfStockObject::soNullPen);
  written_.penSelected = false;
  writer_.Rectangle(r);
}

void TEmfSurface::StretchDraw(const TRect& r, const TBitmap& bitmap) {
  Flush();
  SyncMapping();
  writer_.StretchBitmap(r, {bitmap.Width, bitmap.Height, bitmap.Pixels});
}

void TEmfSurface::TextOut(TPoint p, std::string_view text, bool transparent) {
  Flush();
  SyncMapping();
  const TFontSpec font = ActiveFont();
  SyncFont(font);
  SyncTextBackground(transparent);
  const std::string utf8(text);
  const QString s = QString::fromStdString(utf8);
  writer_.TextOut(p, utf8, fonts_.LogicalAdvances(font, s, Aspect()));
}

// Writes no record and leaves the pending polyline alone. It uses the same font and aspect as
// TextOut, so measured and drawn text agree.
int32_t TEmfSurface::TextWidth(std::string_view text) {
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  return RoundHalfEven(fonts_.LogicalWidth(ActiveFont(), s, Aspect()));
}
