#pragma once

#include <filesystem>
#include <string>

// A fresh folder of its own under the temporary folder, "tarvolin-NAME-" and a unique ending,
// removed with everything in it when the object goes.
class TTempFolder {
 public:
  explicit TTempFolder(const std::string& name);
  ~TTempFolder();
  TTempFolder(const TTempFolder&) = delete;
  TTempFolder& operator=(const TTempFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  // Leaves the folder behind for a look at what the test wrote.
  void Keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};
