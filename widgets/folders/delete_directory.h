#pragma once

#include <string>

// What a folder deletion did. The counters are added to, so that one record can sum several
// deletions.
struct TDeleteCounts {
  int Folders = 0;
  int Files = 0;
  int Failures = 0;

  bool operator==(const TDeleteCounts&) const = default;
};

// Deletes the folder base/sub (base alone when sub is empty) with everything in it. It never
// stops at a failure: it counts it and goes on. A folder in which a file could not be deleted
// stays, and so do the folders above it. Symbolic links are removed and never followed: a link
// to a folder counts as a folder, and what it points to stays untouched, also when the folder
// to delete is itself a link. It never crosses into a mount point below the folder (another
// file system, or a bind mount of a part of the same one): the mount point stays with all below
// it and counts as a failure. Folders of the user's own are made readable, writable and
// searchable for the user first, and get their permissions back when they stay. The base folder
// goes only with deleteBase. A missing folder changes no counter.
void DeleteDirectory(const std::string& base, const std::string& sub, bool deleteBase,
                     TDeleteCounts& counts);
