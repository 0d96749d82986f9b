#pragma once

#include <string>
#include <string_view>
#include <vector>

// The mount points of network file systems (NFS, SMB, SSHFS, WebDAV and the like) in a mount
// table of the form of /proc/self/mounts, in the order of the table.
std::vector<std::string> NetworkMountPoints(std::string_view mountTable);
// The same for the running system; empty when its table cannot be read.
std::vector<std::string> NetworkMountPoints();

// The mount points of everything in such a table, bind mounts included, in the order of the
// table.
std::vector<std::string> MountPoints(std::string_view mountTable);
// The same for the running system; empty when its table cannot be read.
std::vector<std::string> MountPoints();

// Whether the folder is where something is mounted: it lies on another device than the folder
// above it, or the running system's table names it (a bind mount of a part of the same file
// system shows only there). A link, a file and a missing path never are.
bool IsMountRoot(const std::string& folder);
