// Loading the window library makes its commands known to the program.
#include "app/cli/qt_commands.h"
#include "app/window/qt_main.h"

namespace {

const bool registered = (RegisterQtCommands({&WindowMain, &ExportMain}), true);

}  // namespace
