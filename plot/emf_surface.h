#pragma once

#include <optional>

#include "plot/draw_surface.h"
#include "emf/emf_writer.h"
#include "plot/qt_font_metrics.h"

// A surface that writes an enhanced metafile. The mapping, pens, brushes and fonts become the
// metafile's own records, written when a drawing call needs them; text is measured with Qt's
// metrics of the font and its character advances are stored with it, so that readers place the
// glyphs where the plot measured them. Connected lines drawn with one pen and mapping are
// collected into one polyline record, written when anything else is drawn or changes, on a
// move elsewhere and on Flush.
class TEmfSurface : public TDrawSurface {
 public:
  explicit TEmfSurface(const TEmfDevice& device = TEmfDevice());

  // The writer, for the header (frame, description) and for writing the file; the lines
  // collected so far are written first, so its bytes are complete.
  TEmfWriter& Writer() {
    Flush();
    return writer_;
  }

  void MoveTo(TPoint p) override;
  void LineTo(TPoint p) override;
  void FillRect(const TRect& r) override;
  void StretchDraw(const TRect& r, const TBitmap& bitmap) override;
  void TextOut(TPoint p, std::string_view text, bool transparent) override;
  int32_t TextWidth(std::string_view text) override;
  void Flush() override;

 protected:
  void StateChanging() override { Flush(); }

 private:
  struct TMapState {
    TMapMode mode;
    TPoint windowOrg, windowExt, viewportOrg, viewportExt;
    bool operator==(const TMapState&) const = default;
  };

  // What the metafile's device context currently holds.
  struct TWritten {
    std::optional<TMapState> mapping;
    std::optional<TPen> pen;
    TEmfHandle penHandle = 0;
    bool penSelected = false;
    std::optional<TBrush> brush;
    TEmfHandle brushHandle = 0;
    std::optional<TFontSpec> font;
    TEmfHandle fontHandle = 0;
    std::optional<TColor> textColor;
    std::optional<bool> transparent;
    std::optional<TColor> backColor;
  };

  void SyncMapping();
  void SyncPen();
  void SyncBrush();
  void SyncFont(const TFontSpec& font);
  void SyncTextBackground(bool transparent);
  double Aspect() const;

  TEmfWriter writer_;
  TQtFontMetrics fonts_;
  TWritten written_;
  std::vector<TPoint> polyline_;  // the connected lines not yet written
  TPoint pos_;
};
