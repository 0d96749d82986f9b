/*
 * Loads the window library and calls through the function table that its loading fills in, so the
 * table is read only after dlopen succeeds; a failed load reports dlerror's text.
 */
#include "app/cli/qt_commands.h"

#include <dlfcn.h>

#include <cstdio>

#include "core/base/messages.h"

namespace {

TQtCommands registered;

}  // namespace

void RegisterQtCommands(const TQtCommands& commands) { registered = commands; }

int RunQtCommand(const TCommandLine& line, int argc, char* argv[]) {
  const bool window = line.command == TCommand::Window;
  if (dlopen(TARVOLIN_WINDOW_LIBRARY, RTLD_NOW) == nullptr) {
    ReportError(stderr, msg::Format(window ? msg::kNoWindow : msg::kNoExport, dlerror()));
    return kExitFailed;
  }
  return (window ? registered.window : registered.exportPicture)(line, argc, argv);
}
