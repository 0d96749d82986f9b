/*
 * Converts 32-bit pixels, stored top row first, into the rows and header of a 24-bit bitmap. The
 * rows are built first because the header records their total size.
 */
#include "emf/emf_dib.h"

#include "emf/emf_record.h"

namespace {

constexpr uint32_t kInfoHeaderSize = 40;
constexpr int32_t kPixelsPerMeter = 3780;  // 96 dpi

}  // namespace

TEmfDib MakeDib24(const TEmfBitmap& bitmap) {
  const size_t width = static_cast<size_t>(bitmap.width);
  const size_t height = static_cast<size_t>(bitmap.height);
  // Rounds the row up to a multiple of four bytes: 5 pixels take 15 bytes and get a stride of 16.
  const size_t stride = (width * 3 + 3) / 4 * 4;

  TEmfDib dib;
  dib.bits.reserve(stride * height);
  // The test comes before the decrement, so the unsigned counter runs from height - 1 to 0 and
  // stops without wrapping.
  for (size_t row = height; row-- > 0;) {
    const uint32_t* pixel = bitmap.pixels.data() + row * width;
    for (size_t x = 0; x < width; ++x) {
      dib.bits.push_back(pixel[x] & 0xFF);          // blue
      dib.bits.push_back((pixel[x] >> 8) & 0xFF);   // green
      dib.bits.push_back((pixel[x] >> 16) & 0xFF);  // red
    }
    dib.bits.resize(dib.bits.size() + stride - width * 3, 0);
  }

  // Field order and widths are fixed by the format; together they must fill exactly the 40 bytes
  // announced here.
  AppendU32(dib.info, kInfoHeaderSize);
  AppendU32(dib.info, static_cast<uint32_t>(bitmap.width));
  AppendU32(dib.info, static_cast<uint32_t>(bitmap.height));  // positive: bottom row first
  AppendU16(dib.info, 1);                                       // planes
  AppendU16(dib.info, 24);                                      // bits per pixel
  AppendU32(dib.info, 0);                                       // BI_RGB, uncompressed
  AppendU32(dib.info, static_cast<uint32_t>(dib.bits.size()));
  AppendU32(dib.info, kPixelsPerMeter);
  AppendU32(dib.info, kPixelsPerMeter);
  AppendU32(dib.info, 0);  // colours used
  AppendU32(dib.info, 0);  // important colours
  return dib;
}
