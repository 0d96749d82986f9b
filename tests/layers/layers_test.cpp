// The source folders are layers: a file includes only its own folder's files and those of the
// layers below it, the Qt-free layers include no Qt, and no two files depend on each other
// through their includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct TLayer {
  std::string folder;
  std::vector<std::string> uses;  // folders whose files it may include besides its own
  bool qt = false;
};

// From the bottom up.
const std::vector<TLayer> kLayers = {
    {"core/base", {}},
    {"core/model", {"core/base"}},
    {"core/engine", {"core/base", "core/model"}},
    {"core/analysis", {"core/base", "core/model", "core/engine"}},
    {"core/io", {"core/base", "core/model", "core/engine", "core/analysis"}},
    {"emf", {"core"}},
    {"plot", {"core", "emf"}, true},
    {"diagram", {"core", "emf", "plot"}, true},
    {"widgets", {"core"}, true},
    {"app/cli", {"core"}},
    {"app/presentation", {"core", "emf", "plot", "diagram"}},
    {"app/window", {"core", "emf", "plot", "diagram", "widgets", "app/cli", "app/presentation"},
     true},
};

bool Within(const std::string& path, const std::string& folder) {
  return path.starts_with(folder + "/");
}

const TLayer* LayerOf(const std::string& path) {
  for (const TLayer& layer : kLayers) {
    if (Within(path, layer.folder)) return &layer;
  }
  return nullptr;
}

struct TSource {
  std::vector<std::string> project;  // includes of the project's files, from its root
  std::vector<std::string> system;   // <…> includes
};

// Every source file of the layers, by its path from the project's root.
std::map<std::string, TSource> ReadSources() {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::map<std::string, TSource> sources;
  const fs::path root = TARVOLIN_SOURCE_DIR;
  for (const char* top : {"core", "emf", "plot", "diagram", "widgets", "app"}) {
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      TSource& source = sources[fs::relative(entry.path(), root).generic_string()];
      std::ifstream in(entry.path());
      std::smatch m;
      for (std::string line; std::getline(in, line);) {
        if (!std::regex_search(line, m, include)) continue;
        const std::string name = m[2];
        if (m[1] == "<") {
          source.system.push_back(name);
        } else if (name.find('/') != std::string::npos) {
          source.project.push_back(name);
        }
      }
    }
  }
  return sources;
}

// A header and its source are one unit.
std::string Unit(const std::string& path) { return fs::path(path).replace_extension().string(); }

TEST(Layers, EveryFileIncludesOnlyItsLayerAndThoseBelow) {
  for (const auto& [path, source] : ReadSources()) {
    const TLayer* layer = LayerOf(path);
    ASSERT_NE(layer, nullptr) << path << " lies in no layer";
    for (const std::string& name : source.project) {
      const bool allowed =
          Within(name, layer->folder) ||
          std::any_of(layer->uses.begin(), layer->uses.end(),
                      [&](const std::string& below) { return Within(name, below); });
      EXPECT_TRUE(allowed) << path << " includes " << name;
    }
    if (layer->qt) continue;
    for (const std::string& name : source.system) {
      EXPECT_FALSE(name.starts_with("Q")) << path << " of a Qt-free layer includes <" << name
                                          << ">";
    }
  }
}

// Depth-first search for a unit on the current path.
bool FindCycle(const std::string& unit, const std::map<std::string, std::set<std::string>>& uses,
               std::map<std::string, int>& state, std::vector<std::string>& path) {
  state[unit] = 1;
  path.push_back(unit);
  if (const auto it = uses.find(unit); it != uses.end()) {
    for (const std::string& next : it->second) {
      if (state[next] == 1) {
        path.push_back(next);
        return true;
      }
      if (state[next] == 0 && FindCycle(next, uses, state, path)) return true;
    }
  }
  path.pop_back();
  state[unit] = 2;
  return false;
}

TEST(Layers, NoUnitsDependOnEachOther) {
  std::map<std::string, std::set<std::string>> uses;
  for (const auto& [path, source] : ReadSources()) {
    for (const std::string& name : source.project) {
      if (Unit(name) != Unit(path)) uses[Unit(path)].insert(Unit(name));
    }
  }
  std::map<std::string, int> state;
  std::vector<std::string> path;
  for (const auto& [unit, ignored] : uses) {
    if (state[unit] == 0 && FindCycle(unit, uses, state, path)) break;
  }
  std::string cycle;
  for (const std::string& step : path) cycle += (cycle.empty() ? "" : " → ") + step;
  EXPECT_TRUE(path.empty()) << "a cycle of includes: " << cycle;
}

}  // namespace
