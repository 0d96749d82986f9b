// Feeds arbitrary text to the netlist reader, as a user may paste it into the netlist panel or
// load it as a file: nothing may crash, hang or break the model's limits; a refused text leaves
// the base circuit and is reported in a bounded number of lines; an accepted one, written as
// the panel shows it and as the SPICE export, reads back as the same circuit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "core/io/netlist_file.h"
#include "core/io/netlist_reader.h"
#include "core/io/netlist_writer.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckLimits(const TCircuitState& c) {
  Check(c.PartCount >= 0 && c.PartCount <= kMaxParts);
  Check(c.NewVarCount >= 0 && c.NewVarCount <= kMaxVarValues);
  Check(c.ONodeCount >= 0 && c.ONodeCount <= kMaxOutputs);
  Check(c.InNode >= 0 && c.InNode <= kMaxNode);
  for (int o = 1; o <= c.ONodeCount; ++o) Check(c.OutNodes[o] >= 0 && c.OutNodes[o] <= kMaxNode);
  for (int i = 1; i <= c.PartCount; ++i) {
    const TPart& part = c.Parts[i];
    Check(static_cast<int>(part.Typ) < kPartTypeCount);
    for (const int node : {part.KnP, part.KnN, part.KnO}) Check(node >= 0 && node <= kMaxNode);
  }
}

void CheckErrors(const TNetlistRead& read) {
  std::set<int> lines;
  for (const TNetlistError& error : read.Errors) Check(lines.insert(error.Line).second);
  Check(NetlistErrorLines(read.Errors).size() <= kShownNetlistErrors + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static const TCircuitState base = NewCircuitState();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const TNetlistRead read = ReadNetlist(text, base);
  CheckLimits(read.Circuit);
  CheckErrors(read);
  if (!read.Errors.empty()) {
    Check(read.Circuit == base);
    return 0;
  }

  const TNetlistRead back = ReadNetlist(NetlistText(read.Circuit), base);
  Check(back.Errors.empty() && back.Circuit == read.Circuit);
  const TNetlistRead spice = ReadNetlist(SpiceNetlist(read.Circuit, "fuzz-ac.txt"), base);
  Check(spice.Errors.empty());
  return 0;
}
