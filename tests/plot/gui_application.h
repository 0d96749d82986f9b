#pragma once

#include <QGuiApplication>

// Qt's fonts need a GUI application object. Tests and benchmarks make one on first use, on the offscreen
// platform unless another is chosen, and keep it to the end of the process.
inline void EnsureGuiApplication() {
  if (QGuiApplication::instance() != nullptr) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "tarvolin";
  static char* argv[] = {name, nullptr};
  static QGuiApplication app(argc, argv);
}
