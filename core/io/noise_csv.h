#pragma once

#include <cstdio>

#include "core/model/circuit_model.h"

struct TNoiseResults;

// The noise of every variant and output as CSV, three tables with a blank line between them and
// numbers as in the results CSV:
// - variant,output,node,f_hz,onoise_v_rthz,inoise_v_rthz: the density at the output and referred
//   to the input (empty where |H| = 0) at every frequency point;
// - variant,output,node,source,f_hz,onoise_v_rthz: each source's density at the output;
// - variant,output,node,source,rms_v: the noise integrated over the range, each source's and the
//   whole ("total").
// Sources are named as NoiseSourceName names them. Returns false when writing failed.
bool WriteNoiseCsv(const TCircuitModel& model, const TNoiseResults& noise, std::FILE* out);
