#pragma once

#include <string>

#include "diagram/diagram_output.h"

class QWidget;

// The file the diagram is saved in, and the format of the filter chosen for it.
struct TDiagramFile {
  std::string Name;
  TExportFormat Format = TExportFormat::efEmf;
};

// The name the save dialog offers for the diagram of the circuit file SchName: its file name
// without folder and extension; empty for a circuit without a file.
std::string ProposedDiagramName(const std::string& SchName);

// The save dialog of the diagram in the folder, offering the name: the metafile filter first and
// preselected, then SVG, PDF and PNG; a name without extension gets the chosen filter's. A file
// of the chosen name is replaced without a question. False when the user cancels.
bool ChooseDiagramFile(QWidget* parent, const std::string& folder, const std::string& name,
                       TDiagramFile& chosen);
