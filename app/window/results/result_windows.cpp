/*
 * Passes the shown results on to two windows and a warning label. A window is created at its first
 * request and kept from then on. A change of results reaches a window only while it is visible; a
 * hidden one catches up when it is asked for again, because it is filled before it is shown.
 */
#include "app/window/results/result_windows.h"

#include <QLabel>
#include <QStringList>

#include "app/presentation/pole_zero_table.h"
#include "app/window/results/characteristics_window.h"
#include "app/window/results/pole_zero_window.h"
#include "app/window/results/shown_results.h"
#include "core/engine/pole_zero.h"
#include "core/model/circuit_check.h"

namespace {

// A window of values read from the results: made when first asked for, filled with the results
// and brought to the front.
template <typename TWindow>
void ShowResultsWindow(std::unique_ptr<TWindow>& window, QWidget* parent,
                       const TCircuitModel* results) {
  if (!window) window = std::make_unique<TWindow>(parent);
  window->SetResults(results);
  // show() alone would leave a window that is already open behind the others, so it is also raised
  // and given the focus.
  window->show();
  window->raise();
  window->activateWindow();
}

// The status bar's warnings of the results: an unstable circuit, nodes that lead nowhere.
QString Warnings(const TCircuitModel& results) {
  QStringList warnings;
  for (const std::string& warning : {InstabilityWarning(results), NodeWarning(results)}) {
    // Empty warnings are left out, so that join puts no separator beside a missing text.
    if (!warning.empty()) warnings << QString::fromStdString(warning);
  }
  return warnings.join(QStringLiteral("  "));
}

}  // namespace

TResultWindows::TResultWindows(QWidget& window, TShownResults& results, QLabel& warning,
                               std::function<const TToleranceBand*()> band, QObject* parent)
    : QObject(parent), window_(window), results_(results), warning_(warning),
      band_(std::move(band)) {
  connect(&results_, &TShownResults::Changed, this, &TResultWindows::ResultsChanged);
}

// Defined here because the unique_ptrs need the complete window types to delete them, and the
// header only declares those.
TResultWindows::~TResultWindows() = default;

void TResultWindows::ResultsChanged() {
  const TCircuitModel* results = results_.Get();
  if (values_ && values_->isVisible()) values_->SetResults(results);
  if (poles_ && poles_->isVisible()) poles_->SetResults(results);
  warning_.setText(results ? Warnings(*results) : QString());
}

void TResultWindows::ShowValues() {
  ShowResultsWindow(values_, &window_, results_.Get());
  // Must come after the window is shown: ShowBandSpread passes over a window that is not visible.
  ShowBandSpread();
}

void TResultWindows::ShowPoles() { ShowResultsWindow(poles_, &window_, results_.Get()); }

void TResultWindows::ShowBandSpread() {
  // band_ is asked anew each time, and its null for no band is passed on as it is.
  if (values_ && values_->isVisible()) values_->SetBand(band_());
}
