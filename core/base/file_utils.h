#pragma once

#include <string>

// Path helpers. The path delimiter is "/"; an absolute path is one that starts with it.

constexpr char kPathDelimiter = '/';

// An empty path stays empty; any other ends with exactly the delimiter it had or one added.
std::string SetTrailingDelimiter(const std::string& path);
// Cuts the last extension; a dot inside a folder name is not an extension.
std::string RemoveExtension(const std::string& name);
// Joins folder and name and adds the extension when the name has no dot at all. An absolute
// name, or an empty folder, leaves the name as it stands.
std::string MakeFileName(const std::string& folder, const std::string& name,
                         const std::string& extension);
// False for "." and "..".
bool IsValidEntryName(const std::string& name);
