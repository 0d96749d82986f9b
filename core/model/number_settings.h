#pragma once

// The decimal separator of the user's number settings. The shell sets it once at start from the
// system locale; tests set it explicitly. Conversions that take a separator argument of '\0'
// use this one.
char DecimalSeparator();
void SetDecimalSeparator(char sep);

// Resolves the "0 means the number settings" convention of the conversions.
inline char EffectiveSeparator(char sep) { return sep != '\0' ? sep : DecimalSeparator(); }
