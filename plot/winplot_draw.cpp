// TPlot: start of a drawing, pens, colours and the drawing primitives.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "plot/draw_surface.h"
#include "plot/round_half_even.h"
#include "plot/winplot.h"

namespace {

// Red is the lowest byte, so 0x0000FF at index 4 is red and 0xCC0000 at index 1 is a blue.
constexpr std::array<TColor, 16> kColorTable = {
    0x000000, 0xCC0000, 0x00B200, 0x808000, 0x0000FF, 0xC400C4, 0x004080, 0x808080,
    0xC0C0C0, 0xFF7575, 0x00FF00, 0xFFFF00, 0x0080FF, 0xFF80FF, 0x00FFFF, 0xFFFFFF};

// Indexed by the Typ of SetLineStyle, whose order differs from TPenStyle: 1 is dotted and 3 is
// dashed.
constexpr std::array<TPenStyle, 5> kLineStyles = {TPenStyle::psSolid, TPenStyle::psDot,
                                                  TPenStyle::psDashDot, TPenStyle::psDash,
                                                  TPenStyle::psDashDotDot};

// An index above 15 (or one that is negative, read as a large unsigned number) means 15.
int ColorIndex(int index) { return index < 0 || index > 15 ? 15 : index; }

// One stroke of a marker symbol: a move (M) or a draw (D) to an offset from the marked point.
struct TStroke {
  bool draw;
  double dx;
  double dy;
};

struct TMarker {
  // Nine strokes hold the longest symbol, the octagon: one move and eight draws.
  std::array<TStroke, 9> strokes;
  int count;
};

// Offsets are in plot units and h is half the symbol height. Each symbol begins with a move, so it
// never joins the line before it. An unknown Mark has no strokes and draws nothing.
TMarker MarkerStrokes(int Mark, double h) {
  switch (Mark) {
    case 1:
      return {{{{false, -h, 0}, {true, h, 0}, {false, 0, h}, {true, 0, -h}}}, 4};
    case 2:
      return {{{{false, -h, -h}, {true, h, h}, {false, -h, h}, {true, h, -h}}}, 4};
    case 3: {
      // For h = 0.2 the base lies 0.14 below the point and the tip about 0.30 above it, which puts
      // the point near the triangle's centre.
      const double t = 1.2 * h;
      const double k = 0.7 * h;
      return {{{{false, -t, -k}, {true, t, -k}, {true, 0, 2.16 * k}, {true, -t, -k}}}, 4};
    }
    case 4:
      return {{{{false, -h, -h}, {true, h, -h}, {true, h, h}, {true, -h, h}, {true, -h, -h}}}, 5};
    case 5: {
      const double k = 0.4 * h;
      return {{{{false, -h, -k},
                {true, -h, k},
                {true, -k, h},
                {true, k, h},
                {true, h, k},
                {true, h, -k},
                {true, k, -h},
                {true, -k, -h},
                {true, -h, -k}}},
              9};
    }
    default:
      return {{}, 0};
  }
}

}  // namespace

TColor TPlot::TableColor(int index) { return kColorTable[ColorIndex(index)]; }

void TPlot::InitPlot(bool Clear, TColor Col) {
  // Adding the old origin before it is zeroed keeps the field at its place on the page: Left 1
  // with origin 2 becomes Left 3 with origin 0.
  UserField.Left += UserOrigin_.X;
  UserField.Right += UserOrigin_.X;
  UserField.Top += UserOrigin_.Y;
  UserField.Bottom += UserOrigin_.Y;
  UserOrigin_ = {0, 0};
  Offset_ = {0, 0};
  Posit_ = {0, 0};
  Fac_ = {1, 1};
  PenStat_ = 3;
  ActBgColor_ = Col;
  if (PlotCanvas != nullptr && Clear) {
    // Inverting the 24 colour bits gives a pen that contrasts with a plain background: black on
    // white, white on black.
    PlotCanvas->SetPen({Col ^ 0xFFFFFF, 1, TPenStyle::psSolid, TPenMode::pmCopy});
    TextHgt_ = 0.5f;
    TextStyle_ = {};
    TextAngle_ = 0;
    TSurfaceFont font = PlotCanvas->Font();
    font.Name = "Arial";
    font.Height = RoundHalfEven(TextHgt_ * scy0_);  // positive: the cell height
    font.Style = {};
    PlotCanvas->SetFont(font);
    // The text state was reset above, so the output font must be remade.
    FontChange_ = true;
    PlotCanvas->SetBrush({Col, TBrushStyle::bsSolid});
    SymbolHeight = 0.4;
    // The fill takes the current brush, so it has to follow SetBrush.
    PlotCanvas->FillRect(WindField);
  }
  MoveA(0, 0);
}

void TPlot::StartPlot(bool Clear, int BakCol) {
  // InitPlot stores only the background colour; the table index is recorded here.
  SetBackColor(BakCol);
  InitPlot(Clear, TableColor(BakCol));
}

void TPlot::EndPlot() {
  if (PlotCanvas != nullptr) PlotCanvas->Flush();
}

TColor TPlot::PenColor() const { return PlotCanvas != nullptr ? PlotCanvas->Pen().Color : 0; }

void TPlot::SetPenColor(TColor color) {
  if (PlotCanvas != nullptr) PlotCanvas->SetPenColor(color);
}

void TPlot::SetColor(int TPFarbe) { SetPenColor(TableColor(TPFarbe)); }

// The index that GetBackColor returns stays as it was, since a free colour need not be in the
// table.
void TPlot::SetBackColorRGB(TColor color) {
  if (PlotCanvas == nullptr) return;
  ActBgColor_ = color;
  PlotCanvas->SetBrush({color, PlotCanvas->Brush().Style});
}

int TPlot::SetBackColor(int TPFarbe) {
  // The held index is what gets stored and returned: both 20 and -1 give 15.
  ActBgTPFarbe_ = static_cast<uint16_t>(ColorIndex(TPFarbe));
  ActBgColor_ = kColorTable[ActBgTPFarbe_];
  return ActBgTPFarbe_;
}

void TPlot::SetLineStyle(uint16_t Typ) {
  if (PlotCanvas == nullptr) return;
  TPen pen = PlotCanvas->Pen();
  // A Typ above 4 selects the solid style.
  pen.Style = kLineStyles[Typ < kLineStyles.size() ? Typ : 0];
  PlotCanvas->SetPen(pen);
}

void TPlot::SetLineWidth(uint16_t Width) {
  // scx0_ is device units per centimetre, and Width is in hundredths of that: at scx0_ = 100, 5
  // stays 5.
  if (PlotCanvas != nullptr) PlotCanvas->SetPenWidth(RoundHalfEven(Width * scx0_ / 100));
}

int TPlot::GetLineWidth() const {
  return PlotCanvas != nullptr ? RoundHalfEven(PlotCanvas->Pen().Width * 100 / scx0_) : 0;
}

void TPlot::MoveA(double X, double Y) {
  if (PlotCanvas != nullptr) PlotCanvas->MoveTo(Scale(X, Y));
}

void TPlot::DrawA(double X, double Y) {
  if (PlotCanvas != nullptr) PlotCanvas->LineTo(Scale(X, Y));
}

// The size of PenMode selects the action: 1 repeats the last pen state, 2 draws, 3 moves. Adding
// 10 first takes Offset_ and Fac_ out of the input, and a negative sign makes the point the new
// user origin afterwards. So -13 converts the point, moves to it and puts the origin there.
void TPlot::CPlot(double XIN, double YIN, int PenMode, int Mark) {
  int a = std::abs(PenMode);
  double x = XIN;
  double y = YIN;
  if (a > 10) {
    a -= 10;
    // With Offset_ 1 and Fac_ 2, an input of 5 becomes (5 - 1) / 2 = 2.
    x = (XIN - Offset_.X) / Fac_.X;
    y = (YIN - Offset_.Y) / Fac_.Y;
  }
  x += UserOrigin_.X;
  y += UserOrigin_.Y;
  switch (a) {
    case 1:
      if (PenStat_ == 3) {
        MoveA(x, y);
      } else {
        DrawA(x, y);
      }
      break;
    case 2:
      PenStat_ = 2;
      DrawA(x, y);
      break;
    case 3:
      PenStat_ = 3;
      MoveA(x, y);
      break;
    default:
      break;
  }
  if (a <= 3 && Mark != 0) {
    DrawMarker(x, y, Mark);
    // The strokes leave the pen on the symbol's edge; going back lets the next draw start at the
    // point itself.
    MoveA(x, y);
  }
  // Kept in plot coordinates, origin included, and updated even when the mode neither moves nor
  // draws.
  Posit_ = {x, y};
  if (PenMode < 0) MoveToUserOrigin(x, y);
}

void TPlot::DrawMarker(double x, double y, int Mark) {
  const TMarker marker = MarkerStrokes(Mark, SymbolHeight / 2);
  for (int i = 0; i < marker.count; ++i) {
    const TStroke& s = marker.strokes[i];
    if (s.draw) {
      DrawA(x + s.dx, y + s.dy);
    } else {
      MoveA(x + s.dx, y + s.dy);
    }
  }
}

// The user field keeps its place on the page while the origin moves under it.
void TPlot::MoveToUserOrigin(double x, double y) {
  // The shift needs the old origin, so UserOrigin_ is replaced last. Moving it from 2 to 5 turns
  // Left 4 into 1, which is still 6 on the page.
  UserField.Left += UserOrigin_.X - x;
  UserField.Right += UserOrigin_.X - x;
  UserField.Top += UserOrigin_.Y - y;
  UserField.Bottom += UserOrigin_.Y - y;
  UserOrigin_ = {x, y};
}

void TPlot::PlotDot(double x, double y, TColor Col) {
  if (PlotCanvas == nullptr) return;
  const TColor kept = PlotCanvas->Pen().Color;
  const TPoint p = CScale(x, y);
  PlotCanvas->SetPenColor(Col);
  PlotCanvas->MoveTo(p);
  // A dot is a line one device unit long.
  PlotCanvas->LineTo({p.X + 1, p.Y});
  PlotCanvas->SetPenColor(kept);
}

void TPlot::PlotRect(double x1, double y1, double x2, double y2, TColor Col) {
  if (PlotCanvas == nullptr) return;
  const TPoint a = CScale(x1, y1);
  const TPoint b = CScale(x2, y2);
  const TBrush kept = PlotCanvas->Brush();
  PlotCanvas->SetBrush({Col, TBrushStyle::bsSolid});
  // The corners may come in either order. Device y grows upward here, so Top takes the larger y.
  PlotCanvas->FillRect(
      {std::min(a.X, b.X), std::max(a.Y, b.Y), std::max(a.X, b.X), std::min(a.Y, b.Y)});
  PlotCanvas->SetBrush(kept);
}

void TPlot::ClrBox(double x1, double y1, double x2, double y2, int Bak) {
  // The new background colour and index stay in force after the box is filled.
  SetBackColor(Bak);
  PlotRect(x1, y1, x2, y2, TableColor(Bak));
}

void TPlot::PlotImage(double x, double y, double w, double h, const TBitmap& Bitmap) {
  // A bitmap without area has no proportions, and its width is a divisor below.
  if (PlotCanvas == nullptr || Bitmap.Width <= 0 || Bitmap.Height <= 0) return;
  const TPoint lowerLeft = CScale(x, y);
  // With w below 0.1, each bitmap pixel takes one device unit.
  TPoint upperRight{lowerLeft.X + Bitmap.Width, lowerLeft.Y + Bitmap.Height};
  if (w >= 0.1) {
    // A missing height follows the bitmap's proportions: w = 4 for 200 by 100 pixels gives h = 2.
    if (h < 0.1) h = w * Bitmap.Height / Bitmap.Width;
    upperRight = CScale(x + w, y + h);
  }
  PlotCanvas->StretchDraw({lowerLeft.X, upperRight.Y, upperRight.X, lowerLeft.Y}, Bitmap);
}

void TPlot::PlotFrame(const TRect& Border, TColor FCol, TPenStyle FStyle, TPenMode FMode) {
  if (PlotCanvas == nullptr) return;
  // Keeps the pen width but leaves the new colour, style and mode selected on return. Border is
  // already in device units and goes to the surface unconverted.
  PlotCanvas->SetPen({FCol, PlotCanvas->Pen().Width, FStyle, FMode});
  PlotCanvas->MoveTo({Border.Left, Border.Top});
  PlotCanvas->LineTo({Border.Right, Border.Top});
  PlotCanvas->LineTo({Border.Right, Border.Bottom});
  PlotCanvas->LineTo({Border.Left, Border.Bottom});
  PlotCanvas->LineTo({Border.Left, Border.Top});
}

void TPlot::PlotCrosshair(TPoint Center, TColor FCol, TPenStyle FStyle, TPenMode FMode) {
  if (PlotCanvas == nullptr) return;
  PlotCanvas->SetPen({FCol, PlotCanvas->Pen().Width, FStyle, FMode});
  // The lines span the whole plot field, and Center is in device units.
  PlotCanvas->MoveTo({WindField.Left, Center.Y});
  PlotCanvas->LineTo({WindField.Right, Center.Y});
  PlotCanvas->MoveTo({Center.X, WindField.Top});
  PlotCanvas->LineTo({Center.X, WindField.Bottom});
}
