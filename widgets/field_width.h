#pragma once

class QWidget;

// Sizes from the font rather than fixed pixels, so that nothing is cut off with a larger
// desktop font.

// A text field just wide enough for the sample text.
void FitFieldWidth(QWidget* field, const char* sample);
// A button that may shrink to its caption with a little room, below the style's least width.
void FitButtonWidth(QWidget* button, const char* caption);
