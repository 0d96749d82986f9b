#pragma once

#include <cstdio>

#include "core/model/circuit_model.h"

struct TToleranceBand;

// The tolerance band of the first variant as CSV: the header
// output,node,f_hz,ampl,ampl_min,ampl_max,phase_deg,phase_min,phase_max, then one row per output
// and frequency point, the nominal values beside the band's; numbers as in the results CSV, the
// band's fields empty when no sample could be computed. Returns false when writing failed.
bool WriteToleranceCsv(const TCircuitModel& model, const TToleranceBand& band, std::FILE* out);
