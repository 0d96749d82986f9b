#pragma once

#include <cstdio>

#include "core/analysis/time_response.h"

// A time response as CSV: the header variant,output,node,t_s,v, then one row per variant, output
// and time in that order, numbers as in the results CSV; a curve without values has no rows.
// Returns false when writing failed.
bool WriteTimeResponseCsv(const TTimeResponse& response, std::FILE* out);
