#pragma once

#include "core/model/circuit_model.h"

// The editor's changes of the parts array.

// One more than the highest number among the parts of the type; 1 for the first.
int32_t NextPartNumber(const TCircuitState& model, TPartType type);

// A new part like `like` (type, value, tolerances, description) that goes on along a chain: its
// first node is the second of `like` (an op-amp's output), its second node the next one no part
// uses yet (an op-amp's output the one after); none beyond the last node. Numbered 0, as a new
// part is until it is appended.
TPart ChainedPart(const TCircuitState& model, const TPart& like);

// Appends the part with the next number of its type; the caller keeps to the limit of parts.
void AppendPart(TCircuitState& model, TPart part);

// Removes the part at the position; the parts behind it move forward. The variable marking
// moves with its part, and goes when its part is deleted.
void DeletePart(TCircuitState& model, int position);
