#pragma once

#include "core/base/enum_set.h"

// Font styles as a set, shared by the plotting library and the dialogs.
enum class TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TEnumSet<TFontStyle>;
