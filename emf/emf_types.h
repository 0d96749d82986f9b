#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/base/draw_types.h"

// Value types and GDI enumerations of the EMF writer (TEmfWriter). Points and rectangles are the
// plot's TPoint and TRect; a rectangle is stored as the format's RECTL (left, top, right,
// bottom), and which edge is "top" in numbers depends on the mapping: with y up, Top > Bottom.

// Colours are 0x00BBGGRR (red in the lowest byte), the same as the core's TColor.
using TEmfColor = uint32_t;

// Index of an object in the metafile's handle table. Valid handles are 1 and above; 0 is the
// metafile itself and never returned.
using TEmfHandle = uint32_t;

// Logical-to-device mapping modes with their GDI numbers.
enum class TEmfMapMode : uint32_t {
  mmText = 1,         // 1 logical unit = 1 device pixel, y down
  mmLoMetric = 2,     // 0.1 mm, y up
  mmHiMetric = 3,     // 0.01 mm, y up
  mmLoEnglish = 4,    // 0.01 inch, y up
  mmHiEnglish = 5,    // 0.001 inch, y up
  mmTwips = 6,        // 1/1440 inch, y up
  mmIsotropic = 7,    // free window/viewport mapping, equal scale in x and y
  mmAnisotropic = 8,  // free window/viewport mapping
};

enum class TEmfPenStyle : uint32_t {
  psSolid = 0,
  psDash = 1,
  psDot = 2,
  psDashDot = 3,
  psDashDotDot = 4,
  psNull = 5,
};

// A pen. Width is in logical units; 0 means one device pixel (a cosmetic pen). The writer stores
// a pen of width 0, and the null pen, as EMR_CREATEPEN; any wider pen as a geometric
// EMR_EXTCREATEPEN, because GDI draws a plain pen wider than one pixel solid whatever its style.
// Geometric solid pens get round ends and joins as GDI gives its own wide pens; dashed ones get
// flat ends so their gaps stay open.
struct TEmfPen {
  TEmfPenStyle style = TEmfPenStyle::psSolid;
  int32_t width = 0;
  TEmfColor color = 0;
};

enum class TEmfBrushStyle : uint32_t {
  bsSolid = 0,
  bsNull = 1,
};

// A font (LOGFONTW). Height in logical units: negative = character (em) height, positive =
// cell height, as in GDI. Escapement and orientation in tenths of a degree, counter-clockwise
// as seen on the device whatever the mapping (GDI's compatible graphics mode): 900 makes text
// read upwards.
struct TEmfFont {
  int32_t height = 0;
  int32_t width = 0;
  int32_t escapement = 0;
  int32_t orientation = 0;
  int32_t weight = 400;  // 400 normal, 700 bold
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  uint8_t charSet = 1;  // DEFAULT_CHARSET
  uint8_t quality = 4;  // ANTIALIASED_QUALITY
  std::string faceName = "Arial";  // UTF-8; cut to 31 UTF-16 units
};

// Objects every device context has without creating them (GDI stock object numbers).
enum class TEmfStockObject : uint32_t {
  soWhiteBrush = 0x80000000,
  soLtGrayBrush = 0x80000001,
  soGrayBrush = 0x80000002,
  soDkGrayBrush = 0x80000003,
  soBlackBrush = 0x80000004,
  soNullBrush = 0x80000005,
  soWhitePen = 0x80000006,
  soBlackPen = 0x80000007,
  soNullPen = 0x80000008,
  soSystemFont = 0x8000000D,
  soDefaultGuiFont = 0x80000011,
};

enum class TEmfBkMode : uint32_t {
  bmTransparent = 1,
  bmOpaque = 2,
};

// Binary raster operations for pens (GDI R2_ numbers).
enum class TEmfMixMode : uint32_t {
  r2Black = 1,
  r2Not = 6,
  r2XorPen = 7,
  r2NotXorPen = 10,
  r2CopyPen = 13,
  r2White = 16,
};

// Which point of the text the reference point of TextOut is.
enum class TEmfHAlign : uint32_t {
  haLeft = 0,    // TA_LEFT
  haRight = 2,   // TA_RIGHT
  haCenter = 6,  // TA_CENTER
};
enum class TEmfVAlign : uint32_t {
  vaTop = 0,        // TA_TOP: top of the character cell
  vaBottom = 8,     // TA_BOTTOM
  vaBaseline = 24,  // TA_BASELINE
};

// Raw pixels of an image: width × height values 0xAARRGGBB, top row first (the layout of a
// QImage in Format_RGB32/ARGB32). Alpha is dropped: the metafile stores 24-bit colour.
struct TEmfBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

// The reference device the metafile was made for: its size in pixels and in micrometres.
// The default is a 96 dpi screen of 1920 × 1440 pixels, a size whole in millimetres (508 × 381)
// so readers that work from the header's millimetres get the same scale.
struct TEmfDevice {
  int32_t pixelsX = 1920;
  int32_t pixelsY = 1440;
  int32_t micrometersX = 508000;
  int32_t micrometersY = 381000;
};
