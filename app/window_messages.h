#pragma once

// The German texts of the main window.
namespace msg {
inline constexpr const char* kDataCalcError = "Fehler bei der Datenberechnung!";
inline constexpr const char* kUnnamed = " [unbenannt]";  // after the program's name in the title
inline constexpr const char* kNoPrinter = " kein Drucker installiert";
inline constexpr const char* kOutputTo = " Ausgabe nach ";  // followed by the printer's name
inline constexpr const char* kColorCaption = "Linienfarbe";
inline constexpr const char* kHelpCaption = "Tarvolin – Hilfe";
inline constexpr const char* kPrintQuestion = "Ausdruck auf %s starten?";
inline constexpr const char* kCannotPrint = "Auf %s kann nicht gedruckt werden";
inline constexpr const char* kSaveDiagramCaption = "Diagramm als Meta-Datei speichern";
}  // namespace msg
