/*
 * Checks the batch mode from the arguments to the exit status. The parser tests run tables of
 * arguments through ParseCommandLine. The BatchMode fixture gives a test its own folder, and its
 * Run passes the parsed line to RunBatch with temporary files as output and error streams. Picture
 * export and running without a display are tested on the built program, started through a shell.
 * Many expected numbers follow from formulas for small circuits, chiefly an RC low-pass and a
 * Sallen-Key filter; most messages are compared word for word.
 */
#include "app/cli/batch_mode.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/io/circuit_file.h"
#include "core/io/netlist_writer.h"
#include "tests/support/command_output.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Compares seven fields of the parsed line for each row, refused ones included. A refused line
// therefore has to come back with its names empty: "--csv out.csv" without a circuit expects no
// csvFile, although the option itself was complete.
TEST(ParseCommandLine, Commands) {
  struct Case {
    std::vector<std::string> args;
    TCommand command;
    std::string csv, circuit, error;
    // The defaults let a row end after its error text unless it concerns the export or the
    // netlist. Rows are filled by position, so a new member belongs at the end.
    std::string picture = "";
    bool locus = false;
    std::string spice = "";
  };
  // Several options stand once before and once after the circuit file, since their order must not
  // matter. A lone "-" counts as a file name and not as an unknown option. "-h" wins over a
  // complete --csv command and clears its names.
  const Case cases[] = {
      {{}, TCommand::Window, "", "", ""},
      {{"a.nwd"}, TCommand::Window, "", "a.nwd", ""},
      {{"--csv", "out.csv", "a.nwd"}, TCommand::Csv, "out.csv", "a.nwd", ""},
      {{"a.nwd", "--csv", "-"}, TCommand::Csv, "-", "a.nwd", ""},
      {{"--help"}, TCommand::Help, "", "", ""},
      {{"--csv", "x", "a.nwd", "-h"}, TCommand::Help, "", "", ""},
      {{"--version"}, TCommand::Version, "", "", ""},
      {{"--csv"}, TCommand::BadArguments, "", "", "Nach --csv fehlt der Name der CSV-Datei"},
      {{"--noise", "n.csv", "a.nwd"}, TCommand::Noise, "n.csv", "a.nwd", ""},
      {{"--noise"}, TCommand::BadArguments, "", "", "Nach --noise fehlt der Name der CSV-Datei"},
      {{"--csv", "out.csv"}, TCommand::BadArguments, "", "",
       "Es ist keine Schaltungsdatei angegeben"},
      {{"--bogus"}, TCommand::BadArguments, "", "", "Unbekannte Option: --bogus"},
      {{"a.nwd", "b.nwd"}, TCommand::BadArguments, "", "",
       "Mehr als eine Schaltungsdatei angegeben: b.nwd"},
      {{"--export", "b.svg", "a.nwd"}, TCommand::Export, "", "a.nwd", "", "b.svg"},
      {{"a.nwd", "--locus", "--export", "b.png"}, TCommand::Export, "", "a.nwd", "", "b.png", true},
      {{"--export"}, TCommand::BadArguments, "", "", "Nach --export fehlt der Name der Bilddatei"},
      {{"--export", "b.png"}, TCommand::BadArguments, "", "",
       "Es ist keine Schaltungsdatei angegeben"},
      {{"--locus", "a.nwd"}, TCommand::BadArguments, "", "",
       "--locus gilt nur zusammen mit --export"},
      {{"--csv", "-", "--export", "b.png", "a.nwd"}, TCommand::BadArguments, "", "",
       "Nur eine Ausgabe ist möglich: --csv, --measure, --poles, --tolerance, --noise, --step, "
       "--export, --spice oder --design"},
      {{"--measure", "m.csv", "a.nwd"}, TCommand::Measure, "m.csv", "a.nwd", ""},
      {{"a.nwd", "--measure", "-"}, TCommand::Measure, "-", "a.nwd", ""},
      {{"--measure"}, TCommand::BadArguments, "", "",
       "Nach --measure fehlt der Name der CSV-Datei"},
      {{"--measure", "-", "--csv", "x.csv", "a.nwd"}, TCommand::BadArguments, "", "",
       "Nur eine Ausgabe ist möglich: --csv, --measure, --poles, --tolerance, --noise, --step, "
       "--export, --spice oder --design"},
      {{"--measure", "-", "--locus", "a.nwd"}, TCommand::BadArguments, "", "",
       "--locus gilt nur zusammen mit --export"},
      {{"--poles", "p.csv", "a.nwd"}, TCommand::Poles, "p.csv", "a.nwd", ""},
      {{"a.nwd", "--poles", "-"}, TCommand::Poles, "-", "a.nwd", ""},
      {{"--poles"}, TCommand::BadArguments, "", "", "Nach --poles fehlt der Name der CSV-Datei"},
      {{"--poles", "-", "--csv", "x.csv", "a.nwd"}, TCommand::BadArguments, "", "",
       "Nur eine Ausgabe ist möglich: --csv, --measure, --poles, --tolerance, --noise, --step, "
       "--export, --spice oder --design"},
      {{"--spice", "b.cir", "a.nwd"}, TCommand::Spice, "", "a.nwd", "", "", false, "b.cir"},
      {{"a.cir", "--spice", "-"}, TCommand::Spice, "", "a.cir", "", "", false, "-"},
      {{"--spice"}, TCommand::BadArguments, "", "",
       "Nach --spice fehlt der Name der Netzlistendatei"},
      {{"--spice", "b.cir", "--csv", "-", "a.nwd"}, TCommand::BadArguments, "", "",
       "Nur eine Ausgabe ist möglich: --csv, --measure, --poles, --tolerance, --noise, --step, "
       "--export, --spice oder --design"},
  };
  for (const Case& c : cases) {
    const TCommandLine line = ParseCommandLine(c.args);
    // Names the row in a failure message, as the loop has no other label for it.
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.command, c.command) << args;
    EXPECT_EQ(line.csvFile, c.csv) << args;
    EXPECT_EQ(line.circuit, c.circuit) << args;
    EXPECT_EQ(line.error, c.error) << args;
    EXPECT_EQ(line.exportFile, c.picture) << args;
    EXPECT_EQ(line.locus, c.locus) << args;
    EXPECT_EQ(line.spiceFile, c.spice) << args;
  }
}

// The page name is accepted in any case and kept as typed: "a4l" stays "a4l". The refused rows
// cover a missing name, an unknown one and a page without --export.
TEST(ParseCommandLine, PageOfTheExport) {
  struct Case {
    std::vector<std::string> args;
    std::string page, error;
  };
  const Case cases[] = {
      {{"--export", "b.pdf", "--page", "a4l", "a.nwd"}, "a4l", ""},
      {{"--export", "b.pdf", "a.nwd", "--page", "LetterL"}, "LetterL", ""},
      {{"--export", "b.pdf", "a.nwd", "--page"}, "", "Nach --page fehlt die Seitengröße"},
      {{"--export", "b.pdf", "--page", "A3", "a.nwd"}, "",
       "Unbekannte Seitengröße: A3 (A4, A4L, A5, A5L, Letter, LetterL)"},
      {{"--csv", "-", "--page", "A5", "a.nwd"}, "", "--page gilt nur zusammen mit --export"},
  };
  for (const Case& c : cases) {
    const TCommandLine line = ParseCommandLine(c.args);
    // The fourth argument serves as the label, so a new row needs at least four.
    EXPECT_EQ(line.error, c.error) << c.args[3];
    // The page of a refused line is left open.
    if (c.error.empty()) {
      EXPECT_EQ(line.page, c.page);
    }
  }
}

// Without options a line has 0 samples, seed 1, no impulse and a time of 0; the rows that leave an
// option out pin these defaults. The refused rows lie just outside the limits: 0 and 100001
// samples, and a seed one above the largest 64-bit number.
TEST(ParseCommandLine, ToleranceBandAndTimeOptions) {
  struct Case {
    std::vector<std::string> args;
    TCommand command;
    int32_t samples;
    uint64_t seed;
    std::string error;
    bool impulse = false;
    double tmax = 0;
  };
  // --samples and --seed belong to --tolerance or to an export with --band, --impulse and --tmax
  // to --step. Each group has a row with a command it does not fit, which has to be refused and
  // not ignored.
  const Case cases[] = {
      {{"--tolerance", "t.csv", "a.nwd"}, TCommand::Tolerance, 0, 1, ""},
      {{"a.nwd", "--seed", "18446744073709551615", "--tolerance", "-", "--samples", "2000"},
       TCommand::Tolerance, 2000, UINT64_MAX, ""},
      {{"--tolerance"}, TCommand::BadArguments, 0, 1,
       "Nach --tolerance fehlt der Name der CSV-Datei"},
      {{"--tolerance", "-", "a.nwd", "--samples"}, TCommand::BadArguments, 0, 1,
       "Nach --samples fehlt die Zahl der Stichproben"},
      {{"--tolerance", "-", "a.nwd", "--seed"}, TCommand::BadArguments, 0, 1,
       "Nach --seed fehlt der Startwert"},
      {{"--tolerance", "-", "--samples", "0", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "Ungültige Zahl der Stichproben: 0 (erlaubt ist eine ganze Zahl von 1 bis 100000)"},
      {{"--tolerance", "-", "--samples", "100001", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "Ungültige Zahl der Stichproben: 100001 (erlaubt ist eine ganze Zahl von 1 bis 100000)"},
      {{"--tolerance", "-", "--samples", "5x", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "Ungültige Zahl der Stichproben: 5x (erlaubt ist eine ganze Zahl von 1 bis 100000)"},
      {{"--tolerance", "-", "--seed", "-1", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "Ungültiger Startwert: -1 (erlaubt ist eine ganze Zahl von 0 bis 18446744073709551615)"},
      {{"--tolerance", "-", "--seed", "18446744073709551616", "a.nwd"}, TCommand::BadArguments,
       0, 1,
       "Ungültiger Startwert: 18446744073709551616 (erlaubt ist eine ganze Zahl von 0 bis "
       "18446744073709551615)"},
      {{"--csv", "-", "--samples", "10", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "--samples und --seed gelten nur zusammen mit --tolerance oder --band"},
      {{"--export", "b.png", "--samples", "10", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "--samples und --seed gelten nur zusammen mit --tolerance oder --band"},
      {{"--export", "b.png", "--band", "--samples", "10", "--seed", "7", "a.nwd"},
       TCommand::Export, 10, 7, ""},
      {{"--csv", "-", "--band", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "--band gilt nur zusammen mit --export"},
      {{"--step", "s.csv", "a.nwd"}, TCommand::Step, 0, 1, "", false, 0},
      {{"a.nwd", "--tmax", "2m", "--impulse", "--step", "-"}, TCommand::Step, 0, 1, "",
       true, 2E-3},
      {{"--step", "-", "--tmax", "0.5", "a.nwd"}, TCommand::Step, 0, 1, "", false, 0.5},
      {{"--step"}, TCommand::BadArguments, 0, 1,
       "Nach --step fehlt der Name der CSV-Datei", false, 0},
      {{"--step", "-", "a.nwd", "--tmax"}, TCommand::BadArguments, 0, 1,
       "Nach --tmax fehlt die Zeit", false, 0},
      {{"--step", "-", "--tmax", "0", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "Ungültige Zeit nach --tmax: 0 (erlaubt ist eine Zahl über 0 in Sekunden, etwa 0.002 "
       "oder 2m)", false, 0},
      {{"--step", "-", "--tmax", "-1", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "Ungültige Zeit nach --tmax: -1 (erlaubt ist eine Zahl über 0 in Sekunden, etwa 0.002 "
       "oder 2m)", false, 0},
      {{"--step", "-", "--tmax", "zwei", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "Ungültige Zeit nach --tmax: zwei (erlaubt ist eine Zahl über 0 in Sekunden, etwa 0.002 "
       "oder 2m)", false, 0},
      {{"--csv", "-", "--impulse", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "--impulse und --tmax gelten nur zusammen mit --step", false, 0},
      {{"--measure", "-", "--tmax", "1", "a.nwd"}, TCommand::BadArguments, 0, 1,
       "--impulse und --tmax gelten nur zusammen mit --step", false, 0},
  };
  for (const Case& c : cases) {
    const TCommandLine line = ParseCommandLine(c.args);
    const std::string args = ::testing::PrintToString(c.args);
    EXPECT_EQ(line.command, c.command) << args;
    EXPECT_EQ(line.error, c.error) << args;
    // A refused line is compared by command and error alone, so the numbers in its row are
    // placeholders.
    if (c.command == TCommand::BadArguments) continue;
    EXPECT_EQ(line.samples, c.samples) << args;
    EXPECT_EQ(line.seed, c.seed) << args;
    EXPECT_EQ(line.impulse, c.impulse) << args;
    // Exact equality: "2m" has to give the same double as the literal 2E-3.
    EXPECT_EQ(line.tmax, c.tmax) << args;
  }
}

// A folder of its own for the files of one test.
class BatchMode : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  std::string WriteCircuit(const std::string& name, const std::string& parts,
                           const std::string& global) const {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before its path is returned.
    std::ofstream(Path(name)) << "[Global]\n" << global << "\n" << parts;
    return Path(name);
  }

  struct TRun {
    int status;
    std::string out, err;
  };

  static std::string ReadAll(std::FILE* file) {
    // The position is at the end after the run has written. C also asks for a repositioning
    // between writing and reading the same stream.
    std::rewind(file);
    const std::string text = ReadToEnd(file);
    // Closing a file from tmpfile also deletes it.
    std::fclose(file);
    return text;
  }

  static TRun Run(const std::vector<std::string>& args) {
    // Separate streams let a test show that a message went to the error output and left the data
    // clean.
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const int status = RunBatch(ParseCommandLine(args), out, err);
    return {status, ReadAll(out), ReadAll(err)};
  }

  // Has to stand before dir_: members are initialised in the order of declaration, and dir_ is
  // taken from this folder.
  TTempFolder folder_{"batch"};
  const fs::path dir_ = folder_.Path();
};

std::string Part(int i, int type, int p, int n, int o, const char* value, const char* fg = "20") {
  std::ostringstream s;
  // The zero in front of the number is fixed, so i has to be a single digit. The tests use type 0
  // for resistors, 2 for capacitors and 3 for op-amps; for an op-amp, value is the gain and fg its
  // corner frequency in Hz.
  s << "[Part0" << i << "]\nType=" << type << "\nNodeP=" << p << "\nNodeN=" << n
    << "\nNodeO=" << o << "\nValue=" << value << "\nCoFreq=" << fg << "\n";
  return s.str();
}

TEST_F(BatchMode, WritesEveryPointOfTheCircuitAsCsv) {
  const TRun run = Run({"--csv", "-", std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd"});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  // rfind with position 0 can match only at the start, so a result of 0 means "starts with". The
  // row shows variant 1, output 1, node 2 and the first frequency, 10 Hz.
  EXPECT_EQ(
      run.out.rfind("variant,output,node,f_hz,re,im,ampl,phase_deg,group_delay_s,var_value\n1,1,2,10,", 0),
      0u);
  // The header and 501 frequencies.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 502);
  // The same rows into a file.
  const TRun toFile =
      Run({"--csv", Path("out.csv"), std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd"});
  EXPECT_EQ(toFile.status, kExitOk);
  EXPECT_EQ(ReadBytes(Path("out.csv")), run.out);
}

TEST_F(BatchMode, BadInputGivesItsMessageAndStatus) {
  // Numbers with a decimal comma and an exponent: 1 kΩ and 0.1 µF.
  const std::string lowPass = Part(1, 0, 1, 2, 0, "1,0000E3") + Part(2, 2, 2, 0, 0, "0,10000E-6");
  const std::string global = "PartCount=2\nInputNode=1\nOutputNode=2";
  const std::string good = WriteCircuit("good.nwd", lowPass, global);
  // Node 3 is joined only by an OP input.
  const std::string floating = WriteCircuit(
      "floating.nwd",
      Part(1, 0, 1, 2, 0, "1000") + Part(2, 0, 2, 0, 0, "1000") + Part(3, 3, 3, 4, 4, "1E7") +
          Part(4, 0, 4, 0, 0, "1000"),
      "PartCount=4\nInputNode=1\nOutputNode=2");
  const std::string zero =
      WriteCircuit("zero.nwd", Part(1, 0, 1, 2, 0, "0") + Part(2, 2, 2, 0, 0, "1E-7"), global);
  // R3 < 0 cancels R1 and R2 at node 2.
  const std::string singular = WriteCircuit(
      "singular.nwd",
      Part(1, 0, 1, 2, 0, "1k") + Part(2, 0, 2, 0, 0, "1k") + Part(3, 0, 2, 0, 0, "-500"),
      "PartCount=3\nInputNode=1\nOutputNode=2");
  // The conductances at node 2 add up to 1/1000 + 1/1000 - 1/500 = 0. No capacitor is connected
  // there, so this holds at every frequency.
  const std::string kSingular =
      "Tarvolin: Fehler bei der Berechnung!\nDie Gleichungen sind singulär bei Knoten 2.\n";
  // A pipe exists but is no regular file, and a plain open for reading would wait for a writer.
  // The test ends only if the program does not wait for one.
  ASSERT_EQ(mkfifo(Path("pipe.nwd").c_str(), 0600), 0);
  // The circuit mistakes are named as in the window.
  const std::string kFloating =
      "Tarvolin: Fehler bei der Berechnung!\nKnoten 3 hat keine Verbindung zu Knoten 0 oder zum "
      "Eingang.\n";
  const std::string kZero =
      "Tarvolin: Fehler bei der Berechnung!\nR1 hat den Wert 0; erlaubt ist jeder andere Wert.\n";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  // The status tells the two kinds of failure apart: kExitBadInput for arguments and files that
  // cannot be read, kExitFailed for a calculation or an output that does not succeed. On Linux,
  // writes to /dev/full fail for lack of space; with buffered output that may show only when the
  // stream is flushed or closed, so success cannot be reported before then.
  const Case cases[] = {
      {"missing file", {"--csv", "-", Path("none.nwd")}, kExitBadInput,
       "Tarvolin: Die Datei " + Path("none.nwd") + " wurde nicht gefunden.\n"},
      {"folder", {"--csv", "-", dir_.string()}, kExitBadInput,
       "Tarvolin: " + dir_.string() + " ist ein Verzeichnis und keine Schaltungsdatei.\n"},
      {"unreadable file", {"--csv", "-", Path("pipe.nwd")}, kExitBadInput,
       "Tarvolin: Die Datei " + Path("pipe.nwd") + " kann nicht gelesen werden.\n"},
      {"floating node", {"--csv", "-", floating}, kExitFailed, kFloating},
      {"zero resistor", {"--csv", "-", zero}, kExitFailed, kZero},
      {"singular network", {"--csv", "-", singular}, kExitFailed, kSingular},
      {"poles: singular network", {"--poles", "-", singular}, kExitFailed, kSingular},
      {"output in a missing folder", {"--csv", Path("no/out.csv"), good}, kExitFailed,
       "Tarvolin: In " + Path("no/out.csv") + " kann nicht geschrieben werden.\n"},
      {"full device", {"--csv", "/dev/full", good}, kExitFailed,
       "Tarvolin: In /dev/full kann nicht geschrieben werden.\n"},
      {"bad arguments", {"--csv"}, kExitBadInput,
       "Tarvolin: Nach --csv fehlt der Name der CSV-Datei.\nAufruf: Tarvolin --help\n"},
      {"measure: missing file", {"--measure", "-", Path("none.nwd")}, kExitBadInput,
       "Tarvolin: Die Datei " + Path("none.nwd") + " wurde nicht gefunden.\n"},
      {"measure: floating node", {"--measure", "-", floating}, kExitFailed, kFloating},
      {"measure: zero resistor", {"--measure", "-", zero}, kExitFailed, kZero},
      {"measure: output in a missing folder", {"--measure", Path("no/m.csv"), good}, kExitFailed,
       "Tarvolin: In " + Path("no/m.csv") + " kann nicht geschrieben werden.\n"},
      {"measure: full device", {"--measure", "/dev/full", good}, kExitFailed,
       "Tarvolin: In /dev/full kann nicht geschrieben werden.\n"},
      {"poles: floating node", {"--poles", "-", floating}, kExitFailed, kFloating},
      {"poles: full device", {"--poles", "/dev/full", good}, kExitFailed,
       "Tarvolin: In /dev/full kann nicht geschrieben werden.\n"},
      {"tolerance: floating node", {"--tolerance", "-", floating}, kExitFailed, kFloating},
      {"tolerance: full device", {"--tolerance", "/dev/full", good}, kExitFailed,
       "Tarvolin: In /dev/full kann nicht geschrieben werden.\n"},
  };
  for (const Case& c : cases) {
    const TRun run = Run(c.args);
    EXPECT_EQ(run.status, c.status) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    // Holds for the rows that write to "-" as well: no header may come out before the failure is
    // found.
    EXPECT_EQ(run.out, "") << c.what;
  }
}

// Regression: values a circuit file holds that the program cannot use silently became defaults
// (a 1 kF capacitor, phantom resistors), a text file named .nwd was an empty circuit, and each
// gave the status 0 or 1. Each value is named with file, section and key, nothing is written,
// and the status is 2; the program's own number text reads as the window reads it.
TEST_F(BatchMode, UnusableCircuitFileGaveNoWordAndStatusZero) {
  const std::string global = "PartCount=2\nInputNode=1\nOutputNode=2";
  const std::string resistor = Part(1, 0, 1, 2, 0, "1k");
  // Ends behind "Value=", so each case appends its own value and line end.
  const std::string capacitor = "[Part02]\nType=2\nNodeP=2\nNodeN=0\nValue=";
  struct Case {
    const char* name;
    std::string text;
    // One entry for each expected line, in the order of the file.
    std::vector<std::string> problems;  // after "Tarvolin: FILE: "
  };
  // The first two cases spoil one value. "count.nwd" promises four parts and has two, which gives
  // a message for each missing section. "type.nwd" has two mistakes in different parts, and both
  // have to be reported in the same run. "inf" and "NaN" are refused although common number
  // parsers accept them.
  const Case cases[] = {
      {"empty.nwd", "[Global]\n" + global + "\n" + resistor + capacitor + "\n",
       {"[Part02] Value: \u201E\u201C ist keine gültige Zahl; es gilt 1,000k."}},
      {"word.nwd", "[Global]\n" + global + "\n" + resistor + capacitor + "zweiundzwanzig\n",
       {"[Part02] Value: \u201Ezweiundzwanzig\u201C ist keine gültige Zahl; es gilt 1,000k."}},
      {"count.nwd", "[Global]\nPartCount=4\nOutputNode=2\n" + resistor + capacitor + "22n\n",
       {"[Part03] fehlt; das Bauteil entfällt.", "[Part04] fehlt; das Bauteil entfällt."}},
      {"type.nwd",
       "[Global]\n" + global + "\n" + Part(1, 99, 1, 2, 0, "1k") + capacitor + "inf\n",
       {"[Part01] Type: \u201E99\u201C liegt nicht zwischen 0 und 3; es gilt 0.",
        "[Part02] Value: \u201Einf\u201C ist keine gültige Zahl; es gilt 1,000k."}},
      {"range.nwd",
       "[Global]\n" + global + "\n" + resistor + capacitor + "22n\n[Frequency]\nScaleTo=NaN\n",
       {"[Frequency] ScaleTo: \u201ENaN\u201C ist keine gültige Zahl; es gilt 100,0k."}},
  };
  for (const Case& c : cases) {
    WriteBytes(Path(c.name), c.text);
    // Five commands share the rule, so none of them may load the file in a way of its own.
    for (const char* command : {"--csv", "--measure", "--poles", "--tolerance", "--spice"}) {
      SCOPED_TRACE(std::string(c.name) + " " + command);
      const TRun run = Run({command, Path("out.txt"), Path(c.name)});
      std::string err;
      for (const std::string& problem : c.problems) {
        err += "Tarvolin: " + Path(c.name) + ": " + problem + "\n";
      }
      EXPECT_EQ(run.status, kExitBadInput);
      EXPECT_EQ(run.err, err);
      // The output must not even be created: an empty file would look like a result.
      EXPECT_FALSE(fs::exists(Path("out.txt")));
    }
  }
  // Without a section Global, this is no circuit file at all and gets one message instead of a
  // list of missing values.
  WriteBytes(Path("text.nwd"), "Einkaufsliste\nBrot\n");
  const TRun text = Run({"--csv", "-", Path("text.nwd")});
  EXPECT_EQ(text.status, kExitBadInput);
  EXPECT_EQ(text.err, "Tarvolin: " + Path("text.nwd") + " ist keine Schaltungsdatei.\n");
  EXPECT_EQ(text.out, "");

  // "1k" and "100n" have to read as 1000 Ω and 1E-7 F, the values of the low-pass fixture, so the
  // two outputs can be compared as text.
  const std::string prefixed =
      WriteCircuit("prefix.nwd", resistor + capacitor + "100n\n", global);
  const TRun read = Run({"--csv", "-", prefixed});
  EXPECT_EQ(read.status, kExitOk);
  EXPECT_EQ(read.err, "");
  EXPECT_EQ(read.out, Run({"--csv", "-", std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd"}).out);
}

// Regression: an output file that is the circuit file (also through "./", a symbolic or a hard
// link) was overwritten with the output. The command is refused and the file stays.
TEST_F(BatchMode, OutputOverTheInputFileDestroyedTheCircuit) {
  const std::string circuit = Path("kreis.nwd");
  fs::copy_file(std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd", circuit);
  // Kept to compare after each command; the status alone would not show that the file had been
  // emptied before the refusal.
  const std::string bytes = ReadBytes(circuit);
  fs::create_symlink(circuit, Path("link.nwd"));
  // A hard link is a second name of equal rank. Resolving paths does not reveal it; the identity
  // of the file has to be compared.
  fs::create_hard_link(circuit, Path("hard.nwd"));
  const std::string dotted = (dir_ / "." / "kreis.nwd").string();
  // The same file under four names: its path, one with "./" in it, a symbolic link and a hard
  // link. The message repeats the name as given, not the resolved one.
  for (const std::string& output : {circuit, dotted, Path("link.nwd"), Path("hard.nwd")}) {
    for (const char* command : {"--csv", "--measure", "--poles", "--tolerance", "--spice"}) {
      SCOPED_TRACE(output + " " + command);
      const TRun run = Run({command, output, circuit});
      EXPECT_EQ(run.status, kExitBadInput);
      EXPECT_EQ(run.err, "Tarvolin: Die Ausgabe " + output +
                             " ist die Schaltungsdatei selbst und wird nicht überschrieben.\n");
      EXPECT_EQ(ReadBytes(circuit), bytes);
    }
  }
  // The export is tested on the program itself, with the error text sent to a file that the test
  // can read.
  const std::string command = "env -u DISPLAY " + std::string(TARVOLIN_EXE) + " --export " +
                              Path("link.nwd") + " " + circuit + " 2>" + Path("err.txt");
  const int status = std::system(command.c_str());
  // std::system returns a wait status, in which the exit code is valid only after a normal exit;
  // WIFEXITED has to be tested first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitBadInput);
  EXPECT_EQ(ReadBytes(Path("err.txt")),
            "Tarvolin: Die Ausgabe " + Path("link.nwd") +
                " ist die Schaltungsdatei selbst und wird nicht überschrieben.\n");
  EXPECT_EQ(ReadBytes(circuit), bytes);
}

// Regression: the values of an unstable circuit (positive feedback around an op-amp) came without
// the warning the window shows. It goes to standard error; the status stays 0.
TEST_F(BatchMode, UnstableCircuitWasMeasuredWithoutAWord) {
  // R2 leads the output back to the positive input, and R1 and R2 halve it. The pole lies at
  // (1E5/2 - 1) · 10 Hz = 499,990 Hz in the right half-plane, which the message rounds to 500k Hz.
  const std::string unstable = WriteCircuit(
      "instabil.nwd",
      Part(1, 0, 1, 2, 0, "1k") + Part(2, 0, 2, 3, 0, "1k") + Part(3, 3, 2, 0, 3, "1E5", "10"),
      "PartCount=3\nInputNode=1\nOutputNode=3");
  for (const char* command : {"--csv", "--measure", "--poles", "--tolerance"}) {
    SCOPED_TRACE(command);
    const TRun run = Run({command, "-", unstable});
    EXPECT_EQ(run.status, kExitOk);
    // The warning accompanies the values and does not replace them.
    EXPECT_NE(run.out, "");
    EXPECT_EQ(run.err, "Tarvolin: Achtung: Schaltung instabil \u2013 Pol bei 500k Hz.\n");
  }
  // The counterpart: a stable circuit with an op-amp must not be warned about.
  EXPECT_EQ(Run({"--measure", "-", std::string(TARVOLIN_FIXTURES) + "/sallen_key.nwd"}).err, "");
}

// Regression: a circuit file named like a netlist (.cir) was read as SPICE and refused line by
// line. A file with the section Global is a circuit file whatever its name.
TEST_F(BatchMode, CircuitFileNamedLikeANetlistWasReadAsSpice) {
  // The copy differs from the fixture in its name alone, so equal output shows that the content
  // decided how it was read.
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  fs::copy_file(lowPass, Path("tiefpass.cir"));
  const TRun run = Run({"--csv", "-", Path("tiefpass.cir")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, Run({"--csv", "-", lowPass}).out);
}

// Regression: the frequencies of the CSV missed the decades by rounding (99.99999999999933,
// 999.9999999999854); the low-pass's grid has its decades and ends exactly.
TEST_F(BatchMode, CsvFrequenciesMissedTheDecades) {
  const TRun run = Run({"--csv", "-", std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd"});
  // With 125 steps to the decade from 10 Hz, these are points 0, 125, 250, 375 and 500. The commas
  // on both sides make find match the whole number, so 99.99999999999933 would not pass as 100.
  for (const char* f : {"10", "100", "1000", "10000", "1e+05"}) {
    EXPECT_NE(run.out.find(std::string("\n1,1,2,") + f + ","), std::string::npos) << f;
  }
}

// R from the input and nothing else at node 2: a gain of exactly 1, reached at the first point.
// The low-pass fixture falls to half power and never reaches 1.
TEST_F(BatchMode, MeasuresTheCharacteristicValues) {
  // No current flows in the resistor, so the output equals the input at every frequency and
  // moment. The gain is 1 at the first point, 10 Hz, the phase margin is 180 degrees, and the step
  // is complete at t = 0, which makes its times 0.
  const std::string follower = WriteCircuit(
      "follower.nwd", Part(1, 0, 1, 2, 0, "1000"), "PartCount=1\nInputNode=1\nOutputNode=2");
  const TRun run = Run({"--measure", "-", follower});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  // Compared as a whole, so the order of the quantities is fixed too. Quantities without a
  // frequency leave f_hz empty but keep its comma.
  EXPECT_EQ(run.out,
            "variant,output,node,quantity,f_hz,value\n"
            "1,1,2,gain_low,10,1\n"
            "1,1,2,gain_max,10,1\n"
            "1,1,2,f_unity,10,1\n"
            "1,1,2,phase_margin_deg,,180\n"
            "1,1,2,step_final,,1\n"
            "1,1,2,step_overshoot_pct,,0\n"
            "1,1,2,step_rise_s,,0\n"
            "1,1,2,step_delay_s,,0\n"
            "1,1,2,step_settle2_s,,0\n"
            "1,1,2,step_settle1_s,,0\n");
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  const TRun toStdout = Run({"--measure", "-", lowPass});
  const TRun toFile = Run({"--measure", Path("m.csv"), lowPass});
  EXPECT_EQ(toFile.status, kExitOk);
  EXPECT_EQ(toFile.out, "");
  const std::string text = ReadBytes(Path("m.csv"));
  // Both ways out have to give the same bytes, so the checks below need only one of them.
  EXPECT_EQ(text, toStdout.out);
  EXPECT_EQ(text.rfind("variant,output,node,quantity,f_hz,value\n1,1,2,gain_low,10,", 0), 0u);
  EXPECT_NE(text.find("\n1,1,2,f_3db_high,1591.6"), std::string::npos) << text;
  // τ = 100 µs: the delay τ·ln 2, the settling to 1 % τ·ln 100.
  EXPECT_NE(text.find("\n1,1,2,step_delay_s,,6.931471805599"), std::string::npos) << text;
  EXPECT_NE(text.find("\n1,1,2,step_settle1_s,,0.000460517018598"), std::string::npos) << text;
  // The header and nine quantities. Against the follower's ten, the upper corner frequency is
  // added, while the unity-gain frequency and its phase margin are absent.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10);
}

// Row k (from 0) of the first curve of a time response's CSV text: t and v.
std::pair<double, double> TimeRow(const std::string& csv, int k) {
  std::istringstream lines(csv);
  std::string line;
  // The header is read first and checked, so the row numbers count data alone.
  std::getline(lines, line);
  EXPECT_EQ(line, "variant,output,node,t_s,v");
  // Reads k + 1 lines and keeps the last: k = 0 gives the first row after the header.
  for (int i = 0; i <= k; ++i) std::getline(lines, line);
  EXPECT_EQ(line.rfind("1,1,2,", 0), 0U) << line;
  const std::size_t comma = line.rfind(',');
  // "1,1,2," is six characters long, so the time starts at index 6 and ends before the last comma:
  // "1,1,2,2e-06,0.5" gives 2E-6 and 0.5. A missing row makes std::stod throw, which fails the
  // test.
  return {std::stod(line.substr(6, comma - 6)), std::stod(line.substr(comma + 1))};
}

// The low-pass fixture (τ = 100 µs) over its automatic range of ten time constants, and its
// impulse response over a typed one; a high-pass's impulse holds a Dirac, which is reported.
TEST_F(BatchMode, WritesTheStepResponse) {
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  const TRun run = Run({"--step", "-", lowPass});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  // The header, the row for t = 0 and 500 steps. Ten time constants are 1 ms, so one step is 2 µs,
  // as the next row confirms.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 502);
  EXPECT_EQ(TimeRow(run.out, 0), std::make_pair(0.0, 0.0));
  const auto [t1, v1] = TimeRow(run.out, 1);
  EXPECT_NEAR(t1, 2E-6, 1E-15);
  // The exact answer is 1 - exp(-t/τ). std::expm1 avoids the loss of digits of the plain
  // difference at small t; at 2 µs the value is only about 0.0198.
  EXPECT_NEAR(v1, -std::expm1(-t1 / 1E-4), 1E-12);
  const auto [end, last] = TimeRow(run.out, 500);
  EXPECT_NEAR(end, 1E-3, 1E-15);
  EXPECT_NEAR(last, -std::expm1(-end / 1E-4), 1E-12);

  // The typed 1 ms equals the automatic range, so row 500 is again the last.
  const TRun impulse = Run({"--step", Path("i.csv"), "--impulse", "--tmax", "1m", lowPass});
  EXPECT_EQ(impulse.status, kExitOk);
  EXPECT_EQ(impulse.out, "");
  const std::string text = ReadBytes(Path("i.csv"));
  // The impulse response is exp(-t/τ)/τ. It starts at 1/100 µs = 1E4 and is down to 1E4 ·
  // exp(-10), about 0.45, at 1 ms.
  EXPECT_NEAR(TimeRow(text, 0).second, 1E4, 1E-8);
  EXPECT_NEAR(TimeRow(text, 500).first, 1E-3, 1E-15);
  EXPECT_NEAR(TimeRow(text, 500).second, 1E4 * std::exp(-10), 1E-8);

  // 100 nF in series and 1 kΩ to ground, again τ = 100 µs. The transfer function is 1 - 1/(1 +
  // sτ): the 1 is the Dirac of area 1 named in the message, and the rest is the response
  // -exp(-t/τ)/τ, which starts at -1E4.
  const std::string highPass =
      WriteCircuit("hochpass.nwd", Part(1, 2, 1, 2, 0, "100E-9") + Part(2, 0, 2, 0, 0, "1000"),
                   "PartCount=2\nInputNode=1\nOutputNode=2");
  const TRun dirac = Run({"--step", "-", "--impulse", highPass});
  // The Dirac is a remark and no failure: the status stays kExitOk and the rows are written.
  EXPECT_EQ(dirac.status, kExitOk);
  EXPECT_EQ(dirac.err,
            "Tarvolin: Variante 1, Ausgang 1 (Knoten 2): Die Impulsantwort enthält bei t = 0 "
            "einen Dirac-Anteil der Fläche 1 V·s; die Werte sind die Antwort ohne ihn.\n");
  EXPECT_NEAR(TimeRow(dirac.out, 0).second, -1E4, 1E-8);
}

// The Sallen-Key fixture (10 kΩ, 10 kΩ, 22 nF, 10 nF, a follower with A0 = 1E6 and f(g) = 10 Hz):
// the pair near f0 = 1/(2π·sqrt(R1·R2·C1·C2)) = 1.0730 kHz with Q = 0.742, the follower's pole near
// A0·f(g) = 10 MHz, no zero, and K.
TEST_F(BatchMode, WritesThePolesOfTheCircuit) {
  const std::string sallenKey = std::string(TARVOLIN_FIXTURES) + "/sallen_key.nwd";
  const TRun run = Run({"--poles", "-", sallenKey});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  std::istringstream lines(run.out);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(lines, line);) {
    rows.emplace_back();
    // The added comma keeps an empty last field. std::getline returns nothing after a final
    // separator, so a row with an empty q would come out one field short.
    std::istringstream fields(line + ',');
    for (std::string field; std::getline(fields, field, ',');) rows.back().push_back(field);
  }
  // The header, three poles and the gain. ASSERT, because the indices below need these rows.
  ASSERT_EQ(rows.size(), 5u) << run.out;
  EXPECT_EQ(rows[0], (std::vector<std::string>{"variant", "output", "node", "kind", "re", "im",
                                                "f_hz", "q"}));
  const char* kinds[] = {"pole", "pole", "pole", "gain"};
  for (std::size_t r = 1; r < rows.size(); ++r) {
    ASSERT_EQ(rows[r].size(), 8u) << run.out;
    // Variant 1, output 1 and node 4 run together, followed by the kind.
    EXPECT_EQ(rows[r][0] + rows[r][1] + rows[r][2] + rows[r][3], std::string("114") + kinds[r - 1]);
  }
  // Column 6 is the frequency and column 7 the Q. With equal resistors, Q is sqrt(22/10)/2 =
  // 0.7416, within the tolerance of the rounded 0.742.
  EXPECT_NEAR(std::stod(rows[1][6]), 1073.0, 0.1);
  EXPECT_NEAR(std::stod(rows[1][7]), 0.742, 5e-4);
  // The pair is conjugate: the imaginary parts have to be exact opposites, without a tolerance.
  EXPECT_EQ(std::stod(rows[1][5]), -std::stod(rows[2][5]));
  EXPECT_NEAR(std::stod(rows[3][6]), 1E7, 1E4);
  EXPECT_EQ(rows[3][7], "") << "a real pole has no Q";
  // The gain is a single number in the column re; the other three stay empty.
  EXPECT_EQ(rows[4][5] + rows[4][6] + rows[4][7], "");
  // The same rows into a file.
  const TRun toFile = Run({"--poles", Path("p.csv"), sallenKey});
  EXPECT_EQ(toFile.status, kExitOk);
  EXPECT_EQ(ReadBytes(Path("p.csv")), run.out);
}

// The band of the Sallen-Key fixture: every row holds its nominal values between the band's, the
// same seed gives the same text and another seed another band.
TEST_F(BatchMode, WritesTheToleranceBand) {
  const std::string sallenKey = std::string(TARVOLIN_FIXTURES) + "/sallen_key.nwd";
  // No seed is given, so this run uses the default, 1. The 50 samples are given explicitly and
  // repeated in the runs compared with it.
  const TRun run = Run({"--tolerance", "-", "--samples", "50", sallenKey});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "output,node,f_hz,ampl,ampl_min,ampl_max,phase_deg,phase_min,phase_max");
  int rows = 0;
  for (; std::getline(lines, line); ++rows) {
    std::vector<double> x;
    std::istringstream fields(line);
    // std::stod throws on an empty or non-numeric field, so this also checks that the table is
    // full of numbers.
    for (std::string field; std::getline(fields, field, ',');) x.push_back(std::stod(field));
    ASSERT_EQ(x.size(), 9u) << line;
    // Output 1 and node 4 in one comparison: 1 · 10 + 4.
    EXPECT_EQ(x[0] * 10 + x[1], 14) << line;
    EXPECT_LE(x[4], x[3]) << line;
    EXPECT_LE(x[3], x[5]) << line;
    EXPECT_LE(x[7], x[6]) << line;
    EXPECT_LE(x[6], x[8]) << line;
    // Strictly less: a band whose limits both equal the nominal value would pass the four checks
    // above.
    EXPECT_LT(x[4], x[5]) << "a band of no width: " << line;
  }
  EXPECT_EQ(rows, 501);
  EXPECT_EQ(Run({"--tolerance", "-", "--samples", "50", sallenKey}).out, run.out);
  // Seed 2 has to change the text; otherwise the option would be read but not used.
  EXPECT_NE(Run({"--tolerance", "-", "--samples", "50", "--seed", "2", sallenKey}).out, run.out);
  const TRun toFile = Run({"--tolerance", Path("t.csv"), "--samples", "50", sallenKey});
  EXPECT_EQ(toFile.status, kExitOk);
  EXPECT_EQ(ReadBytes(Path("t.csv")), run.out);
}

// Three tables: the densities, each source's share and the integrals. An output the input does
// not reach (H = 0) has noise but no input-referred noise.
TEST_F(BatchMode, WritesTheNoiseOfEveryOutput) {
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  const TRun run = Run({"--noise", "-", lowPass});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  // Starts with one table; an empty line opens the next, so two empty lines make three tables.
  std::vector<std::vector<std::string>> tables(1);
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty()) tables.emplace_back();
    else tables.back().push_back(line);
  }
  ASSERT_EQ(tables.size(), 3u);
  ASSERT_EQ(tables[0].size(), 502u);
  EXPECT_EQ(tables[0][0], "variant,output,node,f_hz,onoise_v_rthz,inoise_v_rthz");
  // 4kT·R for 1 kΩ near 300 K is 1.66E-17 V²/Hz, and its root is 4.07 nV/√Hz. At 10 Hz the
  // capacitor has hardly any effect yet.
  EXPECT_EQ(tables[0][1].rfind("1,1,2,10,4.07", 0), 0u) << tables[0][1];  // √(4kT·1 kΩ)
  ASSERT_EQ(tables[1].size(), 502u);
  EXPECT_EQ(tables[1][0], "variant,output,node,source,f_hz,onoise_v_rthz");
  // The resistor is the only source, so its share equals the total density above.
  EXPECT_EQ(tables[1][1].rfind("1,1,2,R1,10,4.07", 0), 0u) << tables[1][1];
  // The header, R1 and the total; an ideal capacitor makes no noise of its own.
  ASSERT_EQ(tables[2].size(), 3u);
  EXPECT_EQ(tables[2][0], "variant,output,node,source,rms_v");
  // √(kT/C) over nearly the whole band: 0.2 µV.
  EXPECT_EQ(tables[2][1].rfind("1,1,2,R1,2.0", 0), 0u) << tables[2][1];
  EXPECT_EQ(tables[2][2].rfind("1,1,2,total,2.0", 0), 0u) << tables[2][2];
  const TRun toFile = Run({"--noise", Path("n.csv"), lowPass});
  EXPECT_EQ(toFile.status, kExitOk);
  EXPECT_EQ(ReadBytes(Path("n.csv")), run.out);

  // R1 joins the input to ground alone. R2 and R3 lie in parallel at node 2, so the output has the
  // noise of 500 Ω and no connection to the input.
  const std::string apart = WriteCircuit(
      "abseits.nwd", Part(1, 0, 1, 0, 0, "1k") + Part(2, 0, 2, 0, 0, "1k") + Part(3, 0, 2, 0, 0, "1k"),
      "PartCount=3\nInputNode=1\nOutputNode=2");
  const TRun quiet = Run({"--noise", "-", apart});
  EXPECT_EQ(quiet.status, kExitOk) << quiet.err;
  EXPECT_NE(quiet.out.find("\n1,1,2,10,2.87"), std::string::npos) << quiet.out;  // √(4kT·500 Ω)
  // The comma directly before the line end shows the empty field. Dividing the output noise by H =
  // 0 would give no usable number.
  EXPECT_NE(quiet.out.find("e-09,\n"), std::string::npos) << "the input-referred field is empty";
}

// The low-pass fixture written by hand as a netlist, with words for its nodes.
constexpr const char* kLowPassNetlist =
    "RC-Tiefpass\n"
    "Vin in 0 AC 1\n"
    "R1 in out 1k\n"
    "C1 out gnd 100nF\n"
    ".ac dec 125 10 100k\n"
    ".print ac v(out)\n";

// A netlist stands wherever a circuit file does, and computes as the circuit entered by hand.
TEST_F(BatchMode, NetlistTakesTheCircuitFilesPlace) {
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  // The words in, out and gnd have to end up as nodes 1, 2 and 0. The .ac line gives 125 points to
  // the decade over four decades, which are the fixture's 501 frequencies.
  WriteBytes(Path("tiefpass.cir"), kLowPassNetlist);
  for (const char* command : {"--csv", "--measure"}) {
    const TRun fromNetlist = Run({command, "-", Path("tiefpass.cir")});
    EXPECT_EQ(fromNetlist.status, kExitOk) << command;
    EXPECT_EQ(fromNetlist.err, "") << command;
    // Compared as text, so the output and node columns have to agree as well as the values.
    EXPECT_EQ(fromNetlist.out, Run({command, "-", lowPass}).out) << command;
  }
}

// The files spoil one thing at a time: parts and nodes that cannot be represented, no outputs, no
// input, no file. Their endings .sp, .net and .cir all have to lead to the netlist reader.
TEST_F(BatchMode, NetlistThatCannotBeTakenGivesItsMessages) {
  WriteBytes(Path("bad.sp"), "Fehler\nV1 1 0 AC 1\nQ1 1 2 0 bc547\nR1 1 30 1k\n.print ac v(2)\n");
  WriteBytes(Path("no-outputs.net"), "Ohne Ausgang\nV1 1 0 AC 1\nR1 1 2 1k\nC1 2 0 1n\n");
  // The outputs come from the comment line, so the missing input is the only mistake left.
  WriteBytes(Path("no-input.cir"), "Ohne Eingang\nR1 1 2 1k\nC1 2 0 1n\n* Ausgänge: 2\n");
  struct Case {
    std::string file;
    std::string err;
  };
  const Case cases[] = {
      {Path("bad.sp"),
       "Tarvolin: " + Path("bad.sp") +
           ": Zeile 3: Der Transistor Q1 kann Tarvolin nicht darstellen (nur R, L, C, "
           "Operationsverstärker und eine Spannungsquelle).\n"
           "Tarvolin: " + Path("bad.sp") + ": Zeile 4: Knoten 30 liegt über 25.\n"},
      {Path("no-outputs.net"),
       "Tarvolin: " + Path("no-outputs.net") +
           ": Die Netzliste nennt keine Ausgänge (.print ac v(…) oder „* Ausgänge:“).\n"},
      {Path("no-input.cir"),
       "Tarvolin: " + Path("no-input.cir") +
           ": Die Netzliste nennt keinen Eingang (eine Spannungsquelle mit AC-Wert oder "
           "„* Eingang:“).\n"},
      {Path("none.cir"), "Tarvolin: Die Datei " + Path("none.cir") + " wurde nicht gefunden.\n"},
  };
  for (const Case& c : cases) {
    // A conversion to a netlist reads its input under the same rules as a calculation.
    for (const char* command : {"--csv", "--spice"}) {
      const TRun run = Run({command, "-", c.file});
      EXPECT_EQ(run.status, kExitBadInput) << c.file << " " << command;
      EXPECT_EQ(run.err, c.err) << c.file << " " << command;
      EXPECT_EQ(run.out, "") << c.file << " " << command;
    }
  }
}

// A line of megabytes with a faulty word in every column, and a hundred faulty lines after it:
// each line has one message, and a screenful of them comes with a count of the rest.
TEST_F(BatchMode, ManyFaultyLinesGiveAScreenfulOfMessages) {
  std::string text = "Viele Fehler\nC1 1 0 1n";
  for (int i = 0; i < 300000; ++i) text += " w" + std::to_string(i);
  text += "\n";
  for (int i = 2; i <= 101; ++i) text += "R" + std::to_string(i) + " 1 2 x\n";
  WriteBytes(Path("many.cir"), text);
  const std::string prefix = "Tarvolin: " + Path("many.cir") + ": ";
  std::string err = prefix + "Zeile 2: „w0“ kann Tarvolin nicht darstellen.\n";
  for (int line = 3; line <= 31; ++line) {
    err += prefix + "Zeile " + std::to_string(line) + ": „x“ ist kein Wert.\n";
  }
  err += prefix + "… und 71 weitere Zeilen.\n";
  for (const char* command : {"--csv", "--spice"}) {
    const TRun run = Run({command, "-", Path("many.cir")});
    EXPECT_EQ(run.status, kExitBadInput) << command;
    EXPECT_EQ(run.err, err) << command;
    EXPECT_EQ(run.out, "") << command;
  }
}

// The netlist goes to a file, whose name names the results file, or to standard output, where
// the circuit's name does; a netlist comes out in the program's own form.
TEST_F(BatchMode, SpiceWritesTheCircuitAsANetlist) {
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  auto model = std::make_unique<TCircuitModel>();
  // The expected text comes from SpiceNetlist with the model loaded here. The test thus covers the
  // command, its file names and its status, and not the wording of the netlist.
  ASSERT_EQ(LoadCircuit(lowPass, *model), TLoadResult::Loaded);
  const TRun toFile = Run({"--spice", Path("out.cir"), lowPass});
  EXPECT_EQ(toFile.status, kExitOk);
  EXPECT_EQ(toFile.err + toFile.out, "");
  // The results file takes the stem of the output, "out". With "-" there is none, and the stem of
  // the circuit file is used instead.
  EXPECT_EQ(ReadBytes(Path("out.cir")), SpiceNetlist(*model, "out-ac.txt"));
  const TRun toStdout = Run({"--spice", "-", lowPass});
  EXPECT_EQ(toStdout.status, kExitOk);
  EXPECT_EQ(toStdout.out, SpiceNetlist(*model, "tiefpass-ac.txt"));

  WriteBytes(Path("hand.cir"), kLowPassNetlist);
  // The title line of the netlist becomes the description. The model still holds the fixture, so
  // setting this field is enough to make it the circuit written by hand.
  model->Description = "RC-Tiefpass";
  EXPECT_EQ(Run({"--spice", "-", Path("hand.cir")}).out, SpiceNetlist(*model, "hand-ac.txt"));

  const TRun full = Run({"--spice", "/dev/full", lowPass});
  EXPECT_EQ(full.status, kExitFailed);
  EXPECT_EQ(full.err, "Tarvolin: In /dev/full kann nicht geschrieben werden.\n");
}

// --design writes the designed circuit and shows its stages; a bad word or a design that cannot
// be built gives its message and the status 2, and writes nothing.
TEST_F(BatchMode, DesignWritesTheFilterAsCircuit) {
  // The design is a single argument of several words; the circuit file named after it is written
  // here and not read. Capital letters in the words make no difference.
  const TRun run = Run({"--design", "Butterworth tiefpass n=4 fc=1k sallen-key E24 r=10k",
                        Path("bw4.nwd")});
  EXPECT_EQ(run.status, kExitOk);
  EXPECT_EQ(run.err, "");
  auto model = std::make_unique<TCircuitModel>();
  ASSERT_EQ(LoadCircuit(Path("bw4.nwd"), *model), TLoadResult::Loaded);
  // Read back through the loader, so the checks cover the written file and not just the design in
  // memory.
  EXPECT_EQ(model->Description,
            "Tiefpass 4. Ordnung, Butterworth, fc = 1,000k Hz, Sallen-Key, E24");
  // Order 4 takes two stages, each with two resistors, two capacitors and an op-amp.
  EXPECT_EQ(model->PartCount, 10);
  // Parts count from 1. The first is a resistor with the r=10k asked for, and its tolerance of 5 %
  // is that of the E24 series.
  EXPECT_EQ(model->Parts[1].Value, 10E3);
  EXPECT_EQ(model->Parts[1].Tol, 5);
  // Part 6 is the first of the second stage and carries its description. The Q values of a
  // Butterworth filter of order 4 are 1/(2·cos 22.5°) = 0.5412 and 1/(2·cos 67.5°) = 1.307.
  EXPECT_EQ(model->Parts[6].Desc, "Stufe 2: f0 = 1,000k, Q = 1,307");
  // The text goes on with the frequency reached with E24 values, which the test leaves open.
  EXPECT_EQ(run.out.rfind(model->Description + "\nStufe 1: f0 = 1,000k Hz, Q = 0,5412; erreicht "
                                                 "f0 = ",
                          0),
            0u)
      << run.out;
  EXPECT_NE(run.out.find("\nGrößte Abweichung vom idealen Filter (fc/10 bis 10·fc): "),
            std::string::npos);

  // The first two rows fail in the design itself, the last two in the arguments; the latter also
  // get the line that points to --help.
  const struct {
    std::vector<std::string> args;
    std::string err;
  } bad[] = {
      {{"--design", "butterworth tiefpas n=4 fc=1k", Path("bad.nwd")},
       "Tarvolin: Filterentwurf: unbekanntes Wort „tiefpas“.\n"},
      {{"--design", "linkwitz-riley n=3 fc=1k", Path("bad.nwd")},
       "Tarvolin: Linkwitz-Riley gibt es nur in gerader Ordnung (2, 4, 6, 8, 10)\n"},
      {{"--design", "n=3 fc=1k"},
       "Tarvolin: Es ist keine Schaltungsdatei angegeben.\nAufruf: Tarvolin --help\n"},
      {{"--design"}, "Tarvolin: Nach --design fehlt der Filterentwurf.\nAufruf: Tarvolin --help\n"},
  };
  for (const auto& c : bad) {
    const TRun refused = Run(c.args);
    EXPECT_EQ(refused.status, kExitBadInput);
    EXPECT_EQ(refused.err, c.err);
    EXPECT_EQ(refused.out, "");
  }
  EXPECT_FALSE(fs::exists(Path("bad.nwd")));
  // /dev/full is no folder, so nothing can be created below it. The design is valid, so this is a
  // failed output and not bad input.
  EXPECT_EQ(Run({"--design", "n=2 fc=1k", "/dev/full/x.nwd"}).status, kExitFailed);
}

TEST_F(BatchMode, HelpAndVersion) {
  const TRun help = Run({"--help"});
  EXPECT_EQ(help.status, kExitOk);
  // Help goes to the standard output, as it was asked for, and has to be the complete usage text.
  EXPECT_EQ(help.out, UsageText());
  const TRun version = Run({"--version"});
  EXPECT_EQ(version.status, kExitOk);
  EXPECT_EQ(version.out, "Tarvolin (Vers. 4.0.0)\n");
}

// The program itself, without any display: the batch mode creates no window.
TEST_F(BatchMode, ProgramRunsWithoutADisplay) {
  // Removes the variables through which a window system or a Qt platform could be chosen, so the
  // run cannot lean on the display of the machine.
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                              std::string(TARVOLIN_EXE) + " --csv " + Path("out.csv") + " " +
                              std::string(TARVOLIN_FIXTURES) + "/worst.nwd 2>" + Path("err.txt");
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), kExitOk);
  const std::string text = ReadBytes(Path("out.csv"));
  // The header and 21 · 4 = 84 curves of 501 frequencies, 42,085 lines in all.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 21 * 4 * 501);
  // A failure has to reach the shell as an exit code and a message too. The redirection replaces
  // the err.txt of the first command.
  const std::string missing = "env -u DISPLAY " + std::string(TARVOLIN_EXE) + " --csv - " +
                              Path("none.nwd") + " 2>" + Path("err.txt");
  const int failed = std::system(missing.c_str());
  ASSERT_TRUE(WIFEXITED(failed));
  EXPECT_EQ(WEXITSTATUS(failed), kExitBadInput);
  EXPECT_EQ(ReadBytes(Path("err.txt")),
            "Tarvolin: Die Datei " + Path("none.nwd") + " wurde nicht gefunden.\n");
}

// --band draws the tolerance band under the exported curves, the same band on every run.
TEST_F(BatchMode, ExportDrawsTheToleranceBandWhenAsked) {
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  auto exported = [&](const std::string& options, const char* file) {
    const std::string command = "env -u DISPLAY " + std::string(TARVOLIN_EXE) + " --export " +
                                Path(file) + " " + options + " " + lowPass;
    // Comparing the whole wait status with 0 covers both a normal exit and exit code 0.
    EXPECT_EQ(std::system(command.c_str()), 0) << options;
    return ReadBytes(Path(file));
  };
  const std::string plain = exported("", "plain.svg");
  const std::string band = exported("--band", "band.svg");
  EXPECT_GT(band.size(), plain.size() + 1000) << "the shade and the worst case's lines";
  // Seed 1 is the default, so naming it must not change a byte. This also shows that the picture
  // holds nothing that varies from run to run.
  EXPECT_EQ(exported("--band --seed 1", "again.svg"), band);
  EXPECT_NE(exported("--band --seed 2", "other.svg"), band);
}

// A landscape page lies on its side: the PDF has the sheet's size less the margins, across.
TEST_F(BatchMode, ExportOnALandscapePage) {
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  // The sheet less 1 cm on each side: A4 across gives 29.7 - 2 = 27.7 by 21 - 2 = 19, and A5
  // upright gives 14.8 - 2 = 12.8 by 19.
  for (const auto& [page, width, height] :
       {std::tuple{"A4L", 27.7, 19.0}, std::tuple{"A5", 12.8, 19.0}}) {
    const std::string pdf = Path(std::string(page) + ".pdf");
    const std::string command = "env -u DISPLAY " + std::string(TARVOLIN_EXE) + " --export " +
                                pdf + " --page " + page + " " + lowPass;
    ASSERT_EQ(std::system(command.c_str()), 0) << page;
    // An independent tool measures the page, so the size does not rest on the program's own word.
    const std::string info = CommandOutput("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Page size:");
    ASSERT_NE(at, std::string::npos) << info;
    double w = 0, h = 0;
    // Both numbers have to be read, otherwise w or h would keep its 0.
    ASSERT_EQ(std::sscanf(info.c_str() + at, "Page size: %lf x %lf", &w, &h), 2) << info;
    // PDF sizes are in points, 72 to the inch of 2.54 cm: 27.7 cm are 785.2 points. The tolerance
    // of 1 allows for rounding to whole points.
    constexpr double kPtPerCm = 72 / 2.54;
    EXPECT_NEAR(w, width * kPtPerCm, 1) << page;
    EXPECT_NEAR(h, height * kPtPerCm, 1) << page;
  }
}

// The picture export runs the real program without any display; every format is written, and
// bad input gets its message and status.
TEST_F(BatchMode, ExportsPicturesWithoutADisplay) {
  const std::string lowPass = std::string(TARVOLIN_FIXTURES) + "/tiefpass.nwd";
  struct Case {
    std::string args;
    int status;
    std::string err;
    // Null in the rows where no picture is expected.
    const char* file;  // written, starting with these bytes
    std::string start;
  };
  // The ending of the name selects the format, and an unknown one is refused as bad input. The
  // start for .emf is built with its length, because it contains zero bytes at which a plain
  // literal would end.
  const Case cases[] = {
      {"--export " + Path("bode.png") + " " + lowPass, kExitOk, "", "bode.png", "\x89PNG"},
      {"--locus --export " + Path("locus.svg") + " " + lowPass, kExitOk, "", "locus.svg",
       "<?xml"},
      {"--export " + Path("bode.pdf") + " " + lowPass, kExitOk, "", "bode.pdf", "%PDF"},
      {"--export " + Path("bode.emf") + " " + lowPass, kExitOk, "", "bode.emf",
       std::string("\x01\0\0\0", 4)},
      {"--export " + Path("bild.jpg") + " " + lowPass, kExitBadInput,
       "Tarvolin: " + Path("bild.jpg") +
           ": Bilddateien werden als .svg, .pdf, .png oder .emf geschrieben.\n",
       nullptr, ""},
      {"--export " + Path("x.png") + " " + Path("none.nwd"), kExitBadInput,
       "Tarvolin: Die Datei " + Path("none.nwd") + " wurde nicht gefunden.\n", nullptr, ""},
      {"--export " + Path("no/x.png") + " " + lowPass, kExitFailed,
       "Tarvolin: In " + Path("no/x.png") + " kann nicht geschrieben werden.\n", nullptr, ""},
      {"--export " + Path("netlist.svg") + " " + Path("tiefpass.cir"), kExitOk, "", "netlist.svg",
       "<?xml"},
  };
  // Has to be written before the loop, as the last case exports this netlist.
  WriteBytes(Path("tiefpass.cir"), kLowPassNetlist);
  for (const Case& c : cases) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                                std::string(TARVOLIN_EXE) + " " + c.args + " 2>" + Path("err.txt");
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << c.args;
    EXPECT_EQ(WEXITSTATUS(status), c.status) << c.args;
    // Compared on success too, where the expected text is empty: a picture must come without
    // remarks of the program or its libraries.
    EXPECT_EQ(ReadBytes(Path("err.txt")), c.err) << c.args;
    if (c.file == nullptr) continue;
    const std::string bytes = ReadBytes(Path(c.file));
    EXPECT_EQ(bytes.substr(0, c.start.size()), c.start) << c.file;
    // The first bytes alone would also be right for a file that stops after its header.
    EXPECT_GT(bytes.size(), 2000u) << c.file;
  }
}

}  // namespace
