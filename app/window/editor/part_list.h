#pragma once

class QTreeWidget;

// The parts list's rows carry the position of their part.

// The position of the selected row's part; 0 when no row is selected.
int SelectedPosition(const QTreeWidget& list);
