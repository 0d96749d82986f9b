#pragma once

#include <cstdint>
#include <string>

// What loading and saving a circuit need from the window that shows it. The defaults keep the
// description and do nothing else, which is all the batch mode needs.
class TCircuitView {
 public:
  virtual ~TCircuitView() = default;

  // The circuit's one-line description as the description field holds it.
  virtual std::string Description() const { return description_; }
  virtual void ShowDescription(const std::string& text) { description_ = text; }

  // The new-circuit operation of the window, after the model was reset (clears the
  // description, the calculated state and the views).
  virtual void CircuitReset() { description_.clear(); }
  virtual void ShowFileName(const std::string& /*fileName*/, const std::string& /*title*/) {}
  virtual void ShowInputNode(int32_t /*node*/) {}
  virtual void ShowOutputNodes(const std::string& /*list*/) {}
  // Parts list, settings fields and line controls from the model; the "variabel" command is
  // disabled since no part is selected after loading.
  virtual void RefreshViews() {}
  virtual void ClearModified() {}
  // Computes the loaded circuit and keeps the calculated state; may throw EFloatError.
  virtual void CalculateLoaded() {}

 private:
  std::string description_;
};
