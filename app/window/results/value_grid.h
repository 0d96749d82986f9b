#pragma once

#include <functional>

class QDialog;
class QDialogButtonBox;
class QTableWidget;
struct TValueTable;

// A grid for tables of values: not editable, without row numbers, rows fitted to the font.
void SetupValueGrid(QTableWidget& grid);

// The buttons of a window of values: "Kopieren" (and Ctrl+C in the window) runs copy, the close
// button closes the window. The caller places them.
QDialogButtonBox* CopyAndCloseButtons(QDialog& window, const std::function<void()>& copy);

// A table of values into a grid widget that nobody edits: the header with its units below the
// names, each cell's text right-aligned, the columns fitted to their texts, and the marked rows
// of an unstable circuit tinted red with the tooltip "instabil".
void FillValueGrid(QTableWidget& grid, const TValueTable& table);
