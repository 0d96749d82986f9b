#pragma once

#include <string>

#include "diagram/diagram_output.h"

class QWidget;

// The page sizes the save dialog offers: the printer's page, each paper of PaperChoices() in
// turn, then the size of the window's diagram.
constexpr int kPrinterPage = 0;
int WindowPageChoice();

// The file the diagram is saved in, the format it is written in and the page it is laid out on.
struct TDiagramFile {
  std::string Name;
  TExportFormat Format = TExportFormat::efEmf;
  int Page = kPrinterPage;
};

// The name the save dialog offers for the diagram of the circuit file SchName: its file name
// without folder and extension; empty for a circuit without a file.
std::string ProposedDiagramName(const std::string& SchName);

// The save dialog of the diagram in the folder, offering the name, with the filters metafile,
// SVG, PDF and PNG, and the page sizes ("Seite"); the filter of chosen.Format and the page of
// chosen.Page are preselected. A typed extension of one of these
// formats decides the format; otherwise the chosen filter does, and a name without extension
// gets its suffix. An existing file is replaced only when the user agrees. False when the user
// cancels or keeps the file.
bool ChooseDiagramFile(QWidget* parent, const std::string& folder, const std::string& name,
                       TDiagramFile& chosen);
