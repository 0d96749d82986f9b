#pragma once

#include <complex>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/model/circuit_model.h"
#include "diagram/diagram_layout.h"
#include "diagram/diagram_page.h"

class TTransferFunction;

// What the cursor points at: a curve and a point on it whose value is computed exactly at its
// frequency, not read off the drawn points.
struct TCursorHit {
  int Variant = 1;
  int Output = 1;
  double F = 0;             // Hz
  std::complex<double> H;   // V(out)/V(in) at F
  double Phase = 0;         // degrees, continuous as the curve shows it
  double Delay = 0;         // group delay in s at F; NaN where it is not known
  TFPoint At;               // the point in plot centimetres
  TPanelFrame Panel;        // the panel it lies in
};

// The cursor over the diagram page of a calculation. It reads the results, which hold the circuit
// as calculated, so that parts changed since then do not change what it computes.
class TCurveCursor {
 public:
  explicit TCurveCursor(std::shared_ptr<const TCircuitModel> results);
  ~TCurveCursor();
  TCurveCursor(const TCurveCursor&) = delete;
  TCurveCursor& operator=(const TCurveCursor&) = delete;

  const TCircuitModel& Results() const { return *results_; }

  // The curve nearest to the mouse at `mouse` (plot centimetres) on a page of the given kind and
  // plot field: on the Bode page the curve nearest in height at the mouse's frequency, within
  // the panel under the mouse; on the locus page the point of a curve nearest to the mouse.
  // Nothing when the mouse is outside the panels or no curve is visible there.
  std::optional<TCursorHit> Find(TDiagramKind kind, const TFRect& plotField, TFPoint mouse);

  // The status text, for instance
  // "Ausg. 2, C1 = 4,700n: f = 1,234k Hz  |H| = −3,010 dB  φ = −45,00°", on the Bode page with
  // the group delay "… τ = 12,34µ s" in place of the phase.
  std::string Text(TDiagramKind kind, const TCursorHit& hit) const;

  // The values of a curve at f, computed exactly, without a place on the page; nothing when the
  // curve does not exist or the system cannot be solved there.
  std::optional<TCursorHit> Exact(int variant, int output, double f);

 private:
  std::optional<TCursorHit> FindBode(TDiagramKind kind, const TFRect& plotField, TFPoint mouse);
  std::optional<TCursorHit> FindLocus(const TFRect& plotField, TFPoint mouse);
  // H of every output of a variant at f; false when the system cannot be solved there.
  bool Evaluate(int variant, double f, std::vector<std::complex<double>>& h);
  // The phase of h in degrees, turned by whole circles to lie next to the curve's phase at f.
  double CurvePhase(int variant, int output, double f, std::complex<double> h) const;
  // The group delay of a curve at f, exact from the variant's roots.
  double CurveDelay(int variant, int output, double f) const;
  int Variants() const;

  std::shared_ptr<const TCircuitModel> results_;
  std::vector<std::unique_ptr<TTransferFunction>> functions_;  // made when first needed
};
