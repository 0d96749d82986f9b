/*
 * Cuts the build's version to the wanted length and sets it behind the program's name.
 */
#include "core/base/program_info.h"

const char* ProgramVersion() { return TARVOLIN_VERSION; }

std::string VersionName(int parts) {
  const std::string version = ProgramVersion();
  std::size_t end = std::string::npos;
  for (std::size_t from = 0; parts > 0; --parts, from = end + 1) {
    end = version.find('.', from);
    if (end == std::string::npos) break;
  }
  return std::string(PrgName) + " (Vers. " + version.substr(0, end) + ")";
}
