/*
 * Checks the helpers that change an INI file on disk by path, where each call builds on what the
 * previous one left in the file, and their false result when writing is impossible.
 */
#include "core/io/ini_file_utils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

TEST(IniFileUtils, WritesKeysInPlaceAndErasesSections) {
  const TTempFolder folder("ini");
  const fs::path file = folder.Path() / "settings.ini";
  WriteBytes(file, "[Files]\r\nFile1=a\r\n[Form]\r\nTop=1\r\n");
  EXPECT_TRUE(WriteIniInteger(file, "Form", "Top", -5));
  EXPECT_TRUE(WriteIniBool(file, "Form", "Max", true));
  EXPECT_TRUE(WriteIniString(file, "Config", "DataDir", "/home/\xC3\xBC"));
  EXPECT_TRUE(EraseIniSection(file, "files"));
  EXPECT_TRUE(FlushIni(file));
  // [Files] was erased as "files", Max joined the existing [Form], true became 1, and ü was stored
  // as the single byte FC.
  EXPECT_EQ(ReadBytes(file), "[Form]\r\nTop=-5\r\nMax=1\r\n[Config]\r\nDataDir=/home/\xFC\r\n");
}

TEST(IniFileUtils, ReportsAFileThatCannotBeWritten) {
  // The parent folder is missing, so the file cannot be created.
  const std::string file = "/nonexistent-folder-tarvolin/settings.ini";
  EXPECT_FALSE(WriteIniString(file, "A", "k", "v"));
  EXPECT_FALSE(WriteIniBool(file, "A", "k", false));
  EXPECT_FALSE(FlushIni(file));
}

}  // namespace
