/*
 * Checks the parsing of mount tables and the question whether a folder is the top of a mounted
 * file system. The parsers get their table as text, so their results do not depend on the machine;
 * the last test asks about real folders and a bind mount made for it.
 */
#include "widgets/folders/mount_table.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"
#include "tests/support/test_mount.h"

namespace {

TEST(MountTable, ListsNetworkFileSystemsOnly) {
  const char* table =
      "/dev/vda1 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw,nosuid 0 0\n"
      "server:/export /mnt/nfs nfs4 rw,vers=4.2 0 0\n"
      "//nas/Geteilte\\040Daten /media/Geteilte\\040Daten cifs rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "u@host:/home /home/u/remote fuse.sshfs rw 0 0\n"
      "incomplete-line\n"
      "fuse /mnt/local\\134x fuse rw 0 0\n";
  // The third field decides: nfs4, cifs and fuse.sshfs count as network, plain fuse does not. The
  // octal \040 in a path becomes a blank, and a line without enough fields is skipped.
  EXPECT_EQ(NetworkMountPoints(table),
            (std::vector<std::string>{"/mnt/nfs", "/media/Geteilte Daten", "/home/u/remote"}));
  EXPECT_TRUE(NetworkMountPoints("").empty());
}

TEST(MountTable, ListsEveryMountPoint) {
  const char* table =
      "/dev/vda1 / ext4 rw,relatime 0 0\n"
      "server:/export /mnt/nfs nfs4 rw,vers=4.2 0 0\n"
      "incomplete-line\n"
      "/dev/vda1 /home/u/Geteilte\\040Daten ext4 rw,bind 0 0\n";
  EXPECT_EQ(MountPoints(table),
            (std::vector<std::string>{"/", "/mnt/nfs", "/home/u/Geteilte Daten"}));
}

TEST(MountTable, TellsMountRootsFromOtherFolders) {
  namespace fs = std::filesystem;
  const TTempFolder folder("mount");
  const fs::path plain = folder.Path() / "plain";
  fs::create_directory(plain);
  fs::create_directory_symlink("/", folder.Path() / "link-to-root");
  EXPECT_TRUE(IsMountRoot("/"));
  EXPECT_FALSE(IsMountRoot(plain.string()));
  EXPECT_FALSE(IsMountRoot((folder.Path() / "link-to-root").string()));
  EXPECT_FALSE(IsMountRoot((folder.Path() / "missing").string()));

  // A bind mount within one file system keeps the device number, so comparing device numbers alone
  // would miss this one.
  const TTestMount mount(folder.Path().string(), plain, nullptr, MS_BIND);
  if (!mount.Active()) GTEST_SKIP() << TTestMount::kSkipReason;
  EXPECT_TRUE(IsMountRoot(plain.string()));
  EXPECT_TRUE(IsMountRoot(plain.string() + "/"));
}

}  // namespace
