#pragma once

#include <string>

// A shell command run to its end.
struct TCommandRun {
  int status = -1;     // the exit status; -1 when it could not run or was killed
  std::string output;  // what it wrote to standard output
};

TCommandRun RunCommand(const std::string& command);
// What a shell command writes to standard output; empty when it cannot be run or fails.
std::string CommandOutput(const std::string& command);
