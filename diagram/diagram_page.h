#pragma once

#include <string>

struct TCircuitModel;
struct TToleranceBand;
struct TPageMarkers;

// What a diagram page shows besides the results: which diagram, and the texts of header and
// footer. The caller fills it, so that window, printer and batch mode draw the same page.

// dkBodeDelay: the Bode page with the group delay in the lower panel instead of the phase.
enum class TDiagramKind { dkBode, dkLocus, dkBodeDelay };

// The Bode page the circuit's choice of the lower panel asks for.
inline TDiagramKind BodeKind(bool groupDelay) {
  return groupDelay ? TDiagramKind::dkBodeDelay : TDiagramKind::dkBode;
}

struct TDiagramPage {
  TDiagramKind Kind = TDiagramKind::dkBode;
  std::string SchName;      // the circuit's file name; empty for a circuit not yet saved
  std::string Description;  // the circuit's one-line description
  std::string Date;         // "d.m.yyyy"
  bool Curves = true;       // false while the results do not belong to the circuit
  bool Legend = false;      // a legend of the curves in the amplitude or locus panel
  // The circuit as calculated, for what the page computes beyond the results (the locus marks);
  // none for the drawn model itself. After an edit the model no longer gives the drawn curves.
  const TCircuitModel* Circuit = nullptr;
  // The tolerance band of the first variant, shaded under the curves of the Bode page; none
  // when it is not shown.
  const TToleranceBand* Band = nullptr;
  // The markers set on the curves, with their values; none when no marker is set.
  const TPageMarkers* Markers = nullptr;
};

// "d.m.yyyy" without leading zeros, as the footer shows the date.
std::string FormatPageDate(int day, int month, int year);
// Today's date in that form, as the footer of a page drawn now shows it.
std::string TodayPageDate();
