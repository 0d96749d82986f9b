#include "core/delete_directory.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "core/file_utils.h"

namespace fs = std::filesystem;

namespace {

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

  const std::vector<TEntry> entries = ReadEntries(folder);
  for (const TEntry& entry : entries) {
    if (entry.Kind == TEntryKind::LinkToFolder)
      RemoveCounted(entry.Path, counts.Folders, counts);
    else if (entry.Kind == TEntryKind::Folder)
      DeleteDirectory(base, SetTrailingDelimiter(sub) + entry.Path.filename().string(), deleteBase,
                      counts);
  }
  // Unlinking needs write access to the folder only, so read-only files go like any other.
  const int failuresBefore = counts.Failures;
  for (const TEntry& entry : entries)
    if (entry.Kind == TEntryKind::File) RemoveCounted(entry.Path, counts.Files, counts);
  if (counts.Failures != failuresBefore) return;

  if (removeFolder) RemoveCounted(folder, counts.Folders, counts);
}
