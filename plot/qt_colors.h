#pragma once

#include <QColor>

#include "plot/plot_types.h"

// TColor holds red in its lowest byte.
inline QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
