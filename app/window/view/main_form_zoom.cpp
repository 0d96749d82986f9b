// The main window's mouse gestures over the diagram: zooming and panning the ranges, and the two
// markers with their text in the status bar.
#include <QLabel>
#include <QPainter>
#include <QStatusBar>

#include "app/presentation/curve_cursor.h"
#include "app/window/main_form.h"
#include "app/window/results/shown_results.h"
#include "app/window/view/diagram_gestures.h"
#include "app/window/view/diagram_markers.h"
#include "app/window/view/diagram_view.h"
#include "app/window/view/zoom_control.h"
#include "ui_main_form.h"

void TMainForm::SetupGestures() {
  auto* text = new QLabel(this);
  text->setObjectName(QStringLiteral("MarkerText"));
  // The long text must not widen the window: the status bar cuts it instead.
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusBar()->addWidget(text, 3);
  Markers_ = std::make_unique<TDiagramMarkers>(*text);
  connect(results_, &TShownResults::Changed, this,
          [this] { Markers_->SetResults(results_->Shared()); });
  Zoom_ = new TZoomControl(*document_, *results_, *Diagram_, *ui_->GrafikFeld, *Settings(),
                           [this] { return PageKind(); }, this);
  Gestures_ = std::make_unique<TDiagramGestures>(
      *ui_->GrafikFeld, *Zoom_, *Markers_,
      [this](QPointF pixel) { return Diagram_->HitAt(pixel, PageKind()); });
  ui_->GrafikFeld->SetInput(Gestures_.get());
  ui_->GrafikFeld->SetOverlayHandler([this](QPainter& painter) {
    Diagram_->DrawCursor(painter);
    Gestures_->DrawBand(painter);
  });
}

const TPageMarkers* TMainForm::PageMarkers() const { return Markers_->Page(); }
