#include "app/window/output/printer_setup.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "diagram/page_setup.h"

std::unique_ptr<QPrinter> ChoosePrinter(QWidget* parent, const QPrinter& current) {
  // Qt's dialog changes the printer it shows even when it is cancelled: it gets a copy.
  std::unique_ptr<QPrinter> printer = MakePrinter(QPrinterInfo(current));
  printer->setPageSize(current.pageLayout().pageSize());
  const QString name = printer->printerName();
  const QPageSize paper = printer->pageLayout().pageSize();

  QPrintDialog dialog(printer.get(), parent);
  dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
  if (dialog.exec() != QDialog::Accepted) return nullptr;

  // The dialog keeps the paper when the printer changes; a new printer brings its own instead.
  const QPrinterInfo chosen(*printer);
  if (!chosen.isNull() && printer->printerName() != name &&
      printer->pageLayout().pageSize().isEquivalentTo(paper)) {
    printer->setPageSize(chosen.defaultPageSize());
  }
  // The orientation chosen stays: the page is laid out on the paper as it lies.
  return printer;
}
