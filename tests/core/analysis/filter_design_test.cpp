#include "core/analysis/filter_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <ostream>
#include <string>
#include <vector>

#include "core/analysis/value_series.h"
#include "core/engine/pole_zero.h"
#include "core/io/circuit_file.h"
#include "core/model/circuit_check.h"
#include "tests/case_name.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr double kRadPerHz = 2 * std::numbers::pi;

// Op-amps that leave the filter's poles as the ideal network's to well below 1E-9: their
// closed-loop poles lie near A0·f(g), fifteen decades above the filter's and more.
TFilterRequest IdealRequest(TFilterApproximation a, TFilterKind kind, TFilterRealisation r, int order) {
  TFilterRequest request;
  request.Approximation = a;
  request.Kind = kind;
  request.Realisation = r;
  request.Order = order;
  request.OpGain = 1E12;
  request.OpFg = 1E6;
  return request;
}

TVariantRoots Roots(const TCircuitState& circuit) {
  const auto model = std::make_unique<TCircuitModel>();
  static_cast<TCircuitState&>(*model) = circuit;
  return AnalyseVariant(*model, 1);
}

// The two poles (one for Q = 0) of a stage's natural frequency and quality.
std::vector<TRoot> StagePoles(double f0, double q) {
  const double w0 = kRadPerHz * f0;
  if (q == 0) return {-w0};
  const std::complex<double> root = std::sqrt(std::complex<double>(1 / (4 * q * q) - 1));
  return {w0 * (-1 / (2 * q) + root), w0 * (-1 / (2 * q) - root)};
}

// The index of the circuit's pole nearest to `target` among those not taken yet.
std::size_t Nearest(const std::vector<TRoot>& poles, const std::vector<bool>& taken, TRoot target) {
  std::size_t best = poles.size();
  for (std::size_t k = 0; k < poles.size(); ++k) {
    if (!taken[k] &&
        (best == poles.size() || std::abs(poles[k] - target) < std::abs(poles[best] - target))) {
      best = k;
    }
  }
  return best;
}

// The circuit's poles nearest to each stage's (f0, Q): as many as the stage has, each taken once,
// have its f0 and Q within 1E-9. A pole pair counts by its sum and product, which rounding
// moves little even where it splits a double pole (Q = 0.5). Every other pole of the circuit is
// an op-amp's, far above.
void ExpectStagePoles(const std::vector<TFilterStage>& stages, const std::vector<TRoot>& poles,
                      bool achieved) {
  std::vector<bool> taken(poles.size(), false);
  for (const TFilterStage& stage : stages) {
    const double f0 = achieved ? stage.AchievedF0 : stage.TargetF0;
    const double q = achieved ? stage.AchievedQ : stage.TargetQ;
    TRoot sum = 0;
    TRoot product = 1;
    for (TRoot target : StagePoles(f0, q)) {
      const std::size_t k = Nearest(poles, taken, target);
      ASSERT_LT(k, poles.size());
      taken[k] = true;
      sum += poles[k];
      product *= poles[k];
    }
    const double w0 = q == 0 ? std::abs(product) : std::sqrt(std::abs(product));
    EXPECT_NEAR(w0 / kRadPerHz / f0, 1, 1E-9) << "f0 " << f0 << " Q " << q;
    if (q != 0) {
      EXPECT_NEAR(w0 / -sum.real() / q, 1, 1E-9) << "f0 " << f0 << " Q " << q;
    }
  }
  for (std::size_t k = 0; k < poles.size(); ++k) {
    if (!taken[k]) {
      EXPECT_GT(std::abs(poles[k]), 1E4 * kRadPerHz * stages[0].TargetF0) << poles[k];
    }
  }
}

double Magnitude(const TVariantRoots& roots, double f) {
  return std::abs(PoleZeroResponse(roots.Outputs.back(), f));
}

struct ShapeCase {
  TFilterApproximation approximation;
  TFilterRealisation realisation;
  TFilterKind kind;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
  const char* a[] = {"Butterworth", "Chebyshev", "Bessel", "BesselDelay", "LinkwitzRiley"};
  const char* r[] = {"SallenKey", "SallenKeyEqual", "Mfb", "Ladder"};
  *os << a[static_cast<int>(c.approximation)] << " " << r[static_cast<int>(c.realisation)]
      << (c.kind == TFilterKind::LowPass ? " low" : " high");
}

std::vector<ShapeCase> AllShapes() {
  std::vector<ShapeCase> cases;
  for (auto a : {TFilterApproximation::Butterworth, TFilterApproximation::Chebyshev,
                 TFilterApproximation::Bessel, TFilterApproximation::BesselDelay,
                 TFilterApproximation::LinkwitzRiley}) {
    for (auto r : {TFilterRealisation::SallenKey, TFilterRealisation::SallenKeyEqual,
                   TFilterRealisation::MultipleFeedback, TFilterRealisation::Ladder}) {
      const bool ladder = r == TFilterRealisation::Ladder;
      if (ladder && a != TFilterApproximation::Butterworth &&
          a != TFilterApproximation::Chebyshev) {
        continue;
      }
      for (auto kind : {TFilterKind::LowPass, TFilterKind::HighPass}) cases.push_back({a, r, kind});
    }
  }
  return cases;
}

// The gain at fc over the pass band's: −3 dB, −6 dB (Linkwitz-Riley), the ripple (a Chebyshev
// of odd order; one of even order is as low at 0 Hz as at fc).
double EdgeGain(TFilterApproximation a, int order, double rippleDb) {
  switch (a) {
    case TFilterApproximation::LinkwitzRiley:
      return 0.5;
    case TFilterApproximation::Chebyshev:
      return order % 2 == 0 ? 1 : std::pow(10, -rippleDb / 20);
    default:
      return std::sqrt(0.5);
  }
}

class FilterShape : public ::testing::TestWithParam<ShapeCase> {};

// Orders 1 to 8 with ideal values: the circuit has the prototype's poles and its edge at fc (the
// pass band's gain taken far inside it), or its delay at 0 Hz for Bessel by delay; every design
// passes the circuit check.
TEST_P(FilterShape, PolesAndEdgeAreThePrototypes) {
  const ShapeCase& c = GetParam();
  const bool lr = c.approximation == TFilterApproximation::LinkwitzRiley;
  for (int order = lr ? 2 : 1; order <= 8; order += lr ? 2 : 1) {
    SCOPED_TRACE("order " + std::to_string(order));
    const TFilterRequest request = IdealRequest(c.approximation, c.kind, c.realisation, order);
    const TFilterDesign design = DesignFilter(request);
    ASSERT_EQ(design.Error, "");
    EXPECT_FALSE(CheckCircuit(design.Circuit).has_value());
    const TVariantRoots roots = Roots(design.Circuit);
    ASSERT_TRUE(roots.Valid);
    ExpectStagePoles(design.Stages, roots.Poles, false);
    if (c.approximation == TFilterApproximation::BesselDelay) {
      double delay = 0;  // of an all-pole low-pass at 0 Hz: the sum of −1/p
      for (TRoot p : roots.Poles) delay += std::abs(p) < 1E7 ? (-1.0 / p).real() : 0;
      if (c.kind == TFilterKind::LowPass) {
        EXPECT_NEAR(delay * kRadPerHz * request.Fc, 1, 1E-9);
      }
      continue;
    }
    const double pass = Magnitude(roots, c.kind == TFilterKind::LowPass ? 1E-3 : 1E9);
    EXPECT_NEAR(Magnitude(roots, request.Fc) / pass, EdgeGain(c.approximation, order, request.RippleDb),
                1E-9);
  }
}

INSTANTIATE_TEST_SUITE_P(Every, FilterShape, ::testing::ValuesIn(AllShapes()), TCaseName());

// The Chebyshev's ripple: its gain is the largest where T_n(ω/ωc) = 0 and lower by the ripple
// where T_n = ±1, at cos((2k − 1)·π/2n)·fc and cos(kπ/n)·fc.
TEST(FilterShape, ChebyshevRipplesEquallyUpToFc) {
  for (int order : {3, 4, 7}) {
    SCOPED_TRACE("order " + std::to_string(order));
    TFilterRequest request = IdealRequest(TFilterApproximation::Chebyshev, TFilterKind::LowPass,
                                 TFilterRealisation::MultipleFeedback, order);
    request.RippleDb = 1;
    const TVariantRoots roots = Roots(DesignFilter(request).Circuit);
    const double top = Magnitude(roots, request.Fc * std::cos(std::numbers::pi / (2 * order)));
    for (int k = 0; k <= order; ++k) {
      const double peak = std::cos((2 * k + 1) * std::numbers::pi / (2 * order)) * request.Fc;
      if (peak > 0) {
        EXPECT_NEAR(Magnitude(roots, peak) / top, 1, 1E-9);
      }
      const double valley = std::cos(k * std::numbers::pi / order) * request.Fc;
      if (valley > 0) {
        EXPECT_NEAR(Magnitude(roots, valley) / top, std::pow(10, -1.0 / 20), 1E-9);
      }
    }
  }
}

// Band-pass and band-stop of multiple feedback on both sides of Q = 1/√2, where the band-pass
// drops its resistor to ground: the target's poles; the band-pass's gain at f0 is 1 (2·Q²
// below), the band-stop's 0 at f0 and 1 at 0 Hz.
TEST(FilterBand, PolesAndGainAtTheCentre) {
  for (const double q : {0.5, std::sqrt(0.5), 0.9, 10.0}) {
    for (const TFilterKind kind : {TFilterKind::BandPass, TFilterKind::BandStop}) {
      SCOPED_TRACE("Q " + std::to_string(q) + (kind == TFilterKind::BandPass ? " pass" : " stop"));
      TFilterRequest request = IdealRequest(TFilterApproximation::Butterworth, kind,
                                   TFilterRealisation::MultipleFeedback, 2);
      request.Fc = 2500;
      request.Q = q;
      const TFilterDesign design = DesignFilter(request);
      ASSERT_EQ(design.Error, "");
      const TVariantRoots roots = Roots(design.Circuit);
      ExpectStagePoles(design.Stages, roots.Poles, false);
      if (kind == TFilterKind::BandPass) {
        EXPECT_NEAR(Magnitude(roots, request.Fc), std::min(1.0, 2 * q * q), 1E-9);
      } else {
        EXPECT_LT(Magnitude(roots, request.Fc), 1E-9);
        EXPECT_NEAR(Magnitude(roots, 0), 1, 1E-9);
      }
    }
  }
}

// A requirement puts its pass-band attenuation at fc and the order it needs meets the stop band:
// the circuit's gain at fc and at fs.
TEST(FilterRequirement, DesignMeetsItAtFcAndFs) {
  const struct {
    TFilterApproximation approximation;
    TFilterKind kind;
    TFilterRequirement requirement;
    int order;
  } cases[] = {
      {TFilterApproximation::Butterworth, TFilterKind::LowPass, {3, 40, 3000}, 5},
      {TFilterApproximation::Butterworth, TFilterKind::HighPass, {1, 40, 250}, 4},
      {TFilterApproximation::Chebyshev, TFilterKind::LowPass, {0.25, 50, 2500}, 6},
      {TFilterApproximation::Bessel, TFilterKind::LowPass, {3, 20, 3000}, 3},
      {TFilterApproximation::LinkwitzRiley, TFilterKind::HighPass, {2, 30, 400}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.requirement.StopFreq));
    TFilterRequest request = IdealRequest(c.approximation, c.kind, TFilterRealisation::SallenKey, 0);
    request.Requirement = c.requirement;
    const TFilterDesign design = DesignFilter(request);
    ASSERT_EQ(design.Error, "");
    EXPECT_EQ(design.Order, c.order);
    const TVariantRoots roots = Roots(design.Circuit);
    const bool low = c.kind == TFilterKind::LowPass;
    const bool evenChebyshev = c.approximation == TFilterApproximation::Chebyshev;
    const double pass =
        Magnitude(roots, low ? 1E-3 : 1E9) * (evenChebyshev ? std::pow(10, 0.25 / 20) : 1);
    EXPECT_NEAR(20 * std::log10(Magnitude(roots, request.Fc) / pass), -c.requirement.PassDb, 1E-8);
    EXPECT_LE(20 * std::log10(Magnitude(roots, c.requirement.StopFreq) / pass),
              -c.requirement.StopDb);
  }
}

// Rounded to a series: every R and C is a value of the series with its tolerance, and the f0 and
// Q of the design are those the engine finds in the circuit saved and loaded again, with the
// default op-amp; the deviation from the ideal filter shows.
TEST(FilterRounding, AchievedValuesAreThoseOfTheSavedCircuit) {
  const struct {
    TFilterRealisation realisation;
    TFilterKind kind;
    TValueSeries series;
    double tolerance;
  } cases[] = {
      {TFilterRealisation::SallenKey, TFilterKind::LowPass, TValueSeries::E24, 5},
      {TFilterRealisation::SallenKeyEqual, TFilterKind::HighPass, TValueSeries::E96, 1},
      {TFilterRealisation::MultipleFeedback, TFilterKind::LowPass, TValueSeries::E6, 20},
      {TFilterRealisation::Ladder, TFilterKind::LowPass, TValueSeries::E12, 10},
      {TFilterRealisation::MultipleFeedback, TFilterKind::BandStop, TValueSeries::E48, 2},
  };
  TTempFolder folder("filter");
  for (const auto& c : cases) {
    SCOPED_TRACE(SeriesName(c.series));
    TFilterRequest request;
    request.Approximation = TFilterApproximation::Chebyshev;
    request.Kind = c.kind;
    request.Order = c.kind == TFilterKind::BandStop ? 2 : 5;
    request.Q = 3;
    request.Realisation = c.realisation;
    request.Series = c.series;
    request.StartValue = 4.7E3;
    const TFilterDesign design = DesignFilter(request);
    ASSERT_EQ(design.Error, "");
    const std::string file = (folder.Path() / "design.nwd").string();
    SaveCircuit(file, design.Circuit, TSaveMode::Replace);
    TCircuitState loaded;
    ASSERT_EQ(LoadCircuit(file, loaded), TLoadResult::Loaded);
    EXPECT_EQ(loaded, design.Circuit);
    for (int k = 1; k <= loaded.PartCount; ++k) {
      const TPart& part = loaded.Parts[k];
      if (part.Typ == TPartType::ptOP) continue;
      EXPECT_EQ(SnapToSeries(c.series, part.Value), part.Value) << PartName(part);
      EXPECT_EQ(part.Tol, c.tolerance);
    }
    const TVariantRoots roots = Roots(loaded);
    ExpectStagePoles(design.Stages, roots.Poles, true);
    EXPECT_GT(design.DeviationDb, 1E-3);
    // Beside a notch the rounding moves, the deviation can reach the 100 dB of its floor.
    if (c.kind != TFilterKind::BandStop) {
      EXPECT_LT(design.DeviationDb, 3);
    }
  }
}

// The circuit: its stages' descriptions, every stage's output an output while they are at most
// four (else the last), the range about fc; the ideal design deviates by rounding only.
TEST(FilterCircuit, StagesAreDescribedAndTheirOutputsShown) {
  TFilterRequest request = IdealRequest(TFilterApproximation::Butterworth, TFilterKind::LowPass,
                               TFilterRealisation::SallenKey, 4);
  const TFilterDesign four = DesignFilter(request);
  ASSERT_EQ(four.Error, "");
  EXPECT_EQ(four.Circuit.Description,
            "Tiefpass 4. Ordnung, Butterworth, fc = 1,000k Hz, Sallen-Key");
  EXPECT_EQ(four.Circuit.Parts[1].Desc, "Stufe 1: f0 = 1,000k, Q = 0,541");
  EXPECT_EQ(four.Circuit.Parts[four.Circuit.PartCount].Desc, "Stufe 2: f0 = 1,000k, Q = 1,307");
  EXPECT_EQ(four.Circuit.FormatOutputNodes(), "4,7");
  EXPECT_EQ(four.Circuit.ScFreq.SBeg, 10);
  EXPECT_EQ(four.Circuit.ScFreq.SEnd, 100000);
  EXPECT_EQ(four.Circuit.Parts[1].Tol, kTypeTolerance);
  EXPECT_LT(four.DeviationDb, 1E-9);
  request.Order = 10;
  request.Realisation = TFilterRealisation::SallenKeyEqual;
  const TFilterDesign ten = DesignFilter(request);
  ASSERT_EQ(ten.Error, "");
  EXPECT_EQ(ten.Circuit.ONodeCount, 1);
  EXPECT_EQ(ten.Circuit.OutNodes[1], ten.Stages.back().OutNode);
  EXPECT_FALSE(CheckCircuit(ten.Circuit).has_value());
}

// What cannot be designed is refused with its reason.
TEST(FilterDesign, RefusesWhatCannotBeBuilt) {
  const auto request = [](auto change) {
    TFilterRequest s;
    change(s);
    return s;
  };
  const struct {
    TFilterRequest request;
    const char* error;
  } cases[] = {
      {request([](TFilterRequest& s) { s.Order = 11; }),
       "Die Ordnung 11 ist nicht möglich; erlaubt ist 1 bis 10"},
      {request([](TFilterRequest& s) { s.Order = 0; }),
       "Die Ordnung 0 ist nicht möglich; erlaubt ist 1 bis 10"},
      {request([](TFilterRequest& s) { s.Fc = 0; }), "Die Frequenz fc muss größer als 0 Hz sein"},
      {request([](TFilterRequest& s) { s.Fc = NAN; }), "Die Frequenz fc muss größer als 0 Hz sein"},
      {request([](TFilterRequest& s) { s.StartValue = -1; }),
       "Der Startwert (r= oder c=) muss größer als 0 sein"},
      {request([](TFilterRequest& s) { s.OpFg = 0; }),
       "Verstärkung (a=) und f(g) (fg=) des OPs müssen größer als 0 sein"},
      {request([](TFilterRequest& s) {
         s.Approximation = TFilterApproximation::LinkwitzRiley;
         s.Order = 3;
       }),
       "Linkwitz-Riley gibt es nur in gerader Ordnung (2, 4, 6, 8, 10)"},
      {request([](TFilterRequest& s) {
         s.Approximation = TFilterApproximation::Chebyshev;
         s.RippleDb = 0;
       }),
       "Die Welligkeit muss größer als 0 dB sein"},
      {request([](TFilterRequest& s) {
         s.Approximation = TFilterApproximation::Bessel;
         s.Realisation = TFilterRealisation::Ladder;
       }),
       "Die LC-Kette gibt es nur für Butterworth und Tschebyscheff"},
      {request([](TFilterRequest& s) { s.Kind = TFilterKind::BandPass; }),
       "Bandpass und Bandsperre werden mit Mehrfachgegenkopplung (mfb) gebaut"},
      {request([](TFilterRequest& s) {
         s.Kind = TFilterKind::BandStop;
         s.Realisation = TFilterRealisation::MultipleFeedback;
         s.Order = 4;
       }),
       "Bandpass und Bandsperre gibt es nur in 2. Ordnung"},
      {request([](TFilterRequest& s) {
         s.Kind = TFilterKind::BandPass;
         s.Realisation = TFilterRealisation::MultipleFeedback;
         s.Q = 0;
       }),
       "Die Güte Q muss größer als 0 sein"},
      {request([](TFilterRequest& s) {
         s.Requirement = {3, 40, 500};
       }),
       "Vorgabe: fs liegt beim Tiefpass über fc, beim Hochpass darunter"},
      {request([](TFilterRequest& s) {
         s.Kind = TFilterKind::HighPass;
         s.Requirement = {3, 40, 3000};
       }),
       "Vorgabe: fs liegt beim Tiefpass über fc, beim Hochpass darunter"},
      {request([](TFilterRequest& s) {
         s.Requirement = {40, 3, 3000};
       }),
       "Vorgabe: ap muss größer als 0 dB sein und as größer als ap"},
      {request([](TFilterRequest& s) {
         s.Requirement = {3, 100, 1100};
       }),
       "Keine Ordnung bis 10 erfüllt die Vorgabe"},
  };
  for (const auto& c : cases) {
    const TFilterDesign design = DesignFilter(c.request);
    EXPECT_EQ(design.Error, c.error);
    EXPECT_EQ(design.Circuit.PartCount, 0);
  }
}

}  // namespace
