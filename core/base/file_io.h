#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

enum class TReadStatus { Ok, NotFound, Unreadable };

// Reads a whole regular file. A missing path or a folder is NotFound; anything else that cannot
// be read (no permission, a pipe or device that could block) is Unreadable.
TReadStatus ReadFileBytes(const std::string& path, std::string& bytes);

// "In <file> kann nicht geschrieben werden".
class EWriteError : public std::runtime_error {
 public:
  explicit EWriteError(const std::string& fileName);
};

// Replaces the file's content atomically: a temporary file in the same folder is written,
// flushed to disk and renamed over the target, so a failure leaves the old file intact. A file
// without write permission counts as write-protected, also for the super-user. A symbolic link
// is followed, so the link stays and its target gets the new content. Throws EWriteError.
void WriteFileAtomic(const std::string& path, std::string_view bytes);
