#include "diagram/diagram_clipboard.h"

#include <QBuffer>
#include <QMimeData>

#include "diagram/diagram_output.h"

std::unique_ptr<QMimeData> DiagramMimeData(const TPlot& GrPlot, const TCircuitModel& model,
                                           const TDiagramPage& page) {
  auto data = std::make_unique<QMimeData>();
  const std::pair<TExportFormat, QString> formats[] = {{TExportFormat::efEmf, kEmfMimeType},
                                                       {TExportFormat::efSvg, kSvgMimeType},
                                                       {TExportFormat::efPng, kPngMimeType}};
  for (const auto& [format, type] : formats) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (WriteDiagram(buffer, format, GrPlot, model, page)) data->setData(type, buffer.data());
  }
  return data;
}
