/*
 * Turns one diagram page into SVG, PDF, PNG or EMF bytes. ExportDiagram lays the page out, opens
 * the target and passes it to WriteDiagram, which picks the writer for the format. SVG, PDF and
 * PNG go through PaintTo and a QPainter, EMF through a surface of its own. Both routes meet in
 * DrawFieldAtTrueSize, so the formats share the drawing and differ only in the surface beneath it.
 * Failures come back as false.
 */
#include "diagram/diagram_output.h"

#include <QIODevice>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QString>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>
#include <filesystem>

#include "diagram/diagram_renderer.h"
#include "diagram/page_setup.h"
#include "plot/emf_surface.h"
#include "plot/painter_surface.h"

namespace {

// Picture files are drawn at 0.1 mm per pixel, the plot's device unit.
constexpr int kDotsPerInch = 254;
// Must agree with kDotsPerInch: 254 dots over 25.4 mm are 10 per mm, hence 10000 per metre.
constexpr int kDotsPerMeter = 10000;

// In units of 0.1 mm: a field 2770 units wide gives 2770 pixels, or 277 mm. The height is positive
// only while Top lies above Bottom.
QSize FieldSize(const TPlot& plot) {
  return {plot.WindField.Right - plot.WindField.Left, plot.WindField.Top - plot.WindField.Bottom};
}

// The page of the layout's plot field at true size, 0.1 mm per logical unit, its top-left
// corner at the surface's top-left corner.
void DrawFieldAtTrueSize(TDrawSurface& surface, const TPlot& layout, const TCircuitModel& model,
                         const TDiagramPage& page) {
  // A new plot bound to the target takes over just the two fields, so the caller's layout stays
  // untouched and can serve several outputs.
  TPlot plot(&surface);
  plot.PlotField = layout.PlotField;
  plot.WindField = layout.WindField;
  plot.SetClipWindow(plot.WindField);
  TDiagramRenderer(model, page).DrawDiagram(plot);
}

// The surface lives only within this call, so it is gone before PaintTo ends the painter it was
// built on.
void DrawOnPainter(QPainter& painter, const TPlot& layout, const TCircuitModel& model,
                   const TDiagramPage& page) {
  painter.setRenderHint(QPainter::Antialiasing);
  TPainterSurface surface(painter);
  DrawFieldAtTrueSize(surface, layout, model, page);
}

bool PaintTo(QPaintDevice& device, const TPlot& layout, const TCircuitModel& model,
             const TDiagramPage& page) {
  QPainter painter;
  if (!painter.begin(&device)) return false;
  DrawOnPainter(painter, layout, model, page);
  // Ended explicitly rather than by the destructor, so that the result can be returned and the
  // device is finished before the caller goes on.
  return painter.end();
}

bool WriteSvg(QIODevice& file, const TPlot& layout, const TCircuitModel& model,
              const TDiagramPage& page) {
  QSvgGenerator svg;
  svg.setOutputDevice(&file);
  svg.setResolution(kDotsPerInch);
  svg.setSize(FieldSize(layout));
  // With the view box equal to the size, one drawing unit is one dot at the set resolution; 2770
  // units come out as 277 mm.
  svg.setViewBox(QRect(QPoint(0, 0), FieldSize(layout)));
  svg.setTitle(QString::fromStdString(page.Description));
  return PaintTo(svg, layout, model, page);
}

bool WritePdf(QIODevice& file, const TPlot& layout, const TCircuitModel& model,
              const TDiagramPage& page) {
  QPdfWriter pdf(&file);
  pdf.setResolution(kDotsPerInch);
  pdf.setTitle(QString::fromStdString(page.Description));
  pdf.setCreator("Tarvolin");
  const QSize field = FieldSize(layout);
  // Dividing by 10.0 keeps tenths of a millimetre (2775 gives 277.5). Portrait leaves width and
  // height unswapped even for a wide field, and empty margins put the painter's origin on the page
  // corner.
  pdf.setPageLayout(QPageLayout(QPageSize(QSizeF(field.width() / 10.0, field.height() / 10.0),
                                          QPageSize::Millimeter),
                                QPageLayout::Portrait, QMarginsF()));
  return PaintTo(pdf, layout, model, page);
}

bool WritePng(QIODevice& file, const TPlot& layout, const TCircuitModel& model,
              const TDiagramPage& page) {
  QImage image(FieldSize(layout), QImage::Format_RGB32);
  // An empty field or a failed allocation gives a null image, which cannot be painted on.
  if (image.isNull()) return false;
  image.setDotsPerMeterX(kDotsPerMeter);
  image.setDotsPerMeterY(kDotsPerMeter);
  // A new QImage has uninitialised pixels, so the background must be filled before drawing.
  image.fill(Qt::white);
  return PaintTo(image, layout, model, page) && image.save(&file, "PNG");
}

bool WriteEmf(QIODevice& file, const TPlot& layout, const TCircuitModel& model,
              const TDiagramPage& page) {
  const std::vector<uint8_t> bytes = DrawDiagramToMetafile(layout, model, page);
  // A short write and the error result -1 both differ from the full size and so count as failure.
  return file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
         static_cast<qint64>(bytes.size());
}

}  // namespace

std::vector<uint8_t> DrawDiagramToMetafile(const TPlot& GrPlot, const TCircuitModel& model,
                                           const TDiagramPage& page,
                                           const TEmfDevice& reference) {
  TEmfSurface surface(reference);
  DrawFieldAtTrueSize(surface, GrPlot, model, page);

  const QSize field = FieldSize(GrPlot);
  // The frame counts in 0.01 mm, ten to a field unit: 2770 becomes 27700.
  surface.Writer().SetFrame({0, 0, field.width() * 10, field.height() * 10});
  // The explicit length of 17 (8 + 1 + 8) keeps the embedded NUL between the two parts; without it
  // the string would end there.
  surface.Writer().SetDescription(std::string("Tarvolin\0Diagramm", 17));
  return surface.Writer().Bytes();
}

// Only the last extension counts, so "a.old.PNG" gives ".png". On false, format keeps its earlier
// value.
bool ExportFormatOf(const std::string& fileName, TExportFormat& format) {
  std::string ext = std::filesystem::path(fileName).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  const std::pair<const char*, TExportFormat> known[] = {{".svg", TExportFormat::efSvg},
                                                         {".pdf", TExportFormat::efPdf},
                                                         {".png", TExportFormat::efPng},
                                                         {".emf", TExportFormat::efEmf}};
  for (const auto& [name, f] : known) {
    if (ext == name) {
      format = f;
      return true;
    }
  }
  return false;
}

bool WriteDiagram(QIODevice& device, TExportFormat format, const TPlot& layout,
                  const TCircuitModel& model, const TDiagramPage& page) {
  switch (format) {
    case TExportFormat::efSvg: return WriteSvg(device, layout, model, page);
    case TExportFormat::efPdf: return WritePdf(device, layout, model, page);
    case TExportFormat::efPng: return WritePng(device, layout, model, page);
    case TExportFormat::efEmf: return WriteEmf(device, layout, model, page);
  }
  return false;
}

bool ExportDiagram(const std::string& fileName, TExportFormat format, TFPoint PrSize,
                   const TCircuitModel& model, const TDiagramPage& page) {
  TPlot layout;
  SetupPlotField(layout, PrSize);
  // QSaveFile gathers the data in a temporary file and puts it in the target's place in commit(),
  // which also fails if an earlier write did.
  QSaveFile file(QString::fromStdString(fileName));
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (!WriteDiagram(file, format, layout, model, page)) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}
