#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/circuit_model.h"
#include "diagram/diagram_page.h"
#include "emf/emf_types.h"
#include "plot/winplot.h"

class QIODevice;

// The diagram page drawn off the screen: into an enhanced metafile and into picture files, always
// at the true size of the plot field and with the same drawing as the window.

// An enhanced metafile of the page whose frame is the plot field of GrPlot at true size (in
// 0.01 mm), mapped at 0.1 mm per logical unit with the field's top-left corner at the
// metafile's top-left corner. Returns the file's bytes.
std::vector<uint8_t> DrawDiagramToMetafile(const TPlot& GrPlot, const TCircuitModel& model,
                                           const TDiagramPage& page,
                                           const TEmfDevice& reference = TEmfDevice());

enum class TExportFormat { efSvg, efPdf, efPng, efEmf };

// The format named by a file's extension (case ignored); false for any other.
bool ExportFormatOf(const std::string& fileName, TExportFormat& format);

// Writes the page at the true size of the layout's plot field into the device; PNG at 0.1 mm
// per pixel. False when the device does not take the data.
bool WriteDiagram(QIODevice& device, TExportFormat format, const TPlot& layout,
                  const TCircuitModel& model, const TDiagramPage& page);

// Writes the page laid out on PrSize (1 cm margins) into the file, which is replaced as a whole
// or not at all. False when the file cannot be written.
bool ExportDiagram(const std::string& fileName, TExportFormat format, TFPoint PrSize,
                   const TCircuitModel& model, const TDiagramPage& page);
