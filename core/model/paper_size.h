#pragma once

#include <optional>
#include <string>
#include <vector>

// The paper a diagram page can be laid out on besides the printer's: A4, A5 and Letter, portrait
// or landscape. The page is the whole sheet; the plot field keeps its 1 cm margins.

struct TPaperSize {
  double Width = 0, Height = 0;  // cm
};

struct TPaperChoice {
  const char* name;   // as --page takes it: "A4", "A4L" for landscape
  const char* label;  // as the dialogs offer it: "A4 hoch", "A4 quer"
  TPaperSize size;
};

const std::vector<TPaperChoice>& PaperChoices();
// The paper of a name (case ignored); nothing for an unknown one.
std::optional<TPaperSize> PaperNamed(const std::string& name);
// The names, for a message: "A4, A4L, A5, …".
std::string PaperNames();
