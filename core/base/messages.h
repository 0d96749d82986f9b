/*
 * Supplies the German message texts and two helpers that finish them. Some texts are whole
 * sentences, some have %s places that Format fills one per call, and some are fragments whose
 * leading or trailing blanks decide how they join names and numbers. WithFullStop belongs after
 * the filling and joining, because it judges the last character of the text. Limits quoted in a
 * text are plain characters, so they have to be changed together with the checks they describe.
 */
#pragma once

#include <string>

// The system's German texts that leave the engine. The shell decides how to show them.
namespace msg {
inline constexpr const char* kCalcError = "Fehler bei der Berechnung!";
inline constexpr const char* kValueError = "Fehler bei Werteangabe!";
// This text and the next two become the what() of EFloatError, one per TFloatFault value.
inline constexpr const char* kZeroDivide = "Gleitkommadivision durch Null";
inline constexpr const char* kInvalidOp = "Ungültige Gleitkommaoperation";
inline constexpr const char* kOverflow = "Gleitkommaüberlauf";
inline constexpr const char* kCannotWrite = "In %s kann nicht geschrieben werden";
inline constexpr const char* kFileNotFound = "Die Datei %s wurde nicht gefunden";
// ReadFileBytes reports a folder as NotFound, like a missing path, so choosing between this text
// and kFileNotFound takes a separate look at the path.
inline constexpr const char* kIsFolder = "%s ist ein Verzeichnis und keine Schaltungsdatei";
inline constexpr const char* kCannotRead = "Die Datei %s kann nicht gelesen werden";
inline constexpr const char* kUnknownOption = "Unbekannte Option: %s";
inline constexpr const char* kMissingCsvFile = "Nach --csv fehlt der Name der CSV-Datei";
inline constexpr const char* kMissingMeasureFile = "Nach --measure fehlt der Name der CSV-Datei";
inline constexpr const char* kMissingPolesFile = "Nach --poles fehlt der Name der CSV-Datei";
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
// The options are spelled out here, so a new exclusive output has to be added to the list by hand.
inline constexpr const char* kOneOutputOnly =
    "Nur eine Ausgabe ist möglich: --csv, --measure, --poles, --tolerance, --noise, --step, "
    "--export, --spice oder --design";
inline constexpr const char* kMissingDesignRequest = "Nach --design fehlt der Filterentwurf";
inline constexpr const char* kMissingNoiseFile = "Nach --noise fehlt der Name der CSV-Datei";
inline constexpr const char* kMissingToleranceFile =
    "Nach --tolerance fehlt der Name der CSV-Datei";
inline constexpr const char* kMissingSamples = "Nach --samples fehlt die Zahl der Stichproben";
inline constexpr const char* kBadSamples =
    "Ungültige Zahl der Stichproben: %s (erlaubt ist eine ganze Zahl von 1 bis 100000)";
inline constexpr const char* kMissingSeed = "Nach --seed fehlt der Startwert";
// The upper end is 2^64 − 1, the largest value of an unsigned 64-bit integer.
inline constexpr const char* kBadSeed =
    "Ungültiger Startwert: %s (erlaubt ist eine ganze Zahl von 0 bis 18446744073709551615)";
inline constexpr const char* kSamplesWithoutTolerance =
    "--samples und --seed gelten nur zusammen mit --tolerance oder --band";
inline constexpr const char* kMissingPage = "Nach --page fehlt die Seitengröße";
inline constexpr const char* kBadPage = "Unbekannte Seitengröße: %s";  // then the names known
inline constexpr const char* kPageWithoutExport = "--page gilt nur zusammen mit --export";
inline constexpr const char* kBandWithoutExport = "--band gilt nur zusammen mit --export";
inline constexpr const char* kNotCircuitFile = "%s ist keine Schaltungsdatei";
inline constexpr const char* kOutputIsInput =
    "Die Ausgabe %s ist die Schaltungsdatei selbst und wird nicht überschrieben";

// What loading a circuit file finds that it cannot use: a headline naming the file, then one
// line per value, "[Part02] Value: „x“ ist keine gültige Zahl; es gilt 1,000k".
inline constexpr const char* kLoadProblems =
    "Die Schaltungsdatei %s enthält Angaben, die nicht verwendet werden können:";
// The problem fragments have no blank in front; whoever joins them puts one after the quoted
// value.
inline constexpr const char* kProblemNotNumber = "ist keine gültige Zahl";
inline constexpr const char* kProblemNotInteger = "ist keine ganze Zahl";
// Takes two numbers with kProblemAnd between them; the blanks are already in the fragments, so 1
// and 9 give "liegt nicht zwischen 1 und 9".
inline constexpr const char* kProblemOutside = "liegt nicht zwischen ";  // then the two ends
inline constexpr const char* kProblemAnd = " und ";
inline constexpr const char* kProblemNotAbove = "liegt nicht über ";     // then the start
inline constexpr const char* kProblemAutomaticAxis = "die automatische Achse";  // used
inline constexpr const char* kProblemBadNodes = "ist keine Liste von bis zu 4 Knoten";
inline constexpr const char* kProblemUsed = "es gilt";                    // then the value used
// Names its own consequence, so no "es gilt" with a replacement value follows.
inline constexpr const char* kProblemMissingPart = "fehlt; das Bauteil entfällt";
inline constexpr const char* kProblemNoOutput = "kein Ausgang";                    // used nodes
inline constexpr const char* kProblemTypeTolerance = "die Toleranz des Bauteiltyps";  // used

// Where the network's equations have no unique solution, after kCalcError.
inline constexpr const char* kSingularAtNode = "Die Gleichungen sind singulär bei Knoten %s.";
inline constexpr const char* kSingularAtCoil =
    "Die Gleichungen sind singulär beim Strom durch %s.";

// After a calculation with a pole in the right half-plane; then the variant.
inline constexpr const char* kUnstableWarning = "Achtung: Schaltung instabil – Pol bei %s Hz";
// The leading comma attaches it to the filled warning: "… Pol bei 50 Hz, Variante 2".
inline constexpr const char* kUnstableVariant = ", Variante ";
inline constexpr const char* kMissingStepFile = "Nach --step fehlt der Name der CSV-Datei";
inline constexpr const char* kMissingTmax = "Nach --tmax fehlt die Zeit";
// Both samples mean the same time: 2m is 2 milliseconds, 0.002 s.
inline constexpr const char* kBadTmax =
    "Ungültige Zeit nach --tmax: %s (erlaubt ist eine Zahl über 0 in Sekunden, etwa 0.002 "
    "oder 2m)";
inline constexpr const char* kTimeWithoutStep = "--impulse und --tmax gelten nur zusammen mit --step";

// What the check before a calculation finds.
inline constexpr const char* kCheckNoParts = "Die Schaltung enthält keine Bauteile.";
inline constexpr const char* kCheckPartNodes = "%s hat einen Knoten außerhalb von 0 bis 25.";
inline constexpr const char* kCheckInputGround = "Der Eingang kann nicht Knoten 0 sein.";
inline constexpr const char* kCheckInputUnused =
    "Der Eingang, Knoten %s, ist mit keinem Bauteil verbunden.";
inline constexpr const char* kCheckNoOutput = "Es ist kein Ausgang angegeben.";
inline constexpr const char* kCheckTooManyOutputs = "Höchstens 4 Ausgänge.";
inline constexpr const char* kCheckOutputGround =
    "Knoten 0 ist der Bezug und kann kein Ausgang sein.";
inline constexpr const char* kCheckOutputIsInput =
    "Der Ausgang Knoten %s ist zugleich der Eingang.";
inline constexpr const char* kCheckOutputUnused =
    "Der Ausgang Knoten %s ist mit keinem Bauteil verbunden.";
// Begins with a blank because the node is put directly in front; the singular and plural forms
// differ in the verb, so the number of nodes listed decides which one fits.
inline constexpr const char* kCheckGapOne =
    " ist mit keinem Bauteil verbunden; die Knoten sind von 1 an lückenlos zu nummerieren.";
inline constexpr const char* kCheckGapSeveral =
    " sind mit keinem Bauteil verbunden; die Knoten sind von 1 an lückenlos zu nummerieren.";
inline constexpr const char* kCheckOpAtGround = "Der Ausgang von %s liegt an Knoten 0.";
inline constexpr const char* kCheckOpAtInput = "Der Ausgang von %s liegt am Eingang.";
// Needs two Format calls, the parts first and then the node: "A und B" and "5" give "A und B
// treiben beide Knoten 5."
inline constexpr const char* kCheckOpTwice = "%s treiben beide Knoten %s.";
inline constexpr const char* kCheckLooseOne = " hat keine Verbindung zu Knoten 0 oder zum Eingang.";
inline constexpr const char* kCheckLooseSeveral =
    " haben keine Verbindung zu Knoten 0 oder zum Eingang.";
inline constexpr const char* kCheckSingleOne = " hat nur eine Verbindung.";
inline constexpr const char* kCheckSingleSeveral = " haben nur eine Verbindung.";
inline constexpr const char* kCheckWarning = "Achtung: ";  // then the nodes with one connection
inline constexpr const char* kCheckZeroValue = "%s hat den Wert 0; erlaubt ist jeder andere Wert.";
inline constexpr const char* kCheckZeroVariable =
    "Ein variabler Wert von %s ist 0; erlaubt ist jeder andere Wert.";
inline constexpr const char* kCheckZeroFg = "f(g) von %s ist 0; erlaubt ist jeder andere Wert.";
inline constexpr const char* kCheckRangeEmpty = "Frequenz: Der Bereich ist leer (von = bis).";
// Coil terms are divided by the frequency, so 0 Hz gives no finite equations; the batch solver
// marks such a lane as bad.
inline constexpr const char* kCheckRangeZero = "Frequenz: Bei 0 Hz kann nicht gerechnet werden.";
// A logarithm exists for positive frequencies only, so neither end may be 0.
inline constexpr const char* kCheckRangeLog =
    "Frequenz: Eine log. Teilung braucht einen Bereich über 0 Hz.";

// What a time response or its step values lack.
inline constexpr const char* kTimeCurve = "Variante %s, Ausgang %s (Knoten %s): %s";
// With as many zeros as poles, H(s) has a constant part that passes the input pulse straight
// through. A Dirac pulse cannot be drawn as a value, so its area is stated and the rest of the
// response remains usable.
inline constexpr const char* kTimeDirac =
    "Die Impulsantwort enthält bei t = 0 einen Dirac-Anteil der Fläche %s V·s; die Werte sind "
    "die Antwort ohne ihn";
// Here H(s) grows with s, which adds derivatives of the Dirac pulse, so no curve is given at all,
// unlike in the case above.
inline constexpr const char* kTimeNotProper =
    "H(s) hat mehr Nullstellen als Pole: Die Antwort enthält Dirac-Anteile und wird nicht "
    "gezeigt";
inline constexpr const char* kTimeOverflow = "Die Antwort überschreitet den Zahlenbereich";
inline constexpr const char* kTimeNotComputed =
    "Die Gleichungen der Variante haben keine eindeutige Lösung";
// A step response settles only if every pole of H(s) lies strictly left of the imaginary axis; a
// pole at s = 0 makes it grow like a ramp.
inline constexpr const char* kStepNoFinal =
    "Kein Endwert: Ein Pol liegt bei s = 0 oder nicht links davon, die Sprungantwort kommt "
    "nicht zur Ruhe";
// These figures are measured as shares of the final value, so a final value of 0 leaves them
// without a reference.
inline constexpr const char* kStepFinalZero =
    "Der Endwert ist 0: Überschwingen, Anstiegs-, Verzögerungs- und Einschwingzeit fehlen";

// A message with %s replaced by the argument.
inline std::string Format(const char* message, const std::string& arg) {
  const std::string text = message;
  // Finds the first place only, so a text with several is filled by nested calls. Each call
  // searches from the start again, text inserted earlier included.
  const std::size_t at = text.find("%s");
  // Without a place the argument is dropped and the text returned as it is.
  if (at == std::string::npos) return text;
  // The 2 skips the characters of "%s": kCannotWrite with "a.csv" gives "In a.csv kann nicht
  // geschrieben werden".
  return text.substr(0, at) + arg + text.substr(at + 2);
}

// How the general error handler shows a message: a full stop is added when the last character
// has a code above that of "." (so a text ending in "!" gets none).
inline std::string WithFullStop(const std::string& text) {
  // The cast matters for texts ending in an umlaut: its UTF-8 bytes are 0x80 or above and would
  // compare as negative where char is signed, losing the full stop. A closing bracket (0x29) lies
  // below "." (0x2E) and gets none, a letter or digit gets one, and an empty text stays empty.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}
}  // namespace msg
