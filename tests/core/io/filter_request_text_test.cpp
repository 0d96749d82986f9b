/*
 * Checks how ReadFilterRequest turns one line of words into a TFilterRequest or a German error
 * text. The first test parses whole requests and compares the resulting fields, including those
 * filled in without a word of their own. The second feeds in texts that are malformed,
 * contradictory or incomplete and compares the exact message. The calls are independent, so no
 * state passes from one text to the next.
 */
#include "core/io/filter_request_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Words in any order and case, German and English names, numbers with prefixes, a point or a
// comma; what is not given takes its default.
TEST(FilterRequestText, ReadsEveryWord) {
  // Double blanks and mixed case are deliberate. The prefix may replace the decimal point, so 4k7
  // reads as 4700, and r= rather than c= leaves StartIsCapacitor false.
  const TFilterRequestRead read =
      ReadFilterRequest("E24  Butterworth tiefpass n=4 fc=1k sallen-key r=4k7");
  ASSERT_EQ(read.Error, "");
  const TFilterRequest& s = read.Request;
  EXPECT_EQ(s.Approximation, TFilterApproximation::Butterworth);
  EXPECT_EQ(s.Kind, TFilterKind::LowPass);
  EXPECT_EQ(s.Order, 4);
  EXPECT_EQ(s.Fc, 1000);
  EXPECT_EQ(s.Realisation, TFilterRealisation::SallenKey);
  EXPECT_EQ(s.Series, TValueSeries::E24);
  EXPECT_EQ(s.StartValue, 4700);
  EXPECT_FALSE(s.StartIsCapacitor);
  EXPECT_EQ(s.Requirement.StopFreq, 0);

  // The comma in 0,25 is a decimal point, not a word separator. This request has no n=; fs= and
  // as= state a requirement instead.
  const TFilterRequest c =
      ReadFilterRequest("HIGHPASS chebyshev ripple=0,25 fs=300 as=50 fc=2.5k MFB c=10n a=1e5 fg=10")
          .Request;
  EXPECT_EQ(c.Approximation, TFilterApproximation::Chebyshev);
  EXPECT_EQ(c.Kind, TFilterKind::HighPass);
  EXPECT_EQ(c.RippleDb, 0.25);
  EXPECT_EQ(c.Requirement.PassDb, 0.25);  // a Chebyshev's ripple is its pass-band attenuation
  EXPECT_EQ(c.Requirement.StopDb, 50);
  EXPECT_EQ(c.Requirement.StopFreq, 300);
  EXPECT_EQ(c.Realisation, TFilterRealisation::MultipleFeedback);
  EXPECT_TRUE(c.StartIsCapacitor);
  EXPECT_DOUBLE_EQ(c.StartValue, 10E-9);
  EXPECT_EQ(c.OpGain, 1E5);
  EXPECT_EQ(c.OpFg, 10);

  // Q is derived from the bandwidth: f0 / bw = 50 / 5 = 10. Order 2 and multiple feedback come out
  // although neither was given.
  const TFilterRequest band = ReadFilterRequest("bandsperre f0=50 bw=5 c=2,2u").Request;
  EXPECT_EQ(band.Kind, TFilterKind::BandStop);
  EXPECT_EQ(band.Realisation, TFilterRealisation::MultipleFeedback);
  EXPECT_EQ(band.Order, 2);
  EXPECT_EQ(band.Q, 10);
  EXPECT_DOUBLE_EQ(band.StartValue, 2.2E-6);

  // Without ap= or ripple=, the pass-band attenuation of a requirement is 3 dB.
  const TFilterRequest lr = ReadFilterRequest("linkwitz-riley lowpass fc=2k fs=6k as=40 lc").Request;
  EXPECT_EQ(lr.Approximation, TFilterApproximation::LinkwitzRiley);
  EXPECT_EQ(lr.Requirement.PassDb, 3);
  EXPECT_EQ(lr.Realisation, TFilterRealisation::Ladder);
  EXPECT_EQ(ReadFilterRequest("bessel-delay n=3 fc=1k").Request.Approximation,
            TFilterApproximation::BesselDelay);
  EXPECT_EQ(ReadFilterRequest("Bessel-Laufzeit sallen-key-gleich n=3 fc=1k").Request.Realisation,
            TFilterRealisation::SallenKeyEqual);
}

// Every bad or missing word is named.
TEST(FilterRequestText, NamesTheBadWord) {
  // In a contradiction the later word is the one named, even when the values agree: with f0=1k,
  // bw=500 means Q = 1000 / 500 = 2, yet it is refused after q=2. Likewise n= excludes fs=, and
  // ripple= excludes ap= because both set the pass-band attenuation. The empty text lacks both
  // frequency and order, but only the missing fc= is reported, so the order of those checks
  // matters.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"butterworth tiefpas n=4 fc=1k", "Filterentwurf: unbekanntes Wort „tiefpas“"},
      {"n=4 fc=1k x=3", "Filterentwurf: unbekanntes Wort „x=3“"},
      {"n=4 fc=1kk", "Filterentwurf: ungültige Zahl in „fc=1kk“"},
      {"n=4 fc=", "Filterentwurf: ungültige Zahl in „fc=“"},
      {"n=2.5 fc=1k", "Filterentwurf: ungültige Zahl in „n=2.5“"},
      {"bessel butterworth n=4 fc=1k",
       "Filterentwurf: „butterworth“ widerspricht einer früheren Angabe"},
      {"n=4 fc=1k f0=2k", "Filterentwurf: „f0=2k“ widerspricht einer früheren Angabe"},
      {"n=4 fc=1k r=1k c=1n", "Filterentwurf: „c=1n“ widerspricht einer früheren Angabe"},
      {"n=4 fc=1k fs=3k as=40", "Filterentwurf: „fs=3k“ widerspricht einer früheren Angabe"},
      {"tschebyscheff ripple=1 ap=0.5 fs=3k as=40 fc=1k",
       "Filterentwurf: „ap=0.5“ widerspricht einer früheren Angabe"},
      {"", "Filterentwurf: fc= (bei Bandpass und Bandsperre f0=) fehlt"},
      {"butterworth fc=1k", "Filterentwurf: n= oder eine Vorgabe mit fs= und as= fehlt"},
      {"fc=1k fs=3k", "Filterentwurf: zu fs= fehlt as=, die Dämpfung ab fs"},
      {"fc=1k n=3 ap=1", "Filterentwurf: ap=1 gilt nur zusammen mit fs="},
      {"bandpass f0=1k", "Filterentwurf: q= oder bw= fehlt (Bandpass und Bandsperre)"},
      {"bandpass f0=1k q=2 bw=500", "Filterentwurf: „bw=500“ widerspricht einer früheren Angabe"},
      {"tiefpass fc=1k n=2 q=2", "Filterentwurf: q=2 gilt nur für Bandpass und Bandsperre"},
      {"bessel fc=1k n=2 ripple=1", "Filterentwurf: ripple=1 gilt nur für Tschebyscheff"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadFilterRequest(c.text).Error, c.error) << c.text;
}

}  // namespace
