#include "tests/support/temp_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

TTempFolder::TTempFolder(const std::string& name) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / ("tarvolin-" + name + "-XXXXXX")).string();
  // Nothing of the test may run on without its folder.
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  path_ = pattern;
}

TTempFolder::~TTempFolder() {
  if (kept_) return;
  // A test may have taken the write permission away.
  std::error_code ec;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}
