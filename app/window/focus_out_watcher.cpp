/*
 * Filters the events of one widget and calls the handler on FocusOut, before the widget itself
 * gets the event.
 */
#include "app/window/focus_out_watcher.h"

#include <QFocusEvent>
#include <QWidget>

TFocusOutWatcher::TFocusOutWatcher(QWidget* watched, std::function<void()> handler)
    : QObject(watched), handler_(std::move(handler)) {
  watched->installEventFilter(this);
}

bool TFocusOutWatcher::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut) {
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
    if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
        reason != Qt::MenuBarFocusReason) {
      handler_();
    }
  }
  // The base class answers false, so the widget still handles its loss of focus.
  return QObject::eventFilter(watched, event);
}
