/*
 * Turns sample texts into widths measured in the widget's current font, so a font set later needs
 * a new call.
 */
#include "widgets/field_width.h"

#include <QFontMetrics>
#include <QString>
#include <QWidget>

namespace {

int TextWidth(const QWidget* widget, const char* text) {
  return widget->fontMetrics().horizontalAdvance(QString::fromUtf8(text));
}

}  // namespace

void FitFieldWidth(QWidget* field, const char* sample) {
  // A sample 50 pixels wide with an average character of 7 gives 50 + 14 + 6 = 70.
  field->setFixedWidth(TextWidth(field, sample) + 2 * field->fontMetrics().averageCharWidth() + 6);
}

void FitButtonWidth(QWidget* button, const char* caption) {
  button->setMinimumWidth(TextWidth(button, caption) +
                          2 * button->fontMetrics().averageCharWidth());
}
