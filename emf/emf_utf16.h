#pragma once

#include <cstdint>
#include <string>
#include <vector>

// UTF-8 to UTF-16 for the metafile's wide strings. Malformed input (stray continuation bytes,
// overlong forms, surrogates, truncated sequences) becomes U+FFFD per bad byte sequence, so
// any byte string converts.
struct TUtf16Text {
  std::u16string units;
  // For each Unicode character of the input, how many UTF-16 units it became (1 or 2).
  std::vector<uint8_t> unitsPerChar;
};

TUtf16Text Utf8ToUtf16(const std::string& utf8);
