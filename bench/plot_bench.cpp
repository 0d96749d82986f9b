// Drawing the heaviest Bode page through TPlot: two panels with their axes and 84 curves of 501
// points each (4 outputs, 21 variants), every step a CPlot of its own, as the diagram draws it.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>

#include "plot/emf_surface.h"
#include "plot/painter_surface.h"
#include "plot/winplot.h"

namespace {

constexpr int kCurves = 84;
constexpr int kPoints = 501;

// Qt allows one application object per process, so an existing one is kept. The offscreen platform
// is set only where the environment names none, which lets the benchmark run without a display.
void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Static because QGuiApplication keeps references to argc and argv, which must live as long as
  // it does.
  static int argc = 1;
  static char name[] = "tarvolin_benchmarks";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}

// y0 is the panel's lower edge: 3.0 gives 3.0 to 14.1 and 15.8 gives 15.8 to 26.9, so the two
// panels do not overlap.
void DrawPanel(TPlot& plot, double y0) {
  constexpr double kHeight = 11.1;
  plot.DefUserField(1, 2.2, 19.75, y0, y0 + kHeight);
  plot.DefUserScale(1, {TScaleType::stLog, TScaleType::stHor}, 10, 100000);
  plot.DefUserScale(2, {TScaleType::stLin, TScaleType::stVert}, -90, 80);
  const TAxisStyles style{TAxisStyle::asGrid, TAxisStyle::asPrefix};
  double g = plot.GetGrid(1);
  plot.PlotColAxis(1, y0, g, plot.GetFGrid(1, g), style, 0);
  g = plot.GetGrid(2);
  plot.PlotColAxis(2, 2.2, g, plot.GetFGrid(2, g), style, 0);
  for (int c = 0; c < kCurves; ++c) {
    // True for curves 0, 21, 42 and 63, which get colours 1, 2, 3 and 4 and the wider line.
    const bool fixed = c % 21 == 0;
    plot.SetLineStyle(fixed ? 0 : 3);
    plot.SetColor(1 + c % 4);
    plot.SetLineWidth(fixed ? 2 : 1);
    // Mode 3 goes to a curve's first point and 2 to the other 500, so that no line joins one curve
    // to the next.
    int penMode = 3;
    for (int k = 0; k < kPoints; ++k) {
      // 125 steps per decade: k = 0 gives 10, k = 125 gives 100 and k = 500 gives 100000, the ends
      // of the horizontal scale.
      const double f = 10 * std::pow(10.0, k / 125.0);
      const double v = 85 * std::sin(k * 0.02 + c);
      plot.CPlot(plot.UserScale(1, f), plot.UserScale(2, v), penMode, 0);
      penMode = 2;
    }
  }
  // The last curve (83 % 21 = 20) leaves style 3 set; the next panel starts from style 0 again.
  plot.SetLineStyle(0);
}

void DrawPage(TPlot& plot) {
  plot.StartPlot(true, 15);
  DrawPanel(plot, 15.8);
  DrawPanel(plot, 3.0);
  plot.EndPlot();
}

// The screen: the page's plot field stretched onto a window of 1200 × 1000 pixels.
void BM_BodePageOnScreen(benchmark::State& state) {
  EnsureGuiApplication();
  QImage image(1200, 1000, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, state.range(0) != 0);
    TPainterSurface surface(painter);
    TPlot plot(&surface);
    plot.SetPlotField({21.0, 29.7}, {1, 1, 1, 1});
    plot.SetScreenWindowEx({image.width(), image.height()}, {0, 0}, {1, 1});
    DrawPage(plot);
  }
}
BENCHMARK(BM_BodePageOnScreen)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("antialiased")
    ->Unit(benchmark::kMillisecond);

// Each pass records into a new surface, so the bytes read at its end are those of one page.
void BM_BodePageToMetafile(benchmark::State& state) {
  EnsureGuiApplication();
  for (auto _ : state) {
    TEmfSurface surface;
    TPlot plot(&surface);
    plot.SetPlotField({21.0, 29.7}, {1, 1, 1, 1});
    plot.SetClipWindow(plot.WindField);
    DrawPage(plot);
    benchmark::DoNotOptimize(surface.Writer().Bytes());
  }
}
BENCHMARK(BM_BodePageToMetafile)->Unit(benchmark::kMillisecond);

}  // namespace
