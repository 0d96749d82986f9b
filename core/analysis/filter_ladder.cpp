/*
 * Turns an order and a ripple into the normalised elements of a terminated LC ladder, then scales
 * them to parts. LadderValues fills G and Load; LadderParts takes them as they are, steps from
 * node to node along the series elements and closes the last node with the load. The ripple counts
 * only for Chebyshev.
 */
#include "core/analysis/filter_ladder.h"

#include <cmath>
#include <numbers>

#include "core/analysis/filter_stages.h"

TLadderValues LadderValues(TFilterApproximation approximation, int order, double rippleDb) {
  const double pi = std::numbers::pi;
  TLadderValues values;
  std::vector<double> a(order + 1);
  for (int k = 1; k <= order; ++k) a[k] = std::sin((2 * k - 1) * pi / (2 * order));
  if (approximation != TFilterApproximation::Chebyshev) {
    // Every other approximation takes this Butterworth branch, with Load left at 1; order 3 gives
    // 1, 2, 1.
    for (int k = 1; k <= order; ++k) values.G.push_back(2 * a[k]);
    return values;
  }
  const double beta = std::log(1 / std::tanh(rippleDb / (40 / std::numbers::ln10)));
  const double gamma = std::sinh(beta / (2 * order));
  values.G.push_back(2 * a[1] / gamma);
  for (int k = 2; k <= order; ++k) {
    const double s = std::sin((k - 1) * pi / order);
    // G.back() is element k − 1, just pushed, so the elements must be computed in rising order.
    values.G.push_back(4 * a[k - 1] * a[k] / ((gamma * gamma + s * s) * values.G.back()));
  }
  if (order % 2 == 0) values.Load = 1 / std::pow(std::tanh(beta / 4), 2);
  return values;
}

TLadderParts LadderParts(const TLadderValues& values, bool highPass, double wc, double r, int in,
                         int& next) {
  TLadderParts ladder;
  int node = next++;
  ladder.Parts.push_back(PassivePart(TPartType::ptR, in, node, r));
  const int order = static_cast<int>(values.G.size());
  for (int k = 1; k <= order; ++k) {
    const double g = values.G[k - 1];
    if (k % 2 == 1) {  // shunt
      ladder.Parts.push_back(highPass ? PassivePart(TPartType::ptL, node, 0, r / (g * wc))
                                      : PassivePart(TPartType::ptC, node, 0, g / (wc * r)));
    } else {  // series
      const int to = next++;
      ladder.Parts.push_back(highPass ? PassivePart(TPartType::ptC, node, to, 1 / (g * wc * r))
                                      : PassivePart(TPartType::ptL, node, to, g * r / wc));
      // The next shunt element, or the load, hangs on the far side of this series element.
      node = to;
    }
  }
  const double load = order % 2 == 1 ? values.Load * r : r / values.Load;
  ladder.Parts.push_back(PassivePart(TPartType::ptR, node, 0, load));
  ladder.Out = node;
  ladder.Gain = load / (load + r);
  return ladder;
}
