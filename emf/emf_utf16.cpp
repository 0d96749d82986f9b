/*
 * Converts UTF-8 one code point at a time, DecodeOne moving the shared position forward by at
 * least one byte per call so that malformed input cannot stall the loop.
 */
#include "emf/emf_utf16.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character starting at text[pos] and advances pos past it.
char32_t DecodeOne(const std::string& text, size_t& pos) {
  const auto lead = static_cast<uint8_t>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t value;
  char32_t minimum;
  if ((lead & 0xE0) == 0xC0) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return kReplacement;
  }
  // A byte that is no continuation stays unread and starts the next character: E2 82 41 gives
  // U+FFFD, then "A".
  for (int i = 0; i < extra; ++i) {
    if (pos >= text.size() || (static_cast<uint8_t>(text[pos]) & 0xC0) != 0x80) {
      return kReplacement;
    }
    value = (value << 6) | (static_cast<uint8_t>(text[pos++]) & 0x3F);
  }
  const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
  // The minimum rejects overlong forms: C0 80 decodes to 0, below 0x80.
  if (value < minimum || value > 0x10FFFF || surrogate) return kReplacement;
  return value;
}

}  // namespace

TUtf16Text Utf8ToUtf16(const std::string& utf8) {
  TUtf16Text result;
  size_t pos = 0;
  while (pos < utf8.size()) {
    const char32_t c = DecodeOne(utf8, pos);
    if (c < 0x10000) {
      result.units.push_back(static_cast<char16_t>(c));
      result.unitsPerChar.push_back(1);
    } else {
      // Surrogate pair: U+1F600 leaves v = 0xF600, giving 0xD83D and 0xDE00.
      const char32_t v = c - 0x10000;
      result.units.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
      result.units.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
      result.unitsPerChar.push_back(2);
    }
  }
  return result;
}
