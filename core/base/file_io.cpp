/*
 * Reads whole files and replaces files in one step. WriteFileAtomic writes the bytes to a
 * temporary file beside the target, syncs it and renames it over the target, so a reader finds
 * either the old content or the new. Failures come back as a status when reading and as
 * EWriteError when writing.
 */
#include "core/base/file_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/base/messages.h"

namespace fs = std::filesystem;

namespace {

bool ReadAll(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      // A signal interrupted the call before any data arrived, so it is simply repeated.
      if (errno == EINTR) continue;
      return false;
    }
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the bytes; the loop goes on with the rest.
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The file that really gets written: the target of a symbolic link, else the path itself.
std::string ResolveTarget(const std::string& path) {
  std::error_code ec;
  // A rename onto a link would replace the link and leave its target unchanged.
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path resolved = fs::weakly_canonical(fs::path(path), ec);
    if (!ec) return resolved.string();
  }
  return path;
}

mode_t NewFileMode() {
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives mode
  // 0644.
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The mode the replacement gets; false when the existing file may not be replaced.
bool TargetMode(const std::string& target, mode_t& mode) {
  struct stat st {};
  if (stat(target.c_str(), &st) != 0) {
    mode = NewFileMode();
    return errno == ENOENT;
  }
  mode = st.st_mode & 07777;
  // Checked here because a rename needs rights on the folder only and would replace a read-only
  // file too.
  return S_ISREG(st.st_mode) && (st.st_mode & S_IWUSR) != 0;
}

void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

TReadStatus ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return TReadStatus::NotFound;
  // Keeps pipes and devices out, where opening or reading could block.
  if (!S_ISREG(st.st_mode)) return TReadStatus::Unreadable;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return TReadStatus::Unreadable;
  const bool ok = ReadAll(fd, bytes);
  close(fd);
  if (!ok) bytes.clear();
  return ok ? TReadStatus::Ok : TReadStatus::Unreadable;
}

EWriteError::EWriteError(const std::string& fileName)
    : std::runtime_error(msg::Format(msg::kCannotWrite, fileName)) {}

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
  const std::string target = ResolveTarget(path);
  mode_t mode = 0;
  if (!TargetMode(target, mode)) throw EWriteError(path);

  const fs::path folder = fs::path(target).parent_path();
  const std::string folderName = folder.empty() ? std::string(".") : folder.string();
  std::string hidden = ".";
  // The temporary file lies in the target's folder because rename cannot cross file systems.
  hidden.append(fs::path(target).filename().string()).append(".XXXXXX");
  std::string temp = (fs::path(folderName) / hidden).string();
  // mkstemp writes the chosen name into its argument, so it needs a writable, terminated buffer.
  std::vector<char> name(temp.begin(), temp.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) throw EWriteError(path);
  temp = name.data();

  // mkstemp creates the file for its owner alone, hence the fchmod. The data is synced before the
  // rename, so that after a crash the name does not lead to unwritten content.
  const bool written = WriteAll(fd, bytes) && fchmod(fd, mode) == 0 && fsync(fd) == 0;
  // Closes even after a failed write, and counts its own error, since some file systems report
  // write errors only here.
  const bool closed = close(fd) == 0;
  if (!written || !closed || std::rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    throw EWriteError(path);
  }
  // Makes the rename itself durable; a failure here is not reported, as the new file is already in
  // place.
  SyncFolder(folderName);
}
