/*
 * Reads and writes whole files as strings, in binary mode and without any conversion of the bytes.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadToEnd(std::FILE* stream) {
  std::string text;
  std::array<char, 65536> buffer;
  // 70000 bytes may arrive as 65536 and 4464; a count of 0 ends the loop, at the end of the stream
  // or on a read error.
  for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), stream)) > 0;) {
    text.append(buffer.data(), n);
  }
  return text;
}

std::string WrittenText(const std::function<bool(std::FILE*)>& write) {
  std::FILE* file = std::tmpfile();
  EXPECT_TRUE(write(file));
  // Writing left the position behind the text, where a read would find nothing.
  std::rewind(file);
  const std::string text = ReadToEnd(file);
  std::fclose(file);
  return text;
}
