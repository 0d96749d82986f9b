#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plot/axis_label_form.h"
#include "plot/plot_types.h"

enum class TLogPattern;

// One tick of an axis: its data value, whether it is a coarse one (with its grid line), and the
// label of a coarse tick that carries one (empty for none).
struct TAxisTick {
  double value;
  bool coarse;
  std::string label;
};

// The spacing of the coarse ticks of a linear axis over a range of this (positive) span: half, once
// or twice a power of ten, so that about two to five steps fill it. 0 for a span that is 0 or not
// finite.
double CoarseSpacing(double span);

// Whether the labels among ticks keep apart where they will stand on the page.
using TLabelsFit = std::function<bool(const std::vector<TAxisTick>& ticks)>;

// The choice of the ticks of one axis, apart from drawing them: which values get coarse and fine
// ticks and what the labels read, for a range that may run either way. Coarse ticks lie at the
// multiples of a spacing (linear) or at the coarse steps of a decade's subdivision
// (logarithmic); where labels would run together a sparser choice is taken. Every label names
// the value of its tick to the last digit of the step between labels.
class TAxisTicks {
 public:
  // The range from one end value to the other; the label form and options of the style
  // (asPrefix, asFixed, asNoText, asNoZero); the digit count of the labels, -999 automatic.
  TAxisTicks(double from, double to, TAxisStyles style, int digits, TLabelsFit fits);

  // Fine ticks every Grob / |Teil|, coarse ones at the multiples of Grob (taken by its
  // magnitude), in rising order. None for a spacing that is 0, not finite, or that would need
  // more than 10000 steps.
  std::vector<TAxisTick> Linear(double Grob, int Teil) const;
  // The decades' subdivision chosen by the ratio of the ends, in rising order, the ends
  // themselves left out. None unless both ends are positive, distinct and finite.
  std::vector<TAxisTick> Logarithmic() const;

 private:
  // Calls visit(v, coarse) for every fine step f inside the range, coarse at the multiples of G.
  template <typename Visit>
  void ForEachLinearStep(double G, double f, Visit visit) const;
  // The ticks with coarse ones at the multiples of G.
  std::vector<TAxisTick> LinearTicks(double G, double f) const;
  // The coarse spacing whose labels keep apart: G, or the next sparser one.
  double LabelledSpacing(double G, double f) const;
  // The digit count of labels at the multiples of G.
  int LinearDigits(double G, double f) const;
  std::vector<TLabelValue> LinearValues(double G, double f) const;
  TLabelValue LinearValue(double v, double G, double f) const;
  bool Labelled(double v, double f) const;
  // Calls visit(v, j, row, q) for every tick value of a decade subdivision, q the last digit of
  // the coarse step there.
  template <typename Visit>
  void ForEachLogStep(TLogPattern pattern, Visit visit) const;
  std::vector<TAxisTick> LogTicks(TLogPattern pattern) const;
  std::vector<TLabelValue> LogValues(TLogPattern pattern) const;

  double low_;
  double high_;
  double sum_;  // of the end values: the magnitude of the labels
  TAxisStyles style_;
  TAxisLabelForm form_;
  bool text_;
  int digits_;
  TLabelsFit fits_;
};
