/*
 * Resolves the folder of the running program, opens the Qt module there and passes the command
 * line to the module's entry point for the window or the export.
 */
#include "app/window_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/qt_module.h"
#include "core/messages.h"

namespace {

std::string ModulePath() {
  std::error_code ec;
  // This link names the real executable, so a start through a symlink or from another working
  // directory still finds the module.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (program.parent_path() / TARVOLIN_QT_MODULE).string();
}

}  // namespace

int RunQtCommand(const TCommandLine& line, int argc, char* argv[]) {
  const bool window = line.command == TCommand::Window;
  void* module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  const char* entry = window ? kWindowEntry : kExportEntry;
  const auto run = module ? reinterpret_cast<TQtEntry>(dlsym(module, entry)) : nullptr;
  // Null after a failed dlopen and after a failed dlsym alike.
  if (!run) {
    ReportError(stderr, msg::Format(window ? msg::kNoWindow : msg::kNoExport, dlerror()));
    return kExitFailed;
  }
  return run(line, argc, argv);
}
