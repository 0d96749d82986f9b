#pragma once

// The German texts of the main window.
namespace msg {
inline constexpr const char* kDataCalcError = "Fehler bei der Datenberechnung!";
inline constexpr const char* kUnnamed = " [unbenannt]";  // after the program's name in the title
inline constexpr const char* kNoPrinter = " kein Drucker installiert";
inline constexpr const char* kOutputTo = " Ausgabe nach ";  // followed by the printer's name
inline constexpr const char* kColorCaption = "Linienfarbe";
inline constexpr const char* kHelpCaption = "Tarvolin – Hilfe";
inline constexpr const char* kSaveQuestion = "Schaltung speichern?";
inline constexpr const char* kLoadTitle = "Schaltung laden";
inline constexpr const char* kSaveTitle = "Schaltung speichern";
inline constexpr const char* kCircuitFilter = "Schaltungen (*.nwd)";
inline constexpr const char* kAllFilter = "alle (*)";
inline constexpr const char* kDataFolderTitle = "Verzeichnis für Daten";
}  // namespace msg
