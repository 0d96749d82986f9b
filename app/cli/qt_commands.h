#pragma once

#include "app/cli/batch_mode.h"

// The commands that need Qt (the window and --export) live in the window library, which the
// program loads only for them: the batch calculation then starts without loading any of Qt's
// libraries. The window library lies beside the program and is found through the program's run
// path ($ORIGIN); when loaded it registers its commands here.

using TQtCommand = int (*)(const TCommandLine& line, int argc, char* argv[]);

struct TQtCommands {
  TQtCommand window = nullptr;
  TQtCommand exportPicture = nullptr;
};

void RegisterQtCommands(const TQtCommands& commands);

// Loads the window library and runs the window or the export the command line asks for;
// returns the exit status.
int RunQtCommand(const TCommandLine& line, int argc, char* argv[]);
