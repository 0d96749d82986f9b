#pragma once

#include "core/analysis/value_series.h"

// The values a tuned part may take: the series values from Low to High (both included). The
// tuning bar's slider has one position for each; a step is one index of the series (a hundredth
// of a decade on the fine grid), a page a decade.
struct TTuningRange {
  TValueSeries Series = TValueSeries::E12;
  double Low = 1;
  double High = 1;

  // The default range around a value: a tenth of it to ten times it.
  static TTuningRange Around(TValueSeries series, double value);

  // The first and last index inside the range.
  int First() const;
  int Last() const;
  // At least two positions: something to step through.
  bool Usable() const;
  // The slider position of a value: the nearest index, held inside the range, from First().
  int Position(double value) const;
  double ValueAt(int position) const;
  // The value steps (or pages) on from `value`, held inside the range.
  double Step(double value, int steps) const;
  double Page(double value, int pages) const;
  // A value put on the series, inside the range.
  double Snap(double value) const;

  bool operator==(const TTuningRange&) const = default;

 private:
  double Moved(double value, int indices) const;
};
