/*
 * Carries a printer's printable area through the plot object's paper size to a page size, and sets
 * up the plot field and the screen window. A missing printer takes the same path as an empty
 * optional, so the layout gets a size either way.
 */
#include "diagram/page_setup.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <utility>

std::unique_ptr<QPrinter> MakePrinter(const QPrinterInfo& info) {
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // Without this a queue whose paper is not A4 may still get A4.
  if (!info.isNull()) printer->setPageSize(info.defaultPageSize());
  printer->setPageOrientation(QPageLayout::Portrait);
  return printer;
}

TPrinterPage PrintablePage(const QPrinter& printer) {
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  return TPrinterPage{static_cast<int32_t>(std::lround(area.width())),
                      static_cast<int32_t>(std::lround(area.height()))};
}

std::optional<TPrinterPage> PrinterPage(const QPrinterInfo& info) {
  // MakePrinter would build a printer even from a null description, and its page would pass for
  // that of a real queue.
  if (info.isNull()) return std::nullopt;
  return PrintablePage(*MakePrinter(info));
}

std::optional<TPrinterPage> DefaultPrinterPage() {
  return PrinterPage(QPrinterInfo::defaultPrinter());
}

TFPoint GetPrinterPageSize(const TPlot& plot, const std::optional<TPrinterPage>& printer) {
  TFPoint size = plot.GetPaperSize(printer);
  if (size.X > size.Y) std::swap(size.X, size.Y);
  return size;
}

TFPoint OrientedPageSize(const QPrinter& printer) {
  // The size comes back upright whichever way the paper lies, so a single swap makes it landscape.
  // Swapping the raw printable area instead could turn an already wide page upright.
  TFPoint size = GetPrinterPageSize(TPlot(), PrintablePage(printer));
  if (printer.pageLayout().orientation() == QPageLayout::Landscape) std::swap(size.X, size.Y);
  return size;
}

TFPoint DefaultPrinterPageSize() { return GetPrinterPageSize(TPlot(), DefaultPrinterPage()); }

void SetupPlotField(TPlot& plot, TFPoint PrSize) { plot.SetPlotField(PrSize, {1.0, 1.0, 1.0, 1.0}); }

void SetupScreenWindow(TPlot& plot, TPoint GrSize) {
  plot.SetScreenWindowEx(GrSize, {0, 0}, {1.0, 1.0});
}
