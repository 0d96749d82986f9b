/*
 * Runs GetShortcutInfo against real files in a temporary folder that each test gets afresh.
 * Symbolic links must give an absolute target, link entries in .desktop files must give their URL,
 * and other input must be refused. A shortcut record filled beforehand shows which fields a call
 * clears and what it leaves alone when it fails.
 */
#include "widgets/folders/shortcut_info.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

class ShortcutInfoTest : public ::testing::Test {
 protected:
  // The links folder must exist before a link is created in it. It also gives the relative case a
  // level to climb out of.
  void SetUp() override { fs::create_directories(dir_ / "links"); }

  TTempFolder folder_{"shortcut"};
  // Members are initialised in the order of declaration, so folder_ has to stay above dir_, which
  // reads its path.
  const fs::path dir_ = folder_.Path();
};

TEST_F(ShortcutInfoTest, SymbolicLinkGivesAnAbsoluteTarget) {
  struct Case {
    const char* name;
    fs::path target;
    std::string expected;
  };
  const Case cases[] = {
      {"relative", "../daten/kreise", (dir_ / "daten" / "kreise").string()},
      {"absolute", "/usr/share", "/usr/share"},
      {"broken", "fehlt", (dir_ / "links" / "fehlt").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path link = dir_ / "links" / c.name;
    // The targets "daten/kreise" and "fehlt" are not created, so the link has to be resolved from
    // its text rather than by finding the target.
    fs::create_symlink(c.target, link);
    TShortcutInfo info{"alt", "alt", "alt", "alt"};
    ASSERT_TRUE(GetShortcutInfo(link.string(), info));
    EXPECT_EQ(info.Target, c.expected);
    // The fields started as "alt", so an empty sum proves that old values were cleared.
    EXPECT_EQ(info.Arguments + info.Description + info.WorkingDir, "");
  }
}

TEST_F(ShortcutInfoTest, DesktopLinkGivesItsUrlAsPath) {
  const fs::path file = dir_ / "daten.desktop";
  WriteBytes(file,
             "[Desktop Entry]\nType=Link\nName=Daten\nURL=file:///home/u/Meine%20Daten\n"
             "Comment=Schaltungen für Übungen\nPath=/home/u\n");
  TShortcutInfo info;
  ASSERT_TRUE(GetShortcutInfo(file.string(), info));
  EXPECT_EQ(info.Target, "/home/u/Meine Daten");
  EXPECT_EQ(info.Description, "Schaltungen für Übungen");
  EXPECT_EQ(info.WorkingDir, "/home/u");
  EXPECT_EQ(info.Arguments, "");

  // The same record is passed again, so the description of the first file must not survive. Only
  // the file URL lost its %20 above; a web address keeps it.
  WriteBytes(file, "[Desktop Entry]\nType=Link\nURL=https://example.org/a%20b\n");
  ASSERT_TRUE(GetShortcutInfo(file.string(), info));
  EXPECT_EQ(info.Target, "https://example.org/a%20b");
  EXPECT_EQ(info.Description, "");
}

TEST_F(ShortcutInfoTest, AnythingElseIsNoShortcut) {
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"application", "[Desktop Entry]\nType=Application\nExec=tarvolin\nURL=file:///tmp\n"},
      {"link without URL", "[Desktop Entry]\nType=Link\nName=Leer\n"},
      {"other group", "[Other]\nType=Link\nURL=file:///tmp\n"},
      {"plain text", "Kein Verweis\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = dir_ / "x.desktop";
    WriteBytes(file, c.text);
    TShortcutInfo info{"alt", "", "", ""};
    EXPECT_FALSE(GetShortcutInfo(file.string(), info));
    // A refused file leaves the record as the caller had it.
    EXPECT_EQ(info.Target, "alt");
  }
  TShortcutInfo info;
  EXPECT_FALSE(GetShortcutInfo((dir_ / "missing.desktop").string(), info));
  EXPECT_FALSE(GetShortcutInfo(dir_.string(), info));
}

}  // namespace
