#include "app/window/panels/band_job.h"

#include <QMetaObject>

#include "core/analysis/tolerance_band.h"

TBandJob::TBandJob(QObject* parent) : QObject(parent) {}

TBandJob::~TBandJob() { Stop(); }

void TBandJob::Stop() {
  if (cancel_) cancel_->store(true);
  if (thread_.joinable()) thread_.join();
  cancel_.reset();
}

void TBandJob::Clear() {
  Stop();
  band_.reset();
  ++generation_;
}

void TBandJob::Start(const TCircuitModel& results) {
  Clear();
  auto model = std::make_shared<const TCircuitModel>(results);
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  const unsigned generation = generation_;
  thread_ = std::thread([this, model, cancel = cancel_, generation] {
    auto band = std::make_shared<TToleranceBand>();
    TBandRequest request;
    request.Samples = model->Tolerances.Samples;
    request.Cancel = cancel.get();
    request.Measure = true;  // for the value window's spread
    try {
      if (!ComputeToleranceBand(*model, request, *band)) return;
    } catch (...) {
      return;  // out of memory or a fault of the worst case: no band rather than a crash
    }
    // Handed over on the window's thread; a newer request has moved the generation on.
    QMetaObject::invokeMethod(
        this,
        [this, band, generation] {
          if (generation != generation_) return;
          band_ = band;
          emit Finished();
        },
        Qt::QueuedConnection);
  });
}
