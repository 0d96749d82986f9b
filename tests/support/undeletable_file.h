#pragma once

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>

// Makes a file undeletable for everybody, the super-user included, until the object goes: the
// file system's immutable flag. A missing write permission would not do, since a deletion opens
// up the user's own folders. Needs the right to set the flag (root) and a file system that has
// it.
class TUndeletableFile {
 public:
  explicit TUndeletableFile(const std::filesystem::path& file)
      : fd_(open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)) {
    active_ = SetImmutable(true);
  }
  ~TUndeletableFile() {
    if (active_) SetImmutable(false);
    if (fd_ >= 0) close(fd_);
  }
  TUndeletableFile(const TUndeletableFile&) = delete;
  TUndeletableFile& operator=(const TUndeletableFile&) = delete;

  bool Active() const { return active_; }

  static constexpr const char* kSkipReason =
      "the immutable flag cannot be set here (it needs root and a file system that has it): no "
      "file can be made undeletable";

 private:
  bool SetImmutable(bool on) {
    int flags = 0;
    if (fd_ < 0 || ioctl(fd_, FS_IOC_GETFLAGS, &flags) != 0) return false;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    return ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
  }

  int fd_;
  bool active_ = false;
};
