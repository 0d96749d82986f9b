#pragma once

#include "emf/emf_types.h"

// A device size in whole millimetres, as GDI reports it and uses for the fixed map modes.
int32_t MillimetersOf(int32_t micrometers);

// The logical-to-device mapping of a GDI device context: map mode, window and viewport. It
// mirrors what a metafile reader does with the mapping records, so the writer can tell where on
// the reference device something lands.
class TEmfMapping {
 public:
  explicit TEmfMapping(const TEmfDevice& device = TEmfDevice());

  void SetMapMode(TEmfMapMode mode);
  void SetWindowOrg(TPoint origin);
  void SetWindowExt(TPoint extent);
  void SetViewportOrg(TPoint origin);
  void SetViewportExt(TPoint extent);

  TEmfMapMode MapMode() const;
  TPoint WindowOrg() const;
  TPoint WindowExt() const;
  TPoint ViewportOrg() const;
  TPoint ViewportExt() const;

  // Device units per logical unit in x and y (negative where the axes point opposite ways).
  double ScaleX() const;
  double ScaleY() const;

  // Rounded to the nearest device unit (or logical unit), as GDI does.
  TPoint LogicalToDevice(TPoint logical) const;
  TPoint DeviceToLogical(TPoint device) const;

 private:
  void FitIsotropic();

  TEmfDevice device_;
  TEmfMapMode mode_ = TEmfMapMode::mmText;
  TPoint windowOrg_;
  TPoint windowExt_{1, 1};
  TPoint viewportOrg_;
  TPoint viewportExt_{1, 1};
};
