#pragma once

#include <functional>
#include <string>

#include "diagram/diagram_output.h"
#include "plot/plot_types.h"

class QWidget;
class TDiagramView;
class TPrinterState;
struct TCircuitState;
struct TDiagramPage;

// The diagram's output commands: the page to the clipboard, into a picture file and to the
// printer. They draw the results as the screen shows them, so that a page names the values its
// curves were calculated with; without results, the circuit's page without curves.
class TOutputCommands {
 public:
  using TPageSource = std::function<TDiagramPage()>;

  // area: the diagram on the screen, whose size a saved page may take.
  TOutputCommands(QWidget& window, TDiagramView& view, const QWidget& area, TPrinterState& printer,
                  const TCircuitState& circuit, TPageSource page);

  void Copy();
  // The save dialog starts in `folder` and proposes a name after the circuit's file.
  // The page is laid out on the size the dialog chose: the printer's page, a paper, or the
  // window's diagram with the margins around it.
  void Export(const std::string& folder, const std::string& circuitFile);
  // After the question naming the printer; a failure is shown.
  void Print(const std::string& title);

 private:
  TFPoint PageSize(int choice) const;

  QWidget& window_;
  TDiagramView& view_;
  const QWidget& area_;
  TPrinterState& printer_;
  const TCircuitState& circuit_;
  TPageSource page_;
  // The format the diagram was last saved in; the save dialog offers its filter first.
  TExportFormat format_ = TExportFormat::efEmf;
  int paper_ = 0;  // and the page it was laid out on, as the dialog numbers them
};
