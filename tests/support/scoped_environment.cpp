/*
 * Saves a variable's value before changing it and puts the saved values back on destruction.
 */
#include "tests/support/scoped_environment.h"

#include <algorithm>
#include <cstdlib>

TScopedEnvironment::~TScopedEnvironment() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
}

void TScopedEnvironment::Set(const std::string& name, const std::string& value) {
  Save(name);
  setenv(name.c_str(), value.c_str(), 1);
}

void TScopedEnvironment::Unset(const std::string& name) {
  Save(name);
  unsetenv(name.c_str());
}

void TScopedEnvironment::Save(const std::string& name) {
  const bool saved = std::any_of(saved_.begin(), saved_.end(),
                                 [&name](const auto& entry) { return entry.first == name; });
  // Only the first value counts: with a variable at 1, setting 2 and then 3 still restores 1.
  if (saved) return;
  const char* value = std::getenv(name.c_str());
  // Copied, since a later setenv may invalidate getenv's pointer; an empty value stays distinct
  // from an unset one.
  saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
}
