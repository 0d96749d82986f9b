#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

// Lets the process act as an ordinary user until the object goes, so that permissions hold for
// it: the super-user hands the folder with everything in it to the user id of "nobody" and takes
// that id on. Any other user is an ordinary one already and stays as it is.
class TOrdinaryUser {
 public:
  explicit TOrdinaryUser(const std::filesystem::path& folder) {
    if (geteuid() != 0) {
      active_ = true;
      return;
    }
    if (!HandOver(folder) || setegid(kNobody) != 0) return;
    if (seteuid(kNobody) != 0) {
      EXPECT_EQ(setegid(0), 0);
      return;
    }
    switched_ = true;
    active_ = true;
  }
  ~TOrdinaryUser() {
    if (switched_) {
      EXPECT_TRUE(seteuid(0) == 0 && setegid(0) == 0);
    }
  }
  TOrdinaryUser(const TOrdinaryUser&) = delete;
  TOrdinaryUser& operator=(const TOrdinaryUser&) = delete;

  // False for a super-user who may not change its user id.
  bool Active() const { return active_; }

  static constexpr const char* kSkipReason =
      "running as root without the right to take on another user id";

 private:
  static constexpr uid_t kNobody = 65534;

  static bool HandOver(const std::filesystem::path& folder) {
    bool handed = lchown(folder.c_str(), kNobody, kNobody) == 0;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec))
      handed = lchown(it->path().c_str(), kNobody, kNobody) == 0 && handed;
    return handed && !ec;
  }

  bool switched_ = false;
  bool active_ = false;
};
