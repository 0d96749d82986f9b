#pragma once

#include <functional>
#include <string>

#include "core/model/circuit_model.h"
#include "diagram/diagram_page.h"
#include "plot/winplot.h"

class QPrinter;

// "Tarvolin: " and the circuit's description: the title of a print job.
std::string PrintJobTitle(const std::string& description);

// One print job titled `title` on the printer, whose page `draw` draws on PrPlot: the plot field
// from PrSize with 1 cm margins, the page's top-left corner on the printable area's top-left
// corner. False when the job cannot be started. A fault raised by `draw` reaches the caller
// before any job exists: a job handed to CUPS cannot be taken back (QPrinter::abort does
// nothing there), so the page is drawn once off the printer first.
bool PrintPage(QPrinter& printer, const std::string& title, TFPoint PrSize,
               const std::function<void(TPlot& PrPlot)>& draw);

// The diagram page as one print job.
bool PrintDiagram(QPrinter& printer, const std::string& title, TFPoint PrSize,
                  const TCircuitModel& model, const TDiagramPage& page);
