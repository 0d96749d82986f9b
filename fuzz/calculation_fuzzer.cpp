// Computes whatever circuit arbitrary bytes describe: the calculation may succeed, report the
// calculation error or raise an arithmetic fault, but it must not crash, hang or touch memory
// outside the model, and the variable part keeps its own value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/base/float_error.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/io/circuit_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static TCircuitModel model;  // over a megabyte: not on the stack
  model.ResetToNewCircuit();
  ReadCircuit(TIniFile::FromBytes(std::string(reinterpret_cast<const char*>(data), size)), model);
  const bool variable = model.VarNdx >= 1 && model.VarNdx <= model.PartCount;
  const double own = variable ? model.Parts[model.VarNdx].Value : 0;
  TQuietSink sink;
  try {
    Calculate(model, sink);
  } catch (const EFloatError&) {
  }
  if (variable && model.Parts[model.VarNdx].Value != own) std::abort();
  return 0;
}
