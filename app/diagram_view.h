#pragma once

#include <QPointF>
#include <memory>
#include <optional>

#include "plot/winplot.h"

class QLabel;
class QPainter;
class TCurveCursor;
class TDiagramArea;
struct TCircuitModel;
struct TCursorHit;
struct TDiagramPage;
enum class TDiagramKind;

// What the diagram area shows of the circuit: the page drawn on the plot object from the results
// of the last calculation, and the cursor that reads the curves under the mouse, with its text.
class TDiagramView {
 public:
  TDiagramView(const TCircuitModel& model, TDiagramArea& area, QLabel& cursorText);
  ~TDiagramView();
  TDiagramView(const TDiagramView&) = delete;
  TDiagramView& operator=(const TDiagramView&) = delete;

  // The page laid out on paper of this size (cm); the area draws it afresh.
  void SetPageSize(TFPoint size);
  const TPlot& Plot() const { return GrPlot_; }

  // Results are kept, or dropped, with the cursor that reads them.
  void SetCalculated(bool calculated);
  bool Calculated() const { return Calculated_; }
  // The results as calculated; nothing while none are kept.
  const TCircuitModel* Results() const;

  // The whole page on the area, with curves while results are kept.
  void Paint(QPainter& painter, const TDiagramPage& page);
  // The mouse over the area (nothing when it left): the cursor finds the nearest curve.
  void Mouse(std::optional<QPointF> position, TDiagramKind kind);
  // The crosshair and the ring of the cursor's hit, over the page.
  void DrawCursor(QPainter& painter) const;

 private:
  void ClearCursor();

  const TCircuitModel& model_;
  TDiagramArea& area_;
  QLabel& CursorText_;
  TPlot GrPlot_;
  std::unique_ptr<TCurveCursor> Cursor_;  // while results are kept
  std::unique_ptr<TCursorHit> Hit_;       // what the cursor points at
  bool Calculated_ = false;
};
