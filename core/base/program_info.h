#pragma once

#include <string>

// The program's name as the title bar, the messages and the settings folder use it.
inline constexpr const char* PrgName = "Tarvolin";
// The folder of the maker's settings files, below the per-user settings folder.
inline constexpr const char* kSettingsFolderName = "Morvatek";

// The build's version, for instance "4.0.0.0".
const char* ProgramVersion();

// The name with the version's first `parts` numbers: 3 gives "Tarvolin (Vers. 4.0.0)" for the
// title bar, the about box and --version; 2 gives "Tarvolin (Vers. 4.0)" for the page footer.
std::string VersionName(int parts);
