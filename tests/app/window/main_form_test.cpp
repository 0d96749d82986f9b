// The main window as the user starts and ends it: settings file, folders, command line, window
// place, title, printer line, about box and help.
#include <sys/stat.h>
#include <utime.h>

#include <QAction>
#include <QDateTime>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QMenuBar>
#include <QStatusBar>
#include <QTextBrowser>
#include <QToolButton>
#include <map>
#include <vector>

#include "app/window/about_text.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"

namespace {

// Takes the real main window through whole program runs and compares what it shows and what it
// leaves on disk. A test first lays settings and circuit files into the fixture's folders, then
// builds the window with Make() and Show() or in one go with Start(), and looks widgets up by
// object name through Child(). Finish() ends the run and leaves the user's settings file, which
// ExpectWritten() and later runs read back. Boxes that open on the way are caught by a
// TBoxAnswerer, which has to exist before the step that opens them.
class MainFormTest : public TWindowFixture {
 protected:
  // The user's settings file as the window left it: every key present, with these values.
  void ExpectWritten(const TProgramSettings& expected) {
    // Reads from disk, so Finish() has to come first: on a first start the file does not even
    // exist while the window is open.
    const TIniFile ini = ReadIni(UserIni());
    // Presence is checked apart from the values. Several tests expect an empty Last or Name, and
    // comparing values alone need not tell an empty key from a missing one.
    const std::pair<const char*, const char*> keys[] = {
        {"Config", "WorkDir"}, {"Config", "Last"}, {"Form", "Left"},  {"Form", "Top"},
        {"Form", "Width"},     {"Form", "Height"}, {"Form", "State"}, {"Printer", "Name"}};
    for (const auto& [section, key] : keys) {
      std::string value;
      EXPECT_TRUE(ini.ReadString(section, key, value)) << section << "/" << key;
    }
    const TProgramSettings s = ReadProgramSettings(ini, "?");
    EXPECT_EQ(s.DataPath, expected.DataPath);
    EXPECT_EQ(s.SchName, expected.SchName);
    EXPECT_EQ(s.FormPos, expected.FormPos);
    EXPECT_EQ(s.State, expected.State);
    EXPECT_EQ(s.PrtName, expected.PrtName);
  }
};

// Takes the first QLabel found below the status bar and uses it unchecked, so the bar must hold
// one.
QString StatusText(TMainForm& form) { return form.statusBar()->findChild<QLabel*>()->text(); }

// Make() and Show() are called separately because the title changes between them: the version is
// in it before the window is shown and gone afterwards.
TEST_F(MainFormTest, FirstStartWithoutSettingsFile) {
  TMainForm& form = Make();
  EXPECT_EQ(ShownTitle(), "Tarvolin (Vers. 4.0.0) [unbenannt]");
  Show();
  // Without a stored size: the whole panel without scrolling where the work area allows, the
  // diagram beside it as tall, centred in the work area.
  const QRect area = form.screen()->availableGeometry();
  const auto* panel = Child<QScrollArea>("pnlData");
  // Window height less viewport height is what everything around the panel's content takes up;
  // adding the content's size hint gives the height that needs no scrolling. A window of 700 with
  // a viewport of 600 and content of 650 would want 750, and on a work area 720 high the test
  // expects 720.
  const int wanted =
      form.height() - panel->viewport()->height() + panel->widget()->sizeHint().height();
  EXPECT_EQ(form.height(), std::min(wanted, area.height()));
  EXPECT_NEAR(Child<QWidget>("GrafikFeld")->height(), panel->height(), 4);
  // The offscreen screen is smaller than the window's least size by a few pixels.
  EXPECT_TRUE(area.contains(form.frameGeometry().topLeft()));
  // QRect::center() works in whole pixels, so the two centres may differ by rounding. The frame is
  // compared, not the client area, so the title bar counts.
  EXPECT_NEAR(form.frameGeometry().center().x(), area.center().x(), 2);
  EXPECT_NEAR(form.frameGeometry().center().y(), area.center().y(), 2);
  EXPECT_FALSE(form.isMaximized());
  EXPECT_EQ(form.DataPath(), Documents().string());
  EXPECT_TRUE(Child<QMenu>("Dateiliste")->actions().isEmpty());
  EXPECT_EQ(form.Circuit().PartCount, 0);
  EXPECT_FALSE(form.Calculated());
  EXPECT_EQ(form.SchName(), "");
  EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]");
  EXPECT_EQ(form.Ininame(), UserIni().string());
  EXPECT_FALSE(fs::exists(UserIni()));  // nothing is written while the program runs

  // Taken before Finish(), while the window can still be asked. In Qt x() and y() include the
  // window frame, width() and height() do not; the settings are compared in the same terms.
  const TFormPos shown{form.x(), form.y(), form.width(), form.height()};
  Finish();
  ExpectWritten({Documents().string(), "", shown, TWindowState::wsNormal, ""});
}

TEST_F(MainFormTest, EveryKeyIsWrittenAtExitAsTheWindowLeftIt) {
  const fs::path data = Home() / "Messungen";
  // The circuit must be there before the start, because Last is reopened only if its file exists.
  CopyCircuit("tiefpass.nwd", data / "tp.nwd");
  WriteText(UserIni(), "[Config]\r\nWorkDir=" + data.string() +
                           "\r\nLast=" + (data / "tp.nwd").string() +
                           "\r\n[Form]\r\nLeft=40\r\nTop=30\r\nWidth=800\r\nHeight=600\r\n"
                           "State=0\r\n[Printer]\r\nName=Laser\r\n[Files]\r\nHistory0=/a.nwd\r\n");
  TMainForm& form = Start();
  EXPECT_EQ(form.pos(), QPoint(40, 30));
  EXPECT_EQ(form.size(), QSize(800, 600));
  EXPECT_EQ(form.SchName(), (data / "tp.nwd").string());
  // Moves away from the stored 40, 30, 800, 600, so that the values found after the exit can't
  // simply be those that were read at the start.
  form.move(60, 70);
  form.resize(900, 640);

  Finish();
  // Without any printer the name read stays.
  ExpectWritten({data.string(),
                 (data / "tp.nwd").string(),
                 {60, 70, 900, 640},
                 TWindowState::wsNormal,
                 "Laser"});
  // The recent-file list's section is its own and stays.
  EXPECT_EQ(ReadIni(UserIni()).ReadString("Files", "History0", "?"), "/a.nwd");
}

TEST_F(MainFormTest, SettingsFileBesideTheProgramStartsANewUser) {
  // No user file is written in this test, so the first start has only this one to read. The exit
  // then creates the user's file, and the second start must prefer it.
  const fs::path beside = Home() / "bin" / "Tarvolin.ini";
  WriteText(beside,
            "[Config]\r\nWorkDir=/srv/schaltungen\r\n[Form]\r\nLeft=50\r\nTop=60\r\n"
            "Width=700\r\nHeight=500\r\n[Printer]\r\nName=Laser\r\n"
            "[Files]\r\nHistory0=/srv/schaltungen/alt.nwd\r\n");
  TMainForm& form = Start();
  EXPECT_EQ(form.DataPath(), "/srv/schaltungen");
  EXPECT_EQ(form.pos(), QPoint(50, 60));
  EXPECT_EQ(form.size(), QSize(700, 500));
  EXPECT_EQ(form.PrtName(), "Laser");
  Finish();

  const TIniFile ini = ReadIni(UserIni());
  EXPECT_EQ(ini.ReadString("Config", "WorkDir", "?"), "/srv/schaltungen");
  EXPECT_FALSE(ini.SectionExists("Files"));  // the recent files are the user's own
  // From now on the user's file counts, whatever lies beside the program.
  WriteText(beside, "[Config]\r\nWorkDir=/anderswo\r\n");
  // Still the folder copied at the first exit; /anderswo would mean that the file beside the
  // program had been read again.
  EXPECT_EQ(Start().DataPath(), "/srv/schaltungen");
}

TEST_F(MainFormTest, MaximisedWindowStartsMaximisedAndKeepsItsNormalPlace) {
  // State=2 starts the window maximised. The exit must write the normal place 30, 20, 700, 500 and
  // not the maximised geometry, or the next run would have no size to restore to.
  WriteText(UserIni(), "[Form]\r\nLeft=30\r\nTop=20\r\nWidth=700\r\nHeight=500\r\nState=2\r\n");
  EXPECT_TRUE(Start().isMaximized());
  Finish();
  ExpectWritten({Documents().string(), "", {30, 20, 700, 500}, TWindowState::wsMaximized, ""});
}

// One command-line argument and the file it has to open.
struct TArgumentCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits or
  // underscores only.
  const char* name;
  std::string argument;  // "@" stands for the home folder
  std::string file;      // below the data folder, or absolute
};

class CommandLineTest : public TWindowFixture, public ::testing::WithParamInterface<TArgumentCase> {
 protected:
  // The cases are set up outside a running test, so they carry "@" and the home folder is put in
  // here: "@/Messungen/a.nwd" becomes the home path followed by "/Messungen/a.nwd". The string
  // must not be empty, because front() needs a first character.
  std::string Resolve(const std::string& s) const {
    return s.front() == '@' ? Home().string() + s.substr(1) : s;
  }
};

TEST_P(CommandLineTest, NameIsTakenInTheDataFolder) {
  const fs::path data = Home() / "Daten";
  // Last names a file that is not there, so the circuit that opens can only come from the
  // argument.
  WriteText(UserIni(), "[Config]\r\nWorkDir=" + data.string() + "\r\nLast=/nicht/da.nwd\r\n");
  const std::string file = Resolve(GetParam().file);
  // "tiefpass" must open Daten/tiefpass.nwd, while "tp.alt" has an extension already and must open
  // Daten/tp.alt with nothing added. An absolute name leaves the data folder out.
  const fs::path expected = file.front() == '/' ? fs::path(file) : data / file;
  CopyCircuit("tiefpass.nwd", expected);
  TMainForm& form = Start(Resolve(GetParam().argument));
  EXPECT_EQ(form.SchName(), expected.string());
  EXPECT_EQ(ShownTitle(), QString("Tarvolin [%1]").arg(expected.filename().c_str()));
  EXPECT_TRUE(form.Calculated());
  // Shows that the content was loaded and not just the name taken over: a new circuit has 0 parts.
  EXPECT_EQ(form.Circuit().PartCount, 2);
}

INSTANTIATE_TEST_SUITE_P(
    MainForm, CommandLineTest,
    ::testing::Values(TArgumentCase{"PlainName", "tiefpass", "tiefpass.nwd"},
                      TArgumentCase{"SubFolder", "sub/f", "sub/f.nwd"},
                      TArgumentCase{"NameWithDot", "tp.alt", "tp.alt"},
                      TArgumentCase{"AbsolutePath", "@/Messungen/a.nwd", "@/Messungen/a.nwd"}),
    [](const ::testing::TestParamInfo<TArgumentCase>& info) { return info.param.name; });

// A last circuit that has gone since starts a new one without a word, and stays the last one
// until a circuit is loaded or saved.
TEST_F(MainFormTest, LastCircuitIsReopenedAndAMissingOneKept) {
  CopyCircuit("tiefpass.nwd", Documents() / "tp.nwd");
  WriteText(UserIni(), "[Config]\r\nLast=" + (Documents() / "tp.nwd").string() + "\r\n");
  Start();
  EXPECT_EQ(ShownTitle(), "Tarvolin [tp.nwd]");
  EXPECT_TRUE(Form().Calculated());
  Finish();

  // Removed between the runs: the first exit has written Last with this name, and the second start
  // finds the file gone.
  fs::remove(Documents() / "tp.nwd");
  TMainForm& form = Start();
  EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]");
  EXPECT_EQ(form.SchName(), "");
  Finish();
  EXPECT_EQ(ReadIni(UserIni()).ReadString("Config", "Last", "?"),
            (Documents() / "tp.nwd").string());
}

TEST_F(MainFormTest, FaultOfTheFirstCalculationIsShownAndNothingDrawn) {
  const fs::path file = Documents() / "null.nwd";
  CopyCircuit("tiefpass.nwd", file);
  // Only the one key is changed in the copy; the rest of the circuit stays valid, so the fault can
  // come from nothing but the scale.
  TIniFile circuit = ReadIni(file);
  circuit.WriteString("Frequency", "ScaleFrom", "0");  // a logarithmic scale from 0 Hz
  WriteText(file, circuit.ToBytes());
  TBoxAnswerer answerer;
  TMainForm& form = Start("null");
  // This box may open after Start() has returned, so the test waits for it. The box for an
  // unreadable file, in the next test, is already in Seen() by then.
  ASSERT_TRUE(answerer.WaitForBox());
  EXPECT_EQ(answerer.Seen()[0].caption, "Tarvolin");
  EXPECT_EQ(answerer.Seen()[0].text,
            "Fehler bei der Berechnung!\nFrequenz: Eine log. Teilung braucht einen Bereich über 0 Hz.");
  // The circuit itself counts as loaded, so the title names it although nothing could be
  // calculated.
  EXPECT_EQ(ShownTitle(), "Tarvolin [null.nwd]");
  EXPECT_FALSE(form.Calculated());
}

TEST_F(MainFormTest, UnreadableCircuitIsReportedAndANewOneStarted) {
  const fs::path folder = Documents() / "ordner.nwd";
  fs::create_directories(folder);
  const fs::path fifo = Documents() / "fifo.nwd";
  // A named pipe exists but is no regular file. Taking away read permission would not do for a
  // test run as root, who may read regardless; and a blocking open of a pipe waits for a writer,
  // so the window must not simply open it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  TBoxAnswerer answerer;
  Start("fifo");
  EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]");
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].text,
            QString::fromStdString("Die Datei " + fifo.string() + " kann nicht gelesen werden."));
  Finish();
  // A fresh answerer, since the first one still holds the box of the run before.
  TBoxAnswerer quiet;
  EXPECT_EQ(Start("ordner.nwd").SchName(), "");  // a folder is no file: nothing to report
  EXPECT_TRUE(quiet.Seen().empty());
}

TEST_F(MainFormTest, WithoutPrinterPrintingIsOff) {
  WriteText(UserIni(), "[Printer]\r\nName=Laser\r\n");
  TMainForm& form = Start();
  EXPECT_EQ(StatusText(form), " kein Drucker installiert");
  EXPECT_FALSE(Child<QAction>("ItemPrint")->isEnabled());
  EXPECT_FALSE(Child<QToolButton>("btnPrint")->isEnabled());
  // The stored name outlives a start without printers, so that the exit can write it back.
  EXPECT_EQ(form.PrtName(), "Laser");
  // The page without printer.
  EXPECT_DOUBLE_EQ(form.PrSize().X, 21.0);
  EXPECT_DOUBLE_EQ(form.PrSize().Y, 29.48);
}

TEST_F(MainFormTest, AboutBoxShowsVersionDateAndMaker) {
  utimbuf times{};
  // The box shows the program file's modification date, here set to 3 November 2019 and expected
  // as 03.11.2019. Noon local time keeps the day clear of midnight. utime() sets both times at
  // once, hence the access time as well.
  times.modtime = QDateTime(QDate(2019, 11, 3), QTime(12, 0)).toSecsSinceEpoch();
  times.actime = times.modtime;
  ASSERT_EQ(utime(ProgramFile().c_str(), &times), 0);
  Start();
  TBoxAnswerer answerer;
  Child<QAction>("ItemInfo")->trigger();
  ASSERT_EQ(answerer.Seen().size(), 1u);
  EXPECT_EQ(answerer.Seen()[0].caption, "Informationen");
  EXPECT_EQ(answerer.Seen()[0].text,
            "Tarvolin (Vers. 4.0.0) - 03.11.2019\n" + QString::fromUtf8(kMakerLine));
}

TEST_F(MainFormTest, HelpTellsKeysValuesAndPlaces) {
  Start();
  Activate();
  // F1 is a menu shortcut, and Qt fires those only in the active window, hence Activate(). The key
  // goes to an entry field to show that help opens while the user is typing.
  QTest::keyClick(Field("edDescription"), Qt::Key_F1);
  auto* help = Form().findChild<QTextBrowser*>();
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isVisible());
  // Plain text, so that markup between or inside the words can't hide a match. The two paths at
  // the end of the list belong to this run's folders, so fixed help text could not contain them.
  const QString text = help->toPlainText();
  for (const QString& part :
       {QString("F5"), QString("4,7k"), QString("4k7"), QString("µ"), QString(".nwd"),
        QString("Knoten 0"), QString("Bezug"), QString("f(g)"), QString("variabel"),
        QString("Beispiel RC-Tiefpass"),
        QString::fromStdString(UserIni().string()), QString::fromStdString(Documents().string())}) {
    EXPECT_TRUE(text.contains(part)) << part.toStdString();
  }
}

TEST_F(MainFormTest, MenuHasEveryItemWithItsShortcut) {
  Make();
  const struct {
    const char* item;
    const char* caption;
    const char* shortcut;
  } items[] = {{"ItemNew", "&Neu ..", ""},
               {"ItemLoad", "&Laden ..", "F3"},
               {"ItemSave", "&Speichern ..", "F2"},
               {"ItemSaveAs", "Speichern &als ..", ""},
               {"ItemSpiceLoad", "SP&ICE-Netzliste laden …", ""},
               {"ItemSpiceSave", "SPICE-Netzliste s&peichern …", ""},
               {"ItemQuit", "&Ende", ""},
               {"ItemUndo", "&Rückgängig", "Ctrl+Z"},
               {"ItemRedo", "&Wiederholen", "Ctrl+Y"},
               {"ItemNetlist", "&Netzliste", ""},
               {"ItemDraw", "&Anzeigen", "F5"},
               {"ItemTune", "A&bstimmen", "F7"},
               {"ItemBand", "&Toleranzband", "F9"},
               {"ItemCopy", "&Kopieren", "Ctrl+C"},
               {"ItemExport", "&Speichern", "Ctrl+S"},
               {"ItemPrint", "&Drucken", "Ctrl+D"},
               {"ItemDir", "&Verzeichnis", ""},
               {"ItemPrintSetup", "&Drucker", ""},
               {"anzeigen1", "&anzeigen", "F1"},
               {"ItemInfo", "&Info", ""}};
  for (const auto& i : items) {
    const QAction* action = Child<QAction>(i.item);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), QString::fromUtf8(i.caption)) << i.item;
    // toString() gives the portable form by default, so "Ctrl+Z" is compared whatever the system's
    // language. An empty string means that the first shortcut is empty, not that the item has no
    // other.
    EXPECT_EQ(action->shortcut().toString(), i.shortcut) << i.item;
  }
  QStringList menus;
  for (const QAction* a : Form().menuBar()->actions()) menus << a->text();
  EXPECT_EQ(menus, QStringList({"&Schaltung", "&Bearbeiten", "&Diagramm", "&Einstellungen",
                                 "&Hilfe"}));
}

// The usual keys of new, load, save as and end come second: the menu shows the first.
TEST_F(MainFormTest, UsualKeysAreSecondShortcuts) {
  Make();
  const struct {
    const char* item;
    const char* second;
  } items[] = {{"ItemNew", "Ctrl+N"},
               {"ItemLoad", "Ctrl+O"},
               {"ItemSaveAs", "Ctrl+Shift+S"},
               {"ItemQuit", "Ctrl+Q"}};
  for (const auto& i : items) {
    const QList<QKeySequence> keys = Child<QAction>(i.item)->shortcuts();
    // Two are expected even where the menu shows no key: ItemNew has "" as its first shortcut, an
    // empty sequence that keeps Ctrl+N in second place. The assertion also guards keys[1] below.
    ASSERT_EQ(keys.size(), 2) << i.item;
    EXPECT_EQ(keys[1].toString(), i.second) << i.item;
  }
  // Ctrl+S belongs to the diagram export alone, which is why ItemSave is not in the table above.
  // Qt triggers neither of two enabled actions that share a key in the same window.
  EXPECT_EQ(Child<QAction>("ItemExport")->shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+S")});
}

// The letter after "&" in a caption ("&&" is a plain "&"); none when the caption has no key.
QChar AccessKey(const QString& caption) {
  // Stopping one short of the end keeps caption[i + 1] in range and passes over a lone "&" at the
  // end.
  for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] != '&') return caption[i + 1].toLower();
    // Steps over the second "&" of a pair. In "A&&B &C" it would otherwise be taken for a mark and
    // give b in place of c.
    ++i;
  }
  return {};
}

// Regression: "&Kennwerte" took the K of "&Kopieren", so Alt+D, K no longer copied.
TEST_F(MainFormTest, AccessKeysAreUniqueWithinEveryMenu) {
  Make();
  // The menu bar is checked like a menu, as its captions compete for Alt keys too. findChildren()
  // searches recursively, so submenus are included.
  std::vector<const QWidget*> menus = {Form().menuBar()};
  for (const QMenu* menu : Form().menuBar()->findChildren<QMenu*>()) menus.push_back(menu);
  for (const QWidget* menu : menus) {
    // A new map for each menu: "&Speichern" may stand in two menus, since only one of them is open
    // to the key.
    std::map<QChar, QString> taken;
    for (const QAction* action : menu->actions()) {
      const QChar key = AccessKey(action->text());
      // Without this, captions without a key, such as those of separators, would all clash on the
      // null character.
      if (key.isNull()) continue;
      // emplace() leaves an existing entry alone and returns it, so on a clash the message can
      // name both captions.
      const auto [at, added] = taken.emplace(key, action->text());
      EXPECT_TRUE(added) << menu->objectName().toStdString() << ": \""
                         << action->text().toStdString() << "\" and \"" << at->second.toStdString()
                         << "\" share the key " << QString(key).toStdString();
    }
  }
}

TEST_F(MainFormTest, ToolButtonsCarryTheirHints) {
  Make();
  // btnDraw and btnShow share one hint, so the object name, not the hint, tells the buttons apart.
  const struct {
    const char* button;
    const char* hint;
  } buttons[] = {{"btnNewCirc", "Neue Schaltung"},
                 {"btnLoadCirc", "Schaltung laden"},
                 {"btnSaveCirc", "Schaltung speichern"},
                 {"btnCopy", "Diagramm in die Zwischenablage kopieren"},
                 {"btnExport", "Diagramm als Metadatei schreiben"},
                 {"btnPrint", "Diagramm drucken"},
                 {"btnDraw", "Anzeige aktualisieren"},
                 {"btnExit", "Programm beenden"},
                 {"btnShow", "Anzeige aktualisieren"}};
  for (const auto& b : buttons) {
    const QToolButton* button = Child<QToolButton>(b.button);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QString::fromUtf8(b.hint)) << b.button;
    EXPECT_FALSE(button->icon().isNull()) << b.button;
  }
}

}  // namespace
