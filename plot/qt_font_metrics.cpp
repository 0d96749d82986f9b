/*
 * Measures text with Qt at one large pixel size and scales the results to logical units. Metrics
 * keeps a single font with its metrics and rebuilds both when a different spec arrives, so callers
 * that alternate between specs pay for a rebuild each time.
 */
#include "plot/qt_font_metrics.h"

#include "plot/round_half_even.h"

const QFontMetricsF& TQtFontMetrics::Metrics(const TFontSpec& font) {
  if (spec_ != font) {
    font_ = QFont(QString::fromStdString(font.Name));
    font_.setPixelSize(kReferencePixels);
    font_.setWeight(static_cast<QFont::Weight>(font.Weight));
    font_.setItalic(font.Italic);
    font_.setUnderline(font.Underline);
    font_.setStrikeOut(font.StrikeOut);
    font_.setKerning(false);
    font_.setHintingPreference(QFont::PreferNoHinting);
    metrics_.emplace(font_);
    spec_ = font;
  }
  return *metrics_;
}

// The reference is to the cached font, so a later call with another spec changes what it shows.
const QFont& TQtFontMetrics::Font(const TFontSpec& font) {
  Metrics(font);
  return font_;
}

// Zero or a negative height is an em height with its sign flipped: -40 gives 40. A positive one is
// a cell height: with ascent 900 and descent 200, 110 gives 110 * 1000 / 1100 = 100.
double TQtFontMetrics::EmHeight(const TFontSpec& font) {
  if (font.Height <= 0) return -font.Height;
  const QFontMetricsF& m = Metrics(font);
  return font.Height * kReferencePixels / (m.ascent() + m.descent());
}

double TQtFontMetrics::Ascent(const TFontSpec& font) { return Metrics(font).ascent(); }

double TQtFontMetrics::Descent(const TFontSpec& font) { return Metrics(font).descent(); }

double TQtFontMetrics::Advance(const TFontSpec& font, const QString& text) {
  return Metrics(font).horizontalAdvance(text);
}

double TQtFontMetrics::LogicalWidth(const TFontSpec& font, const QString& text, double aspect) {
  return Advance(font, text) * EmHeight(font) * aspect / kReferencePixels;
}

std::vector<int32_t> TQtFontMetrics::LogicalAdvances(const TFontSpec& font, const QString& text,
                                                     double aspect) {
  const QFontMetricsF& m = Metrics(font);
  // EmHeight asks for the same spec, so m stays valid.
  const double scale = EmHeight(font) * aspect / kReferencePixels;
  std::vector<int32_t> advances;
  double position = 0;
  int32_t rounded = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    position += m.horizontalAdvance(text.mid(i, length)) * scale;
    // Rounding the running position keeps errors from adding up: steps of 2.4 end at 2, 5 and 7,
    // giving advances 2, 3, 2.
    const int32_t next = RoundHalfEven(position);
    advances.push_back(next - rounded);
    rounded = next;
    i += length;
  }
  return advances;
}
