// The main window's reading of the curves: the cursor with its status text, the windows of
// characteristic values and of poles and zeros, the warning of an unstable circuit and the legend
// on the page.
#include <QAction>
#include <QLabel>

#include "app/presentation/pole_zero_table.h"
#include "app/window/main_form.h"
#include "app/window/results/characteristics_window.h"
#include "app/window/results/pole_zero_window.h"
#include "app/window/panels/tuning.h"
#include "app/window/results/shown_results.h"
#include "app/window/view/diagram_view.h"
#include "ui_main_form.h"

namespace {

// A window of values read from the results: made when first asked for, filled with the results
// and brought to the front.
template <typename TWindow>
void ShowResultsWindow(std::unique_ptr<TWindow>& window, QWidget* parent,
                       const TCircuitModel* results) {
  if (!window) window = std::make_unique<TWindow>(parent);
  window->SetResults(results);
  window->show();
  window->raise();
  window->activateWindow();
}

}  // namespace

void TMainForm::SetupCurveReading() {
  connect(results_, &TShownResults::Changed, this, &TMainForm::ResultsChanged);
  connect(ui_->ItemValues, &QAction::triggered, this, &TMainForm::ItemValuesClick);
  connect(ui_->ItemPoles, &QAction::triggered, this, &TMainForm::ItemPolesClick);
  connect(ui_->ItemLegend, &QAction::toggled, ui_->GrafikFeld, qOverload<>(&QWidget::update));
  ui_->GrafikFeld->SetMouseHandler([this](std::optional<QPointF> p) { GrafikFeldMouse(p); });
  ui_->GrafikFeld->SetOverlayHandler([this](QPainter& painter) { Diagram_->DrawCursor(painter); });
}

void TMainForm::SetCalculated(std::shared_ptr<const TCircuitModel> results) {
  // A calculation of the circuit as it is ends a tuned value.
  Tuning_->Drop();
  results_->Show(std::move(results));
}

void TMainForm::ResultsChanged() {
  Diagram_->SetResults(results_->Shared());
  ui_->GrafikFeld->update();
  const TCircuitModel* results = results_->Get();
  if (Values_ && Values_->isVisible()) Values_->SetResults(results);
  if (Poles_ && Poles_->isVisible()) Poles_->SetResults(results);
  WarningText_->setText(results ? QString::fromStdString(InstabilityWarning(*results)) : QString());
  UpdateBand();
}

bool TMainForm::Calculated() const { return results_->Get() != nullptr; }

bool TMainForm::LegendShown() const { return ui_->ItemLegend->isChecked(); }

QString TMainForm::CursorText() const { return CursorText_->text(); }

QString TMainForm::WarningText() const { return WarningText_->text(); }

void TMainForm::ItemValuesClick() {
  ShowResultsWindow(Values_, this, results_->Get());
  ShowBandSpread();
}

void TMainForm::ItemPolesClick() { ShowResultsWindow(Poles_, this, results_->Get()); }

void TMainForm::GrafikFeldMouse(std::optional<QPointF> position) {
  Diagram_->Mouse(position, PageKind());
}
