/*
 * Reads mount tables line by line and picks the mount points out of them. The overloads that take
 * a table work on the given text alone; those without one read the running system's table afresh
 * at each call. IsMountRoot first compares devices and asks the table only when that does not
 * settle the matter.
 */
#include "widgets/folders/mount_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "core/base/file_io.h"

namespace {

// Types are compared whole, so "fuse.sshfs" has to be listed with its prefix.
constexpr std::array<std::string_view, 13> kNetworkTypes = {
    "nfs",  "nfs4",      "cifs",  "smb3",       "smbfs",       "ncpfs",      "afs",
    "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.davfs2", "fuse.rclone"};

// The table writes blanks, tabs, line breaks and backslashes in names as octal escapes.
std::string Unescaped(const std::string& field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    // A backslash without three octal digits after it is copied as it stands; the length test
    // keeps the digit check inside the string.
    const bool isEscape = field[i] == '\\' && i + 3 < field.size() &&
                          std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                      [](char c) { return c >= '0' && c <= '7'; });
    if (!isEscape) {
      out += field[i];
      continue;
    }
    // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank.
    out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                             (field[i + 3] - '0'));
    // Skips the three digits; the loop's own step skips the backslash.
    i += 3;
  }
  return out;
}

// The mount points of the table whose file system type passes the test.
template <typename TTypeTest>
std::vector<std::string> PointsOfType(std::string_view mountTable, TTypeTest isWanted) {
  std::vector<std::string> points;
  std::istringstream lines{std::string(mountTable)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    // Splitting at blanks works because blanks inside names are still escaped here, so Unescaped
    // may run only afterwards. A line with fewer than three fields is passed over.
    if (!(fields >> device >> point >> type)) continue;
    if (isWanted(type)) points.push_back(Unescaped(point));
  }
  return points;
}

std::string SystemTable() {
  std::string table;
  if (ReadFileBytes("/proc/self/mounts", table) != TReadStatus::Ok) return {};
  return table;
}

}  // namespace

std::vector<std::string> NetworkMountPoints(std::string_view mountTable) {
  return PointsOfType(mountTable, [](const std::string& type) {
    return std::find(kNetworkTypes.begin(), kNetworkTypes.end(), type) != kNetworkTypes.end();
  });
}

std::vector<std::string> NetworkMountPoints() { return NetworkMountPoints(SystemTable()); }

std::vector<std::string> MountPoints(std::string_view mountTable) {
  return PointsOfType(mountTable, [](const std::string&) { return true; });
}

std::vector<std::string> MountPoints() { return MountPoints(SystemTable()); }

bool IsMountRoot(const std::string& folder) {
  struct stat own {};
  // lstat looks at a link itself, so a link to a folder fails the folder test.
  if (lstat(folder.c_str(), &own) != 0 || !S_ISDIR(own.st_mode)) return false;
  std::error_code ec;
  // The table names folders by their paths without links.
  const std::filesystem::path real = std::filesystem::canonical(folder, ec);
  if (ec) return false;
  struct stat above {};
  // The parent of "/" is "/" again, so for the root the devices agree and the table decides.
  if (stat(real.parent_path().c_str(), &above) == 0 && above.st_dev != own.st_dev) return true;
  const std::vector<std::string> points = MountPoints();
  return std::find(points.begin(), points.end(), real.string()) != points.end();
}
