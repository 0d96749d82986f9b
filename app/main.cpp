#include <QApplication>
#include <QMessageBox>

#include <cstdio>
#include <memory>

#include "app/batch_mode.h"
#include "core/circuit_file.h"
#include "core/program_info.h"

namespace {

// Until the main window exists: loads the circuit named on the command line, computes it and
// says how that went.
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

int main(int argc, char* argv[]) {
  // Arguments first: the batch commands run without an application object or a display.
  const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.command != TCommand::Window) return RunBatch(line, stdout, stderr);
  if (line.circuit.empty()) {
    std::fputs(UsageText().c_str(), stdout);
    return kExitOk;
  }
  QApplication app(argc, argv);
  return ShowCircuit(line.circuit);
}
