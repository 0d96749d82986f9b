#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/window/qt_main.h"
#include "core/analysis/tolerance_band.h"
#include "core/base/messages.h"
#include "core/model/paper_size.h"
#include "diagram/diagram_output.h"
#include "diagram/page_setup.h"

namespace {

// Batch output keeps standard error for the program's own messages; Qt's remarks about the
// desktop session (no runtime folder, no display) say nothing about the picture.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
}

int ExportPicture(const TCommandLine& line) {
  if (const int status = RefuseOutputOverInput(line, stderr); status != kExitOk) return status;
  TExportFormat format{};
  if (!ExportFormatOf(line.exportFile, format)) {
    ReportError(stderr, msg::Format(msg::kUnknownExportFormat, line.exportFile));
    return kExitBadInput;
  }
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  const int status = LoadAndCalculate(line.circuit, *model, stderr);
  if (status != kExitOk) return status;

  TDiagramPage page{line.locus ? TDiagramKind::dkLocus : BodeKind(model->GroupDelay),
                    line.circuit, model->Description, TodayPageDate()};
  const auto band = std::make_unique<TToleranceBand>();
  if (line.band) {
    ComputeToleranceBand(*model, BatchBandRequest(line, *model), *band);
    page.Band = band.get();
  }
  // The paper was checked with the arguments.
  const std::optional<TPaperSize> paper = PaperNamed(line.page);
  const TFPoint size = paper ? TFPoint{paper->Width, paper->Height} : DefaultPrinterPageSize();
  if (!ExportDiagram(line.exportFile, format, size, *model, page)) {
    ReportError(stderr, msg::Format(msg::kCannotWrite, line.exportFile));
    return kExitFailed;
  }
  return kExitOk;
}

}  // namespace

int ExportMain(const TCommandLine& line, int argc, char* argv[]) {
  // Pictures are drawn without a window, so no display is needed.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  qInstallMessageHandler(QuietQtMessages);
  QGuiApplication app(argc, argv);
  return ExportPicture(line);
}
