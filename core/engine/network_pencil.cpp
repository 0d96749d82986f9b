#include "core/engine/network_pencil.h"

#include <Eigen/LU>
#include <set>

namespace {

struct TCoil {
  int part;
  int p, q;  // equation indices of the terminals
  double y;  // KL / L, the coil's admittance times σ
};

// The rows that are current sums: the unknowns other than the OP outputs.
bool IsCurrentSum(const std::set<int>& opRows, int index, int n) {
  return index >= 1 && index <= n && !opRows.contains(index);
}

}  // namespace

TNetworkPencil MakeNetworkPencil(const TCircuitModel& model, const TNodeMap& map,
                                 int unknownCount, const TNetwork& net, int variant) {
  const int n = unknownCount;
  const int input = n + 1;
  std::set<int> opRows;
  std::vector<TCoil> coils;
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    if (part.Typ == TPartType::ptOP) opRows.insert(map[part.KnO]);
  }
  for (int i = 1; i <= model.PartCount; ++i) {
    const TPart& part = model.Parts[i];
    if (part.Typ != TPartType::ptL || part.KnP == part.KnN) continue;
    const TCoil coil{i, map[part.KnP], map[part.KnN], KL / VariantValue(model, i, variant)};
    // A coil whose current enters no current sum changes no voltage; as an unknown of its own it
    // would only add a pole at 0 that no output sees.
    if (IsCurrentSum(opRows, coil.p, n) || IsCurrentSum(opRows, coil.q, n)) coils.push_back(coil);
  }

  const int size = n + static_cast<int>(coils.size());
  TNetworkPencil pencil{Eigen::MatrixXd::Zero(size, size), Eigen::MatrixXd::Zero(size, size),
                        Eigen::VectorXd::Zero(size), Eigen::VectorXd::Zero(size), {},
                        std::vector<int>(static_cast<std::size_t>(model.PartCount + 1), -1),
                        {}};
  for (int index = 0; index <= input; ++index) {
    pencil.SumRows.push_back(IsCurrentSum(opRows, index, n) ? index - 1 : -1);
  }
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      pencil.G(i - 1, j - 1) = net.MatG[i][j] + net.MatA[i][j];
      pencil.C(i - 1, j - 1) = net.MatC[i][j];
    }
    pencil.C(i - 1, i - 1) += net.AmpF[i];
    pencil.b0(i - 1) = net.InG[i] + net.InA[i];
    pencil.b1(i - 1) = net.InC[i];
  }
  // Each coil: +I in the current sum of p, −I in that of q, and σ·I − y·(Vp − Vq) = 0.
  for (std::size_t k = 0; k < coils.size(); ++k) {
    const TCoil& c = coils[k];
    const int row = n + static_cast<int>(k);
    pencil.CoilRows[static_cast<std::size_t>(c.part)] = row;
    pencil.C(row, row) = 1;
    for (const auto& [node, sign] : {std::pair{c.p, 1.0}, {c.q, -1.0}}) {
      if (IsCurrentSum(opRows, node, n)) pencil.G(node - 1, row) = sign;
      if (node == input) pencil.b0(row) += sign * c.y;
      else if (node >= 1 && node <= n) pencil.G(row, node - 1) = -sign * c.y;
    }
  }
  for (int o = 1; o <= model.ONodeCount; ++o) {
    pencil.OutputRows.push_back(map[model.OutNodes[o]] - 1);
  }
  return pencil;
}
