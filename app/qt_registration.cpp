// Loading the window library makes its commands known to the program.
#include "app/qt_commands.h"
#include "app/qt_main.h"

namespace {

const bool registered = (RegisterQtCommands({&WindowMain, &ExportMain}), true);

}  // namespace
