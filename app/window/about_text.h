#pragma once

#include <QString>

class QDate;
class QLocale;

// The maker line of the about box.
inline constexpr const char* kMakerLine = "© 2019–2026 Morvatek";

// A date in the locale's short format, the year always with four digits ("03.11.2019").
QString ShortDate(const QDate& date, const QLocale& locale);

// The about box's text: the version name, " - " and the program file's last-modification date,
// then the maker line on a line of its own.
QString AboutText(const QString& verName, const QString& programFile, const QLocale& locale);
