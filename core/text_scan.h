#pragma once

#include <string_view>

// Character tests of the number texts: only ASCII digits and the blank U+0020 count, whatever
// the locale.

inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

inline std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
