#pragma once

#include <filesystem>
#include <string>

#include "tests/support/scoped_environment.h"
#include "tests/support/temp_folder.h"

// A home folder of its own while the object lives: HOME points to a fresh temporary folder and
// the desktop's folder variables are unset, so that settings, data, the trash and the documents
// all default to places inside it.
class TTempHome {
 public:
  explicit TTempHome(const std::string& name);

  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  TTempFolder folder_;
  TScopedEnvironment environment_;
};
