/*
 * Picks the network file systems out of a mount table. The overload without arguments reads the
 * running system's table and hands the text to the other, which matches each line's third field
 * and returns the second, unescaped.
 */
#include "core/mount_table.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "core/file_io.h"

namespace {

constexpr std::array<std::string_view, 13> kNetworkTypes = {
    "nfs",  "nfs4",      "cifs",  "smb3",       "smbfs",       "ncpfs",      "afs",
    "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.davfs2", "fuse.rclone"};

// The table writes blanks, tabs, line breaks and backslashes in names as octal escapes.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // An escape needs three octal digits inside the field; a backslash without them is copied as
    // it stands.
    const bool isEscape = field[i] == '\\' && i + 3 < field.size() &&
                          std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                      [](char c) { return c >= '0' && c <= '7'; });
    if (!isEscape) {
      out += field[i];
      continue;
    }
    // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, the blank.
    out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                             (field[i + 3] - '0'));
    i += 3;
  }
  return out;
}

}  // namespace

std::vector<std::string> NetworkMountPoints(std::string_view mountTable) {
  std::vector<std::string> points;
  std::istringstream lines{std::string(mountTable)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    if (!(fields >> device >> point >> type)) continue;
    // Unescaping waits until the line is split, since a decoded blank would cut the name in two.
    if (std::find(kNetworkTypes.begin(), kNetworkTypes.end(), type) != kNetworkTypes.end())
      points.push_back(Unescaped(point));
  }
  return points;
}

std::vector<std::string> NetworkMountPoints() {
  std::string table;
  if (ReadFileBytes("/proc/self/mounts", table) != TReadStatus::Ok) return {};
  return NetworkMountPoints(table);
}
