// Feeds arbitrary bytes to the circuit reader and writes the result back: nothing may crash,
// hang or break the model's limits, and what was written must read back with the same counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/io/circuit_file.h"
#include "core/model/number_settings.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLimits(const TCircuitModel& m) {
  Check(m.PartCount >= 0 && m.PartCount <= kMaxParts);
  Check(m.NewVarCount >= 0 && m.NewVarCount <= kMaxVarValues);
  Check(m.ONodeCount >= 0 && m.ONodeCount <= kMaxOutputs);
  for (int i = 1; i <= m.PartCount; ++i) Check(static_cast<int>(m.Parts[i].Typ) < kPartTypeCount);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  SetDecimalSeparator(size % 2 == 0 ? ',' : '.');
  TIniFile ini = TIniFile::FromBytes(bytes);
  TCircuitModel model;
  ReadCircuit(ini, model);
  CheckLimits(model);

  WriteCircuit(ini, model);
  TCircuitModel back;
  ReadCircuit(TIniFile::FromBytes(ini.ToBytes()), back);
  CheckLimits(back);
  Check(back.PartCount == model.PartCount && back.NewVarCount == model.NewVarCount &&
        back.ONodeCount == model.ONodeCount && back.InNode == model.InNode);
  return 0;
}
