#pragma once

#include <memory>

#include "core/model/circuit_model.h"
#include "diagram/diagram_page.h"
#include "plot/winplot.h"

class QMimeData;

// The page for the clipboard at the true size of GrPlot's plot field, as "image/x-emf" (the same
// bytes a metafile file gets) for office programs, "image/svg+xml" for vector editors and
// "image/png" for image programs.
std::unique_ptr<QMimeData> DiagramMimeData(const TPlot& GrPlot, const TCircuitModel& model,
                                           const TDiagramPage& page);
