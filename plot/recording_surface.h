#pragma once

#include <string>
#include <vector>

#include "plot/draw_surface.h"

// A surface that draws nothing and keeps every primitive in logical units, for tests. Text is
// measured as half the font height per character, so that widths are easy to predict.
class TRecordingSurface : public TDrawSurface {
 public:
  enum class TKind { Move, Line, Fill, Image, Text };

  struct TRecord {
    TKind Kind;
    TPoint From;  // Line: start; Move, Text: the point
    TPoint To;    // Line: end
    TRect Rect;   // Fill, Image
    TPen Pen;
    TBrush Brush;
    std::string Text;
    TFontSpec Font;
    TColor FontColor = 0;
    bool Transparent = false;
  };

  // The device has 10 dots per millimetre: one dot per logical unit of the metric mapping.
  TRecordingSurface();

  void MoveTo(TPoint p) override;
  void LineTo(TPoint p) override;
  void FillRect(const TRect& r) override;
  void StretchDraw(const TRect& r, const TBitmap& bitmap) override;
  void TextOut(TPoint p, std::string_view text, bool transparent) override;
  int32_t TextWidth(std::string_view text) override;

  const std::vector<TRecord>& Records() const { return records_; }
  std::vector<TRecord> Of(TKind kind) const;
  void Clear() { records_.clear(); }
  TPoint Position() const { return pos_; }

  // Characters (not bytes) of a UTF-8 text.
  static int CharacterCount(std::string_view text);

 private:
  TRecord Make(TKind kind) const;

  std::vector<TRecord> records_;
  TPoint pos_;
};
