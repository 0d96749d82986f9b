// Drawing the diagram page as the window does on every repaint (the whole page onto a
// 1200 × 900 pixel image, antialiased) and as the copy command does (into a metafile).
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <cmath>

#include "diagram/diagram_output.h"
#include "diagram/diagram_renderer.h"
#include "diagram/page_setup.h"
#include "plot/painter_surface.h"
#include "tests/plot/gui_application.h"

namespace {

// Every curve a smooth low-pass-like response, shifted per variant and output so that the
// curves spread over the panels.
TCircuitModel ComputedModel(int outputs, int varValues) {
  TCircuitModel m;
  m.ONodeCount = outputs;
  m.VarCount = varValues;
  m.ScAmpl = {false, TScaleMode::scdB, -80, 10};
  m.ScPhase = {false, TScaleMode::scLin, -200, 20};
  for (int k = 0; k <= m.NPkt; ++k) {
    m.Freq[k] = 10 * std::pow(10.0, 4.0 * k / m.NPkt);
    for (int v = 1; v <= varValues + 1; ++v) {
      for (int o = 1; o <= outputs; ++o) {
        const double ratio = m.Freq[k] / (100.0 * v * o);
        const int c = CurveIndex(v, o);
        m.Ampl[c].Data[k] = 1 / (1 + ratio * ratio);
        m.Phase[c].Data[k] = -2 * std::atan(ratio) * 180 / M_PI;
      }
    }
  }
  return m;
}

TDiagramPage BenchPage() { return {TDiagramKind::dkBode, "/tmp/bench.nwd", "Benchmark", "1.1.2027"}; }

using TLayer = void (TDiagramRenderer::*)(TPlot&);

// The page, or a layer of it, onto the image as the window draws it.
void DrawOnImage(QImage& image, const TCircuitModel& model, const TDiagramPage& page,
                 TLayer layer) {
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  TPainterSurface surface(painter);
  TPlot plot(&surface);
  SetupPlotField(plot, GetPrinterPageSize(plot, std::nullopt));
  SetupScreenWindow(plot, {image.width(), image.height()});
  TDiagramRenderer renderer(model, page);
  (renderer.*layer)(plot);
}

void DrawOnScreen(benchmark::State& state, int outputs, int varValues) {
  EnsureGuiApplication();
  const TCircuitModel model = ComputedModel(outputs, varValues);
  const TDiagramPage page = BenchPage();
  QImage image(1200, 900, QImage::Format_RGB32);
  for (auto _ : state) DrawOnImage(image, model, page, &TDiagramRenderer::DrawDiagram);
}

// The page of a tuning step, whose ranges stayed: the background drawn before copied, the curves
// drawn on it.
void DrawCurvesOnScreen(benchmark::State& state, int outputs, int varValues) {
  EnsureGuiApplication();
  const TCircuitModel model = ComputedModel(outputs, varValues);
  const TDiagramPage page = BenchPage();
  QImage background(1200, 900, QImage::Format_RGB32);
  DrawOnImage(background, model, page, &TDiagramRenderer::DrawBackground);
  QImage image(background.size(), background.format());
  for (auto _ : state) {
    {
      QPainter painter(&image);
      painter.setCompositionMode(QPainter::CompositionMode_Source);
      painter.drawImage(0, 0, background);
    }
    DrawOnImage(image, model, page, &TDiagramRenderer::DrawCurves);
  }
}

void BM_BodePageTypical(benchmark::State& state) { DrawOnScreen(state, 1, 0); }
void BM_BodeCurvesTypical(benchmark::State& state) { DrawCurvesOnScreen(state, 1, 0); }
void BM_BodeCurvesWorstCase(benchmark::State& state) { DrawCurvesOnScreen(state, 4, 20); }
void BM_BodePageWorstCase(benchmark::State& state) { DrawOnScreen(state, 4, 20); }

void BM_BodePageWorstCaseToMetafile(benchmark::State& state) {
  EnsureGuiApplication();
  const TCircuitModel model = ComputedModel(4, 20);
  const TDiagramPage page = BenchPage();
  TPlot screen;
  SetupPlotField(screen, GetPrinterPageSize(screen, std::nullopt));
  for (auto _ : state) benchmark::DoNotOptimize(DrawDiagramToMetafile(screen, model, page));
}

BENCHMARK(BM_BodePageTypical)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BodePageWorstCase)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(BM_BodeCurvesTypical)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_BodeCurvesWorstCase)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(BM_BodePageWorstCaseToMetafile)->Unit(benchmark::kMillisecond);

}  // namespace
