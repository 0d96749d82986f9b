/*
 * Serialises one EMF record field by field into bytes_, every number passing through the
 * little-endian appenders. The constructor reserves the size field, so a record goes through
 * construction, appends, optional patches and then Finish, which hands the buffer over.
 */
#include "emf/emf_record.h"

#include <bit>

void AppendU16(std::vector<uint8_t>& out, uint16_t value) {
  out.push_back(value & 0xFF);
  out.push_back(value >> 8);
}

void AppendU32(std::vector<uint8_t>& out, uint32_t value) {
  AppendU16(out, value & 0xFFFF);
  AppendU16(out, value >> 16);
}

TEmfRecord::TEmfRecord(TEmfRecordType type) {
  U32(static_cast<uint32_t>(type));
  U32(0);  // size, filled in by Finish
}

TEmfRecord& TEmfRecord::U8(uint8_t value) {
  bytes_.push_back(value);
  return *this;
}

TEmfRecord& TEmfRecord::U16(uint16_t value) {
  AppendU16(bytes_, value);
  return *this;
}

TEmfRecord& TEmfRecord::U32(uint32_t value) {
  AppendU32(bytes_, value);
  return *this;
}

TEmfRecord& TEmfRecord::I32(int32_t value) { return U32(static_cast<uint32_t>(value)); }

TEmfRecord& TEmfRecord::F32(float value) { return U32(std::bit_cast<uint32_t>(value)); }

TEmfRecord& TEmfRecord::Point(TPoint point) { return I32(point.X).I32(point.Y); }

TEmfRecord& TEmfRecord::Rect(const TRect& rect) {
  return I32(rect.Left).I32(rect.Top).I32(rect.Right).I32(rect.Bottom);
}

TEmfRecord& TEmfRecord::Text(const std::u16string& text) {
  for (char16_t unit : text) U16(unit);
  return *this;
}

TEmfRecord& TEmfRecord::Bytes(const std::vector<uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

TEmfRecord& TEmfRecord::Zeros(size_t count) {
  bytes_.insert(bytes_.end(), count, 0);
  return *this;
}

// The outer modulo keeps an aligned buffer unchanged: 10 bytes get 2 zeros, while 8 bytes get (4 -
// 0) % 4 = 0 rather than 4.
TEmfRecord& TEmfRecord::Align4() { return Zeros((4 - bytes_.size() % 4) % 4); }

size_t TEmfRecord::Size() const { return bytes_.size(); }

// Overwrites in place and never grows the buffer, so offset + 4 must not exceed Size().
void TEmfRecord::PatchU32(size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes_[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

std::vector<uint8_t> TEmfRecord::Finish() {
  // Padding comes before the size is patched, because the stored size includes it. The buffer is
  // then moved out, so call this once.
  Align4();
  PatchU32(4, static_cast<uint32_t>(bytes_.size()));
  return std::move(bytes_);
}
