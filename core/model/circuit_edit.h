#pragma once

#include "core/model/circuit_model.h"

// The editor's changes of the parts array.

// One more than the highest number among the parts of the type; 1 for the first.
int32_t NextPartNumber(const TCircuitState& model, TPartType type);

// Appends the part with the next number of its type; the caller keeps to the limit of parts.
void AppendPart(TCircuitState& model, TPart part);

// Removes the part at the position; the parts behind it move forward. The variable marking
// moves with its part, and goes when its part is deleted.
void DeletePart(TCircuitState& model, int position);
