#pragma once

#include <string>

// Where the engine reports an expected failure. The shell decides how to show it: an error box
// in the window, a line on standard error in batch mode.
class TMessageSink {
 public:
  virtual ~TMessageSink() = default;
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};
