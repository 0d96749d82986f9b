#pragma once

#include "app/batch_mode.h"

// The entry points of the Qt module, looked up by name after loading it.
using TQtEntry = int (*)(const TCommandLine& line, int argc, char* argv[]);
inline constexpr const char* kWindowEntry = "TarvolinWindowMain";
inline constexpr const char* kExportEntry = "TarvolinExportMain";
