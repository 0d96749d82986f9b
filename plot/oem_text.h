#pragma once

#include <string>

// Converts text in the old DOS character set (code page 437, one byte per character) to the
// UTF-8 text the plot draws. Characters the Windows character set (1252) has no equivalent for
// become blanks; character 21, the DOS paragraph sign, becomes "§".
std::string OemToAnsi(const std::string& oem);
