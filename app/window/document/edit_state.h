#pragma once

#include <QList>
#include <QStringList>

#include "core/model/circuit_model.h"

// The scale controls as the user left them: the circuit takes them only when they are taken over.
struct TScaleEntries {
  QStringList ranges;  // "von" and "bis" of each scale, frequency first
  bool linearFrequency = false;
  TScaleMode amplitude = TScaleMode::scdB;
  QList<bool> autoScale;  // amplitude, phase, real and imaginary axis

  bool operator==(const TScaleEntries&) const = default;
};

// What an edit changes: the circuit, and the entries that the circuit takes only on "Anzeigen"
// or saving (the node fields and the scale controls), so that undoing gives both back.
struct TEditState {
  TCircuitState circuit;
  QStringList nodes;  // input and outputs as typed
  TScaleEntries scales;

  bool operator==(const TEditState&) const = default;
};
