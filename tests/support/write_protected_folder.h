#pragma once

#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>

// Makes the entries of a folder undeletable for this process until the object goes. A folder
// without write permission protects its entries from everybody but the super-user, who is
// stopped only by a read-only file system: for the super-user the folder is bind-mounted
// read-only onto itself, which needs the right to mount.
class TWriteProtectedFolder {
 public:
  explicit TWriteProtectedFolder(const std::filesystem::path& folder) : folder_(folder) {
    if (geteuid() != 0) {
      std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                   std::filesystem::perm_options::remove);
      active_ = true;
      return;
    }
    mounted_ = mount(folder_.c_str(), folder_.c_str(), nullptr, MS_BIND, nullptr) == 0;
    active_ = mounted_ && mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                                nullptr) == 0;
  }
  ~TWriteProtectedFolder() {
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    std::error_code ec;
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  TWriteProtectedFolder(const TWriteProtectedFolder&) = delete;
  TWriteProtectedFolder& operator=(const TWriteProtectedFolder&) = delete;

  // False for a super-user without the right to mount: nothing can protect a file then.
  bool Active() const { return active_; }

  static constexpr const char* kSkipReason =
      "running as root without the right to mount: no file can be made undeletable";

 private:
  std::filesystem::path folder_;
  bool mounted_ = false;
  bool active_ = false;
};
