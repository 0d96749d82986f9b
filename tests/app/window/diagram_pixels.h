#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <memory>

#include "app/window/main_form.h"
#include "diagram/diagram_renderer.h"
#include "diagram/page_setup.h"
#include "plot/painter_surface.h"

// What the window's diagram area shows, and what it should show.

// Pixels of a curve in the default colour of the first output (red), antialiased edges aside.
inline int RedPixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++count;
    }
  }
  return count;
}

inline QImage AreaPicture(const TMainForm& form) {
  return form.findChild<QWidget*>("GrafikFeld")
      ->grab()
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The page the renderer draws for the window's circuit, on an image of the area's size.
inline QImage ExpectedPicture(TMainForm& form, TDiagramKind kind, bool legend = false) {
  const QWidget* area = form.findChild<QWidget*>("GrafikFeld");
  QImage image(area->size(), QImage::Format_RGB32);
  image.fill(area->palette().color(QPalette::Window));
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  {
    TPainterSurface surface(painter);
    TPlot plot(&surface);
    SetupPlotField(plot, form.PrSize());
    SetupScreenWindow(plot, {image.width(), image.height()});
    TDiagramPage page{kind, form.SchName(), form.Description(), TodayPageDate()};
    page.Legend = legend;
    // The results as calculated, in the circuit's line settings of now.
    const auto drawn = std::make_unique<TCircuitModel>(*form.Results());
    CopyLineSettings(*drawn, form.Circuit());
    TDiagramRenderer(*drawn, page).DrawDiagram(plot);
  }
  painter.end();
  return image;
}
