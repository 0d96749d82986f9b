/*
 * Joins day, month and year with dots as unpadded numbers, taking today's from the system's local
 * date.
 */
#include "diagram/diagram_page.h"

#include <QDate>

std::string FormatPageDate(int day, int month, int year) {
  return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

std::string TodayPageDate() {
  const QDate today = QDate::currentDate();
  return FormatPageDate(today.day(), today.month(), today.year());
}
