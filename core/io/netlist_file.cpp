/*
 * Connects netlist text with files: bytes are read and decoded before ReadNetlist takes them, and
 * a circuit goes out as SPICE text. Saving derives the results file's name from the netlist's own
 * and passes it into the text.
 */
#include "core/io/netlist_file.h"

#include <filesystem>
#include <memory>

#include "core/base/file_io.h"
#include "core/base/text_codec.h"
#include "core/base/text_scan.h"
#include "core/io/netlist_writer.h"

bool IsNetlistFile(const std::string& name) {
  const std::string extension = AsciiLower(std::filesystem::path(name).extension().string());
  return extension == ".cir" || extension == ".sp" || extension == ".net";
}

TLoadResult ReadNetlistFile(const std::string& name, const TCircuitState& base,
                            TNetlistRead& read) {
  std::string bytes;
  switch (ReadFileBytes(name, bytes)) {
    case TReadStatus::NotFound: return TLoadResult::NotFound;
    case TReadStatus::Unreadable: return TLoadResult::Unreadable;
    case TReadStatus::Ok: break;
  }
  // Loaded says that the file was read, not that the netlist is good. On the two returns above,
  // `read` stays untouched.
  read = ReadNetlist(DecodeFileText(bytes), base);
  return TLoadResult::Loaded;
}

TCircuitState NewCircuitState() {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  // The state is copied out before the model is freed.
  return *model;
}

std::string SpiceResultsFile(const std::string& netlistName) {
  std::string stem = std::filesystem::path(netlistName).stem().string();
  for (char& c : stem) {
    // Works byte by byte: "my filter.cir" gives "my_filter-ac.txt", and a character of two bytes
    // becomes two "_".
    if (!IsAsciiLetter(c) && !IsDigit(c) && c != '.' && c != '-') c = '_';
  }
  return stem + "-ac.txt";
}

void SaveSpiceNetlist(const std::string& name, const TCircuitState& circuit) {
  WriteFileAtomic(name, SpiceNetlist(circuit, SpiceResultsFile(name)));
}
