/*
 * Records drawing calls as EMF records while shadowing enough of the device context to work out
 * where they land. Calls append finished records to records_ through Add, and update state_ or
 * objects_ where the bounds depend on them. Drawing calls also grow drawn_ using the mapping,
 * clip, pen and font in force at that moment, so these must be set before the drawing they apply
 * to. The header carries totals and bounds known only after drawing, so Bytes builds it afresh on
 * each call and puts it in front of the records.
 */
#include "emf/emf_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <numbers>

#include "emf/emf_dib.h"
#include "emf/emf_utf16.h"

namespace {

constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"
constexpr uint32_t kEmfVersion = 0x00010000;
constexpr size_t kHeaderSize = 108;  // with both header extensions
constexpr size_t kEofSize = 20;
constexpr uint32_t kGraphicsModeCompatible = 1;
constexpr uint32_t kDibRgbColors = 0;
constexpr uint32_t kRopSrcCopy = 0x00CC0020;
constexpr uint32_t kPsGeometric = 0x00010000;
constexpr uint32_t kPsEndcapFlat = 0x00000200;
constexpr uint32_t kBrushSolid = 0;
constexpr size_t kFaceNameUnits = 32;  // LOGFONTW face name, NUL included
constexpr int32_t kDefaultFontPixels = 16;
// Edges are inclusive, so 0,0,0,0 would still cover one pixel; an empty rectangle needs Right
// below Left.
constexpr TRect kEmptyRect{0, 0, -1, -1};

int32_t Ceil(double value) { return static_cast<int32_t>(std::ceil(value)); }

TRect Normalized(TRect r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

// Disjoint inputs give an inverted result, which IsEmpty recognises: 0..9 and 20..29 yield 20..9.
// Normalize the inputs beforehand, never the result, or that emptiness would turn into the range
// 9..20.
TRect Intersection(const TRect& a, const TRect& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

bool IsEmpty(const TRect& r) { return r.Left > r.Right || r.Top > r.Bottom; }

bool FitsInt16(TPoint p) {
  constexpr int32_t lo = std::numeric_limits<int16_t>::min();
  constexpr int32_t hi = std::numeric_limits<int16_t>::max();
  return p.X >= lo && p.X <= hi && p.Y >= lo && p.Y <= hi;
}

bool IsStockPen(TEmfStockObject object) {
  return object == TEmfStockObject::soWhitePen || object == TEmfStockObject::soBlackPen ||
         object == TEmfStockObject::soNullPen;
}

// Needs at least one point, as the box starts from points[0]; Polyline has returned by then if
// there are fewer than two.
TRect BoundingBox(const std::vector<TPoint>& points) {
  TRect box{points[0].X, points[0].Y, points[0].X, points[0].Y};
  for (const TPoint& p : points) {
    box = {std::min(box.Left, p.X), std::min(box.Top, p.Y), std::max(box.Right, p.X),
           std::max(box.Bottom, p.Y)};
  }
  return box;
}

}  // namespace

// The object table starts with one entry for handle 0, so the first created object gets handle 1.
TEmfWriter::TEmfWriter(const TEmfDevice& device) : device_(device), objects_(1) {
  state_.mapping = TEmfMapping(device);
}

// --- header ---

void TEmfWriter::SetFrame(const TRect& frameMm100) {
  hasFrame_ = true;
  frame_ = frameMm100;
}

void TEmfWriter::SetBounds(const TRect& boundsDevice) {
  hasFixedBounds_ = true;
  fixedBounds_ = boundsDevice;
}

void TEmfWriter::SetDescription(const std::string& utf8) {
  // The string's own length ends the conversion, so embedded NULs survive. "Plot" becomes 6 units
  // with the closing NULs, all counted in the header; an empty text clears an earlier description.
  description_ = Utf8ToUtf16(utf8).units;
  if (!description_.empty()) description_.append(2, u'\0');
}

const TEmfDevice& TEmfWriter::Device() const { return device_; }

// --- mapping ---

void TEmfWriter::SetMapMode(TEmfMapMode mode) {
  state_.mapping.SetMapMode(mode);
  Add(TEmfRecord(TEmfRecordType::emrSetMapMode).U32(static_cast<uint32_t>(mode)).Finish());
}

void TEmfWriter::SetWindowOrg(TPoint origin) {
  AddMapping(&TEmfMapping::SetWindowOrg, TEmfRecordType::emrSetWindowOrgEx, origin);
}

void TEmfWriter::SetWindowExt(TPoint extent) {
  AddMapping(&TEmfMapping::SetWindowExt, TEmfRecordType::emrSetWindowExtEx, extent);
}

void TEmfWriter::SetViewportOrg(TPoint origin) {
  AddMapping(&TEmfMapping::SetViewportOrg, TEmfRecordType::emrSetViewportOrgEx, origin);
}

void TEmfWriter::SetViewportExt(TPoint extent) {
  AddMapping(&TEmfMapping::SetViewportExt, TEmfRecordType::emrSetViewportExtEx, extent);
}

// The extents come from the exact micrometres rather than GDI's whole millimetres, so one unit
// is 0.1 mm on the reference device. The order (viewport extent before window extent, window
// origin last) is the one readers that apply each record on its own get right.
void TEmfWriter::SetLoMetricMapping(TPoint windowOrg) {
  // Pixels times 100 over micrometres is the number of pixels per 0.1 mm: by default 192000 /
  // 508000, about 0.378. The negative vertical viewport extent turns the y axis upwards.
  SetMapMode(TEmfMapMode::mmAnisotropic);
  SetViewportExt({device_.pixelsX * 100, -device_.pixelsY * 100});
  SetWindowExt({device_.micrometersX, device_.micrometersY});
  SetWindowOrg(windowOrg);
  SetViewportOrg({0, 0});
}

const TEmfMapping& TEmfWriter::Mapping() const { return state_.mapping; }

TPoint TEmfWriter::LogicalToDevice(TPoint logical) const {
  return state_.mapping.LogicalToDevice(logical);
}

TPoint TEmfWriter::DeviceToLogical(TPoint device) const {
  return state_.mapping.DeviceToLogical(device);
}

// --- device context state ---

void TEmfWriter::SaveDC() {
  // Pushes a full copy, so later changes to the mapping, clip, pen, font or position leave the
  // saved state alone.
  saved_.push_back(state_);
  Add(TEmfRecord(TEmfRecordType::emrSaveDC).Finish());
}

bool TEmfWriter::RestoreDC(int32_t relative) {
  // Widening to 64 bits before negating keeps the most negative int32_t from overflowing; past
  // this check, -relative is at most the number of saved states.
  if (relative >= 0 || static_cast<size_t>(-static_cast<int64_t>(relative)) > saved_.size()) {
    return false;
  }
  // Drops the states saved after the wanted one, then takes that one off too. With three saved and
  // relative = -2, two remain after the resize, the second is restored and one stays saved.
  saved_.resize(saved_.size() - static_cast<size_t>(-relative - 1));
  state_ = saved_.back();
  saved_.pop_back();
  Add(TEmfRecord(TEmfRecordType::emrRestoreDC).I32(relative).Finish());
  return true;
}

void TEmfWriter::IntersectClipRect(const TRect& logical) {
  const TPoint a = LogicalToDevice({logical.Left, logical.Top});
  const TPoint b = LogicalToDevice({logical.Right, logical.Bottom});
  // A mapping with y up swaps top and bottom in device space, so the corners are sorted before the
  // outer edge is removed. Device edges 10 and 20 become the inclusive range 10..19; a rectangle
  // of no width becomes inverted and hides everything.
  TRect device = Normalized({a.X, a.Y, b.X, b.Y});
  device.Right -= 1;
  device.Bottom -= 1;
  // Clips only ever shrink here; RestoreDC is the way back to a wider one.
  state_.clip = state_.clipped ? Intersection(state_.clip, device) : device;
  state_.clipped = true;
  Add(TEmfRecord(TEmfRecordType::emrIntersectClipRect).Rect(logical).Finish());
}

void TEmfWriter::SetTextColor(TEmfColor color) {
  // The top byte of a GDI colour selects palette forms, so it is cleared to keep the value plain
  // RGB: 0xFF0000FF is stored as 0x000000FF.
  Add(TEmfRecord(TEmfRecordType::emrSetTextColor).U32(color & 0xFFFFFF).Finish());
}

void TEmfWriter::SetBkColor(TEmfColor color) {
  Add(TEmfRecord(TEmfRecordType::emrSetBkColor).U32(color & 0xFFFFFF).Finish());
}

void TEmfWriter::SetBkMode(TEmfBkMode mode) {
  Add(TEmfRecord(TEmfRecordType::emrSetBkMode).U32(static_cast<uint32_t>(mode)).Finish());
}

void TEmfWriter::SetTextAlign(TEmfHAlign horizontal, TEmfVAlign vertical) {
  // The two enumerations use separate bits, so they combine into one value, which IncludeText
  // later takes apart with masks 6 and 24.
  state_.textAlign = static_cast<uint32_t>(horizontal) | static_cast<uint32_t>(vertical);
  Add(TEmfRecord(TEmfRecordType::emrSetTextAlign).U32(state_.textAlign).Finish());
}

void TEmfWriter::SetMixMode(TEmfMixMode mode) {
  Add(TEmfRecord(TEmfRecordType::emrSetRop2).U32(static_cast<uint32_t>(mode)).Finish());
}

// --- objects ---

TEmfHandle TEmfWriter::CreatePen(const TEmfPen& pen) {
  const TEmfHandle handle = NewHandle({TObject::TKind::koPen, pen, {}});
  const auto style = static_cast<uint32_t>(pen.style);
  const TEmfColor color = pen.color & 0xFFFFFF;
  // This record holds the width as a point of which only x counts. The null pen comes here
  // whatever its width, as it draws no line.
  if (pen.width <= 0 || pen.style == TEmfPenStyle::psNull) {
    Add(TEmfRecord(TEmfRecordType::emrCreatePen)
            .U32(handle)
            .U32(style)
            .Point({std::max(pen.width, 0), 0})
            .U32(color)
            .Finish());
    return handle;
  }
  // Zero selects round ends and joins. A dashed pen is stored with style 0x00010201 (geometric,
  // flat ends, dash), a solid one with 0x00010000.
  const uint32_t ends = pen.style == TEmfPenStyle::psSolid ? 0 : kPsEndcapFlat;
  Add(TEmfRecord(TEmfRecordType::emrExtCreatePen)
          .U32(handle)
          .U32(0)  // no pattern bitmap: offBmi, cbBmi, offBits, cbBits
          .U32(0)
          .U32(0)
          .U32(0)
          .U32(kPsGeometric | ends | style)
          .U32(static_cast<uint32_t>(pen.width))
          .U32(kBrushSolid)
          .U32(color)
          .U32(0)  // hatch
          .U32(0)  // no user style entries
          .U32(0)  // room for one, which libuemf-based readers (Inkscape, emf2svg) insist on
          .Finish());
  return handle;
}

TEmfHandle TEmfWriter::CreateBrush(TEmfBrushStyle style, TEmfColor color) {
  // Only the kind is remembered, since a brush has no influence on the bounds.
  const TEmfHandle handle = NewHandle({TObject::TKind::koBrush, {}, {}});
  Add(TEmfRecord(TEmfRecordType::emrCreateBrushIndirect)
          .U32(handle)
          .U32(static_cast<uint32_t>(style))
          .U32(color & 0xFFFFFF)
          .U32(0)  // hatch
          .Finish());
  return handle;
}

// Written as a plain LOGFONTW, which the format allows in place of the longer forms.
TEmfHandle TEmfWriter::CreateFont(const TEmfFont& font) {
  const TEmfHandle handle = NewHandle({TObject::TKind::koFont, {}, font});
  std::u16string face = Utf8ToUtf16(font.faceName).units;
  // The first resize cuts a long name or fills a short one with NULs; the second adds the
  // terminator. The field thus always has 32 units and ends in NUL: "Arial" is followed by 27 of
  // them.
  face.resize(kFaceNameUnits - 1);
  face.resize(kFaceNameUnits, u'\0');
  Add(TEmfRecord(TEmfRecordType::emrExtCreateFontIndirectW)
          .U32(handle)
          .I32(font.height)
          .I32(font.width)
          .I32(font.escapement)
          .I32(font.orientation)
          .I32(font.weight)
          .U8(font.italic ? 1 : 0)
          .U8(font.underline ? 1 : 0)
          .U8(font.strikeOut ? 1 : 0)
          .U8(font.charSet)
          .U8(0)  // OUT_DEFAULT_PRECIS
          .U8(0)  // CLIP_DEFAULT_PRECIS
          .U8(font.quality)
          .U8(0)  // DEFAULT_PITCH | FF_DONTCARE
          .Text(face)
          .Finish());
  return handle;
}

bool TEmfWriter::SelectObject(TEmfHandle handle) {
  if (!IsAlive(handle)) return false;
  const TObject& object = objects_[handle];
  // The pen or font is copied into the state, so the bounds keep using it even if its handle is
  // deleted or reused while selected. Selecting a brush changes nothing tracked here but still
  // needs its record.
  if (object.kind == TObject::TKind::koPen) state_.pen = object.pen;
  if (object.kind == TObject::TKind::koFont) {
    state_.hasFont = true;
    state_.font = object.font;
  }
  Add(TEmfRecord(TEmfRecordType::emrSelectObject).U32(handle).Finish());
  return true;
}

void TEmfWriter::SelectStockObject(TEmfStockObject object) {
  if (IsStockPen(object)) {
    const bool null = object == TEmfStockObject::soNullPen;
    // Width and style are all the bounds need, so the white pen's colour is not kept.
    state_.pen = {null ? TEmfPenStyle::psNull : TEmfPenStyle::psSolid, 0, 0};
  }
  // Stock fonts have no known height here; IncludeText falls back to kDefaultFontPixels.
  if (object == TEmfStockObject::soSystemFont || object == TEmfStockObject::soDefaultGuiFont) {
    state_.hasFont = false;
  }
  Add(TEmfRecord(TEmfRecordType::emrSelectObject).U32(static_cast<uint32_t>(object)).Finish());
}

bool TEmfWriter::DeleteObject(TEmfHandle handle) {
  if (!IsAlive(handle)) return false;
  // Resetting the entry marks it koFree, which makes the handle available to NewHandle. The table
  // itself does not shrink, so other handles keep their index.
  objects_[handle] = TObject();
  Add(TEmfRecord(TEmfRecordType::emrDeleteObject).U32(handle).Finish());
  return true;
}

// Takes the lowest free handle. The search skips entry 0, which is also koFree and would otherwise
// be handed out.
TEmfHandle TEmfWriter::NewHandle(const TObject& object) {
  auto free = std::find_if(objects_.begin() + 1, objects_.end(), [](const TObject& o) {
    return o.kind == TObject::TKind::koFree;
  });
  // Taken before push_back, which may invalidate the iterator. With no free entry the difference
  // equals the table size, the index of the new element.
  const auto handle = static_cast<TEmfHandle>(free - objects_.begin());
  if (free == objects_.end()) {
    objects_.push_back(object);
  } else {
    *free = object;
  }
  // Stays at its peak, because the header must cover every handle used in any record: after
  // creating 1, 2 and 3, deleting 2 and reusing it, the count is still 4.
  handleCount_ = std::max(handleCount_, handle + 1);
  return handle;
}

bool TEmfWriter::IsAlive(TEmfHandle handle) const {
  return handle > 0 && handle < objects_.size() &&
         objects_[handle].kind != TObject::TKind::koFree;
}

// --- drawing ---

void TEmfWriter::MoveTo(TPoint point) {
  state_.position = point;
  Add(TEmfRecord(TEmfRecordType::emrMoveToEx).Point(point).Finish());
}

void TEmfWriter::LineTo(TPoint point) {
  // Must precede the position update, as the old position is the line's start. MoveTo alone leaves
  // the bounds unchanged.
  IncludeLogical(state_.position, point, PenMargin());
  state_.position = point;
  Add(TEmfRecord(TEmfRecordType::emrLineTo).Point(point).Finish());
}

void TEmfWriter::Polyline(const std::vector<TPoint>& points) {
  if (points.size() < 2) return;
  // Segments are added one by one because each is clipped separately: one box around all points
  // could overlap a clip that no segment's own box touches.
  for (size_t i = 1; i < points.size(); ++i) {
    IncludeLogical(points[i - 1], points[i], PenMargin());
  }
  // A single point outside -32768..32767 switches the whole record to 32-bit coordinates, as the
  // two forms cannot be mixed.
  const bool small = std::all_of(points.begin(), points.end(), FitsInt16);
  TEmfRecord record(small ? TEmfRecordType::emrPolyline16 : TEmfRecordType::emrPolyline);
  record.Rect(BoundingBox(points)).U32(static_cast<uint32_t>(points.size()));
  for (const TPoint& p : points) {
    if (small) {
      // The cast keeps the two's complement bits, so -1 is written as 0xFFFF and read back as -1.
      record.U16(static_cast<uint16_t>(p.X)).U16(static_cast<uint16_t>(p.Y));
    } else {
      record.Point(p);
    }
  }
  Add(record.Finish());
}

// A null pen leaves GDI's fill without its right and bottom device edge.
void TEmfWriter::Rectangle(const TRect& rect) {
  // The brush still fills without an outline, but PenMargin is -1 here and IncludeLogical would
  // ignore the rectangle, so its device box is added directly.
  if (state_.pen.style == TEmfPenStyle::psNull) {
    const TPoint a = LogicalToDevice({rect.Left, rect.Top});
    const TPoint b = LogicalToDevice({rect.Right, rect.Bottom});
    TRect device = Normalized({a.X, a.Y, b.X, b.Y});
    IncludeDevice({device.Left, device.Top, device.Right - 1, device.Bottom - 1});
  } else {
    IncludeLogical({rect.Left, rect.Top}, {rect.Right, rect.Bottom}, PenMargin());
  }
  Add(TEmfRecord(TEmfRecordType::emrRectangle).Rect(rect).Finish());
}

void TEmfWriter::TextOut(TPoint point, const std::string& utf8, const std::vector<int32_t>& dx) {
  const TUtf16Text text = Utf8ToUtf16(utf8);
  // The count is compared with code points, not UTF-16 units: a character outside the basic plane
  // takes two units but one advance.
  const bool withDx = !dx.empty() && dx.size() == text.unitsPerChar.size();
  IncludeText(point, withDx ? dx : std::vector<int32_t>(), text.unitsPerChar.size());

  // Hundredths of a millimetre per pixel, which the compatible graphics mode calls for: 508000 /
  // 10 / 1920 is about 26.46 by default.
  const float scaleX = static_cast<float>(device_.micrometersX / 10.0 / device_.pixelsX);
  const float scaleY = static_cast<float>(device_.micrometersY / 10.0 / device_.pixelsY);
  TEmfRecord record(TEmfRecordType::emrExtTextOutW);
  record.Rect(kEmptyRect).U32(kGraphicsModeCompatible).F32(scaleX).F32(scaleY);
  record.Point(point).U32(static_cast<uint32_t>(text.units.size()));
  // Offsets in the record count from its first byte, type and size included, so Size() gives them
  // directly. The field sits at 48 and the string starts at 76.
  const size_t offStringField = record.Size();
  record.U32(0).U32(0).Rect(kEmptyRect);  // options none, so no clipping rectangle
  const size_t offDxField = record.Size();
  record.U32(0);
  record.PatchU32(offStringField, static_cast<uint32_t>(record.Size()));
  // The advances are 32-bit values and must start on a multiple of four: three units end at 82, so
  // the array begins at 84. Without advances its offset stays 0.
  record.Text(text.units).Align4();
  if (withDx) {
    record.PatchU32(offDxField, static_cast<uint32_t>(record.Size()));
    for (size_t i = 0; i < dx.size(); ++i) {
      record.I32(dx[i]);
      // The array needs one entry per UTF-16 unit, so a surrogate pair gets the character's
      // advance followed by 0.
      if (text.unitsPerChar[i] == 2) record.I32(0);  // low surrogate: no advance of its own
    }
  }
  Add(record.Finish());
}

bool TEmfWriter::StretchBitmap(const TRect& dest, const TEmfBitmap& bitmap) {
  // Multiplying as size_t avoids 32-bit overflow for large dimensions; the sign test comes first
  // because a negative value would convert to a huge one.
  if (bitmap.width <= 0 || bitmap.height <= 0 ||
      bitmap.pixels.size() != size_t(bitmap.width) * size_t(bitmap.height)) {
    return false;
  }
  const TEmfDib dib = MakeDib24(bitmap);
  const TPoint a = LogicalToDevice({dest.Left, dest.Top});
  const TPoint b = LogicalToDevice({dest.Right, dest.Bottom});
  const TRect device = Normalized({a.X, a.Y, b.X, b.Y});
  IncludeDevice(device);

  TEmfRecord record(TEmfRecordType::emrStretchDIBits);
  record.Rect(device).I32(dest.Left).I32(dest.Top);
  record.I32(0).I32(0).I32(bitmap.width).I32(bitmap.height);  // the whole source
  // Four fields in a row, patched below at +0, +4, +8 and +12 as each block's start becomes known.
  // Each offset must be read from Size() just before its block is appended.
  const size_t offsetsField = record.Size();
  record.Zeros(16);  // offBmiSrc, cbBmiSrc, offBitsSrc, cbBitsSrc
  record.U32(kDibRgbColors).U32(kRopSrcCopy);
  // The signs are kept: with y up, top 100 and bottom 0 give a height of -100, which the mapping
  // turns into a downward extent on the device.
  record.I32(dest.Right - dest.Left).I32(dest.Bottom - dest.Top);
  record.PatchU32(offsetsField, static_cast<uint32_t>(record.Size()));
  record.PatchU32(offsetsField + 4, static_cast<uint32_t>(dib.info.size()));
  record.Bytes(dib.info);
  record.PatchU32(offsetsField + 8, static_cast<uint32_t>(record.Size()));
  record.PatchU32(offsetsField + 12, static_cast<uint32_t>(dib.bits.size()));
  record.Bytes(dib.bits);
  Add(record.Finish());
  return true;
}

// --- bounds ---

void TEmfWriter::IncludeDevice(TRect device) {
  // Every tracked drawing call ends here. Sorting happens before clipping, so an empty
  // intersection stays recognisable and leaves the bounds alone.
  device = Normalized(device);
  if (state_.clipped) device = Intersection(device, state_.clip);
  if (IsEmpty(device)) return;
  // The first box is taken as it is; merging it with the initial drawn_ would pull in a rectangle
  // that was never drawn.
  if (!hasDrawn_) {
    drawn_ = device;
    hasDrawn_ = true;
    return;
  }
  drawn_ = {std::min(drawn_.Left, device.Left), std::min(drawn_.Top, device.Top),
            std::max(drawn_.Right, device.Right), std::max(drawn_.Bottom, device.Bottom)};
}

void TEmfWriter::IncludeLogical(TPoint a, TPoint b, int32_t margin) {
  // A negative margin is PenMargin's sign for a null pen, not a request to shrink the box.
  if (margin < 0) return;
  const TPoint da = LogicalToDevice(a);
  const TPoint db = LogicalToDevice(b);
  const TRect box = Normalized({da.X, da.Y, db.X, db.Y});
  IncludeDevice({box.Left - margin, box.Top - margin, box.Right + margin, box.Bottom + margin});
}

// Half the pen's width in device units; -1 for the null pen, which draws nothing.
int32_t TEmfWriter::PenMargin() const {
  if (state_.pen.style == TEmfPenStyle::psNull) return -1;
  // The absolute value covers mirrored axes, and rounding up keeps the whole stroke inside: width
  // 3 at a scale of 0.378 gives 0.567, so 1. Width 0 gives margin 0.
  return Ceil(std::abs(state_.pen.width * state_.mapping.ScaleX()) / 2);
}

// The text's box is estimated, since the writer has no font metrics: a cell as high as the
// font and 0.6 cell heights per character unless the advances are known, turned by the font's
// escapement around the reference point.
void TEmfWriter::IncludeText(TPoint point, const std::vector<int32_t>& dx, size_t charCount) {
  if (charCount == 0) return;
  const TEmfMapping& map = state_.mapping;
  double cell = kDefaultFontPixels;
  double angle = 0;
  if (state_.hasFont) {
    // A negative height leaves out the space above the characters, so 1.2 estimates the full cell:
    // -40 at a scale of 0.378 gives about 18 pixels.
    cell = std::abs(state_.font.height * map.ScaleY()) * (state_.font.height < 0 ? 1.2 : 1.0);
    angle = state_.font.escapement / 10.0 * std::numbers::pi / 180.0;
  }
  double width = 0;
  for (int32_t advance : dx) width += std::abs(advance * map.ScaleX());
  if (dx.empty()) width = 0.6 * cell * static_cast<double>(charCount);

  // Centre (6) contains the bit of right (2), and baseline (24) that of bottom (8), so the masked
  // values are compared whole instead of testing single bits.
  const uint32_t horizontal = state_.textAlign & 6;
  const uint32_t vertical = state_.textAlign & 24;
  const double x0 = horizontal == 6 ? -width / 2 : (horizontal == 2 ? -width : 0);
  // Puts an estimated 80% of the cell above the baseline. For 5 characters in a 20-pixel cell,
  // centred on the baseline, the box runs from -30 to 30 across and from -16 to 4 down.
  const double y0 = vertical == 24 ? -0.8 * cell : (vertical == 8 ? -cell : 0);  // y down

  const TPoint origin = map.LogicalToDevice(point);
  // Offsets are turned about the reference point: at an escapement of 900 the cosine is 0 and the
  // sine 1, so a corner 60 to the right lands 60 pixels above it.
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  // Starts inverted so that the first corner sets all four edges. Low edges are rounded down and
  // high edges up, so rounding cannot cut the box.
  TRect box{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
            std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
  for (double u : {x0, x0 + width}) {
    for (double v : {y0, y0 + cell}) {
      // Counter-clockwise on a y-down device.
      const double x = origin.X + u * c + v * s;
      const double y = origin.Y - u * s + v * c;
      box = {std::min(box.Left, static_cast<int32_t>(std::floor(x))),
             std::min(box.Top, static_cast<int32_t>(std::floor(y))), std::max(box.Right, Ceil(x)),
             std::max(box.Bottom, Ceil(y))};
    }
  }
  IncludeDevice(box);
}

// --- output ---

void TEmfWriter::Add(std::vector<uint8_t> record) {
  // Expects a finished record, already padded and sized, as the bytes go into the file unchanged.
  records_.insert(records_.end(), record.begin(), record.end());
  ++recordCount_;
}

// Feeds the same value to the tracked mapping and to the record, so the bounds follow what a
// reader will compute.
void TEmfWriter::AddMapping(void (TEmfMapping::*apply)(TPoint), TEmfRecordType type, TPoint value) {
  (state_.mapping.*apply)(value);
  Add(TEmfRecord(type).Point(value).Finish());
}

size_t TEmfWriter::RecordCount() const { return recordCount_; }

uint32_t TEmfWriter::HandleCount() const { return handleCount_; }

TRect TEmfWriter::Bounds() const {
  // Fixed bounds win even when drawing lies outside them; tracking continues but is not reported.
  if (hasFixedBounds_) return fixedBounds_;
  return hasDrawn_ ? drawn_ : kEmptyRect;
}

TRect TEmfWriter::DefaultFrame() const {
  const TRect b = Bounds();
  // Returned unconverted, since -1 pixel would scale to about -26.
  if (IsEmpty(b)) return kEmptyRect;
  // A tenth of the micrometres is the device size in 0.01 mm: pixel 192 of 1920 on 508 mm becomes
  // 5080, or 50.8 mm.
  auto x = [this](int32_t v) {
    return static_cast<int32_t>(std::lround(v * (device_.micrometersX / 10.0) / device_.pixelsX));
  };
  auto y = [this](int32_t v) {
    return static_cast<int32_t>(std::lround(v * (device_.micrometersY / 10.0) / device_.pixelsY));
  };
  return {x(b.Left), y(b.Top), x(b.Right), y(b.Bottom)};
}

std::vector<uint8_t> TEmfWriter::HeaderRecord() const {
  // Rounds up to four bytes just as Finish pads the header: 5 units take 10 bytes, stored as 12.
  // The two must agree, or the total size written below would be wrong.
  const size_t descriptionBytes = (description_.size() * 2 + 3) / 4 * 4;
  const size_t headerBytes = kHeaderSize + descriptionBytes;
  const size_t totalBytes = headerBytes + records_.size() + kEofSize;
  // The header field has 16 bits; larger counts are capped instead of wrapping round to a small
  // number.
  const auto handles = static_cast<uint16_t>(std::min<uint32_t>(handleCount_, 0xFFFF));

  TEmfRecord header(TEmfRecordType::emrHeader);
  header.Rect(Bounds()).Rect(hasFrame_ ? frame_ : DefaultFrame());
  header.U32(kEmfSignature).U32(kEmfVersion);
  // The two extra records are the header itself and the end-of-file record. With nothing recorded
  // and no description, the totals are 128 bytes and 2 records.
  header.U32(static_cast<uint32_t>(totalBytes)).U32(recordCount_ + 2);
  header.U16(handles).U16(0);
  header.U32(static_cast<uint32_t>(description_.size()));
  header.U32(description_.empty() ? 0 : static_cast<uint32_t>(kHeaderSize));
  header.U32(0);  // no palette
  header.I32(device_.pixelsX).I32(device_.pixelsY);
  header.I32(MillimetersOf(device_.micrometersX)).I32(MillimetersOf(device_.micrometersY));
  header.U32(0).U32(0).U32(0);  // no pixel format, no OpenGL
  header.I32(device_.micrometersX).I32(device_.micrometersY);
  header.Text(description_);
  return header.Finish();
}

std::vector<uint8_t> TEmfWriter::Bytes() const {
  std::vector<uint8_t> bytes = HeaderRecord();
  bytes.insert(bytes.end(), records_.begin(), records_.end());
  // No palette entries; the last field repeats the record's own size so that the end record can be
  // found from the back of the file.
  const std::vector<uint8_t> eof =
      TEmfRecord(TEmfRecordType::emrEof).U32(0).U32(16).U32(kEofSize).Finish();
  bytes.insert(bytes.end(), eof.begin(), eof.end());
  return bytes;
}

bool TEmfWriter::SaveToFile(const std::filesystem::path& path) const {
  const std::vector<uint8_t> bytes = Bytes();
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered data, so the state is tested afterwards to catch late write
  // errors. A file that failed to open also leaves the stream failed.
  file.close();
  return !file.fail();
}
