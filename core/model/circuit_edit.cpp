#include "core/model/circuit_edit.h"

#include <algorithm>

int32_t NextPartNumber(const TCircuitState& model, TPartType type) {
  int32_t highest = 0;
  for (int i = 1; i <= model.PartCount; ++i) {
    if (model.Parts[i].Typ == type) highest = std::max(highest, model.Parts[i].Nr);
  }
  return highest + 1;
}

void AppendPart(TCircuitState& model, TPart part) {
  part.Nr = NextPartNumber(model, part.Typ);
  model.Parts[++model.PartCount] = std::move(part);
}

void DeletePart(TCircuitState& model, int position) {
  for (int i = position; i < model.PartCount; ++i) model.Parts[i] = model.Parts[i + 1];
  --model.PartCount;
  if (model.VarNdx == position) {
    model.VarNdx = 0;
    model.NewVarCount = 0;
  } else if (model.VarNdx > position) {
    --model.VarNdx;
  }
}
