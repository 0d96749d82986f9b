#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// Changes to environment variables of this process, undone when the object goes.
class TScopedEnvironment {
 public:
  TScopedEnvironment() = default;
  ~TScopedEnvironment();
  TScopedEnvironment(const TScopedEnvironment&) = delete;
  TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;

  void Set(const std::string& name, const std::string& value);
  void Unset(const std::string& name);

 private:
  void Save(const std::string& name);

  // Each variable's value before its first change; none for one that was not set.
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};
