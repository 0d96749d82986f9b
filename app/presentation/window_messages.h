#pragma once

// The German texts of the main window.
namespace msg {
// The circuit editor.
inline constexpr const char* kTooManyParts = "Max. Anzahl von Bauteilen: ";  // then the limit
inline constexpr const char* kDeletePart = " aus der Schaltung löschen?";  // after the part's name
inline constexpr const char* kNodeTwice = "Mehrfachverwendung von Knoten!";
inline constexpr const char* kNodeAccepted = "Knoten: 0 bis 25";
// The diagram area of a new circuit before its first calculation.
inline constexpr const char* kStartHint =
    "Bauteile mit „neu“ eingeben, Eingang und Ausgänge wählen, Anzeigen (F5) – F1 zeigt ein "
    "Beispiel";
// What a refused entry takes, below "Fehler bei Werteangabe!".
inline constexpr const char* kToleranceAccepted =
    "Toleranz: 0 bis 99 %; ein leeres Feld nimmt den Standardwert des Bauteiltyps.";
inline constexpr const char* kValueAccepted = "Wert: Zahl mit Vorsatz f p n µ m k M G T, z. B. 4%s7k";
inline constexpr const char* kInputAccepted = "Eingang: eine Knotennummer, z. B. 1";
inline constexpr const char* kOutputsAccepted =
    "Ausgänge: bis zu 4 Knotennummern, durch Komma getrennt, z. B. 2, 5";
// The names of the undoable steps, shown after "Rückgängig: " and "Wiederholen: ".
inline constexpr const char* kUndo = "&Rückgängig";
inline constexpr const char* kRedo = "&Wiederholen";
inline constexpr const char* kStepAdd = " hinzufügen";      // after the part's name
inline constexpr const char* kStepEdit = " bearbeiten";     // after the part's name
inline constexpr const char* kStepDelete = " löschen";      // after the part's name
inline constexpr const char* kStepValues = "Werte von ";    // before the part's name
inline constexpr const char* kStepDescription = "Beschreibung";
inline constexpr const char* kStepNodes = "Knoten";
inline constexpr const char* kStepTolerances = "Toleranzen";
inline constexpr const char* kStepFrequency = "Frequenzbereich";
inline constexpr const char* kStepAmplitude = "Amplitudenbereich";
inline constexpr const char* kStepPhase = "Phasenbereich";
inline constexpr const char* kStepReal = "Bereich reelle Achse";
inline constexpr const char* kStepImaginary = "Bereich imaginäre Achse";
inline constexpr const char* kStepLineStyle = "Linienart";
inline constexpr const char* kStepLineWidth = "Linienbreite";
inline constexpr const char* kStepLineColor = "Linienfarbe";
inline constexpr const char* kStepVarGraded = "Farbverlauf";
inline constexpr const char* kStepFreqMarks = "Frequenzmarken";
inline constexpr const char* kStepGroupDelay = "Gruppenlaufzeit";
inline constexpr const char* kStepZoom = "Zoom";
inline constexpr const char* kStepPan = "Verschieben";
inline constexpr const char* kStepAutoScale = "Automatische Bereiche";
// The unit of a part's value, indexed by TPartType.
inline constexpr const char* kPartUnits[] = {"Ohm", "H", "F", ""};

inline constexpr const char* kDataCalcError = "Fehler bei der Datenberechnung!";
inline constexpr const char* kStale = "Schaltung geändert – Anzeigen (F5) rechnet neu";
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
inline constexpr const char* kPrintQuestion = "Ausdruck auf %s starten?";
inline constexpr const char* kCannotPrint = "Auf %s kann nicht gedruckt werden";
inline constexpr const char* kSaveDiagramCaption = "Diagramm als Meta-Datei speichern";
inline constexpr const char* kSaveValuesItem = "W&erte speichern …";
inline constexpr const char* kSaveValuesTitle = "Werte speichern";
inline constexpr const char* kValuesFilter = "CSV-Dateien (*.csv)";
inline constexpr const char* kNoCurves = "Keine Kurven: erst mit „Anzeigen“ berechnen.";
inline constexpr const char* kPageLabel = "Seite:";
inline constexpr const char* kPrinterPageItem = "wie der Drucker";
inline constexpr const char* kWindowPageItem = "wie das Diagramm im Fenster";
inline constexpr const char* kReplaceQuestion = "%s existiert bereits. Ersetzen?";
// The characteristic values.
inline constexpr const char* kValuesCaption = "Tarvolin – Kennwerte";
inline constexpr const char* kCopyValues = "&Kopieren";
inline constexpr const char* kValuesNote =
    "Exakt berechnet im Frequenzbereich der Kurven; – : im Bereich nicht vorhanden.";
inline constexpr const char* kNoValues = "Keine Kennwerte: erst mit „Anzeigen“ berechnen.";
inline constexpr const char* kUnstableRow = "instabil";  // marks a variant, a table, a row
// Poles and zeros.
inline constexpr const char* kPolesCaption = "Tarvolin – Pole und Nullstellen";
inline constexpr const char* kPolesNote =
    "H(s) = K·∏(s − Nullstelle)/∏(s − Pol), exakt aus den Netzwerkgleichungen; Pole, die ein "
    "Ausgang nicht sieht, kürzen sich mit Nullstellen.";
inline constexpr const char* kNoPoles =
    "Keine Pole und Nullstellen: erst mit „Anzeigen“ berechnen.";
inline constexpr const char* kNoRoots = "nicht berechenbar";  // a variant without unique solution
// The netlist panel and the netlist files.
inline constexpr const char* kNetlistCaption = "Netzliste";
inline constexpr const char* kNetlistItem = "&Netzliste";  // shows and hides the panel
inline constexpr const char* kStepNetlist = "Netzliste";
inline constexpr const char* kNodeNumbers = "Knotennummern: ";  // then "in = 1, out = 2"
inline constexpr const char* kSpiceLoadTitle = "SPICE-Netzliste laden";
inline constexpr const char* kSpiceSaveTitle = "SPICE-Netzliste speichern";
inline constexpr const char* kSpiceFilter = "SPICE-Netzlisten (*.cir *.sp *.net)";
// Asked before a text that removes every part, or more than half of them, becomes the circuit;
// %1 of %2 parts.
inline constexpr const char* kNetlistRemovesParts =
    "Die Netzliste entfernt %1 von %2 Bauteilen. Übernehmen?";
inline constexpr const char* kNetlistRefused = "Die Netzliste %s kann nicht geladen werden:";
inline constexpr const char* kAskOutputs =
    "Die Netzliste nennt keine Ausgänge.\nAusgänge (Knoten, durch Komma getrennt):";
}  // namespace msg
