#pragma once

#include <string>

// Where the engine reports an expected failure. The shell decides how to show it: an error box
// in the window, a line on standard error in batch mode.
class TMessageSink {
 public:
  virtual ~TMessageSink() = default;
  virtual void ShowError(const std::string& caption, const std::string& text) = 0;
};

// For a calculation whose failure is shown otherwise, or not at all: reports nothing.
class TQuietSink : public TMessageSink {
 public:
  void ShowError(const std::string& /*caption*/, const std::string& /*text*/) override {}
};
