/*
 * Turns each drawing call into a record, in call order, with the pen, brush and font in force at
 * that moment. MoveTo and LineTo move the pen position; fills, images and text leave it alone.
 */
#include "plot/recording_surface.h"

#include <cstdlib>

#include "plot/round_half_even.h"

TRecordingSurface::TRecordingSurface() : TDrawSurface({10, 10}) {}

// Both end points start as the pen position; the callers overwrite what differs for their kind.
TRecordingSurface::TRecord TRecordingSurface::Make(TKind kind) const {
  TRecord r{kind, pos_, pos_, {}, Pen(), Brush(), {}, ActiveFont(), Font().Color, false};
  return r;
}

void TRecordingSurface::MoveTo(TPoint p) {
  pos_ = p;
  records_.push_back(Make(TKind::Move));
}

void TRecordingSurface::LineTo(TPoint p) {
  // Made before pos_ changes, so From is the start of the line.
  TRecord r = Make(TKind::Line);
  r.To = p;
  records_.push_back(r);
  pos_ = p;
}

void TRecordingSurface::FillRect(const TRect& rect) {
  TRecord r = Make(TKind::Fill);
  r.Rect = rect;
  records_.push_back(r);
}

void TRecordingSurface::StretchDraw(const TRect& rect, const TBitmap&) {
  TRecord r = Make(TKind::Image);
  r.Rect = rect;
  records_.push_back(r);
}

void TRecordingSurface::TextOut(TPoint p, std::string_view text, bool transparent) {
  TRecord r = Make(TKind::Text);
  r.From = p;
  r.Text = text;
  r.Transparent = transparent;
  records_.push_back(r);
}

int32_t TRecordingSurface::TextWidth(std::string_view text) {
  // The sign of the height is dropped: three characters at -40 give 60.
  return RoundHalfEven(CharacterCount(text) * std::abs(ActiveFont().Height) / 2.0);
}

std::vector<TRecordingSurface::TRecord> TRecordingSurface::Of(TKind kind) const {
  std::vector<TRecord> found;
  for (const TRecord& r : records_) {
    if (r.Kind == kind) found.push_back(r);
  }
  return found;
}

int TRecordingSurface::CharacterCount(std::string_view text) {
  int count = 0;
  for (const char ch : text) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter counts
    // once.
    if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++count;
  }
  return count;
}
