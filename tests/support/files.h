#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

// Whole-file access for tests that check bytes on disk.

// Everything in the file; empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);
// The rest of an open stream, up to its end.
std::string ReadToEnd(std::FILE* stream);
// What `write` puts into a temporary file; a write that reports failure fails the test.
std::string WrittenText(const std::function<bool(std::FILE*)>& write);
