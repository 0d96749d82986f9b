#pragma once

// The system's German texts that leave the engine. The shell decides how to show them.
namespace msg {
inline constexpr const char* kPrgName = "Tarvolin";
inline constexpr const char* kCalcError = "Fehler bei der Berechnung!";
inline constexpr const char* kValueError = "Fehler bei Werteangabe!";
inline constexpr const char* kZeroDivide = "Gleitkommadivision durch Null";
inline constexpr const char* kInvalidOp = "Ungültige Gleitkommaoperation";
inline constexpr const char* kOverflow = "Gleitkommaüberlauf";
inline constexpr const char* kCannotWrite = "In %s kann nicht geschrieben werden";
}  // namespace msg
