#include "widgets/folders/delete_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "core/base/file_utils.h"
#include "widgets/folders/mount_table.h"

namespace fs = std::filesystem;

namespace {

// What stays the same through one deletion: the file system it works on, the mount points in
// the running system and the counters.
struct TDeletion {
  dev_t Device;
  std::vector<std::string> MountPoints;  // sorted
  TDeleteCounts& Counts;

  // A folder on another device, or one the mount table names (a bind mount of a part of the
  // same file system shows only there), is something mounted, and is never entered; nor is one
  // that cannot be examined.
  bool IsMounted(const fs::path& folder) const {
    struct stat status {};
    return lstat(folder.c_str(), &status) != 0 || status.st_dev != Device ||
           std::binary_search(MountPoints.begin(), MountPoints.end(), folder.string());
  }
};

// Without read, write and search permission for its owner a folder's entries can be neither
// listed nor removed, so a folder of the user's own is opened up for the deletion, as
// read-only files are deleted all the same. When the folder stays, its permissions come back.
// Folders of others are left as they are.
class TOwnFolderAccess {
 public:
  explicit TOwnFolderAccess(const fs::path& folder) : folder_(folder) {
    struct stat status {};
    if (lstat(folder.c_str(), &status) != 0 || status.st_uid != geteuid() ||
        (status.st_mode & S_IRWXU) == S_IRWXU)
      return;
    mode_ = status.st_mode & 07777;
    changed_ = chmod(folder.c_str(), mode_ | S_IRWXU) == 0;
  }
  // A folder that went needs nothing back: chmod finds nothing then.
  ~TOwnFolderAccess() {
    if (changed_) chmod(folder_.c_str(), mode_);
  }
  TOwnFolderAccess(const TOwnFolderAccess&) = delete;
  TOwnFolderAccess& operator=(const TOwnFolderAccess&) = delete;

 private:
  fs::path folder_;
  mode_t mode_ = 0;
  bool changed_ = false;
};

// Removes one entry without following a link: a file, a link or an empty folder.
void RemoveCounted(const fs::path& path, int& removed, TDeleteCounts& counts) {
  std::error_code ec;
  if (fs::remove(path, ec))
    ++removed;
  else
    ++counts.Failures;
}

enum class TEntryKind { Folder, LinkToFolder, File };

struct TEntry {
  fs::path Path;
  TEntryKind Kind;
};

// Anything that is neither a folder nor a link to one counts as a file: links to files, broken
// links, pipes and sockets are removed like files.
TEntryKind KindOf(const fs::directory_entry& entry) {
  std::error_code ec;
  if (!entry.is_directory(ec)) return TEntryKind::File;  // follows a link
  return entry.is_symlink(ec) ? TEntryKind::LinkToFolder : TEntryKind::Folder;
}

// The entries and their kinds are read before anything is removed: removing while reading a
// folder may skip entries, and a removed link no longer tells what it pointed to.
std::vector<TEntry> ReadEntries(const fs::path& folder) {
  std::vector<TEntry> entries;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (IsValidEntryName(it->path().filename().string()))
      entries.push_back({it->path(), KindOf(*it)});
  return entries;
}

// The folder is a real folder, not a link, named without links, so that its sub-folders' paths
// compare with the mount table.
void DeleteFolder(const fs::path& folder, bool removeFolder, TDeletion& deletion) {
  TDeleteCounts& counts = deletion.Counts;
  const TOwnFolderAccess access(folder);
  const std::vector<TEntry> entries = ReadEntries(folder);
  for (const TEntry& entry : entries) {
    if (entry.Kind == TEntryKind::LinkToFolder)
      RemoveCounted(entry.Path, counts.Folders, counts);
    else if (entry.Kind == TEntryKind::Folder && deletion.IsMounted(entry.Path))
      ++counts.Failures;
    else if (entry.Kind == TEntryKind::Folder)
      DeleteFolder(entry.Path, true, deletion);
  }
  // Unlinking needs write access to the folder only, so read-only files go like any other.
  const int failuresBefore = counts.Failures;
  for (const TEntry& entry : entries)
    if (entry.Kind == TEntryKind::File) RemoveCounted(entry.Path, counts.Files, counts);
  if (counts.Failures != failuresBefore) return;

  if (removeFolder) RemoveCounted(folder, counts.Folders, counts);
}

}  // namespace

void DeleteDirectory(const std::string& base, const std::string& sub, bool deleteBase,
                     TDeleteCounts& counts) {
  std::string name = sub.empty() ? base : SetTrailingDelimiter(base) + sub;
  // A trailing delimiter would make a link to a folder stand for the folder it points to.
  while (name.size() > 1 && name.back() == kPathDelimiter) name.pop_back();
  const fs::path folder = name;
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(folder, ec);
  if (!fs::exists(status)) return;
  const bool removeFolder = deleteBase || !sub.empty();
  if (fs::is_symlink(status)) {
    if (removeFolder) RemoveCounted(folder, counts.Folders, counts);
    return;
  }

  struct stat own {};
  const fs::path real = fs::canonical(folder, ec);
  if (ec || lstat(real.c_str(), &own) != 0) {
    ++counts.Failures;
    return;
  }
  TDeletion deletion{own.st_dev, MountPoints(), counts};
  std::sort(deletion.MountPoints.begin(), deletion.MountPoints.end());
  DeleteFolder(real, removeFolder, deletion);
}
