/*
 * Keeps the German wording of the netlist code in one place, as constants shared by reading,
 * writing and the batch mode. A text with "%s" has one such place, filled by msg::Format. The
 * reader sets kNetLine before a line message and a full stop after it, so these texts carry
 * neither. The keys the reader looks for and the comments the writer puts out form pairs that must
 * be changed together.
 */
#pragma once

// The German texts of the netlists: the reader's line messages, the comments and notes the
// writer puts into the text, and the batch mode's messages about netlist files.
namespace msg {
// A line message: "Zeile 4: " and then one of the texts below.
inline constexpr const char* kNetLine = "Zeile %s: ";
// The limits in this text and the next four are written out, so they must follow the constants the
// reader tests, such as kMaxNode and kMaxParts.
inline constexpr const char* kNetNodeAbove = "Knoten %s liegt über 25";
// For words that find no free node number; the text above is for a number that is itself too high.
inline constexpr const char* kNetTooManyNodes = "Mehr als 25 Knoten";
inline constexpr const char* kNetTooManyParts = "Mehr als 50 Bauteile";
inline constexpr const char* kNetTooManyOutputs = "Mehr als 4 Ausgänge";
inline constexpr const char* kNetTooManyValues = "Mehr als 20 Werte";
// For a word that does not read as a number.
inline constexpr const char* kNetNoValue = "„%s“ ist kein Wert";
// For text that has no place in the circuit, such as an extra word after a resistor's value or an
// .include line.
inline constexpr const char* kNetNotRepresentable = "„%s“ kann Tarvolin nicht darstellen";
// Serves R, L and C as well as the voltage source.
inline constexpr const char* kNetTwoNodesAndValue = "%s braucht zwei Knoten und einen Wert";
inline constexpr const char* kNetSameNode = "%s: Mehrfachverwendung von Knoten";
inline constexpr const char* kNetNameTwice = "Der Name %s kommt zweimal vor";
// The place takes kind and name together: for D1 it is filled with "Die Diode D1".
inline constexpr const char* kNetDevice = "%s kann Tarvolin nicht darstellen (nur R, L, C, "
                                          "Operationsverstärker und eine Spannungsquelle)";
// What the first letter of a name makes an element, before its name in kNetDevice.
inline constexpr struct {
  // In lower case, since the reader lowers the name's first letter before it searches the table.
  char letter;
  const char* kind;
} kNetDeviceKinds[] = {{'b', "Die gesteuerte Quelle"}, {'d', "Die Diode"},
                       {'f', "Die gesteuerte Quelle"}, {'g', "Die gesteuerte Quelle"},
                       {'h', "Die gesteuerte Quelle"}, {'i', "Die Stromquelle"},
                       {'j', "Der Transistor"},        {'k', "Die Kopplung"},
                       {'m', "Der Transistor"},        {'o', "Die Leitung"},
                       {'q', "Der Transistor"},        {'s', "Der Schalter"},
                       {'t', "Die Leitung"},           {'u', "Die Leitung"},
                       {'w', "Der Schalter"},          {'z', "Der Transistor"}};
// For a first letter the table lacks, such as "y".
inline constexpr const char* kNetDeviceOther = "Das Element";
inline constexpr const char* kNetSecondSource = "Nur eine Spannungsquelle ist möglich: %s";
// Given when no word after the two nodes is "ac" or begins with "ac=".
inline constexpr const char* kNetNoAc = "Die Spannungsquelle %s hat keinen AC-Wert";
inline constexpr const char* kNetSourceToGround = "Die Spannungsquelle %s muss gegen Masse liegen";
inline constexpr const char* kNetOutputToGround = "Der Ausgang %s muss gegen Masse liegen";
inline constexpr const char* kNetVcvsToGround = "Der Ausgang von %s muss gegen Masse liegen";
// An E line must have six words, the last a plain number: name, two output nodes, two input nodes
// and the gain.
inline constexpr const char* kNetFixedGain =
    "%s: nur eine Spannungsquelle E mit fester Verstärkung kann Tarvolin darstellen";
inline constexpr const char* kNetSubcircuit = "Die Teilschaltung „%s“ kann Tarvolin nicht darstellen";
// The block has the right name, but its lines match none of the models the reader compares them
// with.
inline constexpr const char* kNetOtherOpAmp =
    "Die Teilschaltung OPAMP weicht vom Modell des Programms ab";
inline constexpr const char* kNetOpAmpForm =
    "%s braucht drei Knoten (+ Eingang, − Eingang, Ausgang), OPAMP, A= und FG=";
inline constexpr const char* kNetAcForm =
    ".ac braucht lin, dec oder oct, die Zahl der Punkte und zwei Frequenzen";
inline constexpr const char* kNetNoiseNegative = "„%s“: Eine Rauschdichte kann nicht negativ sein";
// The two temperatures repeat kMinNoiseTemperature and kMaxNoiseTemperature, which the reader
// checks.
inline constexpr const char* kNetTemperatureForm =
    ".temp braucht eine Temperatur von −273,15 bis 1000 °C";
// For a line of the right form with unusable values, such as ".ac dec 0 1 1k" with its zero
// points.
inline constexpr const char* kNetAcRange =
    ".ac braucht mindestens einen Punkt und Frequenzen über 0 Hz";
// Quotes the value: "1M" on a resistor means 0.001 ohm, which the reader refuses as a likely slip
// for mega.
inline constexpr const char* kNetUpperM = "„%s“ ist für das Bauteil zu klein (M ist Milli; Mega: MEG)";
inline constexpr const char* kNetInputGround = "Der Eingang kann nicht Masse („%s“) sein";
inline constexpr const char* kNetNodeMissing = "„%s“ braucht einen Knoten";
inline constexpr const char* kNetUnknownPart = "Das Bauteil %s gibt es in der Netzliste nicht";
inline constexpr const char* kNetVariableForm = "„Variabel:“ braucht den Namen eines Bauteils";
inline constexpr const char* kNetLoneContinuation = "Fortsetzungszeile ohne Zeile davor";
// Filled with ".control" or ".subckt" when the text ends before the block does.
inline constexpr const char* kNetUnended = "%s ist nicht abgeschlossen";
inline constexpr const char* kMissingSpiceFile = "Nach --spice fehlt der Name der Netzlistendatei";
// After the lines shown, for the lines that have messages too ("… und 12 weitere Zeilen").
inline constexpr const char* kNetMoreLines = "… und %s weitere Zeilen";
// The singular, for exactly one line more than are shown.
inline constexpr const char* kNetOneMoreLine = "… und eine weitere Zeile";
// About the whole text, with their full stop: they end in a bracket.
inline constexpr const char* kNetNoInput =
    "Die Netzliste nennt keinen Eingang (eine Spannungsquelle mit AC-Wert oder „* Eingang:“).";
inline constexpr const char* kNetNoOutputs =
    "Die Netzliste nennt keine Ausgänge (.print ac v(…) oder „* Ausgänge:“).";

// The comments the reader understands, in lower case after "* ".
inline constexpr const char* kNetInputKey = "eingang:";
// The keys are compared with comment text already in lower case, so a capital letter here would
// never match. The colon belongs to the key, whose length is cut off before the names are read.
inline constexpr const char* kNetOutputsKey = "ausgänge:";
inline constexpr const char* kNetVariableKey = "variabel:";
// As the writer puts them.
inline constexpr const char* kNetInputComment = "* Eingang: ";
// Without the "* " and in lower case, this must begin with kNetOutputsKey, or a written netlist
// would lose its outputs when read back.
inline constexpr const char* kNetOutputsComment = "* Ausgänge: ";
inline constexpr const char* kNetVariableComment = "* Variabel: ";
// Brings its own "*" and line end on each line, unlike the three above, which are completed with
// names.
inline constexpr const char* kNetUnevenDecades =
    "* Hinweis: Tarvolin teilt den Bereich in 500 gleiche Schritte; das ist keine ganze Zahl von\n"
    "* Punkten je Dekade, ngspice rechnet daher an anderen Frequenzen.\n";
inline constexpr const char* kNetSimulation =
    "* Für die Simulation (ngspice -b DATEI): die Quelle am Eingang, die Ausgänge, das Modell\n"
    "* des Operationsverstärkers und jede Variante in die Ergebnisdatei %s.\n";
}  // namespace msg
