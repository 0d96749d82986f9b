#pragma once

#include <string>
#include <string_view>
#include <vector>

// The mount points of network file systems (NFS, SMB, SSHFS, WebDAV and the like) in a mount
// table of the form of /proc/self/mounts, in the order of the table.
std::vector<std::string> NetworkMountPoints(std::string_view mountTable);
// The same for the running system; empty when its table cannot be read.
std::vector<std::string> NetworkMountPoints();
