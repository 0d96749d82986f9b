#include "diagram/diagram_layout.h"

namespace {

// The band left free at the edges of the plot field for labels and the footer.
double LeftEdge(const TFRect& f) { return f.Left + 1.2; }
double RightEdge(const TFRect& f) { return f.Right - 0.25; }
double BottomEdge(const TFRect& f) { return f.Bottom + 0.8; }
// The top of an upper panel, below the header line and the panel's title.
double TopEdge(const TFRect& f) { return f.Top - 1.8; }
// The title of a panel stands this far above the panel's top.
constexpr double kTitleRise = 0.4;
// Room for a row of axis labels above a panel's top edge: their distance and their height.
constexpr double kLabelRow = 0.7;

}  // namespace

TBodeLayout BodeLayout(const TFRect& field) {
  const double yb = BottomEdge(field);
  const double hP = (field.Top - yb - 0.6 - 0.5) / 2 - 0.6 - 1.2;
  const double xl = LeftEdge(field), xr = RightEdge(field);
  return {{xl, xr, yb + hP + 0.5 + 0.6 + 1.8, hP}, {xl, xr, yb + 1.2, hP}};
}

TLocusLayout LocusLayout(const TFRect& field, const TScale& re, const TScale& im) {
  const double yb = BottomEdge(field);
  TLocusLayout l;
  l.Panel = {LeftEdge(field), RightEdge(field), yb + 1.2, 0};
  l.TitleY = TopEdge(field) + kTitleRise;
  double top = TopEdge(field);
  l.xR = re.SBeg;
  l.sR = {TAxisStyle::asLeft};
  if (re.SBeg < 0) {
    l.Panel.xl = field.Left + 0.25;
    if (re.SEnd > 0) {
      l.xR = 0;
      l.sR = {TAxisStyle::asLeft, TAxisStyle::asNoZero};
    } else {
      l.xR = re.SEnd;
      l.sR = {TAxisStyle::asRight};
      l.Panel.xr = field.Right - 1.2;
    }
  }
  l.yI = im.SBeg;
  l.sI = {TAxisStyle::asBottom};
  if (im.SBeg < 0) {
    l.Panel.y0 = yb;
    if (im.SEnd > 0) {
      l.yI = 0;
      l.sI = {TAxisStyle::asBottom, TAxisStyle::asNoZero};
    } else {
      l.yI = im.SEnd;
      l.sI = {TAxisStyle::asTop};
      // The real axis runs along the top edge; labels above it get a row of their own under
      // the title.
      if (l.sR.Has(TAxisStyle::asRight)) top -= kLabelRow;
    }
  }
  l.Panel.h = top - l.Panel.y0;
  return l;
}

bool RectsMeet(const TFRect& a, const TFRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Bottom < b.Top && b.Bottom < a.Top;
}
