/*
 * Runs commands through a shell pipe, which is drained before pclose waits for the exit status.
 */
#include "tests/support/command_output.h"

#include <sys/wait.h>

#include <cstdio>

#include "tests/support/files.h"

TCommandRun RunCommand(const std::string& command) {
  TCommandRun run;
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  run.output = ReadToEnd(pipe);
  const int status = pclose(pipe);
  // A command ending with exit 3 gives 3; one killed by a signal gives -1.
  run.status = status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string CommandOutput(const std::string& command) {
  TCommandRun run = RunCommand(command);
  return run.status == 0 ? std::move(run.output) : std::string();
}
