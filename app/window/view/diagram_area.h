#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>
#include <optional>

class QMouseEvent;
class QPainter;
class QWheelEvent;

// What the mouse does over the area besides moving: buttons and the wheel.
class TAreaInput {
 public:
  virtual ~TAreaInput() = default;
  virtual void Press(const QMouseEvent& event) = 0;
  virtual void Move(const QMouseEvent& event) = 0;
  virtual void Release(const QMouseEvent& event) = 0;
  virtual void DoubleClick(const QMouseEvent& event) = 0;
  virtual void Wheel(const QWheelEvent& event) = 0;
};

// The diagram area: a paint request goes to the owner's page handler, which draws the whole page
// afresh; without a handler, or when it draws nothing, the area shows the window's background.
// The page is kept as a picture, so that a marker drawn over it by the overlay handler (the
// cursor) follows the mouse without drawing the page again.
class TDiagramArea : public QWidget {
 public:
  using TPaintHandler = std::function<void(QPainter& painter)>;
  // The mouse position over the area, or nothing when it left.
  using TMouseHandler = std::function<void(std::optional<QPointF> position)>;

  explicit TDiagramArea(QWidget* parent = nullptr);

  void SetPaintHandler(TPaintHandler handler) { handler_ = std::move(handler); }
  void SetOverlayHandler(TPaintHandler handler) { overlay_ = std::move(handler); }
  void SetMouseHandler(TMouseHandler handler) { mouse_ = std::move(handler); }
  // Where presses, drags and the wheel go; none: nowhere. Not owned.
  void SetInput(TAreaInput* input) { input_ = input; }

  // Repaints only what the overlay handler draws; the page stays as it was.
  void UpdateOverlay();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void DrawPage();

  TPaintHandler handler_;
  TPaintHandler overlay_;
  TMouseHandler mouse_;
  TAreaInput* input_ = nullptr;
  QPixmap page_;
  bool overlayOnly_ = false;
};
