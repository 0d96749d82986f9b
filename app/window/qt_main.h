#pragma once

#include "app/cli/batch_mode.h"

// The commands of the window library: each makes the application object and runs to the end.
int WindowMain(const TCommandLine& line, int argc, char* argv[]);
int ExportMain(const TCommandLine& line, int argc, char* argv[]);
