// How the program is put together: the batch commands load no Qt library, the window library
// shares the one engine with the program, and a missing window library is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/command_output.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path kProgram = TARVOLIN_EXE;
const std::string kLowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";

// The command's standard output and standard error together.
TCommandRun Shell(const std::string& command) { return RunCommand(command + " 2>&1"); }

TEST(ProgramLoading, CsvLoadsNoQtLibrary) {
  const TCommandRun run =
      Shell("LD_DEBUG=libs " + kProgram.string() + " --csv /dev/null " + kLowPass);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("libtarvolin_core.so"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("libQt6"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(TARVOLIN_WINDOW_LIBRARY), std::string::npos) << run.output;
}

// The number settings made at start must reach every layer: the window library holds no copy
// of the engine's state but uses the program's.
TEST(ProgramLoading, WindowLibrarySharesTheEngine) {
  const fs::path window = kProgram.parent_path() / TARVOLIN_WINDOW_LIBRARY;
  const TCommandRun needed = Shell("readelf -d " + window.string());
  EXPECT_NE(needed.output.find("[libtarvolin_core.so]"), std::string::npos) << needed.output;
  const TCommandRun defined = Shell("nm -D --defined-only -C " + window.string());
  EXPECT_EQ(defined.status, 0);
  EXPECT_EQ(defined.output.find("SetDecimalSeparator"), std::string::npos);
  const TCommandRun runPath = Shell("readelf -d " + kProgram.string());
  EXPECT_NE(runPath.output.find("[$ORIGIN"), std::string::npos) << runPath.output;
}

TEST(ProgramLoading, MissingWindowLibraryIsReported) {
  const TTempFolder folder("loading");
  const fs::path& dir = folder.Path();
  for (const fs::path& file : {kProgram, fs::path(TARVOLIN_CORE_LIBRARY),
                               fs::path(TARVOLIN_BATCH_LIBRARY)}) {
    fs::copy_file(file, dir / file.filename());
  }
  const std::string program = (dir / kProgram.filename()).string();
  const TCommandRun window = Shell(program + " " + kLowPass);
  EXPECT_EQ(window.status, 1);
  EXPECT_EQ(window.output.rfind("Tarvolin: Das Programmfenster kann nicht geladen werden: ", 0), 0u)
      << window.output;
  const TCommandRun picture =
      Shell(program + " --export " + (dir / "x.png").string() + " " + kLowPass);
  EXPECT_EQ(picture.status, 1);
  EXPECT_EQ(picture.output.rfind("Tarvolin: Die Diagrammausgabe kann nicht geladen werden: ", 0),
            0u)
      << picture.output;
  // The batch commands need no window library.
  EXPECT_EQ(Shell(program + " --csv /dev/null " + kLowPass).status, 0);
}

}  // namespace
