/*
 * Picks a printer from the installed ones in falling order of preference.
 */
#include "app/window/output/printer_choice.h"

QPrinterInfo SelectPrinter(const std::string& name) {
  const QList<QPrinterInfo> installed = QPrinterInfo::availablePrinters();
  const QString wanted = QString::fromStdString(name);
  for (const QPrinterInfo& printer : installed) {
    // An empty name matches no printer and falls through to the default.
    if (!wanted.isEmpty() && printer.printerName().compare(wanted, Qt::CaseInsensitive) == 0) {
      return printer;
    }
  }
  const QPrinterInfo standard = QPrinterInfo::defaultPrinter();
  // With nothing installed the null default is returned, so first() never meets an empty list.
  if (!standard.isNull() || installed.isEmpty()) return standard;
  return installed.first();
}
