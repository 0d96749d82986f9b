#pragma once

#include <QTest>
#include <filesystem>
#include <sstream>
#include <string>

#include "tests/support/command_output.h"

// The private CUPS server of tests/private-cups.sh as a test sees it, through its own client
// programs (the script points CUPS_SERVER at it).
namespace cups {

inline std::string Run(const std::string& command) {
  return CommandOutput(command + " 2>/dev/null");
}

// Jobs the server has taken, printed or not.
inline int JobCount() {
  std::istringstream lines(Run("lpstat -W all -o"));
  int count = 0;
  for (std::string line; std::getline(lines, line);) count += !line.empty();
  return count;
}

// Waits until no job is pending any more, so that the queues' files are complete.
inline bool WaitForJobs() {
  return QTest::qWaitFor([] { return Run("lpstat -o").empty(); }, 20000);
}

// The file a queue writes each job to, from its device: lpstat shows "file:///path" as
// "///path".
inline std::filesystem::path OutputFile(const std::string& queue) {
  const std::string line = Run("lpstat -v " + queue);
  const std::size_t at = line.find(": ");
  if (at == std::string::npos) return {};
  std::string path = line.substr(at + 2);
  if (path.rfind("file:", 0) == 0) path.erase(0, 5);
  while (path.rfind("//", 0) == 0) path.erase(0, 1);
  path.erase(path.find_last_not_of(" \r\n") + 1);
  return path;
}

}  // namespace cups
