#pragma once

#include <cstdio>
#include <vector>

#include "core/analysis/characteristics.h"
#include "core/analysis/step_values.h"

// Characteristic values as CSV: the header variant,output,node,quantity,f_hz,value, then one row
// per value found, in the order of the curves and of TQuantity; an absent value has no row, a
// margin an empty f_hz. Numbers as in the results CSV. Returns false when writing failed.
// steps: none, or the step values of the same curves in the same order, each curve's rows
// following its frequency values, with an empty f_hz.
bool WriteCharacteristicsCsv(const std::vector<TCurveCharacteristics>& curves,
                             const std::vector<TStepValues>& steps, std::FILE* out);
