#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "diagram/page_markers.h"

class QLabel;
class TCurveCursor;
struct TCircuitModel;
struct TCursorHit;

// The two markers on the curves, A and B: each a curve (variant and output) and a frequency. Their
// values are computed exactly from the results shown, their text and differences go to the status
// bar, and the page draws them (screen, print, export). They belong to the view, not the circuit,
// and stay while the curve they sit on exists.
class TDiagramMarkers {
 public:
  struct TMarker {
    int Variant = 1, Output = 1;
    double F = 0;

    bool operator==(const TMarker&) const = default;
  };
  using TState = std::array<std::optional<TMarker>, 2>;  // A, B

  explicit TDiagramMarkers(QLabel& text);
  ~TDiagramMarkers();
  TDiagramMarkers(const TDiagramMarkers&) = delete;
  TDiagramMarkers& operator=(const TDiagramMarkers&) = delete;

  // The results shown (none: the markers hide until results come back).
  void SetResults(std::shared_ptr<const TCircuitModel> results);
  // Marker A (0) or B (1) onto the point the cursor found.
  void Set(int marker, const TCursorHit& hit);
  const TState& State() const { return state_; }
  void Restore(const TState& state);

  // What the page draws; none while no marker is shown.
  const TPageMarkers* Page() const { return page_.Points.empty() ? nullptr : &page_; }

 private:
  void Update();
  std::string ValueText(const std::string& name, const TCursorHit& hit) const;
  std::string DifferenceText(const TCursorHit& a, const TCursorHit& b) const;

  QLabel& text_;
  std::shared_ptr<const TCircuitModel> results_;
  std::unique_ptr<TCurveCursor> cursor_;
  TState state_;
  TPageMarkers page_;
};
