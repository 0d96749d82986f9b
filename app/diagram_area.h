#pragma once

#include <QWidget>
#include <functional>

class QPainter;

// The diagram area: every paint request goes to the owner's handler, which draws the whole page
// afresh; without a handler, or when it draws nothing, the area shows the window's background.
class TDiagramArea : public QWidget {
 public:
  using TPaintHandler = std::function<void(QPainter& painter)>;

  explicit TDiagramArea(QWidget* parent = nullptr);

  void SetPaintHandler(TPaintHandler handler) { handler_ = std::move(handler); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TPaintHandler handler_;
};
