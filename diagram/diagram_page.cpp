#include "diagram/diagram_page.h"

std::string FormatPageDate(int day, int month, int year) {
  return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}
