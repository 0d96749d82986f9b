#pragma once

#include <string>
#include <string_view>

// Character tests of the number texts: only ASCII digits and the blank U+0020 count, whatever
// the locale.

inline bool IsDigit(char ch) { return ch >= '0' && ch <= '9'; }

inline bool IsAsciiLetter(char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); }

inline char AsciiLower(char ch) { return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch + 32) : ch; }

// The text with its ASCII letters in lower case; other bytes (UTF-8 included) as they are.
inline std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& ch : lower) ch = AsciiLower(ch);
  return lower;
}

inline std::string_view TrimBlanks(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}
