/*
 * Ties the menu action and the shown results to the background job: a change of either restarts or
 * clears the band, and listeners hear Changed.
 */
#include "app/window/panels/band_control.h"

#include <QAction>

#include "app/window/panels/band_job.h"
#include "app/window/results/shown_results.h"

TBandControl::TBandControl(QAction& shown, TShownResults& results, QObject* parent)
    : QObject(parent), shown_(shown), results_(results), job_(new TBandJob(this)) {
  connect(&shown_, &QAction::toggled, this, &TBandControl::Update);
  connect(&results_, &TShownResults::Changed, this, &TBandControl::Update);
  connect(job_, &TBandJob::Finished, this, &TBandControl::Changed);
}

bool TBandControl::Shown() const { return shown_.isChecked(); }

const TToleranceBand* TBandControl::Band() const { return Shown() ? job_->Band() : nullptr; }

void TBandControl::Update() {
  if (Shown() && results_.Get() != nullptr) {
    job_->Start(*results_.Get());
  } else {
    job_->Clear();
  }
  // Start has already dropped the old band, so listeners redraw without it; Finished brings a
  // second Changed with the new one.
  emit Changed();
}
