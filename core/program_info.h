#pragma once

// The program's name as the title bar, the messages and the settings folder use it.
inline constexpr const char* PrgName = "Tarvolin";
