#pragma once

#include <string>

enum class TSpecialFolder { Documents, AppData };

// The user's documents folder or the folder for per-user settings, without trailing delimiter;
// empty when the desktop cannot name it.
std::string GetSpecialFolder(TSpecialFolder kind);
