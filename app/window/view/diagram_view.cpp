/*
 * Paints the diagram page on the screen and keeps the cursor that follows the mouse. Paint draws a
 * locus in one pass; for other pages it lays the curves over a background image kept from earlier
 * paints. SetResults makes a private copy of the results to draw from, which takes the circuit's
 * current line settings before each paint. Mouse looks up the curve point under the pointer and
 * asks only for the overlay, not for a new page.
 */
#include "app/window/view/diagram_view.h"

#include <QLabel>
#include <QPainter>
#include <array>
#include <atomic>

#include "app/presentation/curve_cursor.h"
#include "app/window/view/diagram_area.h"
#include "core/model/circuit_model.h"
#include "app/window/view/screen_mapping.h"
#include "core/base/thread_team.h"
#include "diagram/diagram_layout.h"
#include "diagram/diagram_page.h"
#include "diagram/diagram_renderer.h"
#include "diagram/page_setup.h"
#include "plot/painter_surface.h"

namespace {

// A plot object draws on a canvas only while a paint lasts: Qt offers the widget's canvas
// nowhere else.
class TCanvasBinding {
 public:
  TCanvasBinding(TPlot& plot, TDrawSurface& surface) : plot_(plot) { plot_.PlotCanvas = &surface; }
  // Unbinding in the destructor also covers an exception while drawing, so the plot never keeps a
  // pointer to a surface that is gone.
  ~TCanvasBinding() { plot_.PlotCanvas = nullptr; }
  TCanvasBinding(const TCanvasBinding&) = delete;
  TCanvasBinding& operator=(const TCanvasBinding&) = delete;

 private:
  TPlot& plot_;
};

}  // namespace

TDiagramView::TDiagramView(const TCircuitState& circuit, TDiagramArea& area, QLabel& cursorText)
    : circuit_(circuit), area_(area), CursorText_(cursorText) {}

TDiagramView::~TDiagramView() = default;

void TDiagramView::SetPageSize(TFPoint size) {
  SetupPlotField(GrPlot_, size);
  PageSize_ = size;
  // A null image has no size, so the next paint finds a mismatch and draws the background for the
  // new page size.
  background_ = QImage();
  area_.update();
}

void TDiagramView::SetResults(std::shared_ptr<const TCircuitModel> results) {
  results_ = std::move(results);
  // The old hit belongs to curves that are being replaced.
  ClearCursor();
  if (results_) {
    Cursor_ = std::make_unique<TCurveCursor>(results_);
    // The results are shared and const, while Drawn() writes settings into its model: hence a
    // copy. It is made once for each set of results, not for each paint.
    drawn_ = std::make_unique<TCircuitModel>(*results_);
  } else {
    Cursor_.reset();
    drawn_.reset();
  }
}

// Brings the copy's settings up to date without a new calculation. Needs drawn_ to be set, so
// Paint checks for results first.
const TCircuitModel& TDiagramView::Drawn() {
  CopyLineSettings(*drawn_, circuit_);
  // The band is computed with its worst case anyway: its lines show or hide at once.
  drawn_->Tolerances.WorstCase = circuit_.Tolerances.WorstCase;
  return *drawn_;
}

void TDiagramView::Paint(QPainter& painter, const TDiagramPage& page) {
  if (!Calculated()) return ClearCursor();
  // Drawn() has to run before the layers below, because BackgroundKey and the curve renderers read
  // *drawn_ directly and would otherwise see the old settings.
  TDiagramRenderer renderer(Drawn(), page);
  if (page.Kind == TDiagramKind::dkLocus) {
    DrawLayer(painter, [&] { renderer.DrawDiagram(GrPlot_); });
  } else {
    DrawBackground(painter, page, renderer);
    DrawCurves(painter, page);
  }
  // The page may have changed under the cursor: it reads the curves at the mouse again.
  FindHit(page.Kind);
}

void TDiagramView::DrawBackground(QPainter& painter, const TDiagramPage& page,
                                  TDiagramRenderer& renderer) {
  const QPaintDevice& device = *painter.device();
  const QSize size(device.width() * device.devicePixelRatio(),
                   device.height() * device.devicePixelRatio());
  const TBackgroundKey key = BackgroundKey(*drawn_, page);
  // The background is drawn again only when the image size, the pixel ratio or something in the
  // key has changed; otherwise only the curves cost time.
  if (background_.size() != size || background_.devicePixelRatio() != device.devicePixelRatio() ||
      key != BackgroundKey_) {
    background_ = QImage(size, QImage::Format_ARGB32_Premultiplied);
    background_.setDevicePixelRatio(device.devicePixelRatio());
    // A new QImage holds undefined pixels, so it must be cleared before drawing.
    background_.fill(Qt::transparent);
    QPainter canvas(&background_);
    DrawLayer(canvas, [&] { renderer.DrawBackground(GrPlot_); });
    BackgroundKey_ = key;
  }
  DrawExactly(painter, {0, 0}, background_);
}

void TDiagramView::DrawCurves(QPainter& painter, const TDiagramPage& page) {
  // The two panels' curves on two cores, each onto a copy of its band of the background: the
  // same pixels as drawn one after the other onto the whole page, as their ink stays in the band.
  const TBodeLayout layout = BodeLayout(GrPlot_.PlotField);
  const TScreenMapping map(GrPlot_.PlotField, area_.size());
  const qreal ratio = background_.devicePixelRatio();
  std::array<QImage, 2> bands;
  std::array<QPoint, 2> corners;
  // false is index 0, the amplitude panel, and true is index 1, the phase panel; the drawing loop
  // below relies on the same order.
  for (const bool lower : {false, true}) {
    const TPanelFrame& f = lower ? layout.Phase : layout.Amplitude;
    // The upper left corner takes y0 + f.h, as the plot's ordinates grow upwards and pixels
    // downwards. Times the ratio, the frame is in the image's own pixels.
    const QRectF frame(map.ToPixel({f.xl, f.y0 + f.h}) * ratio, map.ToPixel({f.xr, f.y0}) * ratio);
    constexpr int kInk = 4;  // pixels of a line's ink beyond the frame, with room to spare
    // Cut to the image, so that the corner and the copy agree at its edges: a frame starting at
    // pixel 2 would begin at -2 with the ink and is cut to 0.
    const QRect band =
        frame.toAlignedRect().adjusted(-kInk, -kInk, kInk, kInk) & background_.rect();
    corners[lower] = band.topLeft();
    bands[lower] = background_.copy(band);
    bands[lower].setDevicePixelRatio(ratio);
  }
  // Shared counter handing out the panels: each index is taken exactly once, whether two threads
  // take one each or one thread takes both.
  std::atomic<int> next{0};
  RunOnCores(2, [&] {
    for (int i = next++; i < 2; i = next++) {
      // Painter, surface and plot are local to each panel, since GrPlot_ and a painter cannot
      // serve two threads at once. The image is each thread's own; the model and the page are only
      // read.
      QPainter canvas(&bands[i]);
      // Moves the band's corner to the origin, so that drawing in whole-page coordinates lands in
      // the band. The painter counts in logical units: a corner at pixel (100, 40) with ratio 2
      // shifts by (-50, -20).
      canvas.translate(-QPointF(corners[i]) / ratio);
      TPainterSurface surface(canvas);
      TPlot plot(&surface);
      SetupPlotField(plot, PageSize_);
      // The size of the whole area, not of the band, keeps the scale equal to the background's.
      SetupScreenWindow(plot, {area_.width(), area_.height()});
      canvas.setRenderHint(QPainter::Antialiasing);
      TDiagramRenderer(*drawn_, page).DrawPanelCurves(plot, i == 1);
    }
  });
  // The page's painter is used outside the threads' work, for one band after the other.
  for (int i = 0; i < 2; ++i) DrawExactly(painter, QPointF(corners[i]) / ratio, bands[i]);
}

void TDiagramView::DrawExactly(QPainter& painter, QPointF at, const QImage& image) {
  // The pixels as they are, not blended onto what lies below.
  const QPainter::CompositionMode mode = painter.compositionMode();
  // The bands already contain the background, so blending would apply it twice: a pixel of 50%
  // opacity over itself would become 75%. The caller's mode is put back afterwards.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.drawImage(at, image);
  painter.setCompositionMode(mode);
}

void TDiagramView::DrawLayer(QPainter& painter, const std::function<void()>& draw) {
  painter.setRenderHint(QPainter::Antialiasing);
  TPainterSurface surface(painter);
  // Declared after the surface and so destroyed before it: the plot lets go of the surface while
  // it still exists.
  const TCanvasBinding binding(GrPlot_, surface);
  // Set at each call, because the area may have been resized since the last one.
  SetupScreenWindow(GrPlot_, {area_.width(), area_.height()});
  draw();
}

void TDiagramView::ClearCursor() {
  Hit_.reset();
  CursorText_.clear();
}

// An empty position means that the mouse has left; FindHit then removes the cursor.
void TDiagramView::Mouse(std::optional<QPointF> position, TDiagramKind kind) {
  mouse_ = position;
  if (FindHit(kind)) area_.UpdateOverlay();
}

// Looks for the curve at the stored mouse position and updates the hit and its text. Returns
// whether the overlay needs drawing: true with a hit now or before, so that a cursor just lost is
// also wiped, false when there was none and still is none.
bool TDiagramView::FindHit(TDiagramKind kind) {
  std::optional<TCursorHit> hit;
  if (mouse_ && Cursor_) {
    const TScreenMapping map(GrPlot_.PlotField, area_.size());
    hit = Cursor_->Find(kind, GrPlot_.PlotField, map.ToPlot(*mouse_));
  }
  if (!hit && !Hit_) return false;
  if (hit) {
    Hit_ = std::make_unique<TCursorHit>(*hit);
    CursorText_.setText(QString::fromStdString(Cursor_->Text(kind, *hit)));
  } else {
    ClearCursor();
  }
  return true;
}

// The same search as the cursor's, for a given pixel, but without touching the hit or the text.
std::optional<TCursorHit> TDiagramView::HitAt(QPointF pixel, TDiagramKind kind) const {
  if (!Cursor_) return std::nullopt;
  const TScreenMapping map(GrPlot_.PlotField, area_.size());
  return Cursor_->Find(kind, GrPlot_.PlotField, map.ToPlot(pixel));
}

void TDiagramView::DrawCursor(QPainter& painter) const {
  if (!Hit_) return;
  const TScreenMapping map(GrPlot_.PlotField, area_.size());
  const TPanelFrame& p = Hit_->Panel;
  const QPointF at = map.ToPixel(Hit_->At);
  const QPointF low = map.ToPixel({p.xl, p.y0});
  const QPointF high = map.ToPixel({p.xr, p.y0 + p.h});
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 0, 150), 1, Qt::DashLine));
  // The crosshair spans only the panel in which the hit lies, from edge to edge, and crosses at
  // the curve point rather than at the mouse.
  painter.drawLine(QPointF(at.x(), low.y()), QPointF(at.x(), high.y()));
  painter.drawLine(QPointF(low.x(), at.y()), QPointF(high.x(), at.y()));
  painter.setPen(QPen(Qt::black, 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(at, 4.0, 4.0);
}
