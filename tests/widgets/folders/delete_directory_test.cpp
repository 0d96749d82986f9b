#include "widgets/folders/delete_directory.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/support/files.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_mount.h"
#include "tests/support/undeletable_file.h"

namespace fs = std::filesystem;

// Found by argument-dependent lookup, so it stays beside the type's namespace.
void PrintTo(const TDeleteCounts& c, std::ostream* os) {
  *os << "{Folders " << c.Folders << ", Files " << c.Files << ", Failures " << c.Failures << "}";
}

namespace {

class DeleteDirectoryTest : public ::testing::Test {
 protected:
  TTempFolder folder_{"delete"};

  // Folders end with "/", everything else is a file with a line of text.
  fs::path Make(std::initializer_list<const char*> entries) {
    for (const std::string entry : entries) {
      const fs::path path = root_ / entry;
      fs::create_directories(entry.back() == '/' ? path : path.parent_path());
      if (entry.back() != '/') WriteBytes(path, "x\n");
    }
    return root_ / "base";
  }

  const fs::path root_ = folder_.Path();
};

TEST_F(DeleteDirectoryTest, CountsWhatItRemoves) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> tree;
    const char* sub;
    bool deleteBase;
    TDeleteCounts expected;
    bool baseStays;
  };
  const Case cases[] = {
      {"empty folder", {"base/"}, "", true, {1, 0, 0}, false},
      {"empty folder kept", {"base/"}, "", false, {0, 0, 0}, true},
      {"two folders with three files",
       {"base/a/1", "base/a/2", "base/b/3"},
       "",
       true,
       {3, 3, 0},
       false},
      {"contents only", {"base/a/1", "base/a/2", "base/b/3", "base/4"}, "", false, {2, 4, 0}, true},
      {"sub path", {"base/a/x/1", "base/a/2", "base/b/3"}, "a", false, {2, 2, 0}, true},
      {"hidden entries", {"base/.h/.1", "base/.2"}, "", true, {2, 2, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "base");
    const fs::path base = Make(c.tree);
    TDeleteCounts counts;
    DeleteDirectory(base.string(), c.sub, c.deleteBase, counts);
    EXPECT_EQ(counts, c.expected);
    EXPECT_EQ(fs::exists(base), c.baseStays);
    if (c.baseStays && *c.sub == 0) {
      EXPECT_TRUE(fs::is_empty(base));
    }
  }
}

TEST_F(DeleteDirectoryTest, AddsToTheCountersItIsGiven) {
  const fs::path base = Make({"base/a/1"});
  TDeleteCounts counts{10, 20, 30};
  DeleteDirectory(base.string(), "", true, counts);
  EXPECT_EQ(counts, (TDeleteCounts{12, 21, 30}));
}

TEST_F(DeleteDirectoryTest, MissingFolderChangesNothing) {
  TDeleteCounts counts{1, 2, 3};
  DeleteDirectory((root_ / "missing").string(), "", true, counts);
  DeleteDirectory(root_.string(), "missing", true, counts);
  EXPECT_EQ(counts, (TDeleteCounts{1, 2, 3}));
}

TEST_F(DeleteDirectoryTest, ReadOnlyFilesAndFoldersAreDeleted) {
  const fs::path base = Make({"base/ro/1", "base/2"});
  fs::permissions(base / "ro" / "1", fs::perms::owner_read);
  fs::permissions(base / "2", fs::perms::owner_read);
  TDeleteCounts counts;
  DeleteDirectory(base.string(), "", true, counts);
  EXPECT_EQ(counts, (TDeleteCounts{2, 2, 0}));
  EXPECT_FALSE(fs::exists(base));
}

// Links are removed, never followed: deleting through a link must not empty its target.
TEST_F(DeleteDirectoryTest, LinksGoTheirTargetsStay) {
  const fs::path base = Make({"base/a/1", "outside/kept/2", "outside/3"});
  fs::create_directory_symlink(root_ / "outside", base / "a" / "folder-link");
  fs::create_symlink(root_ / "outside" / "3", base / "file-link");
  fs::create_symlink(root_ / "nowhere", base / "broken-link");
  TDeleteCounts counts;
  DeleteDirectory(base.string(), "", true, counts);
  EXPECT_EQ(counts, (TDeleteCounts{3, 3, 0}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(base)));
  EXPECT_TRUE(fs::exists(root_ / "outside" / "kept" / "2"));
  EXPECT_TRUE(fs::exists(root_ / "outside" / "3"));
}

TEST_F(DeleteDirectoryTest, BaseThatIsALinkLosesOnlyTheLink) {
  Make({"outside/1"});
  const fs::path link = root_ / "link";
  fs::create_directory_symlink(root_ / "outside", link);
  for (const std::string& name : {link.string(), link.string() + "/"}) {
    SCOPED_TRACE(name);
    if (!fs::exists(fs::symlink_status(link)))
      fs::create_directory_symlink(root_ / "outside", link);
    TDeleteCounts counts;
    DeleteDirectory(name, "", true, counts);
    EXPECT_EQ(counts, (TDeleteCounts{1, 0, 0}));
    EXPECT_FALSE(fs::exists(fs::symlink_status(link)));
    EXPECT_TRUE(fs::exists(root_ / "outside" / "1"));
  }
}

// A file that cannot go keeps its folder and every folder above it; the rest is deleted all the
// same. The failures are the file and the two folders above it that are no longer empty.
TEST_F(DeleteDirectoryTest, UndeletableFileKeepsItsFolders) {
  const fs::path base = Make({"base/a/locked/f", "base/a/1", "base/b/2", "base/3"});
  const TUndeletableFile protection(base / "a" / "locked" / "f");
  if (!protection.Active()) GTEST_SKIP() << TUndeletableFile::kSkipReason;
  TDeleteCounts counts;
  DeleteDirectory(base.string(), "", true, counts);
  EXPECT_EQ(counts, (TDeleteCounts{1, 3, 3}));
  EXPECT_TRUE(fs::exists(base / "a" / "locked" / "f"));
  EXPECT_FALSE(fs::exists(base / "a" / "1"));
  EXPECT_FALSE(fs::exists(base / "b"));
  EXPECT_FALSE(fs::exists(base / "3"));
}

// Deleting for good went into a folder mounted inside the chosen one and emptied the other file
// system. A mount point is left with all below it and counts as a failure, as do the two folders
// above it, which are no longer empty.
TEST_F(DeleteDirectoryTest, NeverCrossesIntoAMountPoint) {
  struct Case {
    const char* name;
    std::string source;
    const char* type;
    unsigned long flags;
  };
  const Case cases[] = {
      {"bind mount of a folder of the same file system", (root_ / "outside").string(), nullptr,
       MS_BIND},
      {"file system of its own", "tmpfs", "tmpfs", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root_ / "base");
    const fs::path base = Make({"base/a/mounted/", "base/a/1", "base/2", "outside/"});
    const TTestMount mount(c.source, base / "a" / "mounted", c.type, c.flags);
    if (!mount.Active()) GTEST_SKIP() << TTestMount::kSkipReason;
    Make({"base/a/mounted/kept/f"});
    TDeleteCounts counts;
    DeleteDirectory(base.string(), "", true, counts);
    EXPECT_EQ(counts, (TDeleteCounts{0, 2, 3}));
    EXPECT_TRUE(fs::exists(base / "a" / "mounted" / "kept" / "f"));
    EXPECT_FALSE(fs::exists(base / "a" / "1"));
    EXPECT_FALSE(fs::exists(base / "2"));
  }
}

// A read-only folder of the user's own was not deleted, nor was anything in it. As root the test
// acts as an ordinary user, for whom the permissions hold.
TEST_F(DeleteDirectoryTest, ReadOnlySubFoldersOfTheUserAreDeleted) {
  struct Case {
    const char* name;
    fs::perms perms;
  };
  const Case cases[] = {
      {"read-only", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec},
      {"no permissions at all", fs::perms::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path base = Make({"base/ro/inner/f", "base/ro/g"});
    fs::permissions(base / "ro" / "inner", c.perms);
    fs::permissions(base / "ro", c.perms);
    TDeleteCounts counts;
    {
      const TOrdinaryUser user(root_);
      if (!user.Active()) GTEST_SKIP() << TOrdinaryUser::kSkipReason;
      DeleteDirectory(base.string(), "", true, counts);
    }
    EXPECT_EQ(counts, (TDeleteCounts{3, 2, 0}));
    EXPECT_FALSE(fs::exists(base));
  }
}

// A folder opened up for the deletion that has to stay, since something in it cannot go, gets
// its permissions back.
TEST_F(DeleteDirectoryTest, ReadOnlyFolderThatStaysKeepsItsPermissions) {
  const fs::path base = Make({"base/ro/locked", "base/ro/1"});
  const TUndeletableFile protection(base / "ro" / "locked");
  if (!protection.Active()) GTEST_SKIP() << TUndeletableFile::kSkipReason;
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::owner_exec;
  fs::permissions(base / "ro", readOnly);
  fs::permissions(base, readOnly);
  TDeleteCounts counts;
  DeleteDirectory(base.string(), "", false, counts);
  EXPECT_EQ(counts, (TDeleteCounts{0, 1, 1}));
  EXPECT_FALSE(fs::exists(base / "ro" / "1"));
  EXPECT_EQ(fs::status(base / "ro").permissions(), readOnly);
  EXPECT_EQ(fs::status(base).permissions(), readOnly);
}

}  // namespace
