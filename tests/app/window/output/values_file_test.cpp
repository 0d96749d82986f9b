// "Diagramm | Werte speichern …": the curves of the page shown, as the batch mode writes them.
#include <QAction>

#include "app/cli/batch_mode.h"
#include "app/window/panels/display_settings.h"
#include "tests/app/window/file_dialog_answerer.h"
#include "tests/app/window/window_fixture.h"
#include "tests/support/box_answerer.h"
#include "tests/support/files.h"

namespace {

// Saves curves through the window's menu action and compares the file byte for byte with the CSV
// that a batch run makes from the same circuit file. StartSteppedLowPass comes first, as it writes
// the stepped circuit that both the window and BatchCsv read. The remaining cases check that a
// cancelled dialog leaves no file and that a circuit without curves brings a message instead of a
// dialog.
class ValuesFileTest : public TWindowFixture {
 protected:
  // The low-pass with its capacitor stepped through 10 nF and 1 µF.
  void StartSteppedLowPass() {
    std::string text = ReadBytes(fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd");
    const std::string from = "[MultiVal]\r\nIndex=0\r\nCount=0";
    // The fixture must hold this block exactly, CRLF included: otherwise find gives npos and
    // replace throws.
    text.replace(text.find(from), from.size(),
                 "[MultiVal]\r\nIndex=2\r\nCount=2\r\nValue01=10E-9\r\nValue02=1E-6");
    WriteText(Documents() / "tiefpass.nwd", text);
    ASSERT_TRUE(Start("tiefpass").Calculated());
  }
  void SaveValues() { Child<QAction>("ItemSaveValues")->trigger(); }
  static std::string BatchCsv(const fs::path& circuit, const fs::path& csv) {
    const TCommandLine line = ParseCommandLine({"--csv", csv.string(), circuit.string()});
    // EXPECT, because ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(RunBatch(line, stdout, stderr), kExitOk);
    return ReadBytes(csv);
  }
};

TEST_F(ValuesFileTest, WritesWhatTheBatchModeWritesWithTheVariableValues) {
  StartSteppedLowPass();
  for (const bool locus : {false, true}) {
    SCOPED_TRACE(locus ? "locus page" : "Bode page");
    Form().Settings()->setCurrentIndex(locus ? 1 : 0);
    const fs::path file = Documents() / (locus ? "ortskurve.csv" : "werte.csv");
    // The answer is the bare stem, such as "werte", yet werte.csv is read below, so saving has to
    // add the extension.
    TFileDialogAnswerer answerer({QString::fromStdString(file.stem().string())});
    SaveValues();
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].title, "Werte speichern");
    EXPECT_EQ(answerer.Seen()[0].fileName, "tiefpass");
    const std::string csv = ReadBytes(file);
    EXPECT_EQ(csv, BatchCsv(Documents() / "tiefpass.nwd", Home() / "batch.csv"));
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "variant,output,node,f_hz,re,im,ampl,phase_deg,group_delay_s,var_value");
    // The second variant's rows carry the capacitor's first alternative.
    EXPECT_NE(csv.find("\n2,1,2,10,"), std::string::npos);
    // 10E-9 is written as 1e-08. The match spans a line break, so it also shows that the value
    // ends its row.
    EXPECT_NE(csv.find(",1e-08\n2,1,2,"), std::string::npos);
  }
}

TEST_F(ValuesFileTest, CancelledDialogWritesNothingAndWithoutCurvesItSaysSo) {
  StartSteppedLowPass();
  {
    // The null string stands for cancelling.
    TFileDialogAnswerer answerer({QString()});
    SaveValues();
    EXPECT_EQ(answerer.Seen().size(), 1u);
  }
  EXPECT_FALSE(fs::exists(Documents() / "tiefpass.csv"));

  Form().NewCircuit();
  TFileDialogAnswerer dialogs;
  TBoxAnswerer boxes;
  SaveValues();
  ASSERT_EQ(boxes.Seen().size(), 1u);
  EXPECT_EQ(boxes.Seen()[0].text.toStdString(), "Keine Kurven: erst mit „Anzeigen“ berechnen.");
  EXPECT_TRUE(dialogs.Seen().empty());
}

}  // namespace
