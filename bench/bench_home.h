#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

// A home folder of the benchmark's own, so that the window's settings file is not the user's.
class THome {
 public:
  THome() {
    char pattern[] = "/tmp/tarvolin-bench-XXXXXX";
    if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no temporary folder");
    path_ = pattern;
    setenv("HOME", path_.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  ~THome() { std::filesystem::remove_all(path_); }
  THome(const THome&) = delete;
  THome& operator=(const THome&) = delete;

  std::string ProgramFile() const { return (path_ / "Tarvolin").string(); }

 private:
  std::filesystem::path path_;
};
