// The program settings file read and written without the window.
#include "app/presentation/program_settings.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A bad key costs only itself: in "partial" Left=-8 is kept although negative, Height=abc falls
// back to 550, and the two absent numbers stay 25 and 750.
TEST(ProgramSettings, MissingAndBadKeysTakeTheirDefaults) {
  const struct {
    const char* name;
    const char* file;
    TFormPos pos;
    // State=1 is taken as wsMinimized, while 3 and -1 both end as wsNormal, so a number from the
    // file must be checked before it becomes a TWindowState.
    TWindowState state;
  } cases[] = {
      {"empty", "", {25, 25, 750, 550}, TWindowState::wsNormal},
      {"partial",
       "[Form]\r\nLeft=-8\r\nHeight=abc\r\n",
       {-8, 25, 750, 550},
       TWindowState::wsNormal},
      {"minimised", "[Form]\r\nState=1\r\n", {25, 25, 750, 550}, TWindowState::wsMinimized},
      {"bad state", "[Form]\r\nState=3\r\n", {25, 25, 750, 550}, TWindowState::wsNormal},
      {"negative state", "[Form]\r\nState=-1\r\n", {25, 25, 750, 550}, TWindowState::wsNormal},
  };
  for (const auto& c : cases) {
    // None of the texts names a data path, so the documents folder passed here has to come back as
    // DataPath.
    const TProgramSettings s =
        ReadProgramSettings(TIniFile::FromBytes(c.file), "/home/u/Dokumente");
    EXPECT_EQ(s.FormPos, c.pos) << c.name;
    EXPECT_EQ(s.State, c.state) << c.name;
    EXPECT_EQ(s.DataPath, "/home/u/Dokumente") << c.name;
    EXPECT_EQ(s.SchName, "") << c.name;
    EXPECT_EQ(s.PrtName, "") << c.name;
    EXPECT_FALSE(s.Legend) << c.name;
  }
}

TEST(ProgramSettings, SettingsFolderFallsBackToTheDocumentsFolder) {
  const TTempFolder folder("settings");
  const fs::path& dir = folder.Path();
  // Neither a nor a/b exists yet, so the missing parents have to be made along with the last
  // folder.
  EXPECT_EQ(MakeSettingsFolder((dir / "a/b").string(), "/docs"), (dir / "a/b/Morvatek").string());
  EXPECT_TRUE(fs::is_directory(dir / "a/b/Morvatek"));
  WriteBytes(dir / "file", "x");  // no folder can be made below a file
  // The fallback comes back unchanged, without the subfolder added to it.
  EXPECT_EQ(MakeSettingsFolder((dir / "file").string(), "/docs"), "/docs");
  EXPECT_EQ(MakeSettingsFolder("", "/docs"), "/docs");
}

TEST(ProgramSettings, SavingKeepsOtherSectionsAndFailsQuietly) {
  const TTempFolder folder("settings");
  const fs::path ini = folder.Path() / "Tarvolin.ini";
  // Left=1 differs from the default 25 in s, which shows below that saving replaces the old value
  // while History0 survives.
  WriteBytes(ini, "[Files]\r\nHistory0=/x.nwd\r\n[Form]\r\nLeft=1\r\n");
  TProgramSettings s;
  s.PrtName = "Laser";
  ASSERT_TRUE(SaveSettingsFile(ini.string(), s));
  const TIniFile read = TIniFile::FromBytes(ReadBytes(ini));
  EXPECT_EQ(read.ReadString("Files", "History0", ""), "/x.nwd");
  EXPECT_EQ(read.ReadString("Form", "Left", ""), "25");
  EXPECT_EQ(read.ReadString("Printer", "Name", ""), "Laser");
  // A missing folder is reported through the return value alone.
  EXPECT_FALSE(SaveSettingsFile("/nonexistent-folder/Tarvolin.ini", s));
}

}  // namespace
