/*
 * Edits a small INI file through the write helpers and compares its bytes after the flush, then
 * aims helpers at a folder that does not exist, where each call has to return false.
 */
#include "core/ini_file_utils.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include "test_files.h"

namespace fs = std::filesystem;

namespace {

TEST(IniFileUtils, WritesKeysInPlaceAndErasesSections) {
  const fs::path file = fs::temp_directory_path() / ("tarvolin-ini-" + std::to_string(getpid()));
  WriteBytes(file, "[Files]\r\nFile1=a\r\n[Form]\r\nTop=1\r\n");
  EXPECT_TRUE(WriteIniInteger(file, "Form", "Top", -5));
  EXPECT_TRUE(WriteIniBool(file, "Form", "Max", true));
  EXPECT_TRUE(WriteIniString(file, "Config", "DataDir", "/home/\xC3\xBC"));
  // Section names match without regard to case: files removes [Files].
  EXPECT_TRUE(EraseIniSection(file, "files"));
  EXPECT_TRUE(FlushIni(file));
  // The UTF-8 pair C3 BC is stored as the single byte FC.
  EXPECT_EQ(ReadBytes(file), "[Form]\r\nTop=-5\r\nMax=1\r\n[Config]\r\nDataDir=/home/\xFC\r\n");
  fs::remove(file);
}

TEST(IniFileUtils, ReportsAFileThatCannotBeWritten) {
  const std::string file = "/nonexistent-folder-tarvolin/settings.ini";
  EXPECT_FALSE(WriteIniString(file, "A", "k", "v"));
  EXPECT_FALSE(WriteIniBool(file, "A", "k", false));
  EXPECT_FALSE(FlushIni(file));
}

}  // namespace
