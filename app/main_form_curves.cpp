// The main window's reading of the curves: the cursor with its status text, the window of
// characteristic values and the legend on the page.
#include <QAction>
#include <QLabel>
#include <QPainter>

#include "app/characteristics_window.h"
#include "app/curve_cursor.h"
#include "app/display_settings.h"
#include "app/main_form.h"
#include "app/screen_mapping.h"
#include "ui_main_form.h"

void TMainForm::SetupCurveReading() {
  connect(ui_->ItemValues, &QAction::triggered, this, &TMainForm::ItemValuesClick);
  connect(ui_->ItemLegend, &QAction::toggled, ui_->GrafikFeld, qOverload<>(&QWidget::update));
  ui_->GrafikFeld->SetMouseHandler([this](std::optional<QPointF> p) { GrafikFeldMouse(p); });
  ui_->GrafikFeld->SetOverlayHandler([this](QPainter& painter) { DrawCursor(painter); });
}

void TMainForm::SetCalculated(bool calculated) {
  Calculated_ = calculated;
  ClearCursor();
  if (calculated) {
    Cursor_ = std::make_unique<TCurveCursor>(*model_);
  } else {
    Cursor_.reset();
  }
  if (Values_ && Values_->isVisible()) Values_->SetResults(Cursor_ ? &Cursor_->Results() : nullptr);
}

bool TMainForm::LegendShown() const { return ui_->ItemLegend->isChecked(); }

QString TMainForm::CursorText() const { return CursorText_->text(); }

void TMainForm::ItemValuesClick() {
  if (!Values_) Values_ = std::make_unique<TCharacteristicsWindow>(this);
  Values_->SetResults(Cursor_ ? &Cursor_->Results() : nullptr);
  Values_->show();
  Values_->raise();
  Values_->activateWindow();
}

void TMainForm::ClearCursor() {
  Hit_.reset();
  CursorText_->clear();
}

void TMainForm::GrafikFeldMouse(std::optional<QPointF> position) {
  std::optional<TCursorHit> hit;
  const TDiagramKind kind = PageKind();
  if (position && Cursor_) {
    const TScreenMapping map(GrPlot_.PlotField, ui_->GrafikFeld->size());
    hit = Cursor_->Find(kind, GrPlot_.PlotField, map.ToPlot(*position));
  }
  if (!hit && !Hit_) return;
  if (hit) {
    Hit_ = std::make_unique<TCursorHit>(*hit);
    CursorText_->setText(QString::fromStdString(Cursor_->Text(kind, *hit)));
  } else {
    ClearCursor();
  }
  ui_->GrafikFeld->UpdateOverlay();
}

void TMainForm::DrawCursor(QPainter& painter) {
  if (!Hit_) return;
  const TScreenMapping map(GrPlot_.PlotField, ui_->GrafikFeld->size());
  const TPanelFrame& p = Hit_->Panel;
  const QPointF at = map.ToPixel(Hit_->At);
  const QPointF low = map.ToPixel({p.xl, p.y0});
  const QPointF high = map.ToPixel({p.xr, p.y0 + p.h});
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 0, 150), 1, Qt::DashLine));
  painter.drawLine(QPointF(at.x(), low.y()), QPointF(at.x(), high.y()));
  painter.drawLine(QPointF(low.x(), at.y()), QPointF(high.x(), at.y()));
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(at, 4.0, 4.0);
}
