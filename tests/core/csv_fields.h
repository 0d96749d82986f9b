#pragma once

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

// Reading back the CSV texts the engine writes.

// The fields of a text between separators, empty ones included: "a,,b," gives a, "", b, "".
inline std::vector<std::string> SplitFields(const std::string& text, char sep) {
  std::vector<std::string> fields(1);
  for (const char c : text) {
    if (c == sep) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

// A number field as a double; a field that is no number in its whole fails the test.
inline double ParseField(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
  return value;
}
