/*
 * Edits the parts array in place; it counts from 1, and VarNdx holds a position in it, so moving
 * parts means adjusting VarNdx too.
 */
#include "core/model/circuit_edit.h"

#include <algorithm>

// Gaps are not filled: R1 and R3 give 4.
int32_t NextPartNumber(const TCircuitState& model, TPartType type) {
  int32_t highest = 0;
  for (int i = 1; i <= model.PartCount; ++i) {
    if (model.Parts[i].Typ == type) highest = std::max(highest, model.Parts[i].Nr);
  }
  return highest + 1;
}

TPart ChainedPart(const TCircuitState& model, const TPart& like) {
  int largest = 0;
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    largest = std::max({largest, part.KnP, part.KnN, part.Typ == TPartType::ptOP ? part.KnO : 0});
  }
  TPart part = like;
  part.Nr = 0;
  part.KnP = like.Typ == TPartType::ptOP ? like.KnO : like.KnN;
  // With 3 as the largest node, a resistor from 1 to 2 is followed by one from 2 to 4.
  part.KnN = std::min(largest + 1, kMaxNode);
  part.KnO = part.Typ == TPartType::ptOP ? std::min(largest + 2, kMaxNode) : 0;
  return part;
}

void AppendPart(TCircuitState& model, TPart part) {
  part.Nr = NextPartNumber(model, part.Typ);
  model.Parts[++model.PartCount] = std::move(part);
}

void DeletePart(TCircuitState& model, int position) {
  for (int i = position; i < model.PartCount; ++i) model.Parts[i] = model.Parts[i + 1];
  --model.PartCount;
  // The alternatives belonged to the deleted part, so their count goes with it.
  if (model.VarNdx == position) {
    model.VarNdx = 0;
    model.NewVarCount = 0;
  } else if (model.VarNdx > position) {
    --model.VarNdx;
  }
}
