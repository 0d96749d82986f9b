/*
 * Shows the help text in a dialog that can stay open while the main window is used. ShowHelp has
 * HelpText build the HTML anew from the paths and the decimal separator it is given, hands it to
 * the browser and brings the dialog to the front. HelpText keeps no state and needs no window. The
 * constructor only sets up the empty dialog, so ShowHelp is the way to open it: a plain show()
 * would present a blank page.
 */
#include "app/window/help_window.h"

#include <QDialogButtonBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/presentation/window_messages.h"

// The browser is made in the initialiser list because ShowHelp needs it for as long as the dialog
// lives. Like the button box and the layout it gets the dialog as parent, so Qt deletes all of
// them with it and browser_ needs no delete of its own.
THelpWindow::THelpWindow(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this)) {
  setWindowTitle(msg::kHelpCaption);
  // The user can go on typing in the main window while reading, for instance when following the
  // example of the RC low-pass step by step.
  setModal(false);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // A Close button has the reject role, so its click arrives as rejected() and not as accepted().
  // close() only hides the dialog, since it is not set to delete itself on closing; the next
  // ShowHelp can use the same object again.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  // Constructed with the dialog, the layout becomes the dialog's own and follows its size. The
  // order of the two addWidget calls is the order on the screen: the text above, the button below.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(browser_);
  layout->addWidget(buttons);
  // A click on a link would otherwise make the browser load the target in place of the help, and
  // with no Back button here the text would be gone until the next ShowHelp.
  browser_->setOpenLinks(false);
  // Only the size at the first opening. Because the dialog is hidden and not destroyed on closing,
  // a size the user gives it lasts as long as the object.
  resize(560, 520);
}

// Can be called again while the dialog is open; it then renews the text and brings the same dialog
// forward. The arguments are used for this one text and not kept, so a data folder chosen later
// appears only after another call.
void THelpWindow::ShowHelp(const QString& settingsFile, const QString& dataFolder,
                           QChar decimalSeparator) {
  // Replaces the whole former text. This comes before show(), so the dialog does not first appear
  // empty or with the paths of the last call.
  browser_->setHtml(HelpText(settingsFile, dataFolder, decimalSeparator));
  show();
  // For a dialog that is already visible show() changes nothing, even when other windows cover it;
  // raise() puts it on top of them.
  raise();
  // Being on top does not bring the keyboard along. Activating the dialog lets the arrow and page
  // keys scroll the text and Esc close it at once, as far as the desktop permits a program to take
  // the focus.
  activateWindow();
}

// Fills three placeholders in a fixed German text: {sep} at each number written in the system's
// format, {data} and {settings} in the section on storage. With a comma, "4{sep}7k = 4700" reads
// "4,7k = 4700". The netlist examples, such as "2.2n", have a fixed point, since that form does
// not follow the system. The keys in the table are typed by hand, so a shortcut changed in the
// window's setup must be changed here too.
QString HelpText(const QString& settingsFile, const QString& dataFolder, QChar decimalSeparator) {
  // A QChar has no toHtmlEscaped(), which the replacement below needs, so the separator becomes a
  // string of one character.
  const QString sep = decimalSeparator;
  // The compiler joins the pieces without anything between them, so a piece that ends within a
  // sentence must carry its own blank at the end. replace() changes every occurrence of its
  // placeholder, so {sep} may stand in the text as often as needed. The inserted values are
  // escaped because the result is read as HTML: a folder "R&D" goes in as "R&amp;D" and is
  // displayed as "R&D" again.
  return QStringLiteral(
             "<h3>Tasten</h3>"
             "<table cellspacing='2'>"
             "<tr><td><b>F5</b>, <b>Enter</b></td><td>Anzeigen: Eingaben übernehmen, berechnen "
             "und das Diagramm neu zeichnen (Enter in jedem Feld des Hauptfensters); bis dahin "
             "meldet die Statuszeile nach einer Änderung „Schaltung geändert“, und "
             "Einstellungen | Automatisch berechnen rechnet nach jeder Änderung selbst</td></tr>"
             "<tr><td><b>F6</b></td><td>Kennwerte: Verstärkung, −3-dB-Frequenzen, "
             "Durchtrittsfrequenz mit Phasenreserve, −180°-Frequenz mit Amplitudenreserve; "
             "exakt berechnet, als Tabelle zum Kopieren</td></tr>"
             "<tr><td><b>F7</b></td><td>Abstimmen: den Wert des gewählten Bauteils mit Rad, "
             "Pfeiltasten oder Bild auf/ab stufenlos oder in einer E-Reihe verstellen, die "
             "Kurven folgen sofort; Übernehmen, Zurück (Esc)</td></tr>"
             "<tr><td><b>F8</b></td><td>Pole und Nullstellen jeder Variante und jedes "
             "Ausgangs mit f0, Güte Q und Verstärkung K, als Tabelle zum Kopieren und im "
             "Pol-Nullstellen-Bild der s-Ebene</td></tr>"
             "<tr><td><b>F9</b></td><td>Toleranzband: viele Schaltungen mit zufälligen Werten "
             "innerhalb der Toleranzen (Seite Toleranz, Bauteil-Dialog) als schattiertes Band "
             "unter den Kurven, mit dem linearen Worst Case als dünnen Linien</td></tr>"
             "<tr><td><b>Strg+N</b></td><td>neue Schaltung</td></tr>"
             "<tr><td><b>F3</b>, <b>Strg+O</b></td><td>Schaltung laden</td></tr>"
             "<tr><td><b>F2</b></td><td>Schaltung speichern</td></tr>"
             "<tr><td><b>Strg+Umschalt+S</b></td><td>Schaltung speichern als</td></tr>"
             "<tr><td><b>Strg+Z</b></td><td>Rückgängig: den letzten Schritt der Schaltung "
             "zurücknehmen (Menü Bearbeiten nennt ihn)</td></tr>"
             "<tr><td><b>Strg+Y</b>, <b>Strg+Umschalt+Z</b></td><td>Wiederholen: den "
             "zurückgenommenen Schritt wieder ausführen</td></tr>"
             "<tr><td><b>Strg+Q</b></td><td>Programm beenden</td></tr>"
             "<tr><td><b>Strg+C</b></td><td>Diagramm in die Zwischenablage kopieren</td></tr>"
             "<tr><td><b>Strg+S</b></td><td>Diagramm als Metadatei speichern</td></tr>"
             "<tr><td><b>Strg+D</b></td><td>Diagramm drucken</td></tr>"
             "<tr><td><b>Doppelklick</b></td><td>Bauteil der Liste bearbeiten</td></tr>"
             "<tr><td><b>Entf</b></td><td>Bauteil der Liste löschen</td></tr>"
             "<tr><td><b>F1</b></td><td>diese Hilfe</td></tr>"
             "</table>"
             "<p>Die Seite <i>Ortskurve</i> zeigt die Ortskurve, die Seiten <i>Tarvolin</i> und "
             "<i>Linien</i> das Bode-Diagramm; <i>Gruppenlaufzeit</i> (Gruppe Phase) zeigt "
             "dort statt der Phase die Gruppenlaufzeit. Liegt ein Pol in der rechten Halbebene, "
             "warnt die Statuszeile: die Schaltung schwingt.</p>"
             "<p>Über dem Diagramm zeigt die Maus ein Fadenkreuz auf der nächsten Kurve; die "
             "Statuszeile nennt Ausgang, Wert des variablen Bauteils, Frequenz und den exakt "
             "berechneten Wert dort. Menü Diagramm | Legende setzt eine Legende in das "
             "Diagramm.</p>"
             "<p>Jede Änderung der Schaltung ist ein Schritt, den Bearbeiten | Rückgängig "
             "zurücknimmt; Tippen in ein Feld zählt als ein Schritt. Ein Stern im Titel zeigt, "
             "dass die Schaltung von ihrer Datei abweicht.</p>"
             "<h3>Eine Schaltung eingeben</h3>"
             "<p>Die Knoten sind von 1 an lückenlos nummeriert; <b>Knoten 0</b> ist Masse "
             "(<i>Bezug</i>). Am <i>Eingang</i> liegt eine Wechselspannung von 1 V gegen "
             "Knoten 0; jeder <i>Ausgang</i> (bis zu vier) zeigt H = U(Ausgang)/U(Eingang). "
             "Jeder Knoten braucht über Bauteile eine Verbindung zu Knoten 0 oder zum "
             "Eingang; fehlt etwas, nennt Anzeigen den Fehler und setzt den Cursor in das "
             "Feld dazu.</p>"
             "<p><b>neu</b> öffnet den Bauteildialog: Typ, Wert und die beiden Anschlüsse "
             "(Pfeile oder Zahl eintippen, 0 bis 25). Ein <b>Operationsverstärker</b> hat "
             "+ Eingang, − Eingang und Ausgang (gegen Knoten 0), seine Leerlaufverstärkung "
             "(<i>Verst.</i>, z. B. 10M) und f(g), die Grenzfrequenz dieser Verstärkung "
             "(z. B. 20 Hz). <b>variabel</b> gibt dem gewählten Bauteil bis zu 20 weitere "
             "Werte (Enter und Tab gehen zur nächsten Zelle); das Diagramm zeigt dann eine "
             "Kurvenschar, jede Kurve in ihrer Farbe.</p>"
             "<p><b>Beispiel RC-Tiefpass:</b> neu, Widerstand, Wert 1k, Anschlüsse 1 und 2, "
             "OK; neu, Kondensator, Wert 100n, Anschlüsse 2 und 0, OK; Eingang 1, Ausgänge 2; "
             "F5. Die Amplitude fällt ab 1{sep}59 kHz (1/(2π·R·C)) um 20 dB je Dekade.</p>"
             "<h3>Werte eingeben</h3>"
             "<p>Werte werden mit dem Dezimaltrennzeichen der Systemeinstellungen "
             "(hier <b>{sep}</b>) geschrieben, ohne Tausendertrennzeichen. Ein Buchstabe "
             "am Ende gibt die Zehnerpotenz an: f (10<sup>-15</sup>), p (10<sup>-12</sup>), "
             "n (10<sup>-9</sup>), µ (10<sup>-6</sup>, auf deutscher Tastatur AltGr+M), "
             "m (10<sup>-3</sup>), k (10<sup>3</sup>), M (10<sup>6</sup>), G (10<sup>9</sup>), "
             "T (10<sup>12</sup>). Beispiele: 4{sep}7k = 4700, 2{sep}2m = 0{sep}0022, "
             "10n = 10·10<sup>-9</sup>. Wie auf Bauteilen aufgedruckt darf der Buchstabe auch "
             "für das Dezimaltrennzeichen stehen: 4k7 = 4{sep}7k, 2n2, 1M5. Ein leeres Feld "
             "gilt als 0.</p>"
             "<p>Ausgänge werden durch Kommas getrennt, höchstens vier: 2,3,5.</p>"
             "<h3>Schaltungsdateien</h3>"
             "<p>Schaltungen werden als Textdateien mit der Endung <b>.nwd</b> gespeichert, "
             "in Abschnitten wie eine INI-Datei ([Global], [Part01], [Frequency], …). "
             "Gelesen werden Zahlen mit Komma wie mit Punkt.</p>"
             "<h3>Netzliste</h3>"
             "<p>Bearbeiten | Netzliste zeigt die Schaltung als SPICE-Zeilen: erste Zeile "
             "die Beschreibung, <tt>R1 1 2 1k</tt>, <tt>C1 2 0 100n</tt>, "
             "<tt>XOP1 3 4 4 OPAMP A=10MEG FG=20</tt>, Eingang und Ausgänge als "
             "<tt>* Eingang: 1</tt> und <tt>* Ausgänge: 2,5</tt>, die Werte des variablen "
             "Bauteils als <tt>* Variabel: C1 = 1n 2.2n</tt>, der Bereich als <tt>.ac</tt>. "
             "Zahlen mit Punkt und SPICE-Endungen (f p n u m k meg g t; M ist milli). "
             "Übernehmen (oder das Schließen der Netzliste) macht den Text in einem Schritt zur "
             "Schaltung; Zeilen, die nicht gelesen werden können, werden markiert, und die "
             "Schaltung bleibt, wie sie ist. Verwerfen stellt den Text der Schaltung wieder "
             "her.</p>"
             "<p>Schaltung | SPICE-Netzliste speichern schreibt eine Netzliste, die "
             "<tt>ngspice -b</tt> mit demselben Bereich rechnet; SPICE-Netzliste laden (oder "
             "eine Datei .cir, .sp, .net auf der Befehlszeile) liest eine als neue Schaltung. "
             "Knotennamen sind Zahlen bis 25 oder Wörter (0 und gnd sind Masse), die "
             "Spannungsquelle mit AC-Wert ist der Eingang, .print v(…) nennt die Ausgänge.</p>"
             "<h3>Filter entwerfen</h3>"
             "<p>Schaltung | Filter entwerfen … entwirft ein aktives oder passives Filter: "
             "Approximation (Butterworth, Tschebyscheff mit Welligkeit in dB, Bessel mit "
             "−3 dB bei fc oder mit der Laufzeit 1/(2π·fc), Linkwitz-Riley in gerader "
             "Ordnung), Art (Tief-, Hochpass; Bandpass und Bandsperre 2. Ordnung mit "
             "Mittenfrequenz und Güte), Ordnung 1 bis 10 oder aus einer Anforderung "
             "(höchstens so viel Dämpfung bis fc, mindestens so viel ab fs; die nötige Ordnung "
             "wird angezeigt), Realisierung (Sallen-Key mit Verstärkung 1 oder mit gleichen "
             "Bauteilen, Mehrfachgegenkopplung, LC-Kette für Butterworth und Tschebyscheff), "
             "der Widerstand oder Kondensator, von dem die Werte ausgehen, die Wertereihe, auf "
             "die gerundet wird, Verstärkung und f(g) der OPs. Was nicht passt, ist gesperrt. "
             "Die Tabelle zeigt bei jeder Änderung sofort jede Stufe: f0 und Q als Ziel, die "
             "Bauteile und f0 und Q, wie sie nach dem Runden und mit dem OP erreicht werden, "
             "darunter die größte Abweichung vom idealen Filter. Ein Entwurf, der nicht geht, "
             "nennt den Grund.</p>"
             "<p>Übernehmen macht den Entwurf nach der Frage nach dem Speichern zur neuen, "
             "unbenannten Schaltung (Bauteile mit ihrer Stufe beschrieben, Toleranzen nach der "
             "Wertereihe: E96 1 %, E48 2 %, E24 5 %, E12 10 %, E6 20 %) und rechnet sie; "
             "Rückgängig bringt die Schaltung davor zurück.</p>"
             "<h3>Ablage</h3>"
             "<p>Schaltungen: im Datenverzeichnis <b>{data}</b> (Menü Einstellungen | "
             "Verzeichnis). "
             "Ein Dateiname auf der Befehlszeile gilt relativ zu diesem Verzeichnis.</p>"
             "<p>Einstellungen des Programms (Fenster, Drucker, letzte Dateien): "
             "<b>{settings}</b>; "
             "sie werden beim Beenden geschrieben.</p>")
      .replace("{sep}", sep.toHtmlEscaped())
      .replace("{data}", dataFolder.toHtmlEscaped())
      .replace("{settings}", settingsFile.toHtmlEscaped());
}
