#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "emf/emf_types.h"

// EMF record type numbers the writer produces.
enum class TEmfRecordType : uint32_t {
  emrHeader = 1,
  emrPolyline = 4,
  emrSetWindowExtEx = 9,
  emrSetWindowOrgEx = 10,
  emrSetViewportExtEx = 11,
  emrSetViewportOrgEx = 12,
  emrEof = 14,
  emrSetMapMode = 17,
  emrSetBkMode = 18,
  emrSetRop2 = 20,
  emrSetTextAlign = 22,
  emrSetTextColor = 24,
  emrSetBkColor = 25,
  emrMoveToEx = 27,
  emrIntersectClipRect = 30,
  emrSaveDC = 33,
  emrRestoreDC = 34,
  emrSelectObject = 37,
  emrCreatePen = 38,
  emrCreateBrushIndirect = 39,
  emrDeleteObject = 40,
  emrRectangle = 43,
  emrLineTo = 54,
  emrStretchDIBits = 81,
  emrExtCreateFontIndirectW = 82,
  emrExtTextOutW = 84,
  emrPolyline16 = 87,
  emrExtCreatePen = 95,
};

// Little-endian appends, shared by the record builder and the bitmap encoder.
void AppendU16(std::vector<uint8_t>& out, uint16_t value);
void AppendU32(std::vector<uint8_t>& out, uint32_t value);

// Builds one record: type and size first, then the fields appended in order, little-endian.
// Finish() pads to a multiple of four bytes and fills in the size.
class TEmfRecord {
 public:
  explicit TEmfRecord(TEmfRecordType type);

  TEmfRecord& U8(uint8_t value);
  TEmfRecord& U16(uint16_t value);
  TEmfRecord& U32(uint32_t value);
  TEmfRecord& I32(int32_t value);
  TEmfRecord& F32(float value);
  TEmfRecord& Point(TPoint point);
  TEmfRecord& Rect(const TRect& rect);
  TEmfRecord& Text(const std::u16string& text);
  TEmfRecord& Bytes(const std::vector<uint8_t>& bytes);
  TEmfRecord& Zeros(size_t count);
  TEmfRecord& Align4();

  // Bytes written so far, the type and size fields included: the offset of the next field.
  size_t Size() const;
  // Overwrites a 32-bit field written earlier, for offsets known only later.
  void PatchU32(size_t offset, uint32_t value);

  std::vector<uint8_t> Finish();

 private:
  std::vector<uint8_t> bytes_;
};
