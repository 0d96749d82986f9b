#pragma once

#include <cstdio>

#include "core/model/circuit_model.h"

// The poles, zeros and gains of the last calculation as CSV: the header
// variant,output,node,kind,re,im,f_hz,q, then for every variant and output its poles (kind pole),
// its zeros (zero) and a row gain with K in re. re and im are the root s in 1/s, f_hz = |s|/2π,
// q = |s|/(2·|re|) for a complex root and empty for a real one. A variant without roots has no
// rows. Numbers as in the results CSV. Returns false when writing failed.
bool WritePoleZeroCsv(const TCircuitModel& model, std::FILE* out);
