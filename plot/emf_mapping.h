#pragma once

#include "plot/emf_types.h"

// A device size in whole millimetres, as GDI reports it and uses for the fixed map modes.
int32_t MillimetersOf(int32_t micrometers);

// The logical-to-device mapping of a GDI device context: map mode, window and viewport. It
// mirrors what a metafile reader does with the mapping records, so the writer can tell where on
// the reference device something lands.
class TEmfMapping {
 public:
  explicit TEmfMapping(const TEmfDevice& device = TEmfDevice());

  void SetMapMode(TEmfMapMode mode);
  void SetWindowOrg(TEmfPoint origin);
  void SetWindowExt(TEmfPoint extent);
  void SetViewportOrg(TEmfPoint origin);
  void SetViewportExt(TEmfPoint extent);

  TEmfMapMode MapMode() const;
  TEmfPoint WindowOrg() const;
  TEmfPoint WindowExt() const;
  TEmfPoint ViewportOrg() const;
  TEmfPoint ViewportExt() const;

  // Device units per logical unit in x and y (negative where the axes point opposite ways).
  double ScaleX() const;
  double ScaleY() const;

  // Rounded to the nearest device unit (or logical unit), as GDI does.
  TEmfPoint LogicalToDevice(TEmfPoint logical) const;
  TEmfPoint DeviceToLogical(TEmfPoint device) const;

 private:
  void FitIsotropic();

  TEmfDevice device_;
  TEmfMapMode mode_ = TEmfMapMode::mmText;
  TEmfPoint windowOrg_;
  TEmfPoint windowExt_{1, 1};
  TEmfPoint viewportOrg_;
  TEmfPoint viewportExt_{1, 1};
};
