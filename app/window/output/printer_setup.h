#pragma once

#include <memory>

class QPrinter;
class QWidget;

// The printer set-up dialog, started on the current printer and its paper. Returns the printer
// chosen on the paper chosen, portrait; a printer picked without picking a paper comes on its own
// default paper. Nothing when the user cancels.
std::unique_ptr<QPrinter> ChoosePrinter(QWidget* parent, const QPrinter& current);
