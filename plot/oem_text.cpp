#include "plot/oem_text.h"

#include <array>

namespace {

// Code page 437 from 0x80 on; a blank where code page 1252 lacks the character (box drawing,
// most Greek letters and mathematical signs).
constexpr std::array<const char*, 128> kUpperHalf = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",  // 0x80
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", " ", "ƒ",  // 0x90
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", " ", "¬", "½", "¼", "¡", "«", "»",  // 0xA0
    " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ",  // 0xB0
    " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ",  // 0xC0
    " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ", " ",  // 0xD0
    " ", "ß", " ", " ", " ", " ", "µ", " ", " ", " ", " ", " ", " ", " ", " ", " ",  // 0xE0
    " ", "±", " ", " ", " ", " ", "÷", " ", "°", " ", "·", " ", " ", "²", " ", "\u00A0"};

constexpr unsigned char kDosParagraph = 21;

}  // namespace

std::string OemToAnsi(const std::string& oem) {
  std::string ansi;
  ansi.reserve(oem.size() * 2);
  for (const char ch : oem) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte >= 0x80) {
      ansi += kUpperHalf[byte - 0x80];
    } else if (byte == kDosParagraph) {
      ansi += "§";
    } else {
      ansi += ch;
    }
  }
  return ansi;
}
