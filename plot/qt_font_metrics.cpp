#include "plot/qt_font_metrics.h"

#include "plot/round_half_even.h"

const QFontMetricsF& TQtFontMetrics::Metrics(const TFontSpec& spec) {
  if (spec_ != spec) {
    font_ = QFont(QString::fromStdString(spec.Name));
    font_.setPixelSize(kReferencePixels);
    font_.setWeight(static_cast<QFont::Weight>(spec.Weight));
    font_.setItalic(spec.Italic);
    font_.setUnderline(spec.Underline);
    font_.setStrikeOut(spec.StrikeOut);
    font_.setKerning(false);
    font_.setHintingPreference(QFont::PreferNoHinting);
    metrics_.emplace(font_);
    spec_ = spec;
  }
  return *metrics_;
}

const QFont& TQtFontMetrics::Font(const TFontSpec& spec) {
  Metrics(spec);
  return font_;
}

double TQtFontMetrics::EmHeight(const TFontSpec& spec) {
  if (spec.Height <= 0) return -spec.Height;
  const QFontMetricsF& m = Metrics(spec);
  return spec.Height * kReferencePixels / (m.ascent() + m.descent());
}

double TQtFontMetrics::Ascent(const TFontSpec& spec) { return Metrics(spec).ascent(); }

double TQtFontMetrics::Descent(const TFontSpec& spec) { return Metrics(spec).descent(); }

double TQtFontMetrics::Advance(const TFontSpec& spec, const QString& text) {
  return Metrics(spec).horizontalAdvance(text);
}

double TQtFontMetrics::LogicalWidth(const TFontSpec& spec, const QString& text, double aspect) {
  return Advance(spec, text) * EmHeight(spec) * aspect / kReferencePixels;
}

std::vector<int32_t> TQtFontMetrics::LogicalAdvances(const TFontSpec& spec, const QString& text,
                                                     double aspect) {
  const QFontMetricsF& m = Metrics(spec);
  const double scale = EmHeight(spec) * aspect / kReferencePixels;
  std::vector<int32_t> advances;
  double position = 0;
  int32_t rounded = 0;
  for (qsizetype i = 0; i < text.size();) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    position += m.horizontalAdvance(text.mid(i, length)) * scale;
    const int32_t next = RoundHalfEven(position);
    advances.push_back(next - rounded);
    rounded = next;
    i += length;
  }
  return advances;
}
