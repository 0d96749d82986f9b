/*
 * Works on the path text alone and does not touch the file system.
 */
#include "core/base/file_utils.h"

std::string SetTrailingDelimiter(const std::string& path) {
  if (path.empty() || path.back() == kPathDelimiter) return path;
  return path + kPathDelimiter;
}

std::string RemoveExtension(const std::string& name) {
  // Searching for both characters finds whichever comes last: in "a.b/c" that is the slash, so the
  // name stays whole.
  const auto dot = name.find_last_of(std::string(".") + kPathDelimiter);
  if (dot == std::string::npos || name[dot] != '.') return name;
  return name.substr(0, dot);
}

std::string MakeFileName(const std::string& folder, const std::string& name,
                         const std::string& extension) {
  // Dropped here because line-up with "." follows below: "txt" and ".txt" both turn "a" into
  // "a.txt".
  const std::string ext = !extension.empty() && extension.front() == '.' ? extension.substr(1)
                                                                          : extension;
  std::string file = name;
  if (file.find('.') == std::string::npos && !ext.empty()) file += "." + ext;
  if ((!file.empty() && file.front() == kPathDelimiter) || folder.empty()) return file;
  return SetTrailingDelimiter(folder) + file;
}

bool IsValidEntryName(const std::string& name) { return name != "." && name != ".."; }
