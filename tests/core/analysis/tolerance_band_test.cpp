/*
 * Checks the tolerance band around a circuit's amplitude and phase curves against closed formulas,
 * shifted recalculations and repeated runs with other seeds and thread counts. The band tests
 * build a small circuit, run Calculate so that the nominal curves exist, then pass the model to
 * ComputeToleranceBand and compare its sampled and worst-case limits point by point. Nominal
 * curves are found through CurveIndex with outputs counted from 1, while band->Out counts from 0.
 * Separate tests cover the spread statistics and the random draws without any sweep.
 */
#include "core/analysis/tolerance_band.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/analysis/spread.h"
#include "core/analysis/tolerance_sampling.h"
#include "core/engine/sweep.h"
#include "tests/core/circuit_builder.h"

namespace {

// ASSERT_TRUE needs a void function and leaves only this helper, so the calling test goes on after
// a failure; the sink's text then tells what the engine reported.
void Compute(TCircuitModel& model) {
  TRecordingSink sink;
  ASSERT_TRUE(Calculate(model, sink)) << sink.texts;
}

// Uses EXPECT_TRUE because a function returning a value cannot hold a fatal assertion. The band
// comes back even after a failed computation, so later failures in a test may start here.
std::unique_ptr<TToleranceBand> Band(const TCircuitModel& model, int samples, int threads = 0,
                                     uint64_t seed = kDefaultSeed) {
  auto band = std::make_unique<TToleranceBand>();
  TBandRequest request;
  request.Samples = samples;
  request.Threads = threads;
  request.Seed = seed;
  EXPECT_TRUE(ComputeToleranceBand(model, request, *band));
  return band;
}

// Points run from 0 to npkt inclusive, hence npkt + 1 doubles. Comparing bytes is stricter than
// ==, since 0.0 and -0.0 count as different.
bool SameBits(const TFreqArr& a, const TFreqArr& b, int npkt) {
  return std::memcmp(&a[0], &b[0], sizeof(double) * static_cast<std::size_t>(npkt + 1)) == 0;
}

// Tests address these parts by their place in the list, counted from 1: resistors 1 and 2,
// capacitors 3 and 4, and 5 the op-amp, a follower with its inverting input and output on node 4.
// Reordering the list would break them.
TModelPtr SallenKey() {
  TModelPtr model = Circuit({R(1, 2, 10e3), R(2, 3, 10e3), C(2, 4, 22e-9), C(3, 0, 10e-9),
                             Op(3, 4, 4, 1e6, 10)},
                            1, {4});
  model->ScFreq = {true, TScaleMode::scLog, 10, 1e6};
  return model;
}

// A divider of two 1 % resistors: its ratio has closed extremes, and the sampled band must come
// close to them from inside while the worst case is the first-order bound.
TEST(ToleranceBand, DividerStaysWithinTheAnalyticExtremesAndReachesThem) {
  const double r1 = 1000, r2 = 3300, t = 0.01;
  TModelPtr model = Circuit({R(1, 2, r1), R(2, 0, r2)}, 1, {2});
  Compute(*model);
  const auto band = Band(*model, 2000);
  // The ratio is lowest with r1 at its upper and r2 at its lower limit, 3267 / 4277 ≈ 0.76385; the
  // opposite corner gives 3333 / 4323 ≈ 0.77099.
  const double low = r2 * (1 - t) / (r1 * (1 + t) + r2 * (1 - t));
  const double high = r2 * (1 + t) / (r1 * (1 - t) + r2 * (1 + t));
  const double half = (high - low) / 2;
  // Each resistor shifts the ratio by r1·r2/(r1 + r2)² per unit of ln r, with opposite signs, so
  // the worst case adds both shares: 0.02 · 3.3e6 / 1.849e7 ≈ 0.00357.
  const double bound = 2 * t * r1 * r2 / ((r1 + r2) * (r1 + r2));
  const double nominal = r2 / (r1 + r2);
  EXPECT_EQ(band->Used, 2000);
  const TOutputBand& out = band->Out[0];
  for (int k = 0; k <= model->NPkt; k += 50) {
    EXPECT_GE(out.AmplMin[k], low * (1 - 1e-15)) << k;
    EXPECT_LE(out.AmplMax[k], high * (1 + 1e-15)) << k;
    // Needs a sample with both resistors near opposite limits: their distances from the corner may
    // add up to about 0.2 %, a tenth of the 2 % between the nominal pair and the corner.
    EXPECT_LT(out.AmplMin[k] - low, 0.1 * half) << k;
    EXPECT_LT(high - out.AmplMax[k], 0.1 * half) << k;
    EXPECT_EQ(out.PhaseMin[k], 0);
    EXPECT_EQ(out.PhaseMax[k], 0);
    ASSERT_TRUE(band->WorstCase);
    EXPECT_NEAR(out.AmplHigh[k] - nominal, bound, 1e-14) << k;
    EXPECT_NEAR(nominal - out.AmplLow[k], bound, 1e-14) << k;
    EXPECT_NEAR(out.PhaseHigh[k], 0, 1e-12);
  }
}

TEST(ToleranceBand, ZeroToleranceGivesTheNominalCurvesBitForBit) {
  TModelPtr model = SallenKey();
  model->Parts[2].Tol = 0;  // a part's own 0 as well as the defaults
  model->Tolerances.R = model->Tolerances.C = 0;
  model->Tolerances.Gain = model->Tolerances.CoFreq = 0;
  // A second output at node 2, ahead of the second resistor, shows that each band belongs to its
  // own output.
  model->ONodeCount = 2;
  model->OutNodes[2] = 2;
  Compute(*model);
  const auto band = Band(*model, 40);
  for (int o = 1; o <= 2; ++o) {
    const TOutputBand& out = band->Out[o - 1];
    const TFreqArr& ampl = model->Ampl[CurveIndex(1, o)].Data;
    const TFreqArr& phase = model->Phase[CurveIndex(1, o)].Data;
    EXPECT_TRUE(SameBits(out.AmplMin, ampl, model->NPkt)) << o;
    EXPECT_TRUE(SameBits(out.AmplMax, ampl, model->NPkt)) << o;
    EXPECT_TRUE(SameBits(out.PhaseMin, phase, model->NPkt)) << o;
    EXPECT_TRUE(SameBits(out.PhaseMax, phase, model->NPkt)) << o;
    EXPECT_TRUE(SameBits(out.AmplLow, ampl, model->NPkt)) << o;
    EXPECT_TRUE(SameBits(out.PhaseHigh, phase, model->NPkt)) << o;
  }
}

TEST(ToleranceBand, SameSeedGivesTheSameBandOnOneAndTwoThreads) {
  TModelPtr model = SallenKey();
  Compute(*model);
  const auto one = Band(*model, 300, 1);
  const auto two = Band(*model, 300, 2);
  // Seed 7 instead of the default: without this third band the test would also pass if the seed
  // were ignored.
  const auto other = Band(*model, 300, 2, 7);
  const int npkt = model->NPkt;
  const TOutputBand& a = one->Out[0];
  const TOutputBand& b = two->Out[0];
  EXPECT_TRUE(SameBits(a.AmplMin, b.AmplMin, npkt));
  EXPECT_TRUE(SameBits(a.AmplMax, b.AmplMax, npkt));
  EXPECT_TRUE(SameBits(a.PhaseMin, b.PhaseMin, npkt));
  EXPECT_TRUE(SameBits(a.PhaseMax, b.PhaseMax, npkt));
  EXPECT_FALSE(SameBits(a.AmplMax, other->Out[0].AmplMax, npkt)) << "the seed has no effect";
}

// The Sallen-Key low-pass with its op-amp turns through −180° and beyond: every sample's phase
// must follow the nominal curve there instead of jumping by a turn, and the band holds the
// nominal curve and the worst case's thin lines around it.
TEST(ToleranceBand, BandEnclosesTheNominalCurveWithoutPhaseJumps) {
  TModelPtr model = SallenKey();
  Compute(*model);
  const auto band = Band(*model, 500);
  const TOutputBand& out = band->Out[0];
  const TFreqArr& ampl = model->Ampl[CurveIndex(1, 1)].Data;
  const TFreqArr& phase = model->Phase[CurveIndex(1, 1)].Data;
  // If the curve did not pass −180°, the phase checks below would prove nothing about jumps, so
  // the test stops here.
  ASSERT_LT(phase[model->NPkt], -180);
  for (int k = 0; k <= model->NPkt; ++k) {
    EXPECT_LE(out.AmplMin[k], ampl[k]) << k;
    EXPECT_GE(out.AmplMax[k], ampl[k]) << k;
    EXPECT_LE(out.PhaseMin[k], phase[k]) << k;
    EXPECT_GE(out.PhaseMax[k], phase[k]) << k;
    // A single sample off by a whole turn would widen the band by about 360°.
    EXPECT_LT(out.PhaseMax[k] - out.PhaseMin[k], 90) << k;
    EXPECT_LE(out.AmplLow[k], ampl[k]) << k;
    EXPECT_GE(out.PhaseHigh[k], phase[k]) << k;
  }
}

// The worst case's derivatives against central differences of the whole calculation, one part
// type at a time: the part alone carries a tolerance, so the half-width is |∂/∂ln x|·tol.
TEST(ToleranceBand, WorstCaseMatchesTheDifferencesOfEachPartType) {
  // part is an index into Parts; freq selects the op-amp's FreqTol and Freq instead of Tol and
  // Value.
  struct Case {
    const char* what;
    int part;
    bool freq;
  };
  const Case cases[] = {{"R", 1, false}, {"L", 2, false}, {"C", 3, false},
                        {"OP gain", 4, false}, {"OP f(g)", 4, true}};
  // In percent, hence the division by 100 below: a derivative of 0.3 gives a half-width of 0.03.
  const double tol = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // An RLC filter behind an inverting amplifier of low gain, so that A0 and f(g) count.
    TModelPtr model = Circuit({R(1, 2, 1000), L(2, 3, 0.05), C(3, 0, 1e-6), Op(0, 5, 4, 300, 50),
                               R(3, 5, 1000), R(5, 4, 4700)},
                              1, {4, 3});
    model->Tolerances = {0, 0, 0, 0, 0, 1, true};
    (c.freq ? model->Parts[c.part].FreqTol : model->Parts[c.part].Tol) = tol;
    Compute(*model);
    // One sample is enough, as only AmplHigh and PhaseHigh are read, which rest on derivatives and
    // not on draws.
    const auto band = Band(*model, 1);
    // A central difference errs by the order of h², about 1e-12, and rounding adds roughly 1e-16 /
    // 2e-6 = 5e-11, both far below the relative amplitude limit of 1e-6.
    const double h = 1e-6;
    std::vector<TModelPtr> shifted;
    for (const double factor : {1 + h, 1 - h}) {
      shifted.push_back(Circuit({}, 1, {}));
      // Assigning through the base class copies only the TCircuitState part; Compute then fills
      // the curves for the shifted value.
      static_cast<TCircuitState&>(*shifted.back()) = *model;
      TPart& part = shifted.back()->Parts[c.part];
      (c.freq ? part.Freq : part.Value) *= factor;
      Compute(*shifted.back());
    }
    for (int o = 1; o <= 2; ++o) {
      const int curve = CurveIndex(1, o);
      for (int k = 0; k <= model->NPkt; k += 25) {
        const double dA = (shifted[0]->Ampl[curve].Data[k] - shifted[1]->Ampl[curve].Data[k]) /
                          (std::log(1 + h) - std::log(1 - h));
        const double dP = (shifted[0]->Phase[curve].Data[k] - shifted[1]->Phase[curve].Data[k]) /
                          (std::log(1 + h) - std::log(1 - h));
        const TOutputBand& out = band->Out[o - 1];
        const double ampl = model->Ampl[curve].Data[k];
        EXPECT_NEAR(out.AmplHigh[k] - ampl, std::abs(dA) * tol / 100, 1e-6 * ampl + 1e-12)
            << o << " " << k;
        EXPECT_NEAR(out.PhaseHigh[k] - model->Phase[curve].Data[k], std::abs(dP) * tol / 100,
                    1e-5)
            << o << " " << k;
      }
    }
  }
}

// Every sample's characteristic values, in sample order: the Sallen-Key's upper −3 dB edge is
// found in each, spreads around the nominal one, and its spread is the same on one thread and two.
TEST(ToleranceBand, MeasuresEverySampleForTheSpread) {
  TModelPtr model = SallenKey();
  Compute(*model);
  const double nominal = MeasureCharacteristics(*model)[0][TQuantity::F3dbHigh].F;
  std::vector<double> edges[2];
  for (const int threads : {1, 2}) {
    TBandRequest request;
    request.Samples = 200;
    request.Threads = threads;
    request.Measure = true;
    const auto band = std::make_unique<TToleranceBand>();
    ASSERT_TRUE(ComputeToleranceBand(*model, request, *band));
    ASSERT_EQ(band->SampleValues.size(), 200u);
    for (const TCurveCharacteristics& c : band->SampleValues) {
      ASSERT_TRUE(c[TQuantity::F3dbHigh].Found);
      edges[threads - 1].push_back(c[TQuantity::F3dbHigh].F);
    }
  }
  // Comparing whole vectors covers the order too: sample k must stand at place k whichever thread
  // computed it.
  EXPECT_EQ(edges[0], edges[1]);
  const TSpread spread = SpreadOf(edges[0]);
  EXPECT_LT(spread.Min, nominal);
  EXPECT_GT(spread.Max, nominal);
  EXPECT_GT(spread.StdDev, 0.005 * nominal);
  // Values split evenly between the two ends would give about half the range; a real scatter stays
  // below that.
  EXPECT_LT(spread.StdDev, (spread.Max - spread.Min) / 2);
}

// The mean of the four is 2.5 and the squared deviations add up to 5, divided by n − 1 = 3. For a
// single value that divisor would be 0, so the deviation is set to 0 instead.
TEST(Spread, SmallestLargestAndSampleDeviation) {
  const TSpread s = SpreadOf({4, 1, 3, 2});
  EXPECT_EQ(s.Count, 4);
  EXPECT_EQ(s.Min, 1);
  EXPECT_EQ(s.Max, 4);
  EXPECT_DOUBLE_EQ(s.StdDev, std::sqrt(5.0 / 3));
  EXPECT_EQ(SpreadOf({7}).StdDev, 0);
  EXPECT_EQ(SpreadOf({}).Count, 0);
}

TEST(ToleranceBand, CancelStopsWithoutABand) {
  TModelPtr model = SallenKey();
  Compute(*model);
  // Set before the start, so the outcome does not depend on timing. The request holds only the
  // address, so the flag must outlive the call.
  const std::atomic<bool> cancel{true};
  TBandRequest request;
  request.Cancel = &cancel;
  TToleranceBand band;
  EXPECT_FALSE(ComputeToleranceBand(*model, request, band));
  EXPECT_EQ(band.Used, 0);
}

TEST(ToleranceSampling, DrawsDependOnlyOnSeedAndSampleAndStayWithinTheTolerance) {
  TModelPtr model = SallenKey();
  model->Parts[1].Tol = 20;
  // A part's own 0 is a set tolerance and is not replaced by the default, so the gain still varies
  // while Freq must stay exactly nominal.
  model->Parts[5].FreqTol = 0;
  EXPECT_EQ(PartTolerance(*model, model->Parts[1]), 20);
  EXPECT_EQ(PartTolerance(*model, model->Parts[2]), 1);
  EXPECT_EQ(PartTolerance(*model, model->Parts[3]), 5);
  EXPECT_EQ(PartTolerance(*model, model->Parts[5]), 50);
  EXPECT_EQ(PartTolerance(*model, model->Parts[5], true), 0);
  // Both start outside ±0.2 on the far side, so the first draw replaces them.
  double lowest = 1, highest = -1;
  for (uint64_t k = 0; k < 2000; ++k) {
    TPartArr parts = model->Parts;
    DrawSample(*model, 3, k, parts);
    TPartArr again = model->Parts;
    DrawSample(*model, 3, k, again);
    ASSERT_EQ(parts, again) << k;
    const double u = parts[1].Value / model->Parts[1].Value - 1;
    lowest = std::min(lowest, u);
    highest = std::max(highest, u);
    EXPECT_LE(std::abs(parts[3].Value / model->Parts[3].Value - 1), 0.05 + 1e-15);
    EXPECT_EQ(parts[5].Freq, model->Parts[5].Freq);
    EXPECT_NE(parts[5].Value, model->Parts[5].Value);
  }
  EXPECT_GE(lowest, -0.2);
  EXPECT_LT(highest, 0.2);
  // The draws must also fill the range: spread evenly over a width of 0.4, about 2000 · 0.001 /
  // 0.4 = 5 of them fall within 0.001 of each end.
  EXPECT_LT(lowest, -0.199);
  EXPECT_GT(highest, 0.199);
  TPartArr first = model->Parts, second = model->Parts;
  DrawSample(*model, 3, 0, first);
  DrawSample(*model, 3, 1, second);
  EXPECT_NE(first[2].Value, second[2].Value);
}

// The generator is fixed: these draws must never change, or a saved circuit's band would.
TEST(ToleranceSampling, GeneratorGivesItsFixedSequence) {
  TSampleRandom random(1, 0);
  std::string text;
  for (int i = 0; i < 3; ++i) text += std::to_string(random.Next()) + " ";
  EXPECT_EQ(text, "-0.692408 -0.995546 0.862050 ");
}

}  // namespace
