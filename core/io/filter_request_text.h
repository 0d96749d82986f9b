#pragma once

#include <string>

#include "core/analysis/filter_request.h"

// The written form of a filter design, as `--design` takes it: words in any order, separated by
// blanks, their case ignored, for instance `butterworth tiefpass n=4 fc=1k sallen-key E24 r=10k`.
//   approximation  butterworth, tschebyscheff or chebyshev (ripple=DB, 0,5 without),
//                  bessel, bessel-laufzeit or bessel-delay, linkwitz-riley
//   kind           tiefpass or lowpass, hochpass or highpass, bandpass, bandsperre or bandstop
//   order          n=N, or fs=F with as=DB (and ap=DB, 3 dB or a Chebyshev's ripple without)
//   frequency      fc=F (f0=F), with q=Q or bw=F for a band-pass or band-stop
//   realisation    sallen-key, sallen-key-gleich or sallen-key-equal, mfb, lc
//   values         e6 … e96 (not rounded without), r=R or c=C, the op-amp's a=A0 and fg=F
// Numbers take SI prefixes (1k, 4k7, 10n, 2,2u) and a point or a comma. Defaults: Butterworth,
// low-pass, Sallen-Key (multiple feedback for band-pass and band-stop), r=10k, a=10M, fg=20.

struct TFilterRequestRead {
  TFilterRequest Request;
  std::string Error;  // the first bad or missing word, in German; empty when read
};

TFilterRequestRead ReadFilterRequest(const std::string& text);
