#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "core/io/ini_file.h"
#include "core/io/load_report.h"

// Reads the keys of a circuit file and notes every value there that it cannot use, which then
// gives its default. A missing key gives its default without a note: older files lack keys.
class TCircuitReader {
 public:
  explicit TCircuitReader(const TIniFile& ini) : ini_(ini) {}

  const TIniFile& Ini() const { return ini_; }
  TLoadReport TakeReport() { return std::move(report_); }

  // A whole number in [low, high], else `def`.
  int32_t Integer(const std::string& section, const std::string& key, int32_t def,
                  int32_t low = std::numeric_limits<int32_t>::min(),
                  int32_t high = std::numeric_limits<int32_t>::max());
  // A count of parts or values: one beyond the limit reads as the limit, so that the sections
  // and values that are there are kept (those missing below it are noted one by one).
  int32_t Count(const std::string& section, const std::string& key, int32_t high);
  bool Flag(const std::string& section, const std::string& key, bool def);
  double Number(const std::string& section, const std::string& key, double def);
  // A number in [low, high] (named by lowText and highText), else `def`, which the report
  // calls `used`.
  double Within(const std::string& section, const char* key, double def, double low,
                double high, const std::string& lowText, const std::string& highText,
                const std::string& used);
  // A tolerance in 0..kMaxTolerance %, else `def`, which the report calls `used`.
  double Tolerance(const std::string& section, const char* key, double def,
                   const std::string& used);

  void Note(TLoadProblemKind kind, const std::string& section, const std::string& key,
            const std::string& used, const std::string& low = {}, const std::string& high = {});

 private:
  // The key's whole number; nothing when it is missing or no whole number (noted).
  std::optional<int32_t> WholeNumber(const std::string& section, const std::string& key,
                                     int32_t def);
  void NoteOutside(const std::string& section, const std::string& key, int32_t used,
                   int32_t low, int32_t high);

  const TIniFile& ini_;
  TLoadReport report_;
};
