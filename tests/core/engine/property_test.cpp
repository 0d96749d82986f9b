#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "core/engine/sweep.h"
#include "tests/core/circuit_builder.h"
#include "tests/core/node_equations.h"
#include "tests/core/random_circuit.h"

// Random valid circuits against an independent solver (tests/core/node_equations.h).

namespace {

using namespace reference;

TEST(Property, RandomCircuitsAgreeWithAnIndependentSolver) {
  TRandomCircuit random(4711);
  for (int trial = 0; trial < 40; ++trial) {
    const auto model = random.Next();
    TRecordingSink sink;
    ASSERT_TRUE(Calculate(*model, sink)) << "trial " << trial;
    for (int v = 1; v <= model->VarCount + 1; ++v) {
      for (int k = 0; k <= model->NPkt; k += 25) {
        const std::vector<Complex> volts = TNodeEquations(*model, v, model->Freq[k]).Solve();
        Real largest = 0;
        for (const Complex& volt : volts) largest = std::max(largest, std::abs(volt));
        for (int o = 1; o <= model->ONodeCount; ++o) {
          const int c = CurveIndex(v, o);
          const Complex expected = volts[model->OutNodes[o]];
          const Complex h(model->Real[c].Data[k], model->Imag[c].Data[k]);
          const Real error = std::abs(h - expected);
          // 1e-9 relative; a node that the signal does not reach (exactly 0 V) may hold
          // rounding noise of the circuit's largest voltage.
          ASSERT_LE(error, 1e-9 * std::abs(expected) + 1e-12 * largest)
              << "trial " << trial << " variant " << v << " node " << model->OutNodes[o]
              << " at " << model->Freq[k] << " Hz: " << h << " vs " << expected;
        }
      }
    }
  }
}

// The phase is the angle of H modulo 360° at every point, and where the locus turns by less than
// a quarter turn between two points the phase follows it by exactly that angle. A point with
// H = 0 has no angle: its phase is 0, and the curve goes on from the point before it.
TEST(Property, PhaseIsTheAngleOfHAndContinuous) {
  TRandomCircuit random(815);
  for (int trial = 0; trial < 300; ++trial) {
    const auto model = random.Next();
    TRecordingSink sink;
    ASSERT_TRUE(Calculate(*model, sink)) << "trial " << trial;
    for (int v = 1; v <= model->VarCount + 1; ++v) {
      for (int o = 1; o <= model->ONodeCount; ++o) {
        const int c = CurveIndex(v, o);
        double lastAngle = 0;
        bool lastZero = true;
        for (int k = 0; k <= model->NPkt; ++k) {
          const bool zero = model->Real[c].Data[k] == 0 && model->Imag[c].Data[k] == 0;
          const double angle = std::atan2(model->Imag[c].Data[k], model->Real[c].Data[k]);
          const double phase = model->Phase[c].Data[k];
          const std::string where = "trial " + std::to_string(trial) + " variant " +
                                    std::to_string(v) + " output " + std::to_string(o) +
                                    " point " + std::to_string(k);
          ASSERT_NEAR(std::remainder(phase - angle * 180 / M_PI, 360), 0, 1E-9) << where;
          const double turn = std::remainder(angle - lastAngle, 2 * M_PI) * 180 / M_PI;
          if (!lastZero && !zero && std::abs(turn) < 90) {
            ASSERT_NEAR(phase - model->Phase[c].Data[k - 1], turn, 1E-9) << where;
          }
          if (!zero) lastAngle = angle;
          lastZero = zero;
        }
      }
    }
  }
}

}  // namespace
