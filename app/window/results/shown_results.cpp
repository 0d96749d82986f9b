/*
 * The new results are stored before Changed goes out, so slots calling Get() already see them.
 */
#include "app/window/results/shown_results.h"

#include <utility>

void TShownResults::Show(TResults results) {
  results_ = std::move(results);
  emit Changed();
}
