#pragma once

#include <QString>
#include <memory>

#include "core/circuit_model.h"
#include "diagram/diagram_page.h"
#include "plot/winplot.h"

class QMimeData;

// The MIME types of the page on the clipboard: the metafile for office programs, SVG for vector
// editors, PNG for image programs.
inline const QString kEmfMimeType = QStringLiteral("image/x-emf");
inline const QString kSvgMimeType = QStringLiteral("image/svg+xml");
inline const QString kPngMimeType = QStringLiteral("image/png");

// The page for the clipboard at the true size of GrPlot's plot field: the metafile (the same
// bytes a metafile file gets), SVG and PNG of the same drawing.
std::unique_ptr<QMimeData> DiagramMimeData(const TPlot& GrPlot, const TCircuitModel& model,
                                           const TDiagramPage& page);
