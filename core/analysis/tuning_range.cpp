/*
 * Maps between part values, series indices and slider positions within a range. Values become
 * indices, which are clamped to First() and Last() and turned back into values; only Snap on the
 * fine grid works on the value directly.
 */
#include "core/analysis/tuning_range.h"

#include <algorithm>

namespace {

// A step on the fine grid: a hundredth of a decade, about 2.3 %.
constexpr int kFineStep = 10;

int StepSize(TValueSeries series) { return series == TValueSeries::Fine ? kFineStep : 1; }

}  // namespace

TTuningRange TTuningRange::Around(TValueSeries series, double value) {
  return {series, value / 10, value * 10};
}

int TTuningRange::First() const {
  const int below = FloorIndex(Series, Low);
  // On E12 a Low of 1.1 has 1.0 below it, outside the range, so the first index is that of 1.2.
  return SeriesValue(Series, below) == Low ? below : below + 1;
}

int TTuningRange::Last() const { return FloorIndex(Series, High); }

bool TTuningRange::Usable() const { return Low > 0 && High > Low && Last() > First(); }

int TTuningRange::Position(double value) const {
  // std::clamp needs First() ≤ Last(), which holds in a range that is Usable().
  return std::clamp(NearestIndex(Series, value), First(), Last()) - First();
}

double TTuningRange::ValueAt(int position) const {
  return SeriesValue(Series, std::clamp(First() + position, First(), Last()));
}

double TTuningRange::Step(double value, int steps) const {
  return Moved(value, steps * StepSize(Series));
}

double TTuningRange::Page(double value, int pages) const {
  return Moved(value, pages * SeriesSteps(Series));
}

double TTuningRange::Moved(double value, int indices) const {
  const int index = StepIndex(Series, value, indices);
  return SeriesValue(Series, std::clamp(index, First(), Last()));
}

double TTuningRange::Snap(double value) const {
  if (Series == TValueSeries::Fine) return std::clamp(value, Low, High);
  return SeriesValue(Series, std::clamp(NearestIndex(Series, value), First(), Last()));
}
