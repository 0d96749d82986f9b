#pragma once

#include <string>

enum class TSpecialFolder { Documents, AppData, Desktop };

// The user's documents folder, the folder for per-user settings or the desktop folder, without
// trailing delimiter; empty when the desktop cannot name it.
std::string GetSpecialFolder(TSpecialFolder kind);
