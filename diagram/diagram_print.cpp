/*
 * Prints a page by running one draw callback twice, first on a recording surface and then on the
 * printer's painter. DrawOn builds a new plot with the same layout for each pass, so no plot
 * settings carry over from the trial.
 */
#include "diagram/diagram_print.h"

#include <QPainter>
#include <QPrinter>

#include "core/base/program_info.h"
#include "diagram/diagram_renderer.h"
#include "diagram/page_setup.h"
#include "plot/painter_surface.h"
#include "plot/recording_surface.h"

namespace {

void DrawOn(TDrawSurface& surface, TFPoint PrSize, const std::function<void(TPlot& PrPlot)>& draw) {
  TPlot PrPlot(&surface);
  SetupPlotField(PrPlot, PrSize);
  PrPlot.SetPrintWindow(TShowMargin::shMargin);
  draw(PrPlot);
}

}  // namespace

std::string PrintJobTitle(const std::string& description) {
  return std::string(PrgName) + ": " + description;
}

bool PrintPage(QPrinter& printer, const std::string& title, TFPoint PrSize,
               const std::function<void(TPlot& PrPlot)>& draw) {
  // Since draw runs again below, it must not use up or alter what it draws from.
  TRecordingSurface trial;
  DrawOn(trial, PrSize, draw);

  printer.setDocName(QString::fromStdString(title));
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  painter.setRenderHint(QPainter::Antialiasing);
  {
    // The inner block destroys the surface before painter.end() closes the job.
    TPainterSurface surface(painter);
    DrawOn(surface, PrSize, draw);
  }
  return painter.end();
}

bool PrintDiagram(QPrinter& printer, const std::string& title, TFPoint PrSize,
                  const TCircuitModel& model, const TDiagramPage& page) {
  return PrintPage(printer, title, PrSize,
                   [&](TPlot& PrPlot) { TDiagramRenderer(model, page).DrawDiagram(PrPlot); });
}
