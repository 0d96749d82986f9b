#include <QApplication>
#include <QMessageBox>

#include <memory>
#include <string>

#include "app/qt_module.h"
#include "core/circuit_file.h"
#include "core/program_info.h"

namespace {

// Until the main window exists: loads the circuit named on the command line and says what it is.
int ShowCircuit(const std::string& name) {
  auto model = std::make_unique<TCircuitModel>();
  TCircuitView view;
  const bool loaded = LoadCircuit(name, *model, view) == TLoadResult::Loaded;
  QMessageBox::information(nullptr, PrgName,
                           loaded ? QString::fromStdString(view.Description())
                                  : QString::fromStdString(name) + " ?");
  return loaded ? kExitOk : kExitBadInput;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int TarvolinWindowMain(const TCommandLine& line,
                                                                          int argc, char* argv[]) {
  QApplication app(argc, argv);
  return ShowCircuit(line.circuit);
}
