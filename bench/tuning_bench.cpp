// Live tuning as the user waits for it: from a step of the tuning bar to the repainted page (the
// circuit computed with the new value, the curves drawn on the kept background), and the two
// parts of it alone: the calculation, and the repaint of a page whose ranges stayed.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDockWidget>
#include <QTreeWidget>
#include <memory>
#include <string>

#include "app/window/main_form.h"
#include "app/window/panels/tuning_bar.h"
#include "bench/bench_fixture.h"
#include "bench/bench_home.h"
#include "core/base/message_sink.h"
#include "core/engine/sweep.h"
#include "core/io/circuit_file.h"

namespace {

// The window on the circuit with the tuning bar open on the first part of the list, its diagram
// area 1200 × 900 pixels.
class TTuningWindow {
 public:
  explicit TTuningWindow(const char* fixture) : form_(home_.ProgramFile(), FixturePath(fixture)) {
    form_.show();
    while (!form_.Activated()) QApplication::processEvents();
    form_.findChild<QDockWidget*>("dkTuning")->show();
    auto* list = form_.findChild<QTreeWidget*>("lvParts");
    list->setCurrentItem(list->topLevelItem(0));
    bar_ = form_.findChild<TTuningBar*>();
    area_ = form_.findChild<QWidget*>("GrafikFeld");
    // The size the page benchmarks draw at.
    area_->setFixedSize(1200, 900);
    QApplication::processEvents();
    QObject::connect(bar_, &TTuningBar::Tuned, [this] { computed_ = true; });
    area_->installEventFilter(&painted_);
    area_->repaint();
  }

  // One step up or down (alternately, so that the value stays inside its range), computed and
  // painted as the event loop does it.
  void Step() {
    computed_ = false;
    painted_.Painted = false;
    bar_->Step(up_ ? 1 : -1);
    up_ = !up_;
    while (!computed_ || !painted_.Painted) QApplication::processEvents();
  }
  void Repaint() { area_->repaint(); }
  bool Calculated() const { return form_.Calculated(); }

 private:
  // Notes a paint of the area; the loop that waits for it returns after the paint is done.
  class TPaintWatch : public QObject {
   public:
    bool Painted = false;

   protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
      if (event->type() == QEvent::Paint) Painted = true;
      return false;
    }
  };

  THome home_;
  TMainForm form_;
  TTuningBar* bar_ = nullptr;
  QWidget* area_ = nullptr;
  TPaintWatch painted_;
  bool computed_ = false;
  bool up_ = true;
};

void TuningStep(benchmark::State& state, const char* fixture) {
  TTuningWindow window(fixture);
  for (auto _ : state) window.Step();
  if (!window.Calculated()) state.SkipWithError("not calculated");
}

// The repaint of the page after a step: the background kept, the curves drawn anew.
void TuningRepaint(benchmark::State& state, const char* fixture) {
  TTuningWindow window(fixture);
  window.Step();
  for (auto _ : state) window.Repaint();
}

// The calculation of a step: the first part's value alternately one E12 step up and back.
void TuningCalculation(benchmark::State& state, const char* fixture) {
  const auto model = LoadFixture(fixture);
  TQuietSink sink;
  const double own = model->Parts[1].Value;
  bool up = true;
  for (auto _ : state) {
    model->Parts[1].Value = up ? own * 1.2 : own;
    up = !up;
    benchmark::DoNotOptimize(Calculate(*model, sink));
  }
}

// Other programs share the two cores: the medians of several runs are the figures to compare.
#define TUNING_BENCHMARK(function, name, fixture)  \
  BENCHMARK_CAPTURE(function, name, fixture)       \
      ->Unit(benchmark::kMillisecond)              \
      ->Repetitions(7)                             \
      ->ReportAggregatesOnly(true)

TUNING_BENCHMARK(TuningStep, SallenKey, "sallen_key.nwd");
TUNING_BENCHMARK(TuningStep, WorstCase, "worst.nwd");
TUNING_BENCHMARK(TuningCalculation, SallenKey, "sallen_key.nwd");
TUNING_BENCHMARK(TuningCalculation, WorstCase, "worst.nwd");
TUNING_BENCHMARK(TuningRepaint, SallenKey, "sallen_key.nwd");
TUNING_BENCHMARK(TuningRepaint, WorstCase, "worst.nwd");

}  // namespace
