#pragma once

#include <cstdint>

#include "core/base/draw_types.h"
#include "core/base/enum_set.h"
#include "core/base/font_style.h"

// Geometry and attribute types shared by TPlot and its drawing surfaces.

struct TFPoint {
  double X = 0;
  double Y = 0;
  bool operator==(const TFPoint&) const = default;
};

// In plot and user coordinates Top is the upper edge, normally above Bottom.
struct TFRect {
  double Left = 0;
  double Top = 0;
  double Right = 0;
  double Bottom = 0;
  bool operator==(const TFRect&) const = default;
};

// One user scale: maps data values onto a stretch of the user field.
struct TUserScale {
  bool lin = true;    // linear, else decimal-logarithmic
  bool hor = true;    // values along x, else along y
  double scanf = 10;  // data value at the start of the scale
  double scend = 0;   // data value at its end
  double scfak = 1;   // centimetres per data unit (linear) or per decade (logarithmic)
  double scoff = 0;   // user coordinate of the value 0 (linear) or 1 (logarithmic)
};

// Axis appearance; lengths in plot units.
struct TAxis {
  int32_t Digits = -999;  // digit count of the labels; -999 = automatic
  double Abst = 0.25;     // distance of the label reference point from the axis line
  double XG = 0.17;       // half length of a coarse tick
  double XF = 0.08;       // half length of a fine tick
  double TSz = 0.4;       // label text height
  double LnTh = 0.02;     // width of axis, ticks and grid lines
};

constexpr TAxis kMetricAxis{-999, 0.25, 0.17, 0.08, 0.4, 0.02};
constexpr TAxis kEnglishAxis{-999, 0.1, 0.06, 0.02, 0.15, 0.008};

enum class TScaleType { stLin, stLog, stHor, stVert };
using TScaleTypes = TEnumSet<TScaleType>;

enum class TShowMargin { shNoMargin, shMargin };
enum class TUnits { unMetric, unEnglish };
enum class TPrinterOrientation { poPortrait, poLandscape };

enum class TAxisStyle {
  asGrid,
  asNoText,
  asPrefix,
  asFixed,
  asLeft,
  asTop,
  asRight,
  asBottom,
  asRotate,
  asNoZero,
  asWeekday
};
using TAxisStyles = TEnumSet<TAxisStyle>;

// Pen styles with the numbers the Windows graphics interface gives them.
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };

// Pen mix modes with their binary raster operation numbers (R2_BLACK = 1 ... R2_WHITE = 16).
enum class TPenMode {
  pmBlack = 1,
  pmNotMerge = 2,
  pmMaskNotPen = 3,
  pmNotCopy = 4,
  pmMaskPenNot = 5,
  pmNot = 6,
  pmXor = 7,
  pmNotMask = 8,
  pmMask = 9,
  pmNotXor = 10,
  pmNop = 11,
  pmMergeNotPen = 12,
  pmCopy = 13,
  pmMergePenNot = 14,
  pmMerge = 15,
  pmWhite = 16
};

enum class TBrushStyle { bsSolid, bsClear };
