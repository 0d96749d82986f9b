#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

// Test name of one table case: its index, then how the case prints (its PrintTo) in letters,
// digits and underscores. The index keeps two cases apart that print alike, and the name stays
// the same from build to build, so `ctest -R` can pick a case.
inline std::string CaseName(std::size_t index, const std::string& printed) {
  constexpr std::size_t kMaxText = 60;
  std::string text;
  for (const char c : printed) {
    const bool kept = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (kept) {
      text += c;
    } else if (!text.empty() && text.back() != '_') {
      text += '_';  // punctuation, blanks and every byte of a non-ASCII character
    }
  }
  if (text.size() > kMaxText) text.resize(kMaxText);
  while (!text.empty() && text.back() == '_') text.pop_back();
  const std::string number = std::to_string(index);
  return text.empty() ? number : number + "_" + text;
}

// Name generator for INSTANTIATE_TEST_SUITE_P. The test targets are discovered with
// NO_PRETTY_VALUES, so ctest lists these names as they are.
struct TCaseName {
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return CaseName(info.index, ::testing::PrintToString(info.param));
  }
};
