#pragma once

#include <string>

// The system's German texts that leave the engine. The shell decides how to show them.
namespace msg {
inline constexpr const char* kCalcError = "Fehler bei der Berechnung!";
inline constexpr const char* kValueError = "Fehler bei Werteangabe!";
inline constexpr const char* kZeroDivide = "Gleitkommadivision durch Null";
inline constexpr const char* kInvalidOp = "Ungültige Gleitkommaoperation";
inline constexpr const char* kOverflow = "Gleitkommaüberlauf";
inline constexpr const char* kCannotWrite = "In %s kann nicht geschrieben werden";
inline constexpr const char* kFileNotFound = "Die Datei %s wurde nicht gefunden";
inline constexpr const char* kIsFolder = "%s ist ein Verzeichnis und keine Schaltungsdatei";
inline constexpr const char* kCannotRead = "Die Datei %s kann nicht gelesen werden";
inline constexpr const char* kUnknownOption = "Unbekannte Option: %s";
inline constexpr const char* kMissingCsvFile = "Nach --csv fehlt der Name der CSV-Datei";
inline constexpr const char* kMissingMeasureFile = "Nach --measure fehlt der Name der CSV-Datei";
inline constexpr const char* kMissingCircuit = "Es ist keine Schaltungsdatei angegeben";
inline constexpr const char* kTooManyFiles = "Mehr als eine Schaltungsdatei angegeben: %s";
inline constexpr const char* kStandardOutput = "die Standardausgabe";  // fills kCannotWrite
inline constexpr const char* kSeeHelp = "Aufruf: %s --help";
inline constexpr const char* kNoWindow = "Das Programmfenster kann nicht geladen werden: %s";
inline constexpr const char* kNoExport = "Die Diagrammausgabe kann nicht geladen werden: %s";
inline constexpr const char* kMissingExportFile = "Nach --export fehlt der Name der Bilddatei";
inline constexpr const char* kUnknownExportFormat =
    "%s: Bilddateien werden als .svg, .pdf, .png oder .emf geschrieben";
inline constexpr const char* kLocusWithoutExport = "--locus gilt nur zusammen mit --export";
inline constexpr const char* kOneOutputOnly =
    "Nur eine Ausgabe ist möglich: --csv, --measure, --export oder --spice";

// A message with %s replaced by the argument.
inline std::string Format(const char* message, const std::string& arg) {
  const std::string text = message;
  const std::size_t at = text.find("%s");
  if (at == std::string::npos) return text;
  return text.substr(0, at) + arg + text.substr(at + 2);
}

// How the general error handler shows a message: a full stop is added when the last character
// has a code above that of "." (so a text ending in "!" gets none).
inline std::string WithFullStop(const std::string& text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}
}  // namespace msg
