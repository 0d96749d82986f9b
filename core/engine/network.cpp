#include "core/engine/network.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "core/base/checked_math.h"

namespace {

bool IsOp(const TPart& part) { return part.Typ == TPartType::ptOP; }

bool IsKnownType(const TPart& part) { return static_cast<int>(part.Typ) < kPartTypeCount; }

bool IsNode(int node) { return node >= 0 && node <= kMaxNode; }

// The largest node number of the circuit; the nodes an R, L or C part carries in KnO do not count.
int LargestNode(const TCircuitModel& model) {
  int largest = 0;
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    largest = std::max({largest, part.KnP, part.KnN, IsOp(part) ? part.KnO : 0});
  }
  return largest;
}

bool PartNodesValid(const TPart& part) {
  return IsKnownType(part) && IsNode(part.KnP) && IsNode(part.KnN) &&
         (!IsOp(part) || IsNode(part.KnO));
}

// An OP output or an output node must be an unknown: a node 1..N other than the input node.
bool IsUnknownNode(const TCircuitModel& model, int largest, int node) {
  return node >= 1 && node <= largest && node != model.InNode;
}

// Equation indices and admittance term of one R, L or C part.
struct TBranch {
  int p, q;
  TNetMatrix* mat;
  TNetVector* vec;
  double y;
};

double AdmittanceTerm(TPartType typ, double value) {
  switch (typ) {
    case TPartType::ptR: return checked::Div(1000, value);
    case TPartType::ptL: return checked::Div(KL, value);
    default: return checked::Div(value, KC);
  }
}

TBranch MakeBranch(const TPart& part, const TNodeMap& map, double value, TNetwork& net) {
  TBranch b{map[part.KnP], map[part.KnN], &net.MatC, &net.InC, AdmittanceTerm(part.Typ, value)};
  if (part.Typ == TPartType::ptR) {
    b.mat = &net.MatG;
    b.vec = &net.InG;
  } else if (part.Typ == TPartType::ptL) {
    b.mat = &net.MatL;
    b.vec = &net.InL;
  }
  return b;
}

// Every R, L and C part with its term, formed in part order before any is used, so that a value
// that faults (a resistor or coil of 0) does so wherever the part sits, even where its term would
// add nothing. A part whose two terminals sit on the same node carries no current and is left out.
std::vector<TBranch> Branches(const TCircuitModel& model, const TNodeMap& map, int variant,
                              TNetwork& net) {
  std::vector<TBranch> branches;
  branches.reserve(static_cast<std::size_t>(model.PartCount));
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    if (IsOp(part)) continue;
    const TBranch b = MakeBranch(part, map, VariantValue(model, i, variant), net);
    if (part.KnP != part.KnN) branches.push_back(b);
  }
  return branches;
}

void AddOpRow(const TCircuitModel& model, const TNodeMap& map, int n, int variant, int i,
              TNetwork& net) {
  const TPart& part = model.Parts[i];
  const int s = n + 1;
  const int o = map[part.KnO];
  const int p = map[part.KnP];
  const int q = map[part.KnN];
  const double a0 = VariantValue(model, i, variant);
  // The row's equation is no longer a current sum.
  for (int j = 1; j <= n; ++j) net.MatG[o][j] = net.MatL[o][j] = net.MatC[o][j] = 0;
  net.InG[o] = net.InL[o] = net.InC[o] = 0;
  net.AmpF[o] = checked::Div(1000, part.Freq);
  net.MatG[o][o] = 1;
  // Accumulated, so that inputs tied to the same node cancel (no differential voltage).
  if (p != 0) {
    if (p == s) net.InA[o] = checked::Add(net.InA[o], a0);
    else net.MatA[o][p] = checked::Sub(net.MatA[o][p], a0);
  }
  if (q != 0) {
    if (q == s) net.InA[o] = checked::Sub(net.InA[o], a0);
    else net.MatA[o][q] = checked::Add(net.MatA[o][q], a0);
  }
}

}  // namespace

bool MeetsNodeRules(const TCircuitModel& model) {
  if (model.PartCount < 1 || model.PartCount > kMaxParts) return false;
  if (model.ONodeCount < 1 || model.ONodeCount > kMaxOutputs) return false;
  if (model.NPkt < 1 || model.NPkt > kNPkt) return false;
  std::bitset<kMaxNode + 1> joined;
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    if (!PartNodesValid(part)) return false;
    joined.set(part.KnP).set(part.KnN);
    if (IsOp(part)) joined.set(part.KnO);
  }
  const int largest = LargestNode(model);
  for (int k = 1; k <= largest; ++k) {
    if (!joined[k]) return false;
  }
  if (model.InNode < 1 || model.InNode > largest) return false;
  for (int o = 1; o <= model.ONodeCount; ++o) {
    if (!IsUnknownNode(model, largest, model.OutNodes[o])) return false;
  }
  std::bitset<kMaxNode + 1> driven;
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    if (!IsOp(part)) continue;
    if (!IsUnknownNode(model, largest, part.KnO) || driven[part.KnO]) return false;
    driven.set(part.KnO);
  }
  return true;
}

int BuildNodeMap(const TCircuitModel& model, TNodeMap& map) {
  const int largest = LargestNode(model);
  map = TNodeMap{};
  for (int k = 0; k <= largest; ++k) map[k] = k;
  if (model.InNode != largest) std::swap(map[model.InNode], map[largest]);
  return largest - 1;
}

double VariantValue(const TCircuitModel& model, int part, int variant) {
  if (variant > 1 && part == model.VarNdx) return model.VarValues[variant - 1];
  return model.Parts[part].Value;
}

void SetUpNetwork(const TCircuitModel& model, const TNodeMap& map, int unknownCount, int variant,
                  TNetwork& net) {
  const int n = unknownCount;
  const int s = n + 1;
  net = TNetwork{};
  const std::vector<TBranch> branches = Branches(model, map, variant, net);
  // Between two unknowns.
  for (const TBranch& b : branches) {
    if (b.p == 0 || b.q == 0 || b.p == s || b.q == s) continue;
    (*b.mat)[b.p][b.q] = checked::Sub((*b.mat)[b.p][b.q], b.y);
    (*b.mat)[b.q][b.p] = checked::Sub((*b.mat)[b.q][b.p], b.y);
  }
  // The diagonal, node by node.
  for (int k = 1; k <= n; ++k) {
    for (const TBranch& b : branches) {
      if (b.p == k || b.q == k) (*b.mat)[k][k] = checked::Add((*b.mat)[k][k], b.y);
    }
  }
  // Towards the input node; a part from the input to the reference adds nothing.
  for (const TBranch& b : branches) {
    const int other = b.p == s ? b.q : b.q == s ? b.p : 0;
    if (other != 0) (*b.vec)[other] = checked::Add((*b.vec)[other], b.y);
  }
  for (int i = 1; i <= model.PartCount; ++i) {
    if (IsOp(model.Parts[i])) AddOpRow(model, map, n, variant, i, net);
  }
}

void AssembleSystem(const TNetwork& net, int unknownCount, double f, TRealSystem& sys) {
  using namespace checked;
  const int n = unknownCount;
  TSysMatrix& a = sys.A;
  TSysVector& b = sys.b;
  const double fk = Div(f, 1000);
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      a[i][j] = net.MatG[i][j];
      a[i][n + j] = Sub(Div(net.MatL[i][j], fk), Mul(net.MatC[i][j], fk));
    }
  }
  for (int i = 1; i <= n; ++i) {
    if (net.AmpF[i] == 0) continue;
    const double t = Mul(fk, net.AmpF[i]);
    for (int j = 1; j <= n; ++j) {
      const double q = Div(net.MatA[i][j], Add(Mul(t, t), 1));
      a[i][j] = Add(a[i][j], q);
      a[i][n + j] = Add(Mul(q, t), a[i][n + j]);
    }
  }
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      a[n + i][n + j] = a[i][j];
      a[n + i][j] = -a[i][n + j];
    }
  }
  for (int i = 1; i <= n; ++i) {
    b[i] = net.InG[i];
    b[n + i] = Add(-Div(net.InL[i], fk), Mul(net.InC[i], fk));
    if (net.AmpF[i] == 0) continue;
    const double t = Mul(fk, net.AmpF[i]);
    const double q = Div(net.InA[i], Add(Mul(t, t), 1));
    b[i] = Add(b[i], q);
    b[n + i] = Sub(b[n + i], Mul(q, t));
  }
}
