#include "diagram/page_setup.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <utility>

std::optional<TPrinterPage> PrinterPage(const QPrinterInfo& info) {
  if (info.isNull()) return std::nullopt;
  // Built from the printer's own description, so that its margins and paper apply.
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setPageSize(info.defaultPageSize());
  printer.setPageOrientation(QPageLayout::Portrait);
  const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
  return TPrinterPage{static_cast<int32_t>(std::lround(area.width())),
                      static_cast<int32_t>(std::lround(area.height()))};
}

std::optional<TPrinterPage> DefaultPrinterPage() {
  return PrinterPage(QPrinterInfo::defaultPrinter());
}

TFPoint GetPrinterPageSize(const TPlot& plot, const std::optional<TPrinterPage>& printer) {
  TFPoint size = plot.GetPaperSize(printer);
  if (size.X > size.Y) std::swap(size.X, size.Y);
  return size;
}

TFPoint DefaultPrinterPageSize() { return GetPrinterPageSize(TPlot(), DefaultPrinterPage()); }

void SetupPlotField(TPlot& plot, TFPoint PrSize) { plot.SetPlotField(PrSize, {1.0, 1.0, 1.0, 1.0}); }

void SetupScreenWindow(TPlot& plot, TPoint GrSize) {
  plot.SetScreenWindowEx(GrSize, {0, 0}, {1.0, 1.0});
}
