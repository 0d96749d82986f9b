// The main window's reading of the curves: the cursor with its status text, the window of
// characteristic values and the legend on the page.
#include <QAction>
#include <QLabel>

#include "app/characteristics_window.h"
#include "app/diagram_view.h"
#include "app/main_form.h"
#include "ui_main_form.h"

void TMainForm::SetupCurveReading() {
  connect(ui_->ItemValues, &QAction::triggered, this, &TMainForm::ItemValuesClick);
  // The legend is drawn with the page, so toggling it repaints the area; qOverload picks the
  // update() without arguments among QWidget's overloads.
  connect(ui_->ItemLegend, &QAction::toggled, ui_->GrafikFeld, qOverload<>(&QWidget::update));
  ui_->GrafikFeld->SetMouseHandler([this](std::optional<QPointF> p) { GrafikFeldMouse(p); });
  ui_->GrafikFeld->SetOverlayHandler([this](QPainter& painter) { Diagram_->DrawCursor(painter); });
}

void TMainForm::SetCalculated(bool calculated) {
  Diagram_->SetCalculated(calculated);
  // Runs after the diagram has changed its results, which are null once dropped. A hidden window
  // is left as it is, since ItemValuesClick hands it the current results before showing it.
  if (Values_ && Values_->isVisible()) Values_->SetResults(Diagram_->Results());
}

bool TMainForm::Calculated() const { return Diagram_->Calculated(); }

bool TMainForm::LegendShown() const { return ui_->ItemLegend->isChecked(); }

QString TMainForm::CursorText() const { return CursorText_->text(); }

void TMainForm::ItemValuesClick() {
  // Built at the first request and kept; later clicks refresh it and bring it to the front.
  if (!Values_) Values_ = std::make_unique<TCharacteristicsWindow>(this);
  Values_->SetResults(Diagram_->Results());
  Values_->show();
  Values_->raise();
  Values_->activateWindow();
}

void TMainForm::GrafikFeldMouse(std::optional<QPointF> position) {
  Diagram_->Mouse(position, PageKind());
}
