#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <optional>
#include <vector>

#include "plot/draw_surface.h"

// Fonts of the Qt-based surfaces. Text is measured, and drawn, at a large reference size and
// scaled, so that widths do not depend on hinting at small sizes and what is drawn is exactly
// what was measured. Kerning is off, as in the Windows text output the plot was made for.
class TQtFontMetrics {
 public:
  static constexpr int kReferencePixels = 1000;

  // The font at the reference size.
  const QFont& Font(const TFontSpec& font);
  // The em height of the font in logical units; a cell height is converted with its metrics.
  double EmHeight(const TFontSpec& font);
  // Ascent, descent and advances in reference pixels.
  double Ascent(const TFontSpec& font);
  double Descent(const TFontSpec& font);
  double Advance(const TFontSpec& font, const QString& text);
  // The width of the text in logical units. aspect: the y scale of the mapping over its x scale,
  // since text keeps its proportions on the device when the mapping stretches one axis.
  double LogicalWidth(const TFontSpec& font, const QString& text, double aspect);
  // The advance of each character (code point) in whole logical units, rounded so that their
  // sums follow the unrounded positions.
  std::vector<int32_t> LogicalAdvances(const TFontSpec& font, const QString& text, double aspect);

 private:
  const QFontMetricsF& Metrics(const TFontSpec& font);

  std::optional<TFontSpec> spec_;
  QFont font_;
  std::optional<QFontMetricsF> metrics_;
};
