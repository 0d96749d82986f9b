#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

// Mounts onto a folder until the object goes, and takes the mount away again whatever happens
// in between: a bind mount of another folder (source a folder, type null, flags MS_BIND) or a
// file system of its own (source and type "tmpfs"). Needs the right to mount.
class TTestMount {
 public:
  TTestMount(const std::string& source, const std::filesystem::path& target, const char* type,
             unsigned long flags)
      : target_(target),
        active_(geteuid() == 0 &&
                mount(source.c_str(), target.c_str(), type, flags, nullptr) == 0) {}
  ~TTestMount() {
    if (active_) umount2(target_.c_str(), MNT_DETACH);
  }
  TTestMount(const TTestMount&) = delete;
  TTestMount& operator=(const TTestMount&) = delete;

  bool Active() const { return active_; }

  static constexpr const char* kSkipReason =
      "not running as root, or without the right to mount: no mount can be made for the test";

 private:
  std::filesystem::path target_;
  bool active_;
};
