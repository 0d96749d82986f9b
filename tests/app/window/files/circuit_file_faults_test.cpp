// Regressions of the window's circuit files through its real widgets: what loading reports, what
// it refuses, the names saving gives, the modified state after loading, the start circuit, the
// title, and a file saved untouched.
#include <QAction>
#include <QLabel>
#include <QRadioButton>

#include "core/io/circuit_file.h"
#include "tests/app/window/file_dialog_answerer.h"
#include "tests/app/window/window_fixture.h"
#include "tests/case_name.h"
#include "tests/support/box_answerer.h"

namespace {

class CircuitFileFaultsTest : public TWindowFixture {
 protected:
  void SetUp() override {
    TWindowFixture::SetUp();
    fs::create_directories(Documents());
  }

  void Trigger(const char* action) { Child<QAction>(action)->trigger(); }
  // Loads the file with the load command.
  void Load(const fs::path& file) {
    TFileDialogAnswerer dialogs({QPath(file)});
    Trigger("ItemLoad");
  }
  static QString QPath(const fs::path& file) { return QString::fromStdString(file.string()); }
  static QStringList Texts(const TBoxAnswerer& boxes) {
    QStringList texts;
    for (const TSeenBox& box : boxes.Seen()) texts << box.text;
    return texts;
  }
  std::string LastCircuit() { return ReadIni(UserIni()).ReadString("Config", "Last", "-"); }
};

// Regression: values the window could not use became defaults without a word (a capacitor of
// 1 kF, phantom parts). One box after loading names the file, each section and key; the
// circuit is loaded with the defaults, and a value in the program's own text ("22n") counts.
TEST_F(CircuitFileFaultsTest, UnusableValuesWereLoadedWithoutAWord) {
  Start();
  const fs::path file = Documents() / "fehler.nwd";
  std::string text = ReadBytes(fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd");
  text.replace(text.find("PartCount=2"), 11, "PartCount=3");
  text.replace(text.find("Value=0,10000E-6"), 16, "Value=zweiundzwanzig");
  text.replace(text.find("Value=1,0000E3"), 14, "Value=4k7");
  WriteText(file, text);
  TBoxAnswerer boxes;
  Load(file);
  EXPECT_EQ(Texts(boxes),
            QStringList{QString::fromStdString(
                "Die Schaltungsdatei " + file.string() +
                " enthält Angaben, die nicht verwendet werden können:\n"
                "[Part02] Value: \u201Ezweiundzwanzig\u201C ist keine gültige Zahl; es gilt "
                "1,000k.\n[Part03] fehlt; das Bauteil entfällt.")});
  EXPECT_EQ(ShownTitle(), "Tarvolin [fehler.nwd]");
  EXPECT_EQ(Form().Circuit().PartCount, 2);
  EXPECT_EQ(Form().Circuit().Parts[1].Value, 4700);
  EXPECT_EQ(Form().Circuit().Parts[2].Value, 1000);
  EXPECT_FALSE(Form().IsCircuitModified());
}

// Regression: a text file named .nwd (no section Global) opened as an empty circuit under its
// name, which the next save overwrote. It is refused, and the open circuit stays.
TEST_F(CircuitFileFaultsTest, TextFileOpenedAsAnEmptyCircuit) {
  CopyCircuit("tiefpass.nwd", Documents() / "a.nwd");
  Start("a");
  const fs::path text = Documents() / "notiz.nwd";
  WriteText(text, "Einkaufsliste\nBrot\n");
  TBoxAnswerer boxes;
  Load(text);
  EXPECT_EQ(Texts(boxes), QStringList{QPath(text) + " ist keine Schaltungsdatei."});
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]");
  EXPECT_EQ(Form().Circuit().PartCount, 2);
  Trigger("ItemSave");
  EXPECT_EQ(ReadBytes(text), "Einkaufsliste\nBrot\n");
}

// Regression: "Speichern als" under a netlist's name wrote the circuit file there, which loading
// then read as SPICE. A circuit file always ends in .nwd, and one named otherwise is known by its
// section Global.
TEST_F(CircuitFileFaultsTest, CircuitSavedUnderANetlistNameWasReadAsSpice) {
  CopyCircuit("tiefpass.nwd", Documents() / "a.nwd");
  Start("a");
  {
    TFileDialogAnswerer dialogs({"b.cir"});
    Trigger("ItemSaveAs");
  }
  EXPECT_FALSE(fs::exists(Documents() / "b.cir"));
  ASSERT_TRUE(fs::exists(Documents() / "b.cir.nwd"));
  EXPECT_EQ(ShownTitle(), "Tarvolin [b.cir.nwd]");

  CopyCircuit("tiefpass.nwd", Documents() / "c.cir");
  TBoxAnswerer boxes;
  Load(Documents() / "c.cir");
  EXPECT_EQ(Texts(boxes), QStringList());
  EXPECT_EQ(ShownTitle(), "Tarvolin [c.cir]");
  EXPECT_EQ(Form().SchName(), (Documents() / "c.cir").string());
  EXPECT_FALSE(Form().IsCircuitModified());
}

// Regression: after one SPICE import every later loading of a circuit file counted as modified
// (title "*", the save question, no step to undo).
TEST_F(CircuitFileFaultsTest, LoadingAfterAnImportCountedAsModified) {
  CopyCircuit("tiefpass.nwd", Documents() / "a.nwd");
  WriteText(Documents() / "rc.cir", "RC\nVin 1 0 AC 1\nR1 1 2 1k\nC1 2 0 100n\n.print ac v(2)\n");
  Start();
  {
    TFileDialogAnswerer dialogs({QPath(Documents() / "rc.cir")});
    Trigger("ItemSpiceLoad");
  }
  ASSERT_TRUE(Form().IsCircuitModified());
  TBoxAnswerer boxes(TBoxAnswerer::Click("No"));
  Load(Documents() / "a.nwd");
  EXPECT_EQ(Texts(boxes), QStringList{"Schaltung speichern?"});
  EXPECT_FALSE(Form().IsCircuitModified());
  EXPECT_EQ(ShownTitle(), "Tarvolin [a.nwd]");
  EXPECT_FALSE(Child<QAction>("ItemUndo")->isEnabled());
  Form().close();
  EXPECT_EQ(Texts(boxes), QStringList{"Schaltung speichern?"}) << "closing asks nothing";
}

// Regression: a circuit named on the command line that does not exist opened an empty window
// without a word, and closing it emptied Last=, so the last run's circuit was lost. The box says
// so; Last= changes only when a circuit is loaded or saved.
TEST_F(CircuitFileFaultsTest, MissingStartCircuitWasSilentAndEmptiedLast) {
  CopyCircuit("tiefpass.nwd", Documents() / "a.nwd");
  const std::string last = (Documents() / "a.nwd").string();
  WriteText(UserIni(), "[Config]\r\nLast=" + last + "\r\n");
  {
    TBoxAnswerer boxes;
    Start("fehlt");
    boxes.HandlePendingEvents();
    EXPECT_EQ(Texts(boxes), QStringList{"Die Datei " + QPath(Documents() / "fehlt.nwd") +
                                        " wurde nicht gefunden."});
    EXPECT_EQ(ShownTitle(), "Tarvolin [unbenannt]");
    Finish();
  }
  EXPECT_EQ(LastCircuit(), last);

  // The last circuit itself gone: a new circuit without a box, and Last= kept.
  fs::rename(Documents() / "a.nwd", Documents() / "b.nwd");
  {
    TBoxAnswerer boxes;
    Start();
    boxes.HandlePendingEvents();
    EXPECT_EQ(Texts(boxes), QStringList());
    Finish();
  }
  EXPECT_EQ(LastCircuit(), last);

  Start("b");
  Finish();
  EXPECT_EQ(LastCircuit(), (Documents() / "b.nwd").string());
}

// Regression: a loaded or saved circuit's title had the fixed name "Tarvolin" where a new one's
// had the program file's name.
TEST_F(CircuitFileFaultsTest, TitleOfALoadedCircuitIgnoredTheProgramsName) {
  CopyCircuit("tiefpass.nwd", Documents() / "a.nwd");
  const fs::path program = Home() / "bin" / "schaltung";
  WriteText(program, "");
  TMainForm form(program.string(), "a");
  form.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.Activated(); }, 5000));
  EXPECT_EQ(form.windowTitle(), "schaltung [a.nwd][*]");
  TFileDialogAnswerer dialogs({"b"});
  form.findChild<QAction*>("ItemSaveAs")->trigger();
  EXPECT_EQ(form.windowTitle(), "schaltung [b.nwd][*]");
  form.findChild<QAction*>("ItemNew")->trigger();
  EXPECT_EQ(form.windowTitle(), "schaltung [unbenannt][*]");
}

struct TSavedFormCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> lines;  // the fixture's line, the file's
  bool fixSolid;  // the fixed curve's style shows as solid
};

void PrintTo(const TSavedFormCase& c, std::ostream* os) { *os << c.what; }

class UntouchedFileSaveTest : public CircuitFileFaultsTest,
                          public ::testing::WithParamInterface<TSavedFormCase> {};

// Regression: a loaded circuit saved untouched (F2) lost what the controls cannot show: styles 2
// and 4 became 0, width 0 became 1 and 150 became 100, tolerance keys equal to the defaults
// went. The controls show the nearest; the file keeps its bytes.
TEST_P(UntouchedFileSaveTest, SaveRewroteWhatTheControlsCannotShow) {
  std::string text = ReadBytes(fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd");
  for (const auto& [fixture, own] : GetParam().lines) {
    const auto at = text.find(fixture);
    ASSERT_NE(at, std::string::npos) << fixture;
    text.replace(at, std::string(fixture).size(), own);
  }
  const fs::path file = Documents() / "linien.nwd";
  WriteText(file, text);
  TBoxAnswerer boxes;
  Start("linien");
  EXPECT_EQ(Child<QRadioButton>("rbFixSolid")->isChecked(), GetParam().fixSolid);
  Trigger("ItemSave");
  EXPECT_EQ(Texts(boxes), QStringList());
  EXPECT_EQ(ReadBytes(file), text);
}

INSTANTIATE_TEST_SUITE_P(
    CircuitFile, UntouchedFileSaveTest,
    ::testing::Values(
        TSavedFormCase{"styles and widths beyond the controls",
                       {{"[FixLine]\r\nStyle=0\r\nWidth=2", "[FixLine]\r\nStyle=2\r\nWidth=0"},
                        {"[VarLine]\r\nStyle=3\r\nWidth=1", "[VarLine]\r\nStyle=4\r\nWidth=150"}},
                       true},
        TSavedFormCase{"style above 4 and a width the field rounds",
                       {{"[FixLine]\r\nStyle=0\r\nWidth=2", "[FixLine]\r\nStyle=9\r\nWidth=101"}},
                       true},
        TSavedFormCase{"default tolerances and numbers in other forms",
                       {{"Value=1,0000E3", "Value=1k"},
                        {"[VarLine]\r\nStyle=3",
                         "[Tolerance]\r\nR=1\r\nC=5.0\r\nSamples=500\r\nWorstCase=1\r\n"
                         "[VarLine]\r\nStyle=3"}},
                       true},
        TSavedFormCase{"dotted and a part's own tolerance",
                       {{"[FixLine]\r\nStyle=0", "[FixLine]\r\nStyle=1"},
                        {"CoFreq=20,000\r\n[Part02]", "CoFreq=20,000\r\nTolerance=0,5\r\n[Part02]"}},
                       false}),
    TCaseName());

}  // namespace
