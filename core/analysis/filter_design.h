#pragma once

#include "core/analysis/filter_request.h"

// A filter designed from its request: the prototype at the order given or required, one stage per
// pole pair or real pole (or the ladder), the values rounded to the series, the circuit (input
// node 1, every stage's output an output while there are at most four, else the last; the range
// fc/100 to 100·fc; each part's tolerance that of its series), and the f0 and Q the engine finds
// in that circuit's poles. Pure: the same request gives the same design, so a dialog may call it on
// every change of its choices. A request that cannot be designed gives only Error.
TFilterDesign DesignFilter(const TFilterRequest& request);

// The tolerance in percent a part of the series has: E6 20, E12 10, E24 5, E48 2, E96 1; the
// type's default (kTypeTolerance) for values not rounded.
double SeriesTolerance(TValueSeries series);
