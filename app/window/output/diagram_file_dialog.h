#pragma once

#include <string>

#include "diagram/diagram_output.h"

class QWidget;

// The file the diagram is saved in, and the format it is written in.
struct TDiagramFile {
  std::string Name;
  TExportFormat Format = TExportFormat::efEmf;
};

// The name the save dialog offers for the diagram of the circuit file SchName: its file name
// without folder and extension; empty for a circuit without a file.
std::string ProposedDiagramName(const std::string& SchName);

// The save dialog of the diagram in the folder, offering the name, with the filters metafile,
// SVG, PDF and PNG; the filter of chosen.Format is preselected. A typed extension of one of these
// formats decides the format; otherwise the chosen filter does, and a name without extension
// gets its suffix. An existing file is replaced only when the user agrees. False when the user
// cancels or keeps the file.
bool ChooseDiagramFile(QWidget* parent, const std::string& folder, const std::string& name,
                       TDiagramFile& chosen);
