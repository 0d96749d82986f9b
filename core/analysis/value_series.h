#pragma once

#include <cstdint>

// The steps a tuned part value takes: a fine logarithmic grid, or one of the standard E series
// (E6, E12, E24 with two significant digits and the historic values 2,7 3,3 3,9 4,7 8,2; E48,
// E96 with three). Every value of a series has an index: index 0 is 1, each index up is the next
// value of the series, a decade is Steps() indices, so the series goes on through all decades.

enum class TValueSeries : uint8_t { Fine, E6, E12, E24, E48, E96 };
constexpr int kSeriesCount = 6;

// The series' name as the tuning bar lists it: "stufenlos", "E6", …
const char* SeriesName(TValueSeries series);

// Indices per decade: the count of the E series, or the fine grid's 1000.
int SeriesSteps(TValueSeries series);

// The series value of an index: for an E series the double nearest to the decimal value
// (1,2k is 1200, 4,7n the double "4.7E-9" reads as).
double SeriesValue(TValueSeries series, int index);

// The largest index whose value is at most x; 0 for an x that is not positive and finite.
int FloorIndex(TValueSeries series, double x);
// The index whose value lies nearest to x on a logarithmic scale.
int NearestIndex(TValueSeries series, double x);
// x on the series: the nearest series value, or x itself on the fine grid.
double SnapToSeries(TValueSeries series, double x);
// The index `steps` indices on from x: from a value of the series its neighbours; from a value
// between two, the one above (steps > 0) or below (steps < 0) counts as the first step.
int StepIndex(TValueSeries series, double x, int steps);
