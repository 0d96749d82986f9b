#pragma once

class QLocale;

// Takes the decimal separator of the desktop's locale into the number settings; the program
// does this once at start.
void UseSystemNumberSettings(const QLocale& locale);
