/*
 * Checks the metafile writer from three sides: the raw bytes of its records, the bounds it works
 * out for the header, and the picture that emf2svg-conv makes of a saved file. The structure tests
 * draw on a writer, take its bytes and read fields at fixed offsets from the start of a record.
 * The bounds tests compare device pixels worked out by hand with both the writer and its header.
 * The reader tests save a page, convert it to SVG and look for the drawn points, texts and colours
 * there. Several tests share a page in 0.1 mm units whose field is first filled white.
 */
#include "emf/emf_writer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QImage>
#include <cmath>
#include <filesystem>
#include <map>

#include "emf/emf_utf16.h"
#include "tests/emf/emf_test_support.h"
#include "tests/support/temp_folder.h"

namespace {

using emftest::I32At;
using emftest::OfType;
using emftest::ParseRecords;
using emftest::TRecord;
using emftest::TSvg;
using emftest::TSvgElement;
using emftest::U16At;
using emftest::U32At;

// Record type numbers as they stand in the first four bytes of a record; the next four bytes hold
// its size, so a record's own fields begin at offset 8.
constexpr uint32_t kHeader = 1;
constexpr uint32_t kPolyline = 4;
constexpr uint32_t kEof = 14;
constexpr uint32_t kSelectObject = 37;
constexpr uint32_t kCreatePen = 38;
constexpr uint32_t kStretchDIBits = 81;
constexpr uint32_t kExtTextOutW = 84;
constexpr uint32_t kPolyline16 = 87;
constexpr uint32_t kExtCreatePen = 95;

// Device pixels per 0.1 mm on the default 96 dpi reference device.
constexpr double kPxPerUnit = 1920.0 * 100.0 / 508000.0;

// A plot-field sized page as the diagram uses it: 18.3 cm x 26.7 cm, 0.1 mm units, y up, the
// field's top-left corner (100, 2770) at the metafile's top-left corner.
constexpr TPoint kFieldTopLeft{100, 2770};
// Top is greater than Bottom because y runs up: 2770 - 100 = 2670 units of height and 1930 - 100 =
// 1830 units of width.
constexpr TRect kField{100, 2770, 1930, 100};

// One folder per test process, so parallel runs do not share files; removed at the end.
std::filesystem::path TempFile(const std::string& name) {
  static const TTempFolder folder("emf");
  return folder.Path() / name;
}

// The null pen leaves the brush alone to shape the result, so no outline can widen the bounds. The
// brush is not deleted here and keeps its index, 1 on a fresh writer, which the handle count of
// the sample page includes. The signature also lets the function stand as a drawing step in the
// bounds table.
void FillField(TEmfWriter& emf) {
  const TEmfHandle white = emf.CreateBrush(TEmfBrushStyle::bsSolid, 0xFFFFFF);
  emf.SelectStockObject(TEmfStockObject::soNullPen);
  emf.SelectObject(white);
  emf.Rectangle(kField);
}

// The diagram's page with its field filled white, as every drawing starts.
TEmfWriter FieldPage() {
  TEmfWriter emf;
  // The mapping has to stand before the fill, since the field's corners are given in 0.1 mm units.
  emf.SetLoMetricMapping(kFieldTopLeft);
  FillField(emf);
  return emf;
}

// One of everything the writer offers, on the diagram's page.
TEmfWriter SamplePage() {
  // The test of fixed record sizes demands at least one record of every type in its table, and the
  // header test counts the handles made here. Removing a call, or creating one more object, can
  // therefore break either of them.
  TEmfWriter emf = FieldPage();
  // The explicit length of 8 + 1 + 8 = 17 keeps the null between the two parts; without it the
  // string would end after the first.
  emf.SetDescription(std::string("Tarvolin\0Diagramm", 17));
  // The frame is in hundredths of a millimetre: 18300 is 183 mm, the width of the field.
  emf.SetFrame({0, 0, 18300, 26700});
  emf.SaveDC();
  emf.IntersectClipRect({200, 2670, 1830, 200});
  // Width 0 gives the plain pen record, while the dashed pen of width 5 below needs the extended
  // one, so the page holds both kinds.
  const TEmfHandle pen = emf.CreatePen({TEmfPenStyle::psSolid, 0, 0x0000FF});
  emf.SelectObject(pen);
  emf.MoveTo({200, 2000});
  emf.LineTo({1200, 2000});
  emf.Polyline({{200, 1000}, {700, 1500}, {1200, 1000}});
  const TEmfHandle dashed = emf.CreatePen({TEmfPenStyle::psDash, 5, 0x00FF00});
  emf.SelectObject(dashed);
  emf.Rectangle({300, 900, 600, 600});
  // Goes back to the state before the clip, so the text and the bitmap below are drawn without it
  // and neither of the two pens is still selected when they are deleted.
  emf.RestoreDC(-1);
  emf.SetMixMode(TEmfMixMode::r2CopyPen);
  emf.SetTextColor(0x000000);
  emf.SetBkColor(0xFFFFFF);
  emf.SetBkMode(TEmfBkMode::bmTransparent);
  emf.SetTextAlign(TEmfHAlign::haLeft, TEmfVAlign::vaTop);
  const TEmfHandle font = emf.CreateFont({.height = -50});
  emf.SelectObject(font);
  emf.TextOut({300, 2500}, "Frequenz");
  emf.StretchBitmap({1400, 600, 1800, 200}, {2, 1, {0xFF0000, 0x0000FF}});
  emf.SelectStockObject(TEmfStockObject::soBlackPen);
  // Deleted only after the font has taken index 4. A pen deleted earlier would give its index to
  // the font, and the handle count would be 4 instead of 5.
  emf.DeleteObject(pen);
  emf.DeleteObject(dashed);
  return emf;
}

// --- structure ---

TEST(EmfWriterStructureTest, RecordsAreAlignedAndTheHeaderCountsThem) {
  const TEmfWriter emf = SamplePage();
  const std::vector<uint8_t> bytes = emf.Bytes();
  const std::vector<TRecord> records = ParseRecords(bytes);

  ASSERT_FALSE(records.empty());
  size_t total = 0;
  // ParseRecords stops at the first size it cannot accept, so a sum short of the file's length
  // shows that the chain of records is broken.
  for (const TRecord& r : records) total += r.size;
  EXPECT_EQ(total, bytes.size()) << "the records must tile the file exactly";
  EXPECT_EQ(records.front().type, kHeader);
  EXPECT_EQ(records.back().type, kEof);
  EXPECT_EQ(records.back().size, 20u);

  EXPECT_EQ(U32At(bytes, 40), 0x464D4520u) << "signature";
  EXPECT_EQ(U32At(bytes, 48), bytes.size()) << "nBytes";
  EXPECT_EQ(U32At(bytes, 52), records.size()) << "nRecords";
  // RecordCount leaves out the header and the end-of-file record, hence the 2.
  EXPECT_EQ(records.size(), emf.RecordCount() + 2);
  EXPECT_EQ(U16At(bytes, 56), emf.HandleCount()) << "nHandles";
  EXPECT_EQ(emf.HandleCount(), 5u) << "metafile + brush, two pens, font";

  // Frame as set, device and its size in millimetres and micrometres.
  EXPECT_EQ(I32At(bytes, 32), 18300);
  EXPECT_EQ(I32At(bytes, 36), 26700);
  EXPECT_EQ(I32At(bytes, 72), 1920);
  EXPECT_EQ(I32At(bytes, 80), 508);
  EXPECT_EQ(I32At(bytes, 84), 381);
  EXPECT_EQ(I32At(bytes, 100), 508000);

  // Description: "Tarvolin\0Diagramm\0\0" in UTF-16 at offDescription.
  const std::u16string expected(u"Tarvolin\0Diagramm\0\0", 19);
  // The length is counted in UTF-16 units, not bytes: 17 units of text and two closing nulls make
  // 19, or 38 bytes.
  ASSERT_EQ(U32At(bytes, 60), expected.size());
  const size_t offset = U32At(bytes, 64);
  // The description directly follows the 108 bytes of fixed header fields.
  ASSERT_EQ(offset, 108u);
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(U16At(bytes, offset + 2 * i), expected[i]) << "description unit " << i;
  }
}

TEST(EmfWriterStructureTest, FixedSizeRecordsHaveTheirFormatSizes) {
  const std::vector<uint8_t> bytes = SamplePage().Bytes();
  // Maps a record type to its size in bytes. Types whose length depends on their content, such as
  // polylines, texts and bitmaps, are not listed, and the loop passes over them.
  const std::map<uint32_t, uint32_t> sizes = {
      {9, 16},  {10, 16}, {11, 16}, {12, 16}, {14, 20},  {17, 12}, {18, 12}, {20, 12},
      {22, 12}, {24, 12}, {25, 12}, {27, 16}, {30, 24},  {33, 8},  {34, 12}, {37, 12},
      {38, 28}, {39, 24}, {40, 12}, {43, 24}, {54, 16},  {82, 104}, {95, 56},
  };
  std::map<uint32_t, int> seen;
  for (const TRecord& r : ParseRecords(bytes)) {
    const auto expected = sizes.find(r.type);
    if (expected == sizes.end()) continue;
    ++seen[r.type];
    EXPECT_EQ(r.size, expected->second) << "record type " << r.type;
  }
  // Without this check a type that never occurs would pass unnoticed. Indexing with seen[type]
  // yields 0 for such a type, so it is reported by number.
  for (const auto& [type, size] : sizes) EXPECT_GT(seen[type], 0) << "no record of type " << type;
}

// Pens, brushes and fonts draw their indices from one common table, in which 0 is the metafile
// itself. Once index 2 is freed, the next object takes it, and the one after that gets 4. The
// count is then four objects plus the metafile, 5.
TEST(EmfWriterStructureTest, HandlesAreReusedAfterDelete) {
  TEmfWriter emf;
  const TEmfHandle a = emf.CreatePen({});
  const TEmfHandle b = emf.CreateBrush(TEmfBrushStyle::bsNull, 0);
  const TEmfHandle c = emf.CreateFont({});
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(c, 3u);
  EXPECT_TRUE(emf.DeleteObject(b));
  EXPECT_EQ(emf.CreatePen({}), 2u) << "the freed index is taken first";
  EXPECT_EQ(emf.CreatePen({}), 4u);
  EXPECT_EQ(emf.HandleCount(), 5u);
}

TEST(EmfWriterStructureTest, DeadHandlesWriteNothing) {
  TEmfWriter emf;
  const TEmfHandle pen = emf.CreatePen({});
  ASSERT_TRUE(emf.DeleteObject(pen));
  // Taken after the valid delete, which writes a record of its own; from here on the count must
  // stand still.
  const size_t before = emf.RecordCount();
  EXPECT_FALSE(emf.SelectObject(pen));
  EXPECT_FALSE(emf.DeleteObject(pen));
  EXPECT_FALSE(emf.SelectObject(0)) << "handle 0 is the metafile itself";
  EXPECT_FALSE(emf.SelectObject(77));
  EXPECT_EQ(emf.RecordCount(), before);
}

// Only negative arguments are accepted, counted back from the latest save. With two states saved,
// -3 reaches too far, while -2 returns to the first and drops both. The refused calls write
// nothing, so the three records are two saves and one restore.
TEST(EmfWriterStructureTest, RestoreDCRejectsWhatWasNotSaved) {
  TEmfWriter emf;
  emf.SaveDC();
  emf.SaveDC();
  EXPECT_FALSE(emf.RestoreDC(0));
  EXPECT_FALSE(emf.RestoreDC(1));
  EXPECT_FALSE(emf.RestoreDC(-3));
  EXPECT_TRUE(emf.RestoreDC(-2));
  EXPECT_FALSE(emf.RestoreDC(-1)) << "both states were consumed";
  EXPECT_EQ(emf.RecordCount(), 3u);
}

TEST(EmfWriterStructureTest, StockObjectsAreSelectedByTheirNumbers) {
  TEmfWriter emf;
  emf.SelectStockObject(TEmfStockObject::soNullBrush);
  emf.SelectStockObject(TEmfStockObject::soWhiteBrush);
  const std::vector<uint8_t> bytes = emf.Bytes();
  const std::vector<TRecord> selects = OfType(ParseRecords(bytes), kSelectObject);
  ASSERT_EQ(selects.size(), 2u);
  // A stock object is stored as its number with the top bit set, which keeps it apart from table
  // indices: the null brush is number 5, the white brush number 0.
  EXPECT_EQ(U32At(bytes, selects[0].offset + 8), 0x80000005u);
  EXPECT_EQ(U32At(bytes, selects[1].offset + 8), 0x80000000u);
}

// Width 0 or the null style fits the plain pen record; the wider visible pens take the extended
// one. The last hex digit of the stored style is the line pattern, 3 for dash-dot, and the higher
// bits hold the pen type and the shape of the ends.
TEST(EmfWriterStructureTest, PensChooseTheRecordTheirWidthNeeds) {
  struct TCase {
    TEmfPen pen;
    uint32_t record;
    uint32_t style;  // as stored
  };
  const TCase cases[] = {
      {{TEmfPenStyle::psDash, 0, 0}, kCreatePen, 1},
      {{TEmfPenStyle::psNull, 7, 0}, kCreatePen, 5},
      {{TEmfPenStyle::psSolid, 3, 0}, kExtCreatePen, 0x00010000},   // geometric, round ends
      {{TEmfPenStyle::psDashDot, 4, 0}, kExtCreatePen, 0x00010203},  // geometric, flat ends
  };
  for (const TCase& c : cases) {
    TEmfWriter emf;
    emf.CreatePen(c.pen);
    const std::vector<uint8_t> bytes = emf.Bytes();
    TRecord r;
    ASSERT_TRUE(emftest::SingleRecord(bytes, r));
    EXPECT_EQ(r.type, c.record) << "style " << int(c.pen.style);
    // In the plain record the style follows type, size and handle, 3 x 4 = 12 bytes. The extended
    // one has four more fields in between, which makes 28. In both the width comes right after the
    // style, and the null pen keeps its width of 7 as well.
    const size_t styleAt = r.type == kCreatePen ? 12 : 28;
    EXPECT_EQ(U32At(bytes, r.offset + styleAt), c.style);
    EXPECT_EQ(I32At(bytes, r.offset + styleAt + 4), c.pen.width);
  }
}

// Both forms begin with 28 bytes: type, size, four bounds values and the point count. A point then
// takes 4 bytes in the short form and 8 in the long one, giving 36 and 52 bytes here. A single
// coordinate out of range, 32768, moves the whole polyline to the long form.
TEST(EmfWriterStructureTest, PolylineUses16BitPointsOnlyWhenTheyFit) {
  struct TCase {
    std::vector<TPoint> points;
    uint32_t record;
    uint32_t size;
  };
  const TCase cases[] = {
      {{{0, 0}, {32767, -32768}}, kPolyline16, 28 + 2 * 4},
      {{{0, 0}, {10, 10}, {32768, 0}}, kPolyline, 28 + 3 * 8},
  };
  for (const TCase& c : cases) {
    TEmfWriter emf;
    emf.Polyline(c.points);
    const std::vector<uint8_t> bytes = emf.Bytes();
    TRecord r;
    ASSERT_TRUE(emftest::SingleRecord(bytes, r));
    EXPECT_EQ(r.type, c.record);
    EXPECT_EQ(r.size, c.size);
    EXPECT_EQ(U32At(bytes, r.offset + 24), c.points.size()) << "point count";
    const TPoint last = c.points.back();
    // The points end the record, so the last one is found by stepping back by the size of one
    // point.
    const size_t lastAt = r.offset + r.size - (c.record == kPolyline ? 8 : 4);
    if (c.record == kPolyline) {
      EXPECT_EQ(I32At(bytes, lastAt), last.X);
    } else {
      // The cast to int16_t brings back the sign, as U16At would read -32768 as 32768. The short
      // case checks Y and the long one X, since those are the coordinates at the limit.
      EXPECT_EQ(static_cast<int16_t>(U16At(bytes, lastAt + 2)), last.Y);
    }
  }
  TEmfWriter single;
  single.Polyline({{1, 1}});
  EXPECT_EQ(single.RecordCount(), 0u) << "one point draws nothing";
}

// Advances are given per character, not per byte: \"Bäume\" has 6 bytes of UTF-8 but 5 advances. A
// character outside the basic plane takes two UTF-16 units; the first carries its advance and the
// second 0, so {30, 8} becomes {30, 0, 8} and the total stays 38. If the number of advances does
// not match the text, they are left out and the text is still written.
TEST(EmfWriterStructureTest, TextStoresUtf16AndTheAdvances) {
  struct TCase {
    const char* name;
    std::string text;
    std::vector<int32_t> dx;
    std::u16string units;
    std::vector<int32_t> storedDx;  // empty: offDx must be 0
  };
  const TCase cases[] = {
      {"umlauts with advances", "Bäume", {10, 11, 12, 13, 14}, u"Bäume", {10, 11, 12, 13, 14}},
      {"no advances", "Öl", {}, u"Öl", {}},
      {"wrong count left out", "ab", {5}, u"ab", {}},
      {"surrogate pair", "\xF0\x9D\x84\x9Ex", {30, 8}, u"\U0001D11Ex", {30, 0, 8}},
  };
  for (const TCase& c : cases) {
    TEmfWriter emf;
    emf.TextOut({7, -9}, c.text, c.dx);
    const std::vector<uint8_t> bytes = emf.Bytes();
    const std::vector<TRecord> texts = OfType(ParseRecords(bytes), kExtTextOutW);
    ASSERT_EQ(texts.size(), 1u) << c.name;
    const size_t at = texts[0].offset;
    EXPECT_EQ(U32At(bytes, at + 24), 1u) << c.name << ": GM_COMPATIBLE";
    EXPECT_EQ(I32At(bytes, at + 36), 7) << c.name;
    EXPECT_EQ(I32At(bytes, at + 40), -9) << c.name;
    ASSERT_EQ(U32At(bytes, at + 44), c.units.size()) << c.name;
    // Offsets inside a record count from the start of that record, so its position in the file is
    // added before reading.
    const size_t offString = U32At(bytes, at + 48);
    EXPECT_EQ(offString % 4, 0u);
    for (size_t i = 0; i < c.units.size(); ++i) {
      EXPECT_EQ(U16At(bytes, at + offString + 2 * i), c.units[i]) << c.name << " unit " << i;
    }
    const size_t offDx = U32At(bytes, at + 72);
    if (c.storedDx.empty()) {
      EXPECT_EQ(offDx, 0u) << c.name;
      continue;
    }
    // Five UTF-16 units fill only 10 bytes, so the writer has to pad before the advances to keep
    // them on a multiple of four.
    ASSERT_EQ(offDx % 4, 0u);
    ASSERT_EQ(offDx + 4 * c.storedDx.size(), texts[0].size) << c.name << ": dx ends the record";
    for (size_t i = 0; i < c.storedDx.size(); ++i) {
      EXPECT_EQ(I32At(bytes, at + offDx + 4 * i), c.storedDx[i]) << c.name << " dx " << i;
    }
  }
}

// A malformed sequence yields one replacement character as a whole, not one per byte: the three
// bytes of the encoded surrogate give a single U+FFFD. A valid character that cuts a sequence
// short is kept, as the z after E2 82 shows.
TEST(EmfUtf16Test, MalformedUtf8BecomesReplacementCharacters) {
  struct TCase {
    const char* name;
    std::string input;
    std::u16string expected;
  };
  const TCase cases[] = {
      {"plain", "aß€", u"aß€"},
      {"stray continuation", "a\x80z", u"a\uFFFDz"},
      {"truncated at end", "a\xC3", u"a\uFFFD"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD"},
      {"truncated before ASCII", "\xE2\x82z", u"\uFFFDz"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD"},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.input).units, c.expected) << c.name;
  }
}

TEST(EmfWriterStructureTest, BitmapIsStoredBottomUpAsBgrWithPaddedRows) {
  // 3 x 2 pixels: rows of 9 bytes padded to 12.
  const TEmfBitmap bitmap{3, 2, {0x112233, 0x445566, 0x778899, 0xAABBCC, 0xDDEEFF, 0x010203}};
  TEmfWriter emf;
  ASSERT_TRUE(emf.StretchBitmap({0, 0, 30, 20}, bitmap));
  const std::vector<uint8_t> bytes = emf.Bytes();
  const std::vector<TRecord> blits = OfType(ParseRecords(bytes), kStretchDIBits);
  ASSERT_EQ(blits.size(), 1u);
  const size_t at = blits[0].offset;
  const size_t offBmi = U32At(bytes, at + 48);
  const size_t offBits = U32At(bytes, at + 56);
  EXPECT_EQ(U32At(bytes, at + 52), 40u);
  EXPECT_EQ(U32At(bytes, at + 60), 24u) << "two padded rows";
  EXPECT_EQ(U32At(bytes, at + 68), 0x00CC0020u) << "SRCCOPY";
  EXPECT_EQ(I32At(bytes, at + 72), 30) << "cxDest";
  EXPECT_EQ(I32At(bytes, at + 76), 20) << "cyDest";
  EXPECT_EQ(I32At(bytes, at + offBmi + 8), 2) << "positive height: bottom row first";
  EXPECT_EQ(U16At(bytes, at + offBmi + 14), 24);
  // The bottom row comes first, starting with 0xAABBCC as CC BB AA, then three zero bytes that
  // fill 9 up to 12. The top row follows, starting with 0x112233 as 33 22 11.
  const std::vector<uint8_t> expected = {0xCC, 0xBB, 0xAA, 0xFF, 0xEE, 0xDD, 0x03, 0x02, 0x01,
                                         0,    0,    0,    0x33, 0x22, 0x11, 0x66, 0x55, 0x44,
                                         0x99, 0x88, 0x77, 0,    0,    0};
  const std::vector<uint8_t> bits(bytes.begin() + at + offBits,
                                  bytes.begin() + at + offBits + 24);
  EXPECT_EQ(bits, expected);
}

// Refuses an empty bitmap and one with 3 pixels for 2 x 2. In the last case -1 times -1 equals the
// one pixel given, so comparing the product with the pixel count is not enough; the signs need a
// check of their own.
TEST(EmfWriterStructureTest, InvalidBitmapsAreRefused) {
  TEmfWriter emf;
  EXPECT_FALSE(emf.StretchBitmap({0, 0, 1, 1}, {0, 0, {}}));
  EXPECT_FALSE(emf.StretchBitmap({0, 0, 1, 1}, {2, 2, {1, 2, 3}}));
  EXPECT_FALSE(emf.StretchBitmap({0, 0, 1, 1}, {-1, -1, {1}}));
  EXPECT_EQ(emf.RecordCount(), 0u);
}

TEST(EmfWriterStructureTest, SaveToFileWritesTheBytesAndReportsFailure) {
  const TEmfWriter emf = SamplePage();
  const std::filesystem::path path = TempFile("save.emf");
  ASSERT_TRUE(emf.SaveToFile(path));
  EXPECT_EQ(std::filesystem::file_size(path), emf.Bytes().size());
  // TempFile only builds a path and neither folder exists, so the save must return false.
  EXPECT_FALSE(emf.SaveToFile(TempFile("missing-folder") / "x" / "save.emf"));
}

// --- bounds ---

TEST(EmfWriterBoundsTest, BoundsFollowMappingClipAndPen) {
  struct TCase {
    const char* name;
    // A plain function pointer: the lambdas convert to it because they capture nothing, and
    // FillField fits as it is.
    void (*draw)(TEmfWriter&);
    TRect bounds;
  };
  // Expected bounds are device pixels with both ends included, and {0, 0, -1, -1} means that
  // nothing was drawn. At 96 dpi, 254 units are 96 pixels, so the points below are offset from the
  // field's corner by 254 or 508 units to land on 96 and 192. The field measures 691.7 by 1009.1
  // pixels, rounded to 692 and 1009; less the excluded edge this gives 691 and 1008.
  const TCase cases[] = {
      {"nothing drawn", [](TEmfWriter&) {}, {0, 0, -1, -1}},
      // The filled field: 1830 x 2670 units of 0.1 mm at 96 dpi, right and bottom edge left out.
      {"filled field", FillField, {0, 0, 691, 1008}},
      {"thin line", [](TEmfWriter& emf) {
         emf.SelectStockObject(TEmfStockObject::soBlackPen);
         emf.MoveTo({100 + 254, 2770 - 254});
         emf.LineTo({100 + 508, 2770 - 254});
       }, {96, 96, 192, 96}},
      {"wide pen widens by half its width", [](TEmfWriter& emf) {
         // Half the width, about 9.8 pixels, is added on all sides, beyond the ends of the line
         // too: 96 - 9.8 gives 86, 192 + 9.8 gives 202 and 96 + 9.8 gives 106.
         emf.SelectObject(emf.CreatePen({TEmfPenStyle::psSolid, 52, 0}));  // 19.7 px wide
         emf.MoveTo({100 + 254, 2770 - 254});
         emf.LineTo({100 + 508, 2770 - 254});
       }, {86, 86, 202, 106}},
      {"clip cuts the line", [](TEmfWriter& emf) {
         // The clip ends 381 units from the field's left edge, at pixel 144. That edge is
         // excluded, so the line's last pixel is 143.
         emf.IntersectClipRect({100, 2770, 100 + 381, 100});
         emf.SelectStockObject(TEmfStockObject::soBlackPen);
         emf.MoveTo({100 + 254, 2770 - 254});
         emf.LineTo({100 + 508, 2770 - 254});
       }, {96, 96, 143, 96}},
      {"restored clip no longer cuts", [](TEmfWriter& emf) {
         emf.SaveDC();
         emf.IntersectClipRect({100, 2770, 100 + 381, 100});
         emf.RestoreDC(-1);
         emf.SelectStockObject(TEmfStockObject::soBlackPen);
         emf.MoveTo({100 + 254, 2770 - 254});
         emf.LineTo({100 + 508, 2770 - 254});
       }, {96, 96, 192, 96}},
      {"restored position", [](TEmfWriter& emf) {
         emf.SelectStockObject(TEmfStockObject::soBlackPen);
         emf.MoveTo({100 + 254, 2770 - 254});
         emf.SaveDC();
         emf.MoveTo({1000, 1000});
         // The current position belongs to the saved state, so the line starts from the first
         // MoveTo and not from {1000, 1000}.
         emf.RestoreDC(-1);
         emf.LineTo({100 + 508, 2770 - 254});
       }, {96, 96, 192, 96}},
      {"null pen draws no outline", [](TEmfWriter& emf) {
         emf.SelectStockObject(TEmfStockObject::soNullPen);
         emf.MoveTo({100, 2770});
         emf.LineTo({1000, 1000});
       }, {0, 0, -1, -1}},
      {"bitmap", [](TEmfWriter& emf) {
         // The square runs from pixel 96 to 192, and here, unlike with the filled field, the far
         // edges count.
         emf.StretchBitmap({100 + 254, 2770 - 254, 100 + 508, 2770 - 508}, {1, 1, {0}});
       }, {96, 96, 192, 192}},
  };
  for (const TCase& c : cases) {
    TEmfWriter emf;
    emf.SetLoMetricMapping(kFieldTopLeft);
    c.draw(emf);
    EXPECT_EQ(emf.Bounds(), c.bounds)
        << c.name << ": " << emf.Bounds().Left << "," << emf.Bounds().Top << ","
        << emf.Bounds().Right << "," << emf.Bounds().Bottom;
    // The header must repeat the same bounds, with Left at offset 8 and Bottom at offset 20.
    const std::vector<uint8_t> bytes = emf.Bytes();
    EXPECT_EQ(I32At(bytes, 8), c.bounds.Left) << c.name << ": header";
    EXPECT_EQ(I32At(bytes, 20), c.bounds.Bottom) << c.name << ": header";
  }
}

TEST(EmfWriterBoundsTest, TextBoundsFollowAlignmentAndRotation) {
  // Upright text to the right of and below its top-left point; turned by 90° it runs upwards.
  TEmfWriter upright;
  upright.SetLoMetricMapping({0, 0});
  upright.SelectObject(upright.CreateFont({.height = -100}));
  upright.TextOut({1000, -1000}, "Hz", {100, 100});
  const TRect a = upright.Bounds();
  const TPoint origin = upright.LogicalToDevice({1000, -1000});
  EXPECT_EQ(a.Left, origin.X);
  EXPECT_EQ(a.Top, origin.Y);
  // Two advances of 100 units make 200 units, about 75.6 pixels; the tolerance allows for rounding
  // to whole pixels.
  EXPECT_NEAR(a.Right - a.Left, 200 * kPxPerUnit, 1.5);
  EXPECT_GT(a.Bottom, origin.Y);

  TEmfWriter turned;
  turned.SetLoMetricMapping({0, 0});
  // The escapement is in tenths of a degree, so 900 is a quarter turn. Both writers use the same
  // mapping, which is why the origin worked out above holds for this one too.
  turned.SelectObject(turned.CreateFont({.height = -100, .escapement = 900}));
  turned.TextOut({1000, -1000}, "Hz", {100, 100});
  const TRect b = turned.Bounds();
  EXPECT_EQ(b.Bottom, origin.Y) << "the text starts at its point and runs up";
  EXPECT_NEAR(b.Bottom - b.Top, 200 * kPxPerUnit, 1.5);
  EXPECT_EQ(b.Left, origin.X) << "the cell hangs to the right of the upward baseline";
}

TEST(EmfWriterBoundsTest, FixedBoundsAndDefaultFrame) {
  TEmfWriter emf = FieldPage();
  std::vector<uint8_t> bytes = emf.Bytes();
  // Frame from the bounds: 691 px of 508000/1920 µm are 18283 hundredths of a millimetre.
  EXPECT_EQ(I32At(bytes, 32), 18283);
  // Bounds set by hand take the place of the computed ones in the header.
  emf.SetBounds({1, 2, 3, 4});
  bytes = emf.Bytes();
  EXPECT_EQ(I32At(bytes, 8), 1);
  EXPECT_EQ(I32At(bytes, 20), 4);
}

// --- an independent reader: emf2svg-conv ---

class EmfWriterReaderTest : public ::testing::Test {
 protected:
  static constexpr int kSvgWidth = 1000;

  // Converts and works out emf2svg's scale: it fits the header's bounds to the given width.
  TSvg Convert(const TEmfWriter& emf, const std::string& name) {
    const std::filesystem::path path = TempFile(name);
    // EXPECT and not ASSERT, since ASSERT returns without a value and this function has to return
    // one.
    EXPECT_TRUE(emf.SaveToFile(path));
    const TRect bounds = emf.Bounds();
    // SVG pixels per device pixel: a page whose bounds run from 0 to 691 gives 1000 / 691, about
    // 1.447. Expected and ExpectAt rely on this scale and on the mapping copied below, so Convert
    // has to run before them.
    scale_ = double(kSvgWidth) / (bounds.Right - bounds.Left);
    mapping_ = emf.Mapping();
    return emftest::ConvertWithEmf2Svg(path, kSvgWidth);
  }

  // Where a logical point must land in the SVG: the exact device position, scaled, shifted by
  // the group translation emf2svg uses for the bounds' corner.
  emftest::TSvgPoint Expected(const TSvg& svg, TPoint logical) const {
    // Calculated in double so that no rounding to whole pixels gets in. For {200, 2000} on the
    // field page, dx is 100 x 0.378 = 37.8 and dy is -770 x -0.378 = 291.0, which the scale turns
    // into about 54.7 and 421.2 before the shift. The viewport origin does not enter, so pages
    // tested this way must leave it at zero.
    const double dx = (double(logical.X) - mapping_.WindowOrg().X) * mapping_.ScaleX();
    const double dy = (double(logical.Y) - mapping_.WindowOrg().Y) * mapping_.ScaleY();
    return {dx * scale_ + svg.translateX, dy * scale_ + svg.translateY};
  }

  void ExpectAt(const TSvg& svg, emftest::TSvgPoint actual, TPoint logical,
                const std::string& what) const {
    const emftest::TSvgPoint expected = Expected(svg, logical);
    // Coordinates in the SVG are relative to the translated group, so its shift is added before
    // comparing.
    EXPECT_NEAR(actual.x + svg.translateX, expected.x, 0.05) << what << " x";
    EXPECT_NEAR(actual.y + svg.translateY, expected.y, 0.05) << what << " y";
  }

  double scale_ = 1;
  TEmfMapping mapping_;
};

TEST_F(EmfWriterReaderTest, LinesArriveWhereTheyWereDrawn) {
  TEmfWriter emf = FieldPage();
  emf.SelectObject(emf.CreatePen({TEmfPenStyle::psSolid, 0, 0x0000FF}));
  emf.MoveTo({200, 2000});
  emf.LineTo({1200, 2000});
  emf.Polyline({{200, 1000}, {700, 1500}, {1200, 1000}});
  const TSvg svg = Convert(emf, "lines.emf");
  ASSERT_TRUE(svg.ok) << svg.error;

  const std::vector<TSvgElement> paths = svg.Elements("path");
  // MoveTo with LineTo makes one path and the polyline another; the white field arrives as a rect
  // and is not counted here.
  ASSERT_EQ(paths.size(), 2u) << svg.text;
  EXPECT_TRUE(paths[0].Has("stroke=\"#FF0000\"")) << "0x0000FF is red";
  ASSERT_EQ(paths[0].points.size(), 2u);
  ExpectAt(svg, paths[0].points[0], {200, 2000}, "line start");
  ExpectAt(svg, paths[0].points[1], {1200, 2000}, "line end");
  ASSERT_EQ(paths[1].points.size(), 3u);
  ExpectAt(svg, paths[1].points[0], {200, 1000}, "polyline 0");
  ExpectAt(svg, paths[1].points[1], {700, 1500}, "polyline 1");
  ExpectAt(svg, paths[1].points[2], {1200, 1000}, "polyline 2");

  // The white field covers the whole picture: its top-left corner at the origin.
  const std::vector<TSvgElement> rects = svg.Elements("rect");
  ASSERT_EQ(rects.size(), 1u);
  double x = -1, y = -1, w = 0;
  ASSERT_TRUE(rects[0].Number("x", x) && rects[0].Number("y", y) && rects[0].Number("width", w));
  EXPECT_NEAR(x + svg.translateX, 0, 0.05);
  EXPECT_NEAR(y + svg.translateY, 0, 0.05);
  // The field is 691.65 pixels wide but the scale comes from the whole number 691, so the rect is
  // about 1001 SVG pixels wide, slightly more than the picture.
  EXPECT_NEAR(w, 1830 * kPxPerUnit * scale_, 0.05);
}

TEST_F(EmfWriterReaderTest, TextsArriveWithTheirContentAndPlace) {
  TEmfWriter emf = FieldPage();
  emf.SetTextColor(0x0000CC);
  emf.SetBkMode(TEmfBkMode::bmTransparent);
  emf.SetTextAlign(TEmfHAlign::haLeft, TEmfVAlign::vaTop);
  emf.SelectObject(emf.CreateFont({.height = -50, .weight = 700}));
  emf.TextOut({300, 2500}, "Frequenz f / Hz – Dämpfung Öl Übergröße");
  emf.SelectObject(emf.CreateFont({.height = -50, .escapement = 900, .orientation = 900}));
  emf.TextOut({150, 1500}, "Phase", {25, 25, 25, 25, 25});
  const TSvg svg = Convert(emf, "texts.emf");
  ASSERT_TRUE(svg.ok) << svg.error;

  const std::vector<TSvgElement> texts = svg.Elements("text");
  ASSERT_EQ(texts.size(), 2u) << svg.text;
  EXPECT_EQ(texts[0].content, "Frequenz f / Hz – Dämpfung Öl Übergröße");
  EXPECT_EQ(texts[1].content, "Phase");
  // Text colours have red in the lowest byte, so 0x0000CC must come out as #CC0000.
  EXPECT_TRUE(texts[0].Has("fill=\"#CC0000\""));
  EXPECT_TRUE(texts[0].Has("font-family=\"Arial\""));
  EXPECT_TRUE(texts[0].Has("font-weight=\"700\""));

  double x = 0, y = 0, size = 0;
  ASSERT_TRUE(texts[0].Number("x", x) && texts[0].Number("y", y) &&
              texts[0].Number("font-size", size));
  const emftest::TSvgPoint top = Expected(svg, {300, 2500});
  // The height of -50 stands for a font size of 50 units, about 27.3 SVG pixels here.
  EXPECT_NEAR(size, 50 * kPxPerUnit * scale_, 0.05);
  EXPECT_NEAR(x + svg.translateX, top.x, 0.05);
  // Aligned at the top: the baseline lies within one font height below the point.
  EXPECT_GT(y + svg.translateY, top.y);
  EXPECT_LT(y + svg.translateY, top.y + size);

  std::smatch m;
  const std::string& attributes = texts[1].attributes;
  ASSERT_TRUE(std::regex_search(attributes, m, std::regex("rotate\\((-?[0-9]+)")));
  // Only the size of the angle is checked; that the text runs upwards is settled by the bounds
  // test for turned text.
  EXPECT_EQ(std::abs(std::stoi(m[1])), 90) << attributes;
}

TEST_F(EmfWriterReaderTest, DashedPenStaysDashed) {
  TEmfWriter emf = FieldPage();
  emf.SelectObject(emf.CreatePen({TEmfPenStyle::psDash, 5, 0x00B200}));
  emf.MoveTo({200, 2000});
  emf.LineTo({1200, 2000});
  // A solid pen of the same width follows, to show that the dashes end with the pen they belong
  // to. Its line continues from {1200, 2000} without a new MoveTo.
  emf.SelectObject(emf.CreatePen({TEmfPenStyle::psSolid, 5, 0}));
  emf.LineTo({1200, 1000});
  const TSvg svg = Convert(emf, "dashed.emf");
  ASSERT_TRUE(svg.ok) << svg.error;
  const std::vector<TSvgElement> paths = svg.Elements("path");
  ASSERT_EQ(paths.size(), 2u) << svg.text;
  EXPECT_TRUE(paths[0].Has("stroke-dasharray")) << paths[0].attributes;
  EXPECT_TRUE(paths[0].Has("stroke=\"#00B200\""));
  EXPECT_FALSE(paths[1].Has("stroke-dasharray")) << paths[1].attributes;
  ExpectAt(svg, paths[0].points.back(), {1200, 2000}, "dashed end");
}

TEST_F(EmfWriterReaderTest, ClipRectangleReachesTheReader) {
  TEmfWriter emf = FieldPage();
  emf.SaveDC();
  emf.IntersectClipRect({200, 2670, 1830, 200});
  emf.SelectStockObject(TEmfStockObject::soBlackPen);
  // The line spans the whole field and so passes the clip on both sides, by 100 units each.
  emf.MoveTo({100, 1500});
  emf.LineTo({1930, 1500});
  emf.RestoreDC(-1);
  // RestoreDC also brings back the position from before SaveDC, so this line does not start at the
  // end of the clipped one. Only its lack of a clip is checked below.
  emf.LineTo({1930, 100});
  const TSvg svg = Convert(emf, "clip.emf");
  ASSERT_TRUE(svg.ok) << svg.error;
  const std::vector<TSvgElement> paths = svg.Elements("path");
  // The clip path itself, the clipped line, the unclipped one.
  ASSERT_EQ(paths.size(), 3u) << svg.text;
  ExpectAt(svg, paths[0].points[0], {200, 2670}, "clip corner");
  // Points 0 and 2 are opposite corners of the rectangle, which is enough to fix it.
  ExpectAt(svg, paths[0].points[2], {1830, 200}, "clip corner");
  EXPECT_TRUE(paths[1].Has("clip-path"));
  EXPECT_FALSE(paths[2].Has("clip-path")) << "RestoreDC lifts the clip";
}

TEST_F(EmfWriterReaderTest, BitmapArrivesUprightWithItsColours) {
  // Pixel-true mapping so emf2svg's size arithmetic for images, which adds the window origin,
  // has no origin to add.
  TEmfWriter emf;
  emf.SetMapMode(TEmfMapMode::mmText);
  FillField(emf);
  // Four different colours, so that a flip in either direction or a swap of red and blue shows up
  // in the pixel checks below.
  const TEmfBitmap bitmap{2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}};
  ASSERT_TRUE(emf.StretchBitmap({100, 50, 300, 250}, bitmap));
  const TSvg svg = Convert(emf, "bitmap.emf");
  ASSERT_TRUE(svg.ok) << svg.error;

  const std::vector<TSvgElement> images = svg.Elements("image");
  ASSERT_EQ(images.size(), 1u) << svg.text;
  double x = 0, y = 0, w = 0, h = 0;
  ASSERT_TRUE(images[0].Number("x", x) && images[0].Number("y", y) &&
              images[0].Number("width", w) && images[0].Number("height", h));
  const emftest::TSvgPoint topLeft = Expected(svg, {100, 50});
  EXPECT_NEAR(x + svg.translateX, topLeft.x, 0.05);
  EXPECT_NEAR(y + svg.translateY, topLeft.y, 0.05);
  EXPECT_NEAR(w, 200 * scale_, 0.05);
  EXPECT_NEAR(h, 200 * scale_, 0.05);

  std::smatch m;
  ASSERT_TRUE(std::regex_search(images[0].attributes, m,
                                std::regex("data:image/png;base64,([A-Za-z0-9+/=]+)")));
  // The converter embeds the image as a base64 PNG; decoding it allows the real pixels to be
  // compared.
  const QImage png = QImage::fromData(QByteArray::fromBase64(QByteArray::fromStdString(m[1].str())));
  ASSERT_EQ(png.width(), 2);
  ASSERT_EQ(png.height(), 2);
  // The mask removes the alpha byte that QImage puts above the colour.
  EXPECT_EQ(png.pixel(0, 0) & 0xFFFFFF, 0xFF0000u) << "top-left red";
  EXPECT_EQ(png.pixel(1, 0) & 0xFFFFFF, 0x00FF00u) << "top-right green";
  EXPECT_EQ(png.pixel(0, 1) & 0xFFFFFF, 0x0000FFu) << "bottom-left blue";
  EXPECT_EQ(png.pixel(1, 1) & 0xFFFFFF, 0xFFFFFFu) << "bottom-right white";
}

}  // namespace
