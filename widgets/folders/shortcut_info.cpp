/*
 * Resolves a shortcut to what it points to. GetShortcutInfo examines the directory entry itself
 * and hands a symbolic link to ReadLink and anything else that exists to ReadDesktopEntry, which
 * turns file URLs into plain paths. Both readers fill the caller's info only once reading has
 * succeeded, so a false result leaves it as it was.
 */
#include "widgets/folders/shortcut_info.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "core/base/file_io.h"
#include "core/io/ini_file.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kEntryGroup = "Desktop Entry";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Malformed escapes stay literal, so decoding cannot fail: "%zz" and a trailing "%2" come out
// unchanged, while "%20" gives 2 * 16 + 0 = 32, a space.
std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int high = text[i] == '%' && i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low < 0) {
      out += text[i];
      continue;
    }
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

// "file:///a%20b" and "file://localhost/a%20b" give "/a b"; any other URL stays as it is.
std::string UrlToPath(const std::string& url) {
  constexpr std::string_view kScheme = "file://";
  if (url.compare(0, kScheme.size(), kScheme) != 0) return url;
  const std::size_t pathStart = url.find('/', kScheme.size());
  if (pathStart == std::string::npos) return url;
  return PercentDecoded(std::string_view(url).substr(pathStart));
}

bool ReadLink(const fs::path& link, TShortcutInfo& info) {
  std::error_code ec;
  const fs::path target = fs::read_symlink(link, ec);
  if (ec) return false;
  info = {};
  // An absolute target replaces the link's folder in the join; a relative one is resolved against
  // it, so "../x" in "/a/b/link" gives "/a/x". The target need not exist.
  info.Target = (link.parent_path() / target).lexically_normal().string();
  return true;
}

bool ReadDesktopEntry(const std::string& file, TShortcutInfo& info) {
  std::string bytes;
  if (ReadFileBytes(file, bytes) != TReadStatus::Ok) return false;
  const TIniFile entry = TIniFile::FromBytes(bytes);
  std::string url;
  if (entry.ReadString(kEntryGroup, "Type", "") != "Link" ||
      !entry.ReadString(kEntryGroup, "URL", url) || url.empty())
    return false;
  info = {};
  info.Target = UrlToPath(url);
  info.Description = entry.ReadString(kEntryGroup, "Comment", "");
  info.WorkingDir = entry.ReadString(kEntryGroup, "Path", "");
  return true;
}

}  // namespace

bool GetShortcutInfo(const std::string& file, TShortcutInfo& info) {
  std::error_code ec;
  // The link is not followed here, so a dangling one still counts as existing.
  const fs::file_status status = fs::symlink_status(file, ec);
  if (!fs::exists(status)) return false;
  return fs::is_symlink(status) ? ReadLink(file, info) : ReadDesktopEntry(file, info);
}
