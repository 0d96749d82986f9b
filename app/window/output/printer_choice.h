#pragma once

#include <QPrinterInfo>
#include <string>

// The printer the window prints on: the installed printer named `name` (letter case ignored),
// otherwise the system's default printer, otherwise the first installed one. A null printer when
// none is installed.
QPrinterInfo SelectPrinter(const std::string& name);
