#pragma once

#include "app/batch_mode.h"

// The window, the export of pictures and everything else that needs Qt live in a module of
// their own, loaded only when wanted: the batch calculation then starts without loading Qt's
// libraries.

// Loads the Qt module next to the program and runs the window or the export the command line
// asks for; returns the exit status.
int RunQtCommand(const TCommandLine& line, int argc, char* argv[]);
