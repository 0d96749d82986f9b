#pragma once

#include <QImage>
#include <QPointF>
#include <functional>
#include <memory>
#include <optional>

#include "diagram/diagram_renderer.h"
#include "plot/winplot.h"

class QLabel;
class QPainter;
class TCurveCursor;
class TDiagramArea;
struct TCircuitModel;
struct TCircuitState;
struct TCursorHit;
struct TDiagramPage;
enum class TDiagramKind;

// What the diagram area shows of the circuit: the page drawn on the plot object from the results
// of the last calculation, with the line settings of the circuit as edited, and the cursor that
// reads the curves under the mouse, with its text.
class TDiagramView {
 public:
  TDiagramView(const TCircuitState& circuit, TDiagramArea& area, QLabel& cursorText);
  ~TDiagramView();
  TDiagramView(const TDiagramView&) = delete;
  TDiagramView& operator=(const TDiagramView&) = delete;

  // The page laid out on paper of this size (cm); the area draws it afresh.
  void SetPageSize(TFPoint size);
  const TPlot& Plot() const { return GrPlot_; }

  // Results are kept, or dropped (none), with the cursor that reads them.
  void SetResults(std::shared_ptr<const TCircuitModel> results);
  bool Calculated() const { return results_ != nullptr; }
  // The results as drawn: with the circuit's present line settings. Only while results are kept.
  const TCircuitModel& Drawn();

  // The whole page on the area, with curves while results are kept. The background of a Bode
  // page is kept as a picture and drawn again only when what it shows changed: a new
  // calculation that keeps the ranges, as tuning does, draws only the curves.
  void Paint(QPainter& painter, const TDiagramPage& page);
  // The mouse over the area (nothing when it left): the cursor finds the nearest curve.
  void Mouse(std::optional<QPointF> position, TDiagramKind kind);
  // What the cursor finds at a pixel of the area, without moving it.
  std::optional<TCursorHit> HitAt(QPointF pixel, TDiagramKind kind) const;
  // The crosshair and the ring of the cursor's hit, over the page.
  void DrawCursor(QPainter& painter) const;

 private:
  void ClearCursor();
  // The cursor at the last mouse position; true when its hit changed.
  bool FindHit(TDiagramKind kind);
  void DrawBackground(QPainter& painter, const TDiagramPage& page, TDiagramRenderer& renderer);
  void DrawCurves(QPainter& painter, const TDiagramPage& page);
  static void DrawExactly(QPainter& painter, QPointF at, const QImage& image);
  // Draws on the painter through the plot object, mapped onto the area.
  void DrawLayer(QPainter& painter, const std::function<void()>& draw);

  const TCircuitState& circuit_;
  std::shared_ptr<const TCircuitModel> results_;
  std::unique_ptr<TCircuitModel> drawn_;  // a copy of the results, for the line settings
  TDiagramArea& area_;
  QLabel& CursorText_;
  TPlot GrPlot_;
  std::unique_ptr<TCurveCursor> Cursor_;  // while results are kept
  std::unique_ptr<TCursorHit> Hit_;       // what the cursor points at
  std::optional<QPointF> mouse_;  // over the area, or nothing when it left
  QImage background_;             // the Bode page without its curves
  TFPoint PageSize_;
  TBackgroundKey BackgroundKey_;
};
