/*
 * Feeds a mount table to NetworkMountPoints and expects only the nfs4, cifs and fuse.sshfs mount
 * points, in table order.
 */
#include "core/mount_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(MountTable, ListsNetworkFileSystemsOnly) {
  // The doubled backslash leaves \040 in the text, the octal escape for a blank, which the result
  // must show decoded.
  const char* table =
      "/dev/vda1 / ext4 rw,relatime 0 0\n"
      "proc /proc proc rw,nosuid 0 0\n"
      "server:/export /mnt/nfs nfs4 rw,vers=4.2 0 0\n"
      "//nas/Geteilte\\040Daten /media/Geteilte\\040Daten cifs rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "u@host:/home /home/u/remote fuse.sshfs rw 0 0\n"
      "incomplete-line\n"
      "fuse /mnt/local\\134x fuse rw 0 0\n";
  EXPECT_EQ(NetworkMountPoints(table),
            (std::vector<std::string>{"/mnt/nfs", "/media/Geteilte Daten", "/home/u/remote"}));
  EXPECT_TRUE(NetworkMountPoints("").empty());
}

}  // namespace
