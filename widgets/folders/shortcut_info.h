#pragma once

#include <string>

// What a shortcut points to. Arguments stay empty: neither form of shortcut here carries any.
struct TShortcutInfo {
  std::string Target;
  std::string Arguments;
  std::string Description;
  std::string WorkingDir;
};

// Reads a shortcut: a symbolic link (its target, made absolute against the link's folder) or a
// desktop entry file of the type "Link" (its URL, a file URL as a plain path, with the comment
// as description and the path key as working folder). False when the file does not exist or is
// neither.
bool GetShortcutInfo(const std::string& file, TShortcutInfo& info);
