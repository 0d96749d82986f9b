#include <cstdio>
#include <string>
#include <vector>

#include "app/cli/batch_mode.h"
#include "app/cli/qt_commands.h"

int main(int argc, char* argv[]) {
  // The arguments decide first: the batch commands run without Qt, an application object or a
  // display.
  const TCommandLine line = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (line.command == TCommand::Window || line.command == TCommand::Export) {
    return RunQtCommand(line, argc, argv);
  }
  return RunBatch(line, stdout, stderr);
}
