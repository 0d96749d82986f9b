// The main window's tolerance band: "Diagramm | Toleranzband" (F9) computes the band of every
// calculation off the window's thread and draws it under the curves once it is there; the
// settings page "Toleranz" holds the defaults of the part types.
#include <QAction>

#include "app/window/main_form.h"
#include "app/window/panels/band_job.h"
#include "app/window/panels/display_settings.h"
#include "app/window/panels/tolerance_page.h"
#include "app/window/results/characteristics_window.h"
#include "app/window/view/diagram_view.h"
#include "ui_main_form.h"

void TMainForm::SetupBand() {
  BandJob_ = new TBandJob(this);
  TolerancePage_ = new TTolerancePage(*document_);
  TolerancePage_->setObjectName(QStringLiteral("tsTolerance"));
  Settings()->addTab(TolerancePage_, QStringLiteral("Toleranz"));
  connect(ui_->ItemBand, &QAction::toggled, this, [this] { UpdateBand(); });
  connect(BandJob_, &TBandJob::Finished, this, [this] {
    ShowBandSpread();
    ui_->GrafikFeld->update();
  });
}

void TMainForm::ShowBandSpread() {
  if (Values_ && Values_->isVisible()) Values_->SetBand(Band());
}

void TMainForm::UpdateBand() {
  const TCircuitModel* results = Results();
  if (ui_->ItemBand->isChecked() && results != nullptr) {
    BandJob_->Start(*results);
  } else {
    BandJob_->Clear();
  }
  ShowBandSpread();
  ui_->GrafikFeld->update();
}

bool TMainForm::BandShown() const { return ui_->ItemBand->isChecked(); }

const TToleranceBand* TMainForm::Band() const {
  return BandShown() ? BandJob_->Band() : nullptr;
}
