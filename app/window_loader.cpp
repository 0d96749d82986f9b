#include "app/window_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/batch_mode.h"
#include "core/messages.h"
#include "core/program_info.h"

namespace {

using TWindowMain = int (*)(int, char**);

std::string ModulePath() {
  std::error_code ec;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (program.parent_path() / TARVOLIN_WINDOW_MODULE).string();
}

}  // namespace

int RunWindow(int argc, char* argv[]) {
  void* module = dlopen(ModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto windowMain =
      module ? reinterpret_cast<TWindowMain>(dlsym(module, "TarvolinWindowMain")) : nullptr;
  if (!windowMain) {
    std::fprintf(stderr, "%s: %s\n", PrgName,
                 msg::WithFullStop(msg::Format(msg::kNoWindow, dlerror())).c_str());
    return kExitFailed;
  }
  return windowMain(argc, argv);
}
