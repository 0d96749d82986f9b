#pragma once

#include <functional>
#include <string>

#include "diagram/diagram_output.h"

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

  TOutputCommands(QWidget& window, TDiagramView& view, TPrinterState& printer,
                  const TCircuitState& circuit, TPageSource page);

  void Copy();
  // The save dialog starts in `folder` and proposes a name after the circuit's file.
  void Export(const std::string& folder, const std::string& circuitFile);
  // After the question naming the printer; a failure is shown.
  void Print(const std::string& title);

 private:
  QWidget& window_;
  TDiagramView& view_;
  TPrinterState& printer_;
  const TCircuitState& circuit_;
  TPageSource page_;
  // The format the diagram was last saved in; the save dialog offers its filter first.
  TExportFormat format_ = TExportFormat::efEmf;
};
