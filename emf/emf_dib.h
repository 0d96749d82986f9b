#pragma once

#include <cstdint>
#include <vector>

#include "emf/emf_types.h"

// A device-independent bitmap as EMF bitmap records carry it: a BITMAPINFOHEADER and the pixel
// rows, 24-bit BGR, bottom row first, each row padded to four bytes.
struct TEmfDib {
  std::vector<uint8_t> info;  // the 40-byte BITMAPINFOHEADER
  std::vector<uint8_t> bits;
};

// The bitmap must be valid (width, height > 0, width × height pixels).
TEmfDib MakeDib24(const TEmfBitmap& bitmap);
