#pragma once

#include <memory>
#include <optional>

#include "plot/winplot.h"

class QPrinter;
class QPrinterInfo;

// The page every diagram is laid out on: the printable area of the selected printer, portrait
// unless its set-up chose landscape.

// The printer the page goes to: built from the printer's own description, so that its margins
// apply, on its default paper, portrait. A null printer gives Qt's printer without a queue.
std::unique_ptr<QPrinter> MakePrinter(const QPrinterInfo& info);

// The printable area of the printer's page, in whole millimetres.
TPrinterPage PrintablePage(const QPrinter& printer);
// The same for the printer on its default paper; nothing for a null printer.
std::optional<TPrinterPage> PrinterPage(const QPrinterInfo& info);
// The same for the default printer: nothing when no printer is installed.
std::optional<TPrinterPage> DefaultPrinterPage();

// The paper size of the printer (or the size a plot object gives without one), with the shorter
// side as width.
TFPoint GetPrinterPageSize(const TPlot& plot, const std::optional<TPrinterPage>& printer);

// The printable area of the printer as its paper lies: landscape when the printer set-up chose it,
// else portrait.
TFPoint OrientedPageSize(const QPrinter& printer);

// The portrait page size of the default printer, or of a page without printer.
TFPoint DefaultPrinterPageSize();

// The plot field from the page size with 1 cm margins on all sides.
void SetupPlotField(TPlot& plot, TFPoint PrSize);

// The plot field stretched onto a window area of GrSize pixels.
void SetupScreenWindow(TPlot& plot, TPoint GrSize);
