/*
 * Runs DeleteDirectory on small trees in a test folder and compares both its counters and what is
 * left on disk. The fixture's Make builds a tree below root_ from a list of relative paths and
 * returns the base folder, which the tests usually pass on as the folder to delete. Files outside
 * the base show whether links were followed.
 */
#include "core/delete_directory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "tests/core/test_files.h"
#include "tests/support/write_protected_folder.h"

namespace fs = std::filesystem;

// Found by argument-dependent lookup, so it stays beside the type's namespace.
void PrintTo(const TDeleteCounts& c, std::ostream* os) {
  *os << "{Folders " << c.Folders << ", Files " << c.Files << ", Failures " << c.Failures << "}";
}

namespace {

class DeleteDirectoryTest : public ::testing::Test {
 protected:
  // Has to stay declared before root_, which is initialised from it: members are initialised in
  // the order of their declaration.
  TTestFolder folder_{"tarvolin-delete-"};

  // Folders end with "/", everything else is a file with a line of text.
  fs::path Make(std::initializer_list<const char*> entries) {
    // Parent folders come into being with their files: "base/a/1" creates base and base/a, then
    // writes 1. The path returned is the same whether or not an entry lies below base.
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
  // Expected counts are folders, files, failures. With the base deleted it counts as a folder
  // itself: base, a and b make 3. In the sub path case a and a/x make 2, so the named sub folder
  // goes even though deleteBase is false, while b/3 stays.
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
    // Some cases leave the base or part of its tree behind, which would add to the counts of the
    // next case.
    fs::remove_all(root_ / "base");
    const fs::path base = Make(c.tree);
    TDeleteCounts counts;
    DeleteDirectory(base.string(), c.sub, c.deleteBase, counts);
    EXPECT_EQ(counts, c.expected);
    EXPECT_EQ(fs::exists(base), c.baseStays);
    // After a sub path only that part is gone and its siblings remain, so the base is expected to
    // be empty only without one.
    if (c.baseStays && *c.sub == 0) {
      EXPECT_TRUE(fs::is_empty(base));
    }
  }
}

TEST_F(DeleteDirectoryTest, AddsToTheCountersItIsGiven) {
  const fs::path base = Make({"base/a/1"});
  TDeleteCounts counts{10, 20, 30};
  DeleteDirectory(base.string(), "", true, counts);
  // The folders base and a add 2 to 10, the one file adds 1 to 20, and the failures stay at 30.
  EXPECT_EQ(counts, (TDeleteCounts{12, 21, 30}));
}

// Covers a base that does not exist and a missing sub path of an existing base. Neither counts as
// a failure, and in the second call the existing base is not counted as deleted either, although
// deleteBase is true.
TEST_F(DeleteDirectoryTest, MissingFolderChangesNothing) {
  TDeleteCounts counts{1, 2, 3};
  DeleteDirectory((root_ / "missing").string(), "", true, counts);
  DeleteDirectory(root_.string(), "missing", true, counts);
  EXPECT_EQ(counts, (TDeleteCounts{1, 2, 3}));
}

TEST_F(DeleteDirectoryTest, ReadOnlyFilesAndFoldersAreDeleted) {
  const fs::path base = Make({"base/ro/1", "base/2"});
  // On POSIX systems removing a file needs write permission on its folder, not on the file itself.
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
  // Links count by what they point to: folder-link is a folder beside base and a, file-link is a
  // file beside 1. The broken link has no target and counts as a file.
  EXPECT_EQ(counts, (TDeleteCounts{3, 3, 0}));
  EXPECT_FALSE(fs::exists(fs::symlink_status(base)));
  EXPECT_TRUE(fs::exists(root_ / "outside" / "kept" / "2"));
  EXPECT_TRUE(fs::exists(root_ / "outside" / "3"));
}

TEST_F(DeleteDirectoryTest, BaseThatIsALinkLosesOnlyTheLink) {
  Make({"outside/1"});
  const fs::path link = root_ / "link";
  fs::create_directory_symlink(root_ / "outside", link);
  // With a trailing slash the system resolves the path to the link's target, so both spellings are
  // tried.
  for (const std::string& name : {link.string(), link.string() + "/"}) {
    SCOPED_TRACE(name);
    // The first pass removes the link, so the second needs a new one. symlink_status asks about
    // the link itself, not about its target.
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
  const TWriteProtectedFolder protection(base / "a" / "locked");
  // Without effective protection the file could be deleted and the expected counts would not
  // apply.
  if (!protection.Active()) GTEST_SKIP() << TWriteProtectedFolder::kSkipReason;
  TDeleteCounts counts;
  DeleteDirectory(base.string(), "", true, counts);
  // The deleted folder is b; the three deleted files are a/1, b/2 and 3.
  EXPECT_EQ(counts, (TDeleteCounts{1, 3, 3}));
  EXPECT_TRUE(fs::exists(base / "a" / "locked" / "f"));
  EXPECT_FALSE(fs::exists(base / "a" / "1"));
  EXPECT_FALSE(fs::exists(base / "b"));
  EXPECT_FALSE(fs::exists(base / "3"));
}

}  // namespace
