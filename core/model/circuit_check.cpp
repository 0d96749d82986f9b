/*
 * Looks for the first mistake that would spoil a calculation and words it in German, with the
 * field where it is mended. CheckCircuit runs the checks in a fixed order and stops at the first
 * that answers. The order matters: later checks index arrays by node number and rely on earlier
 * ones having bounded it. NodeUse gathers once which nodes the parts touch, for the input, output,
 * gap and connection checks to share. NodeWarning stands apart from this chain and reports what is
 * odd but can still be calculated.
 */
#include "core/model/circuit_check.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "core/base/messages.h"

namespace {

using TMistake = std::optional<TCircuitMistake>;

bool IsOp(const TPart& part) { return part.Typ == TPartType::ptOP; }

TMistake Mistake(std::string text, TCheckField field) {
  return TCircuitMistake{std::move(text), field};
}

// "Knoten 5", "Knoten 5 und 6", "Knoten 4, 5 und 6".
std::string NodeList(const std::vector<int>& nodes) {
  std::string text = "Knoten ";
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    // For nodes 4, 5 and 6 this puts ", " before the second and " und " before the last.
    if (i > 0) text += i + 1 == nodes.size() ? " und " : ", ";
    text += std::to_string(nodes[i]);
  }
  return text;
}

// "Knoten 5 hat …" or "Knoten 5 und 6 haben …".
std::string NodesSentence(const std::vector<int>& nodes, const char* one, const char* several) {
  return NodeList(nodes) + (nodes.size() == 1 ? one : several);
}

struct TNodeUse {
  int largest = 0;
  std::array<bool, kMaxNode + 1> touched{};
};

// Indexes touched without a range check, so CheckPartNodes must have passed first.
TNodeUse NodeUse(const TCircuitState& model) {
  TNodeUse use;
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    // Only an op-amp has a third terminal. For other parts node 0 stands in, so a number left in
    // KnO neither counts as used nor raises largest.
    for (int node : {part.KnP, part.KnN, IsOp(part) ? part.KnO : 0}) {
      use.touched[node] = true;
      use.largest = std::max(use.largest, node);
    }
  }
  return use;
}

TMistake CheckPartNodes(const TCircuitState& model) {
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    const bool known = static_cast<int>(part.Typ) < kPartTypeCount;
    for (int node : {part.KnP, part.KnN, IsOp(part) ? part.KnO : 0}) {
      if (!known || node < 0 || node > kMaxNode) {
        return Mistake(msg::Format(msg::kCheckPartNodes, PartName(part)), TCheckField::Parts);
      }
    }
  }
  return std::nullopt;
}

// Node 0 is not asked for. Parts on nodes 1, 2 and 5 give largest = 5, and nodes 3 and 4 are named
// together in one sentence.
TMistake CheckGaps(const TNodeUse& use) {
  std::vector<int> unused;
  for (int k = 1; k <= use.largest; ++k) {
    if (!use.touched[k]) unused.push_back(k);
  }
  if (unused.empty()) return std::nullopt;
  return Mistake(NodesSentence(unused, msg::kCheckGapOne, msg::kCheckGapSeveral),
                 TCheckField::Parts);
}

TMistake CheckInput(const TCircuitState& model, const TNodeUse& use) {
  const int in = model.InNode;
  if (in == 0) return Mistake(msg::kCheckInputGround, TCheckField::Input);
  // The range tests come first, so that touched is indexed only by a node it holds.
  if (in < 0 || in > use.largest || !use.touched[in]) {
    return Mistake(msg::Format(msg::kCheckInputUnused, std::to_string(in)), TCheckField::Input);
  }
  return std::nullopt;
}

TMistake CheckOutputs(const TCircuitState& model, const TNodeUse& use) {
  if (model.ONodeCount < 1) return Mistake(msg::kCheckNoOutput, TCheckField::Outputs);
  // Refused before the loop, which reads OutNodes as far as ONodeCount says.
  if (model.ONodeCount > kMaxOutputs)
    return Mistake(msg::kCheckTooManyOutputs, TCheckField::Outputs);
  for (int o = 1; o <= model.ONodeCount; ++o) {
    const int node = model.OutNodes[o];
    const std::string number = std::to_string(node);
    if (node == 0) return Mistake(msg::kCheckOutputGround, TCheckField::Outputs);
    if (node == model.InNode) {
      return Mistake(msg::Format(msg::kCheckOutputIsInput, number), TCheckField::Outputs);
    }
    if (node < 0 || node > use.largest || !use.touched[node]) {
      return Mistake(msg::Format(msg::kCheckOutputUnused, number), TCheckField::Outputs);
    }
  }
  return std::nullopt;
}

TMistake CheckOpOutputs(const TCircuitState& model) {
  // Holds for each node the position of the op-amp that drives it; positions start at 1, so 0
  // means none yet.
  std::array<int, kMaxNode + 1> driver{};
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    if (!IsOp(part)) continue;
    const std::string name = PartName(part);
    if (part.KnO == 0) return Mistake(msg::Format(msg::kCheckOpAtGround, name), TCheckField::Parts);
    if (part.KnO == model.InNode) {
      return Mistake(msg::Format(msg::kCheckOpAtInput, name), TCheckField::Parts);
    }
    if (driver[part.KnO] != 0) {
      const std::string both = PartName(model.Parts[driver[part.KnO]]) + " und " + name;
      // Format fills one %s per call, so the part names go in first and the node number in a
      // second call.
      const std::string text = msg::Format(msg::kCheckOpTwice, both);
      return Mistake(msg::Format(text.c_str(), std::to_string(part.KnO)), TCheckField::Parts);
    }
    driver[part.KnO] = i;
  }
  return std::nullopt;
}

// The nodes that no chain of R, L and C parts joins to node 0 or the input; an OP output is
// driven against node 0, its inputs draw no current.
TMistake CheckConnections(const TCircuitState& model, const TNodeUse& use) {
  // Disjoint sets: root leads from a node towards the representative of its set, which is its own
  // root. At first each node is a set of its own.
  std::array<int, kMaxNode + 1> root{};
  std::iota(root.begin(), root.end(), 0);
  // On its way to the representative it links visited nodes to their grandparents, which shortens
  // later searches.
  const auto find = [&root](int k) {
    while (root[k] != k) k = root[k] = root[root[k]];
    return k;
  };
  const auto join = [&](int a, int b) { root[find(a)] = find(b); };
  // Input and node 0 form one set, so a single comparison below covers a connection to either.
  join(model.InNode, 0);
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    // An op-amp joins its output only. Joining KnP or KnN as well would hide an input that nothing
    // else connects.
    if (IsOp(part))
      join(part.KnO, 0);
    else
      join(part.KnP, part.KnN);
  }
  std::vector<int> loose;
  for (int k = 1; k <= use.largest; ++k) {
    // With input 1 and resistors from 1 to 2 and from 3 to 4, nodes 3 and 4 are loose.
    if (find(k) != find(0)) loose.push_back(k);
  }
  if (loose.empty()) return std::nullopt;
  return Mistake(NodesSentence(loose, msg::kCheckLooseOne, msg::kCheckLooseSeveral),
                 TCheckField::Parts);
}

// A resistor or coil of 0 and an f(g) of 0 divide by zero, at their own value or as variable part.
TMistake CheckValues(const TCircuitState& model) {
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    const std::string name = PartName(part);
    if (IsOp(part)) {
      if (part.Freq == 0) return Mistake(msg::Format(msg::kCheckZeroFg, name), TCheckField::Parts);
      continue;
    }
    // A capacitor may be 0, as its own value and as a variable one.
    if (part.Typ == TPartType::ptC) continue;
    if (part.Value == 0)
      return Mistake(msg::Format(msg::kCheckZeroValue, name), TCheckField::Parts);
    if (i != model.VarNdx) continue;
    // Only the values in use are checked; a negative count checks none, and one too large stops at
    // kMaxVarValues.
    const int values = std::clamp(model.NewVarCount, 0, kMaxVarValues);
    for (int v = 1; v <= values; ++v) {
      if (model.VarValues[v] == 0) {
        return Mistake(msg::Format(msg::kCheckZeroVariable, name), TCheckField::Parts);
      }
    }
  }
  return std::nullopt;
}

TMistake CheckFrequencies(const TScale& scale) {
  if (scale.SBeg == scale.SEnd) return Mistake(msg::kCheckRangeEmpty, TCheckField::FreqTo);
  // A linear range that ends at 0 may stop just short of it after rounding; one that starts
  // there always computes 0 Hz.
  if (scale.Mode == TScaleMode::scLin) {
    if (scale.SBeg == 0) return Mistake(msg::kCheckRangeZero, TCheckField::FreqFrom);
    return std::nullopt;
  }
  // Written as !(x > 0) so that NaN is refused too, which x <= 0 would let through.
  if (!(scale.SBeg > 0)) return Mistake(msg::kCheckRangeLog, TCheckField::FreqFrom);
  if (!(scale.SEnd > 0)) return Mistake(msg::kCheckRangeLog, TCheckField::FreqTo);
  return std::nullopt;
}

}  // namespace

std::optional<TCircuitMistake> CheckCircuit(const TCircuitState& model) {
  if (model.PartCount < 1) return Mistake(msg::kCheckNoParts, TCheckField::Parts);
  if (TMistake m = CheckPartNodes(model)) return m;
  const TNodeUse use = NodeUse(model);
  if (TMistake m = CheckInput(model, use)) return m;
  if (TMistake m = CheckOutputs(model, use)) return m;
  // Comes after input and outputs: with parts on nodes 1, 2 and 4 and output 3, the output is
  // reported, not the gap.
  if (TMistake m = CheckGaps(use)) return m;
  if (TMistake m = CheckOpOutputs(model)) return m;
  if (TMistake m = CheckConnections(model, use)) return m;
  if (TMistake m = CheckValues(model)) return m;
  return CheckFrequencies(model.ScFreq);
}

std::string NodeWarning(const TCircuitState& model) {
  std::array<int, kMaxNode + 1> terminals{};
  std::array<bool, kMaxNode + 1> driven{};
  // The source counts as one terminal, so an input node with a single part reaches 2 and gives no
  // warning.
  terminals[model.InNode] = 1;
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    ++terminals[part.KnP];
    ++terminals[part.KnN];
    if (IsOp(part)) driven[part.KnO] = true;
  }
  std::vector<int> single;
  for (int k = 1; k <= kMaxNode; ++k) {
    // Unused nodes have 0 terminals and are passed over, and a part with both ends on one node
    // counts as 2 there.
    if (terminals[k] == 1 && !driven[k]) single.push_back(k);
  }
  if (single.empty()) return {};
  return msg::kCheckWarning + NodesSentence(single, msg::kCheckSingleOne, msg::kCheckSingleSeveral);
}

std::string CalcErrorText(const TCircuitMistake& mistake) {
  return std::string(msg::kCalcError) + "\n" + mistake.text;
}
