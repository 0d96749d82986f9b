// The main window's reading of the curves: the results shown, the cursor with its status text,
// the windows of characteristic values and of poles and zeros, the legend on the page and the
// tolerance band.
#include <QAction>
#include <QLabel>

#include "app/window/main_form.h"
#include "app/window/panels/band_control.h"
#include "app/window/panels/display_settings.h"
#include "app/window/panels/tolerance_page.h"
#include "app/window/results/result_windows.h"
#include "app/window/panels/tuning.h"
#include "app/window/results/shown_results.h"
#include "app/window/view/diagram_view.h"
#include "ui_main_form.h"

void TMainForm::SetupCurveReading() {
  connect(results_, &TShownResults::Changed, this, &TMainForm::ResultsChanged);
  // The band is passed as a function, not as a pointer, so it is looked up at each use and follows
  // later changes. Band() dereferences Band_, so SetupBand must have run before the function is
  // first called.
  Windows_ = new TResultWindows(*this, *results_, *WarningText_, [this] { return Band(); }, this);
  connect(ui_->ItemValues, &QAction::triggered, this, &TMainForm::ItemValuesClick);
  connect(ui_->ItemPoles, &QAction::triggered, this, &TMainForm::ItemPolesClick);
  // The legend needs only a repaint, no calculation; qOverload picks the update without arguments
  // from its overloads.
  connect(ui_->ItemLegend, &QAction::toggled, ui_->GrafikFeld, qOverload<>(&QWidget::update));
  ui_->GrafikFeld->SetMouseHandler([this](std::optional<QPointF> p) { GrafikFeldMouse(p); });
  ui_->GrafikFeld->SetOverlayHandler([this](QPainter& painter) { Diagram_->DrawCursor(painter); });
}

void TMainForm::SetCalculated(std::shared_ptr<const TCircuitModel> results) {
  // A calculation of the circuit as it is ends a tuned value.
  Tuning_->Drop();
  // The diagram is not touched here: it takes the results in ResultsChanged, when results_ signals
  // the change.
  results_->Show(std::move(results));
}

void TMainForm::ResultsChanged() {
  // The diagram receives the shared pointer, so the model it draws stays alive even if results_
  // moves on to another. It must have the new results before the repaint is requested.
  Diagram_->SetResults(results_->Shared());
  ui_->GrafikFeld->update();
}

bool TMainForm::Calculated() const { return results_->Get() != nullptr; }

bool TMainForm::LegendShown() const { return ui_->ItemLegend->isChecked(); }

QString TMainForm::CursorText() const { return CursorText_->text(); }

QString TMainForm::WarningText() const { return WarningText_->text(); }

void TMainForm::ItemValuesClick() { Windows_->ShowValues(); }

void TMainForm::ItemPolesClick() { Windows_->ShowPoles(); }

TCharacteristicsWindow* TMainForm::ValuesWindow() const { return Windows_->Values(); }

TPoleZeroWindow* TMainForm::PolesWindow() const { return Windows_->Poles(); }

void TMainForm::SetupBand() {
  TolerancePage_ = new TTolerancePage(*document_);
  TolerancePage_->setObjectName(QStringLiteral("tsTolerance"));
  Settings()->addTab(TolerancePage_, QStringLiteral("Toleranz"));
  Band_ = new TBandControl(*ui_->ItemBand, *results_, this);
  // A changed band shows in two places, the window of values and the diagram. The handler uses
  // Windows_, so SetupCurveReading must have run before the first change is signalled.
  connect(Band_, &TBandControl::Changed, this, [this] {
    Windows_->ShowBandSpread();
    ui_->GrafikFeld->update();
  });
}

bool TMainForm::BandShown() const { return Band_->Shown(); }

const TToleranceBand* TMainForm::Band() const { return Band_->Band(); }

void TMainForm::GrafikFeldMouse(std::optional<QPointF> position) {
  Diagram_->Mouse(position, PageKind());
}
