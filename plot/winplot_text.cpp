// TPlot: text attributes, text output with raised and lowered parts, and number labels.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "core/model/number_settings.h"
#include "core/model/number_utils.h"
#include "plot/draw_surface.h"
#include "plot/oem_text.h"
#include "plot/round_half_even.h"
#include "plot/winplot.h"

namespace {

constexpr char kRaise = '^';
constexpr char kLower = '_';
constexpr const char* kMarkup = "^_";
constexpr double kSegmentGap = 0.02;  // cm between the segments of a marked-up text
constexpr double kMarkupStep = 0.4;   // raise per "^", in units of 0.9 × text height

// Offsets of the ten alignments: k along the up direction (in units of 0.9 × text height) and
// f against the baseline direction (in units of the text width).
struct TAlignOffset {
  double k;
  double f;
};
// Entry 0 leaves the point alone; 1 to 3 start the text at it, 4 to 6 centre it and 7 to 9 end it
// there. Entry 5 moves a text 10 wide and 1 high by 0.55 · 0.9 = 0.495 up and by 5 back along the
// baseline.
constexpr std::array<TAlignOffset, 10> kAlign = {{{0, 0},
                                                  {1, 0},
                                                  {0.55, 0},
                                                  {0.1, 0},
                                                  {1, 0.5},
                                                  {0.55, 0.5},
                                                  {0.1, 0.5},
                                                  {1, 1},
                                                  {0.55, 1},
                                                  {0.1, 1}}};

std::string StripMarkup(const std::string& s) {
  std::string t;
  t.reserve(s.size());
  // Bytewise is enough: both marks are ASCII, and no longer UTF-8 character contains an ASCII
  // byte.
  for (const char ch : s) {
    if (ch != kRaise && ch != kLower) t += ch;
  }
  return t;
}

bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  // The form with both ends also compares the lengths, so a prefix is not a match. Folding covers
  // ASCII letters alone; other bytes have to be identical.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

// Removes the last UTF-8 character, with all its continuation bytes.
void PopCharacter(std::string& s) {
  while (!s.empty()) {
    const auto byte = static_cast<unsigned char>(s.back());
    s.pop_back();
    // Continuation bytes have the form 10xxxxxx, so the loop goes on until the lead byte is gone:
    // for "µ", C2 B5, it removes B5 and then C2.
    if ((byte & 0xC0) != 0x80) return;
  }
}

}  // namespace

void TPlot::SetTextFont(const std::string& FName) {
  if (PlotCanvas == nullptr || SameNameIgnoringCase(FName, PlotCanvas->Font().Name)) return;
  TSurfaceFont font = PlotCanvas->Font();
  font.Name = FName;
  PlotCanvas->SetFont(font);
  FontChange_ = true;
}

void TPlot::SetTextHeight(double ASize) {
  if (PlotCanvas == nullptr) return;
  TextHgt_ = static_cast<float>(ASize);
  TSurfaceFont font = PlotCanvas->Font();
  // Negative as in Windows, where the sign asks for a character height instead of a cell height;
  // 0.35 cm gives -35.
  font.Height = -RoundHalfEven(ASize * scy0_);
  PlotCanvas->SetFont(font);
  FontChange_ = true;
}

void TPlot::SetTextSize(double ASize) {
  if (PlotCanvas == nullptr) return;
  const int32_t points = RoundHalfEven(ASize);
  if (points != PlotCanvas->FontSize()) PlotCanvas->SetFontSize(points);
  // Read back after the size is set, because the surface turns points into a height; OutputFont
  // works from TextHgt_.
  TextHgt_ = static_cast<float>(std::abs(PlotCanvas->Font().Height) / scy0_);
  FontChange_ = true;
}

void TPlot::SetTextStyle(int Style) {
  switch (Style) {
    case 1:
      TextStyle_ = {TFontStyle::fsItalic};
      break;
    case 2:
      TextStyle_ = {TFontStyle::fsBold};
      break;
    case 3:
      TextStyle_ = {TFontStyle::fsBold, TFontStyle::fsItalic};
      break;
    default:
      TextStyle_ = {};
      break;
  }
  FontChange_ = true;
}

void TPlot::SetTextDir(double Angle) {
  // Compared as float because it is stored as float: the double 0.1 never equals its float copy,
  // and the font would be rebuilt on each call.
  if (static_cast<float>(Angle) == TextAngle_) return;
  TextAngle_ = static_cast<float>(Angle);
  FontChange_ = true;
}

void TPlot::SetReverseDir(bool Reverse) {
  RotReverse_ = Reverse;
  FontChange_ = true;  // the output font carries the sense of the turn
}

double TPlot::GetTextWidth(const std::string& s) {
  if (PlotCanvas == nullptr) return 0;
  return PlotCanvas->TextWidth(StripMarkup(s)) / scx0_;
}

// Counts "^" and "_" as characters, for text that is written literally. It needs a surface, unlike
// GetTextWidth, which gives 0 without one.
double TPlot::DrawnWidth(const std::string& s) const { return PlotCanvas->TextWidth(s) / scx0_; }

std::string TPlot::StrTrunc(const std::string& s, double x) {
  std::string t = s;
  while (!t.empty() && GetTextWidth(t) > x) PopCharacter(t);
  return t;
}

const TFontSpec& TPlot::OutputFont() {
  // The font is rebuilt only after a setter has raised FontChange_; a setter that forgets the flag
  // has no effect on the output.
  if (FontChange_) {
    PlotFont_.Name = PlotCanvas->Font().Name;
    PlotFont_.Height = -RoundHalfEven(TextHgt_ * scy0_);
    PlotFont_.Weight = TextStyle_.Has(TFontStyle::fsBold) ? 600 : 400;
    PlotFont_.Italic = TextStyle_.Has(TFontStyle::fsItalic);
    const int32_t tenths = RoundHalfEven(TextAngle_ * 10.0);
    // Tenths of a degree, so 45 degrees become -450, or 450 with the turn reversed.
    PlotFont_.Escapement = RotReverse_ ? tenths : -tenths;
    FontChange_ = false;
  }
  return PlotFont_;
}

void TPlot::SelectPlotFont() { PlotCanvas->SelectFont(OutputFont()); }

void TPlot::ReleasePlotFont() { PlotCanvas->RestoreFont(); }

void TPlot::PlotColStr(double X, double Y, const std::string& S, bool Format, uint16_t Align,
                       TColor Farbe) {
  if (PlotCanvas == nullptr) return;
  const TColor keptColor = PlotCanvas->Font().Color;
  PlotCanvas->SetFontColor(Farbe);
  SelectPlotFont();
  const std::string text = POEMConvert_ ? OemToAnsi(S) : S;
  const std::string plain = StripMarkup(text);
  // Text without marks takes the literal path even when formatting is asked for, so it becomes a
  // single segment.
  const bool format = Format && plain.size() < text.size();
  const double w = format ? GetTextWidth(plain) : DrawnWidth(text);
  const double e = 0.9 * GetTextHeight();
  const double theta = TextAngle_ * std::numbers::pi / 180;
  const TFPoint b{std::cos(theta), std::sin(theta)};
  // The remainder keeps the index inside the ten entries: 15 acts as 5.
  const TAlignOffset& a = kAlign[Align % 10];
  // The up direction is the baseline direction b turned by 90 degrees: (-b.Y, b.X).
  const TFPoint at{X - a.k * e * b.Y - a.f * w * b.X, Y + a.k * e * b.X - a.f * w * b.Y};
  PlotSegments(at, text, format, b, e);
  ReleasePlotFont();
  PlotCanvas->SetFontColor(keptColor);
}

// Writes the text segment by segment along the baseline direction b; each "^" raises and each
// "_" lowers what follows by 0.4 e. The text is held inside the plot field as a whole: the tops
// of all its segments, raised ones included, and both its ends, the start taking precedence over
// the end and the top over the bottom, so that no piece is pushed onto another.
void TPlot::PlotSegments(TFPoint at, const std::string& S, bool Format, TFPoint b, double e) {
  const TFPoint u{-b.Y, b.X};
  std::vector<TTextSegment> segments;
  double p = 0;
  double along = 0;
  std::string::size_type pos = 0;
  while (pos < S.size()) {
    std::string::size_type end = S.size();
    if (Format) {
      if (S[pos] == kRaise || S[pos] == kLower) {
        p += S[pos] == kRaise ? kMarkupStep * e : -kMarkupStep * e;
        ++pos;
      }
      // The search starts behind the mark just taken, so the loop always advances. "10^3_ m" gives
      // "10" at height 0, "3" at 0.4 e and " m" at 0 again; "^^" raises by 0.8 e through an empty
      // segment, which is not written but still adds its gap.
      end = std::min(S.find_first_of(kMarkup, pos), S.size());
    }
    TTextSegment segment{S.substr(pos, end - pos), along, p, 0};
    pos = end;
    segment.width = Format ? GetTextWidth(segment.text) : DrawnWidth(segment.text);
    along += segment.width + kSegmentGap;
    if (!segment.text.empty()) segments.push_back(segment);
  }
  // The origin is added here, so the output below uses Scale and not CScale. Shifting the whole
  // text first keeps Scale from clamping single segments onto one another.
  at = {at.X + UserOrigin_.X, at.Y + UserOrigin_.Y};
  const TPoint shift = HoldInside(at, segments, b, u);
  at = {at.X + shift.X / scx0_, at.Y + shift.Y / scy0_};
  for (const TTextSegment& segment : segments) {
    const double x = at.X + segment.along * b.X + segment.raise * u.X;
    const double y = at.Y + segment.along * b.Y + segment.raise * u.Y;
    PlotCanvas->TextOut(Scale(x, y), segment.text, TextBackMode_);
  }
}

TPoint TPlot::HoldInside(TFPoint at, const std::vector<TTextSegment>& segments, TFPoint b,
                         TFPoint u) const {
  if (segments.empty()) return {};
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  // Starts inside out, so the first point sets all four sides.
  TRect box{kMax, -kMax, -kMax, kMax};  // y up: Top is the largest y
  for (const TTextSegment& segment : segments) {
    for (const double along : {segment.along, segment.along + segment.width}) {
      // RawScale, because the clamped result of Scale would hide how far a point lies outside.
      const TPoint d = RawScale(at.X + along * b.X + segment.raise * u.X,
                                at.Y + along * b.Y + segment.raise * u.Y);
      box = {std::min(box.Left, d.X), std::max(box.Top, d.Y), std::max(box.Right, d.X),
             std::min(box.Bottom, d.Y)};
    }
  }
  const int32_t left = std::min(WindField.Left, WindField.Right);
  const int32_t right = std::max(WindField.Left, WindField.Right);
  const int32_t bottom = std::min(WindField.Bottom, WindField.Top);
  const int32_t top = std::max(WindField.Bottom, WindField.Top);
  TPoint shift;
  // In a field from 100 to 2100, a box from 1900 to 2300 moves by max(-200, -1800) = -200. One
  // from 150 to 2500 is too long and moves by max(-400, -50) = -50, so its start stays visible.
  if (box.Left < left) shift.X = left - box.Left;
  else if (box.Right > right) shift.X = std::max(right - box.Right, left - box.Left);
  if (box.Top > top) shift.Y = top - box.Top;
  else if (box.Bottom < bottom) shift.Y = std::min(bottom - box.Bottom, top - box.Top);
  return shift;
}

TFRect TPlot::TextBox(double X, double Y, const std::string& S, uint16_t Align) {
  // Ascent and descent of the plotting font, in text heights.
  constexpr double kCellHeight = 1.15;
  // The box ignores the text angle. Width 2 and height 0.4 at (5, 3) with alignment 5 give left 4,
  // top 3.198 and bottom 2.738.
  const double w = GetTextWidth(S);
  const double h = GetTextHeight();
  const TAlignOffset& a = kAlign[Align % 10];
  const double left = X - a.f * w;
  const double top = Y + a.k * 0.9 * h;
  return {left, top, left + w, top - kCellHeight * h};
}

void TPlot::PlotStr(double X, double Y, const std::string& S, bool Format, uint16_t Align,
                    int TPFarbe) {
  PlotColStr(X, Y, S, Format, Align, TableColor(TPFarbe));
}

void TPlot::PlotFontStr(double X, double Y, const std::string& S, bool Format, uint16_t Align,
                        TColor Farbe, const std::string& FName) {
  // The font stays set after the call; only the colour is put back.
  SetTextFont(FName);
  PlotColStr(X, Y, S, Format, Align, Farbe);
}

std::string TPlot::FloatToPlotStr(double Value, int n) {
  std::string s = FloatToEngStr(n, ',', Value);
  const auto e = s.find('E');
  if (e != std::string::npos) {
    // "1,5E-9" becomes "1,5·10^-9_": the mark raises the exponent, and the closing "_" brings
    // whatever is appended back to the baseline.
    s.replace(e, 1, "\u00B710^");
    s += kLower;
  }
  return s;
}

std::string TPlot::ANumb(double F, int N) {
  if (N < 0) {
    const double p = PowerVal(10, -N);
    // Rounds the magnitude and restores the sign, so halves go away from zero on both sides: with
    // N = -2, 1234 gives 1200 and -1250 gives -1300.
    F = SignTransfer(std::trunc(std::abs(F) / p + 0.5) * p, F);
  }
  return FloatToStrSep(TFloatFormat::Fixed, 10, std::max(N, 0), '\0', F).substr(0, 10);
}

std::string TPlot::ZNumb(double x, int n) {
  const std::string s = ANumb(x, n);
  const std::string::size_type first = !s.empty() && s[0] == '-' ? 1 : 0;
  const std::string::size_type end = std::min(s.find(DecimalSeparator(), first), s.size());
  std::string grouped = s.substr(0, first);
  for (auto i = first; i < end; ++i) {
    // Counts from the decimal separator, or from the end if there is none: "1234567" gets a blank
    // before "2" and "5". The sign stays outside the count, so "-123" gets none.
    if (i > first && (end - i) % 3 == 0) grouped += ' ';
    grouped += s[i];
  }
  return grouped + s.substr(end);
}
