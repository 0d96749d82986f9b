#pragma once

#include "core/model/circuit_model.h"

// The tolerance band's shade of an output: its fixed colour mixed with mostly white, light enough
// for the nominal curve and the other outputs to read over it.
TColor BandColor(const TCircuitModel& model, int output);
