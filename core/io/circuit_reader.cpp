/*
 * Turns the text values of an INI file into checked numbers, falling back to a usable value
 * instead of stopping. Whole numbers pass through WholeNumber, which settles missing and malformed
 * keys, so its callers add just the range check; decimal numbers take a parallel path through
 * IniReadNumberAs. Each rejected value ends in Note, which appends to one report in the order of
 * the reads. Taking the report moves it out, so that belongs after the last read.
 */
#include "core/io/circuit_reader.h"

#include <algorithm>

#include "core/io/ini_values.h"
#include "core/model/circuit_model.h"
#include "core/model/number_utils.h"

int32_t TCircuitReader::Integer(const std::string& section, const std::string& key, int32_t def,
                                int32_t low, int32_t high) {
  const std::optional<int32_t> value = WholeNumber(section, key, def);
  // An empty result was already noted if it was malformed, so def is returned without a second
  // note; def itself is not held to the range.
  if (!value || (*value >= low && *value <= high)) return value.value_or(def);
  NoteOutside(section, key, def, low, high);
  return def;
}

int32_t TCircuitReader::Count(const std::string& section, const std::string& key, int32_t high) {
  const std::optional<int32_t> value = WholeNumber(section, key, 0);
  if (!value) return 0;
  // With high = 50, a 70 reads as 50 and a -3 as 0, both noted; std::clamp needs high to be at
  // least 0.
  const int32_t used = std::clamp(*value, 0, high);
  if (used != *value) NoteOutside(section, key, used, 0, high);
  return used;
}

bool TCircuitReader::Flag(const std::string& section, const std::string& key, bool def) {
  // The full int32_t range applies here, so any whole number but 0 is true and none is noted as
  // outside.
  return Integer(section, key, def ? 1 : 0) != 0;
}

double TCircuitReader::Number(const std::string& section, const std::string& key, double def) {
  double value = def;
  if (IniReadNumberAs(ini_, section, key, value) != TIniRead::Bad) return value;
  Note(TLoadProblemKind::NotNumber, section, key, ValueToStr(def, 3));
  return def;
}

double TCircuitReader::Within(const std::string& section, const char* key, double def,
                              double low, double high, const std::string& lowText,
                              const std::string& highText, const std::string& used) {
  double value = def;
  switch (IniReadNumberAs(ini_, section, key, value)) {
    case TIniRead::Missing: return def;
    case TIniRead::Bad: Note(TLoadProblemKind::NotNumber, section, key, used); return def;
    case TIniRead::Ok: break;
  }
  // Written so that a NaN would fail the test and be noted.
  if (value >= low && value <= high) return value;
  Note(TLoadProblemKind::Outside, section, key, used, lowText, highText);
  return def;
}

double TCircuitReader::Tolerance(const std::string& section, const char* key, double def,
                                 const std::string& used) {
  return Within(section, key, def, 0, kMaxTolerance, "0",
                std::to_string(static_cast<int>(kMaxTolerance)), used);
}

void TCircuitReader::Note(TLoadProblemKind kind, const std::string& section,
                          const std::string& key, const std::string& used,
                          const std::string& low, const std::string& high) {
  // The text is read again from the file, so that the report can show what was written beside what
  // was used.
  report_.push_back({kind, section, key, ini_.ReadString(section, key, ""), low, high, used});
}

std::optional<int32_t> TCircuitReader::WholeNumber(const std::string& section,
                                                   const std::string& key, int32_t def) {
  int32_t value = def;
  switch (IniReadIntegerAs(ini_, section, key, value)) {
    case TIniRead::Missing: return std::nullopt;
    case TIniRead::Bad:
      Note(TLoadProblemKind::NotInteger, section, key, std::to_string(def));
      return std::nullopt;
    case TIniRead::Ok: break;
  }
  return value;
}

void TCircuitReader::NoteOutside(const std::string& section, const std::string& key,
                                 int32_t used, int32_t low, int32_t high) {
  Note(TLoadProblemKind::Outside, section, key, std::to_string(used), std::to_string(low),
       std::to_string(high));
}
