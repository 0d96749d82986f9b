// The main window on the worst-case circuit as the user waits for it: the start (window made,
// circuit loaded and calculated, first page painted) and the command "Anzeigen" (entries read,
// calculated, page painted again).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/window/main_form.h"
#include "bench/bench_fixture.h"
#include "bench/bench_home.h"

namespace {


const std::string kWorstCase = FixturePath("worst.nwd");


// Shows the window and returns once the circuit is loaded, calculated and its page painted.
void ShowFirstPage(TMainForm& form) {
  form.show();
  while (!form.Activated()) QApplication::processEvents();
  form.findChild<QWidget*>("GrafikFeld")->repaint();
  if (!form.Calculated()) throw std::runtime_error("worst case not calculated");
}

void BM_WindowStartWorstCase(benchmark::State& state) {
  const THome home;
  for (auto _ : state) {
    auto form = std::make_unique<TMainForm>(home.ProgramFile(), kWorstCase);
    ShowFirstPage(*form);
    state.PauseTiming();
    form.reset();  // writes the settings: the end of the run, not the start
    state.ResumeTiming();
  }
}

void BM_AnzeigenWorstCase(benchmark::State& state) {
  const THome home;
  TMainForm form(home.ProgramFile(), kWorstCase);
  ShowFirstPage(form);
  QWidget* area = form.findChild<QWidget*>("GrafikFeld");
  for (auto _ : state) {
    form.btnShowClick();
    area->repaint();
  }
  if (!form.Calculated()) state.SkipWithError("worst case not calculated");
}

BENCHMARK(BM_WindowStartWorstCase)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_AnzeigenWorstCase)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace
