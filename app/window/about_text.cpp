/*
 * Builds the about box's text, dating the program by its file.
 */
#include "app/window/about_text.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

QString ShortDate(const QDate& date, const QLocale& locale) {
  // The format dd.MM.yy becomes dd.MM.yyyy. One that has yyyy already is left alone, as replacing
  // both its pairs would give eight letters.
  QString format = locale.dateFormat(QLocale::ShortFormat);
  // Qt's short formats write two-digit years; the desktop's date settings show four.
  if (!format.contains(QLatin1String("yyyy"))) format.replace(QLatin1String("yy"), "yyyy");
  return locale.toString(date, format);
}

QString AboutText(const QString& verName, const QString& programFile, const QLocale& locale) {
  const QDate modified = QFileInfo(programFile).lastModified().date();
  return verName + " - " + ShortDate(modified, locale) + "\n" + QString::fromUtf8(kMakerLine);
}
