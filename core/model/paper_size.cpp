/*
 * Keeps the sheet sizes in one table; the lookup by name and the list of names both walk it, so a
 * row added there reaches both.
 */
#include "core/model/paper_size.h"

#include <algorithm>
#include <cctype>

namespace {

// Works on its own copy, so the caller's text stays as it was; the unsigned char parameter keeps
// tolower defined for bytes above 127.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

}  // namespace

const std::vector<TPaperChoice>& PaperChoices() {
  static const std::vector<TPaperChoice> choices = {
      {"A4", "A4 hoch", {21.0, 29.7}},          {"A4L", "A4 quer", {29.7, 21.0}},
      {"A5", "A5 hoch", {14.8, 21.0}},          {"A5L", "A5 quer", {21.0, 14.8}},
      {"Letter", "Letter hoch", {21.59, 27.94}}, {"LetterL", "Letter quer", {27.94, 21.59}},
  };
  return choices;
}

std::optional<TPaperSize> PaperNamed(const std::string& name) {
  for (const TPaperChoice& c : PaperChoices()) {
    if (Lower(c.name) == Lower(name)) return c.size;
  }
  return std::nullopt;
}

std::string PaperNames() {
  std::string names;
  for (const TPaperChoice& c : PaperChoices()) names += (names.empty() ? "" : ", ") + std::string(c.name);
  return names;
}
