#pragma once

#include <QObject>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "diagram/zoom_panels.h"

class QString;
class TCircuitDocument;
class TDiagramArea;
class TDiagramView;
class TDisplaySettings;
class TShownResults;

// Zooming and panning the page with the mouse. A gesture sets the circuit's ranges as typing
// them does: one undoable step, shown in the settings pages and kept in the file. The page shows
// the new ranges at once: the curves shown are calculated again over them (the circuit they
// belong to stays the same, so that an edit not yet calculated stays marked). Undoing or redoing a
// gesture's step shows the ranges put back.
class TZoomControl : public QObject {
  Q_OBJECT

 public:
  // Which axes a gesture over a panel moves.
  enum class TAxes { Both, Across, Up };

  TZoomControl(TCircuitDocument& document, TShownResults& results, TDiagramView& view,
               TDiagramArea& area, TDisplaySettings& settings,
               std::function<TDiagramKind()> kind, QObject* parent = nullptr);

  // The wheel at a pixel of the area: `notches` towards the user zoom out, away zoom in, each by
  // a factor of two around the pointer. Over a panel the frequency (the locus: both axes), with
  // `valueAxis` its value axis; over an axis's labels that axis.
  void Wheel(QPointF pixel, double notches, bool valueAxis);
  // A drag from `from`: while it lasts the page follows (Drag), its end is one step (EndDrag).
  bool BeginDrag(QPointF from);
  void Drag(QPointF to);
  void EndDrag(QPointF to);
  // The rectangle between two pixels becomes the panel's ranges.
  void Box(QPointF a, QPointF b);
  // The page's value ranges back to automatic, the frequency to its range before zooming.
  void Automatic();

 private:
  using TRanges = std::vector<std::pair<TScale TCircuitState::*, TScale>>;
  struct THit {
    TZoomPanel panel;
    TAxes axes;
    TFPoint at;  // plot centimetres
  };

  std::optional<THit> HitAt(QPointF pixel) const;
  // The ranges after moving the panel's axes to the given fractions of their present spans.
  static TRanges Spans(const THit& hit, double x0, double x1, double y0, double y1);
  TRanges Panned(QPointF to) const;
  // The results shown calculated again over the ranges; none when they cannot be.
  std::shared_ptr<const TCircuitModel> Recalculated(const TRanges& ranges) const;
  // One step setting the ranges, and the page showing them. False, with nothing changed, when
  // the ranges cannot be drawn.
  bool SetRanges(const char* step, const TRanges& ranges);
  void ShowInFields(const TRanges& ranges);
  // Undo or redo moved the history: over a gesture's step, the page shows the ranges put back.
  void HistoryMoved(int index);
  void ResultsChanged();

  TCircuitDocument& document_;
  TShownResults& results_;
  TDiagramView& view_;
  TDiagramArea& area_;
  TDisplaySettings& settings_;
  std::function<TDiagramKind()> kind_;
  std::optional<THit> drag_;  // where a drag started, with the ranges then
  bool reshowing_ = false;
  bool applying_ = false;  // a gesture's step is being applied
  int history_ = 0;        // the history's place
  std::optional<TScale> home_;  // the frequency range before zooming
};
