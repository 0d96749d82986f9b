#pragma once

#include <QFontMetricsF>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "plot/qt_font_metrics.h"
#include "plot/recording_surface.h"
#include "plot/round_half_even.h"

// A recording surface that measures text with the real plotting font, as the pages are drawn,
// and keeps the ink box of every text in logical units (y up): what a reader sees of it.
class TTextBoxSurface : public TRecordingSurface {
 public:
  struct TBox {
    std::string text;
    double left, top, right, bottom;
    bool Overlaps(const TBox& o) const {
      return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
  };

  void TextOut(TPoint p, std::string_view text, bool transparent) override {
    TRecordingSurface::TextOut(p, text, transparent);
    const TFontSpec font = ActiveFont();
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    const QRectF ink = QFontMetricsF(metrics_.Font(font)).tightBoundingRect(s);
    if (ink.isEmpty()) return;
    const double k = metrics_.EmHeight(font) / TQtFontMetrics::kReferencePixels;
    const double baseline = p.Y - metrics_.Ascent(font) * k;
    boxes_.push_back({std::string(text), p.X + ink.left() * k, baseline - ink.top() * k,
                      p.X + ink.right() * k, baseline - ink.bottom() * k});
  }

  int32_t TextWidth(std::string_view text) override {
    const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    return RoundHalfEven(metrics_.LogicalWidth(ActiveFont(), s, 1));
  }

  const std::vector<TBox>& Boxes() const { return boxes_; }
  void Clear() {
    TRecordingSurface::Clear();
    boxes_.clear();
  }

 private:
  TQtFontMetrics metrics_;
  std::vector<TBox> boxes_;
};
