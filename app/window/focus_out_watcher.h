#pragma once

#include <QObject>
#include <functional>

class QWidget;

// Runs a handler when the keyboard focus leaves the watched widget for another control of its
// window; not when another window, a menu or a popup takes it for a while.
class TFocusOutWatcher : public QObject {
 public:
  TFocusOutWatcher(QWidget* watched, std::function<void()> handler);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void()> handler_;
};
