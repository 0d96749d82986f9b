/*
 * Renders the page once per format into memory and gathers the results as alternatives in one
 * clipboard object, which the caller owns.
 */
#include "diagram/diagram_clipboard.h"

#include <QBuffer>
#include <QMimeData>

#include "diagram/diagram_output.h"

std::unique_ptr<QMimeData> DiagramMimeData(const TPlot& GrPlot, const TCircuitModel& model,
                                           const TDiagramPage& page) {
  auto data = std::make_unique<QMimeData>();
  const std::pair<TExportFormat, const char*> formats[] = {{TExportFormat::efEmf, "image/x-emf"},
                                                           {TExportFormat::efSvg, "image/svg+xml"},
                                                           {TExportFormat::efPng, "image/png"}};
  for (const auto& [format, type] : formats) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // A format that fails to write is left out without an error, so the result may hold fewer
    // entries or none.
    if (WriteDiagram(buffer, format, GrPlot, model, page)) {
      data->setData(QString::fromLatin1(type), buffer.data());
    }
  }
  return data;
}
