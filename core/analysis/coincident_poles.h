#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "core/model/circuit_model.h"

// The roots of a variant with its coinciding poles made exact. The eigenvalue search finds a
// multiple pole (a series RLC at Q = 0.5, two equal stages) only to about the square root of the
// rounding, as poles a little apart, and the gain K that was fitted to them carries the error
// too: the frequency response does not notice, a step response at 1E-9 does. Poles within 1E-5
// of each other are taken as one pole of their number's multiplicity, found by Newton's
// iteration for a multiple root on the determinant of the network's pencil, where it converges
// to rounding; the gain K of each output that sees such a pole is fitted anew to H from the
// network. Roots without coinciding poles, or whose network cannot be set up, stay as they are.
TVariantRoots SharpenCoincidentPoles(const TCircuitModel& results, int variant);

// Calls work for every variant of calculated results with its roots sharpened, the variants on up
// to one thread per core.
void ForEachVariant(const TCircuitModel& results,
                    const std::function<void(int variant, const TVariantRoots& roots)>& work);

// One T for every variant (outer) and output (inner) of calculated results, with its Variant,
// Output and Node, filled by fill with the variant's sharpened roots.
template <typename T>
std::vector<T> ForEachCurve(const TCircuitModel& results,
                            const std::function<void(const TVariantRoots& roots, T& curve)>& fill) {
  const auto outputs = static_cast<std::size_t>(results.ONodeCount);
  std::vector<T> curves(static_cast<std::size_t>(results.VarCount + 1) * outputs);
  for (std::size_t i = 0; i < curves.size(); ++i) {
    curves[i].Variant = static_cast<int>(i / outputs) + 1;
    curves[i].Output = static_cast<int>(i % outputs) + 1;
    curves[i].Node = results.OutNodes[curves[i].Output];
  }
  ForEachVariant(results, [&](int variant, const TVariantRoots& roots) {
    for (std::size_t o = 0; o < outputs; ++o) {
      fill(roots, curves[static_cast<std::size_t>(variant - 1) * outputs + o]);
    }
  });
  return curves;
}
