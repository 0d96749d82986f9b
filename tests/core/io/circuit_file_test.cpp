/*
 * Checks the way of a circuit into its INI file and back, and what the reader does with content it
 * cannot use. Tests about text alone go through WriteCircuit, TIniFile bytes and ReadCircuit;
 * tests about merging, refusal and failure use SaveCircuit and LoadCircuit on files in a temporary
 * folder. LowPass is the usual starting model and ExpectSameCircuit the usual comparison. The
 * decimal separator is shared state that shapes written numbers and report texts, so the fixtures
 * set it to a comma before a test body runs.
 */
#include "core/io/circuit_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "core/base/file_io.h"
#include "core/io/load_report.h"
#include "core/engine/sweep.h"
#include "core/model/number_settings.h"
#include "tests/case_name.h"
#include "tests/core/circuit_builder.h"
#include "tests/support/files.h"
#include "tests/support/separator_guard.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A resistor of 1000 from node 1 to node 2 and a capacitor of 100e-9 from node 2 to node 0, which
// puts the corner at 1 / (2π · 1000 · 100e-9), about 1.59 kHz. Parts are counted from 1, and
// everything not set here keeps the model's defaults.
TCircuitModel LowPass() {
  TCircuitModel model;
  model.PartCount = 2;
  model.Parts[1] = TPart{TPartType::ptR, 1, 1, 2, 0, "", 1000, 20};
  model.Parts[2] = TPart{TPartType::ptC, 1, 2, 0, 0, "", 100e-9, 20};
  return model;
}

// Comparing what the file holds: circuit, variable values, scales and line settings.
void ExpectSameCircuit(const TCircuitModel& a, const TCircuitModel& b) {
  // ASSERT in a helper returns from the helper alone, so the calling test goes on after a failure.
  // It is still needed before the loop: with different counts the loop would compare slots that
  // one of the models does not use.
  ASSERT_EQ(a.PartCount, b.PartCount);
  for (int i = 1; i <= a.PartCount; ++i) EXPECT_EQ(a.Parts[i], b.Parts[i]) << "part " << i;
  EXPECT_EQ(a.InNode, b.InNode);
  EXPECT_EQ(a.FormatOutputNodes(), b.FormatOutputNodes());
  EXPECT_EQ(a.VarNdx, b.VarNdx);
  ASSERT_EQ(a.NewVarCount, b.NewVarCount);
  for (int n = 1; n <= a.NewVarCount; ++n) EXPECT_EQ(a.VarValues[n], b.VarValues[n]);
  EXPECT_EQ(a.ScFreq, b.ScFreq);
  EXPECT_EQ(a.ScAmpl, b.ScAmpl);
  EXPECT_EQ(a.ScPhase, b.ScPhase);
  EXPECT_EQ(a.ScReal, b.ScReal);
  EXPECT_EQ(a.ScImag, b.ScImag);
  EXPECT_EQ(a.GroupDelay, b.GroupDelay);
  EXPECT_EQ(a.CvFixColors, b.CvFixColors);
  EXPECT_EQ(a.CvVarColors, b.CvVarColors);
  EXPECT_EQ(a.CvFixStyle, b.CvFixStyle);
  EXPECT_EQ(a.CvVarWidth, b.CvVarWidth);
  EXPECT_EQ(a.CvVarGraded, b.CvVarGraded);
  // Description, CvVarStyle, CvFixWidth, tolerances, noise and time domain are not compared, so a
  // test about one of these has to check it itself.
  EXPECT_EQ(a.FreqMarks, b.FreqMarks);
}

// Reads into a fresh model and drops the load report, so tests that use it see only the values
// that resulted. For the messages, call ReadCircuit directly and keep what it returns.
TCircuitModel ReadText(const std::string& text) {
  TCircuitModel model;
  ReadCircuit(TIniFile::FromBytes(text), model);
  return model;
}

// Members are built in the order they stand: folder_ must come before dir_, which takes its path
// from it. The comma set by comma_ is what expected texts such as Value=1,0000E3 rely on.
class CircuitFileTest : public ::testing::Test {
 protected:
  TSeparatorGuard comma_{','};
  TTempFolder folder_{"file"};
  const fs::path dir_ = folder_.Path();
};

// Pins key order, number form and line ends at once. Anything WriteCircuit adds for a model at its
// defaults changes these bytes, which is why optional settings have to stay out of the file until
// they differ from their defaults.
TEST_F(CircuitFileTest, LowPassIsWrittenByteForByteAsTheFixture) {
  TCircuitModel model = LowPass();
  model.Description = "Tiefpass";
  TIniFile ini;
  WriteCircuit(ini, model);
  EXPECT_EQ(ini.ToBytes(), ReadBytes(fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd"));
}

TEST_F(CircuitFileTest, FixtureReadsBackAsTheSameModel) {
  const TCircuitModel model = ReadText(ReadBytes(fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd"));
  EXPECT_EQ(model.Description, "Tiefpass");
  ExpectSameCircuit(model, LowPass());
}

TEST_F(CircuitFileTest, RoundTripKeepsFiveDigitsAcrossSeparators) {
  TCircuitModel model = LowPass();
  // Five significant digits are written: 4712.3456 becomes 4,7123E3 and is read back as 4712.3, so
  // the expected value below is not the one set here.
  model.Parts[1].Value = 4712.3456;
  model.Parts[2].Desc = "Kondensator \xC3\xA4";
  model.Parts[3] = TPart{TPartType::ptOP, 2, 2, 3, 4, "TL071", 1e7, 15.5};
  model.PartCount = 3;
  model.VarNdx = 2;
  model.NewVarCount = 2;
  model.VarValues[1] = 4.7e-9;
  model.VarValues[2] = 1e-20;
  model.ScAmpl = {false, TScaleMode::scLog, 0.001, 10};
  model.ParseOutputNodes("2,3,4");
  model.Description = "d";
  model.GroupDelay = true;

  // Each pair is the separator in force while writing and while reading. With a comma then a
  // point, the reader has to take 4,7123E3 although the program now uses points, as happens when a
  // file moves between differently set programs.
  for (const auto& [writeSep, readSep] : {std::pair{',', '.'}, std::pair{'.', ','},
                                          std::pair{',', ','}}) {
    SetDecimalSeparator(writeSep);
    TIniFile ini;
    WriteCircuit(ini, model);
    SetDecimalSeparator(readSep);
    const TCircuitModel back = ReadText(ini.ToBytes());
    EXPECT_EQ(back.Parts[1].Value, 4712.3) << writeSep << " -> " << readSep;
    EXPECT_EQ(back.Parts[2].Desc, model.Parts[2].Desc);
    EXPECT_EQ(back.Parts[3], model.Parts[3]);
    EXPECT_EQ(back.VarValues[1], 4.7e-9);
    EXPECT_EQ(back.VarValues[2], 0.0) << "values below 1E-15 come back as 0";
    EXPECT_EQ(back.ScAmpl, model.ScAmpl);
    EXPECT_EQ(back.FormatOutputNodes(), "2,3,4");
    EXPECT_TRUE(back.GroupDelay);
  }
}

// The graded family and the frequency marks, each on and off, come back as they were saved, and
// a file saved over keeps them apart from the other program's keys in their sections.
TEST_F(CircuitFileTest, FamilyAndMarksSettingsRoundTrip) {
  const fs::path file = dir_ / "kreis.nwd";
  // The file exists before the first save and holds one unknown key in each section that gets a
  // setting, so the four saves below must merge into the sections instead of replacing them.
  WriteBytes(file, "[VarLine]\r\nFremd=1\r\n[Locus]\r\nFremd=2\r\n");
  for (const bool graded : {false, true}) {
    for (const bool marks : {false, true}) {
      TCircuitModel model = LowPass();
      model.CvVarGraded = graded;
      model.FreqMarks = marks;
      SaveCircuit(file.string(), model, TSaveMode::Update);
      TCircuitModel back;
      // Starting from the opposite of the saved values makes a flag that the load does not set
      // fail the test.
      back.CvVarGraded = !graded;
      back.FreqMarks = !marks;
      ASSERT_EQ(LoadCircuit(file.string(), back), TLoadResult::Loaded);
      EXPECT_EQ(back.CvVarGraded, graded) << graded << marks;
      EXPECT_EQ(back.FreqMarks, marks) << graded << marks;
    }
  }
  const TIniFile saved = TIniFile::FromBytes(ReadBytes(file));
  EXPECT_EQ(saved.ReadString("VarLine", "Graded", "-"), "1");
  EXPECT_EQ(saved.ReadString("Locus", "FrequencyMarks", "-"), "1");
  EXPECT_EQ(saved.ReadString("VarLine", "Fremd", "-"), "1");
  EXPECT_EQ(saved.ReadString("Locus", "Fremd", "-"), "2");
}

// Part tolerances and the circuit's defaults come back as saved; a tolerance set back to the
// type's default leaves no key behind, and defaults untouched write no section keys at all.
TEST_F(CircuitFileTest, TolerancesRoundTripAndGoWhenBackAtTheirDefaults) {
  const fs::path file = dir_ / "toleranz.nwd";
  TCircuitModel model = LowPass();
  model.Parts[1].Tol = 0.5;
  model.Parts[1].FreqTol = 7;  // not an OP: its f(g) has no tolerance to keep
  model.Parts[3] = TPart{TPartType::ptOP, 1, 2, 0, 3, "", 1e5, 10};
  model.Parts[3].Tol = 20;
  // 0 is a tolerance in its own right and must be kept apart from kTypeTolerance, which means that
  // the part follows the default of its type.
  model.Parts[3].FreqTol = 0;
  model.PartCount = 3;
  model.Tolerances = {2, 15, 10, 30, 40, 2000, false};
  SaveCircuit(file.string(), model, TSaveMode::Update);
  TCircuitModel back;
  ASSERT_EQ(LoadCircuit(file.string(), back), TLoadResult::Loaded);
  EXPECT_EQ(back.Parts[1].Tol, 0.5);
  EXPECT_EQ(back.Parts[1].FreqTol, kTypeTolerance);
  EXPECT_EQ(back.Parts[2].Tol, kTypeTolerance);
  EXPECT_EQ(back.Parts[3].Tol, 20);
  EXPECT_EQ(back.Parts[3].FreqTol, 0);
  EXPECT_EQ(back.Tolerances, model.Tolerances);

  model.Parts[1].Tol = kTypeTolerance;
  model.Parts[3].FreqTol = kTypeTolerance;
  model.Tolerances = {};
  SaveCircuit(file.string(), model, TSaveMode::Update);
  const std::string text = ReadBytes(file);
  // CoFreqTolerance and Samples stand for the part key and the section here. A search for
  // Tolerance would still hit, since part 3 keeps its own Tolerance=20.
  EXPECT_EQ(text.find("CoFreqTolerance"), std::string::npos) << text;
  EXPECT_EQ(text.find("Samples"), std::string::npos) << text;
  // back still holds the first load, with 0.5 on part 1, so the expected defaults also show that a
  // load clears what the file no longer mentions.
  ASSERT_EQ(LoadCircuit(file.string(), back), TLoadResult::Loaded);
  EXPECT_EQ(back.Parts[1].Tol, kTypeTolerance);
  EXPECT_EQ(back.Parts[3].Tol, 20);
  EXPECT_EQ(back.Tolerances, TToleranceSettings{});
}

TEST_F(CircuitFileTest, BadTolerancesGiveTheirDefaults) {
  const TCircuitModel model = ReadText(
      "[Global]\r\nPartCount=3\r\n"
      "[Part01]\r\nTolerance=-3\r\n[Part02]\r\nTolerance=100\r\n"
      "[Part03]\r\nType=3\r\nTolerance=x\r\nCoFreqTolerance=99\r\n"
      "[Tolerance]\r\nR=-1\r\nL=150\r\nC=abc\r\nGain=0\r\nCoFreq=99\r\n"
      "Samples=0\r\nWorstCase=0\r\n");
  // Part tolerances run from 0 to 99: -3 and 100 lie outside and x is no number, so all three
  // parts fall back to the default of their type, while CoFreqTolerance=99 sits on the limit and
  // is taken.
  EXPECT_EQ(model.Parts[1].Tol, kTypeTolerance);
  EXPECT_EQ(model.Parts[2].Tol, kTypeTolerance);
  EXPECT_EQ(model.Parts[3].Tol, kTypeTolerance);
  EXPECT_EQ(model.Parts[3].FreqTol, 99);
  // In the order R, L, C, Gain, CoFreq, Samples, WorstCase: -1, 150 and abc give way to 1, 10 and
  // 5 and Samples=0 to 500, while Gain=0, CoFreq=99 and WorstCase=0 are valid and stay. One bad
  // key does not affect its neighbours.
  const TToleranceSettings expected{1, 10, 5, 0, 99, 500, false};
  EXPECT_EQ(model.Tolerances, expected);
  EXPECT_EQ(ReadText("[Tolerance]\r\nSamples=100001\r\n").Tolerances.Samples, 500);
}

// An OP's e_n and i_n and the circuit's temperature come back as saved; back at 0 and 27 °C they
// leave no key behind, and other parts never carry them.
TEST_F(CircuitFileTest, NoiseKeysRoundTripAndGoWhenBackAtTheirDefaults) {
  const fs::path file = dir_ / "rauschen.nwd";
  TCircuitModel model = LowPass();
  model.Parts[3] = TPart{TPartType::ptOP, 1, 2, 0, 3, "", 1e5, 10};
  model.Parts[3].NoiseVoltage = 4.5e-9;
  model.Parts[3].NoiseCurrent = 0.4e-12;
  model.PartCount = 3;
  model.Noise.Temperature = -40;
  SaveCircuit(file.string(), model, TSaveMode::Update);
  TCircuitModel back;
  ASSERT_EQ(LoadCircuit(file.string(), back), TLoadResult::Loaded);
  EXPECT_EQ(back.Parts[3].NoiseVoltage, 4.5e-9);
  EXPECT_EQ(back.Parts[3].NoiseCurrent, 0.4e-12);
  EXPECT_EQ(back.Noise.Temperature, -40);

  model.Parts[3].NoiseVoltage = 0;
  model.Parts[3].NoiseCurrent = 0;
  model.Noise = {};
  // Saving over the same file is the point: the noise keys of the first save are already there, so
  // the save has to delete them, and leaving them unwritten would not be enough.
  SaveCircuit(file.string(), model, TSaveMode::Update);
  const std::string text = ReadBytes(file);
  for (const char* key : {"NoiseVoltage", "NoiseCurrent", "Temperature"}) {
    EXPECT_EQ(text.find(key), std::string::npos) << key << " in\n" << text;
  }
  ASSERT_EQ(LoadCircuit(file.string(), back), TLoadResult::Loaded);
  EXPECT_EQ(back.Parts[3].NoiseVoltage, 0);
  EXPECT_EQ(back.Noise, TNoiseSettings{});
}

TEST_F(CircuitFileTest, BadNoiseValuesGiveTheirDefaults) {
  const TCircuitModel model = ReadText(
      "[Global]\r\nPartCount=3\r\n"
      "[Part01]\r\nType=3\r\nNoiseVoltage=-1E-9\r\nNoiseCurrent=x\r\n"
      "[Part02]\r\nType=0\r\nNoiseVoltage=5E-9\r\n"
      "[Part03]\r\nType=3\r\nNoiseVoltage=5E-9\r\nNoiseCurrent=1E-12\r\n"
      "[Noise]\r\nTemperature=-300\r\n");
  EXPECT_EQ(model.Parts[1].NoiseVoltage, 0);
  EXPECT_EQ(model.Parts[1].NoiseCurrent, 0);
  EXPECT_EQ(model.Parts[2].NoiseVoltage, 0);  // a resistor has no e_n
  EXPECT_NEAR(model.Parts[3].NoiseVoltage, 5e-9, 1e-24);
  EXPECT_NEAR(model.Parts[3].NoiseCurrent, 1e-12, 1e-27);
  // Temperatures run from -273.15 to 1000. -300 and 1001 lie outside and give 27, and 85 shows
  // that a value inside is taken.
  EXPECT_EQ(model.Noise.Temperature, 27);
  EXPECT_EQ(ReadText("[Noise]\r\nTemperature=1001\r\n").Noise.Temperature, 27);
  EXPECT_EQ(ReadText("[Noise]\r\nTemperature=85\r\n").Noise.Temperature, 85);
}

// The time domain's settings come back as saved and leave no keys behind once they are back at
// their defaults (a new circuit's file has no section: the fixture test above).
TEST_F(CircuitFileTest, TimeDomainRoundTripsAndGoesWhenBackAtItsDefaults) {
  const fs::path file = dir_ / "zeit.nwd";
  TCircuitModel model = LowPass();
  model.TimeDomain = {TTimeSignal::Impulse, {false, TScaleMode::scLin, 1E-4, 2.5E-3},
                      {false, TScaleMode::scLin, -0.5, 1.25}};
  SaveCircuit(file.string(), model, TSaveMode::Update);
  TCircuitModel back;
  ASSERT_EQ(LoadCircuit(file.string(), back), TLoadResult::Loaded);
  EXPECT_EQ(back.TimeDomain, model.TimeDomain);

  model.TimeDomain = {};
  SaveCircuit(file.string(), model, TSaveMode::Update);
  const std::string text = ReadBytes(file);
  for (const char* key : {"Signal", "AutoTime", "TimeFrom", "VoltageTo"}) {
    EXPECT_EQ(text.find(key), std::string::npos) << text;
  }
}

// A signal outside its range, or a typed axis that is not a rising pair of numbers (a time
// before 0 included), reads as the default.
TEST_F(CircuitFileTest, BadTimeDomainValuesGiveTheirDefaults) {
  const TCircuitModel model = ReadText(
      "[TimeDomain]\r\nSignal=2\r\nAutoTime=0\r\nTimeFrom=-1E-3\r\nTimeTo=1E-3\r\n"
      "AutoVoltage=0\r\nVoltageFrom=2\r\nVoltageTo=1\r\n");
  // Each setting fails in its own way: signal 2 is past the last one, the time starts below 0 and
  // the voltage falls from 2 to 1. With all three refused, the settings equal a default object.
  EXPECT_EQ(model.TimeDomain, TTimeSettings{});
  const TCircuitModel typed = ReadText(
      "[TimeDomain]\r\nSignal=1\r\nAutoTime=0\r\nTimeFrom=0\r\nTimeTo=x\r\n"
      "AutoVoltage=0\r\nVoltageFrom=-2\r\nVoltageTo=1,5\r\n");
  // An axis is refused as a pair. TimeTo=x also drops the valid TimeFrom=0 and the time axis turns
  // automatic, while the voltage axis from -2 to 1.5 is complete and kept.
  const TTimeSettings expected{TTimeSignal::Impulse, {true, TScaleMode::scLin, 0, 0},
                               {false, TScaleMode::scLin, -2, 1.5}};
  EXPECT_EQ(typed.TimeDomain, expected);
}

// One file text and the check of the model read from it. check is a plain function pointer, so the
// lambdas in the list cannot capture anything and have to judge the model by its argument alone.
struct DefaultCase {
  const char* what;
  const char* file;
  void (*check)(const TCircuitModel&);
};

// GoogleTest finds PrintTo by the argument's namespace, so it must stay beside the type. Without
// it a failing case would be shown as the raw bytes of the struct.
void PrintTo(const DefaultCase& c, std::ostream* os) { *os << c.what; }

class CircuitDefaultsTest : public ::testing::TestWithParam<DefaultCase> {
 protected:
  TSeparatorGuard comma_{','};
};

TEST_P(CircuitDefaultsTest, Reads) {
  SCOPED_TRACE(GetParam().what);
  GetParam().check(ReadText(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CircuitDefaultsTest,
    ::testing::Values(
        DefaultCase{"only Global", "[Global]\nPartCount=0\n",
                    [](const TCircuitModel& m) {
                      EXPECT_EQ(m.PartCount, 0);
                      EXPECT_EQ(m.InNode, 1);
                      EXPECT_EQ(m.FormatOutputNodes(), "2");
                      EXPECT_EQ(m.ScFreq, DefaultScFreq());
                      EXPECT_EQ(m.CvVarStyle, 3);
                      EXPECT_FALSE(m.GroupDelay) << "the phase, as before the key existed";
                    }},
        DefaultCase{"bad output list keeps what came first", "[Global]\nOutputNode=3,x\n",
                    [](const TCircuitModel& m) { EXPECT_EQ(m.FormatOutputNodes(), "3"); }},
        DefaultCase{"at most four outputs", "[Global]\nOutputNode=1,2,3,4,5,6\n",
                    [](const TCircuitModel& m) { EXPECT_EQ(m.FormatOutputNodes(), "1,2,3,4"); }},
        DefaultCase{"part without values", "[Global]\nPartCount=1\n[Part01]\nType=2\n",
                    [](const TCircuitModel& m) {
                      EXPECT_EQ(m.Parts[1].Typ, TPartType::ptC);
                      EXPECT_EQ(m.Parts[1].Nr, 1);
                      EXPECT_EQ(m.Parts[1].KnN, 0);
                      // The default value is 1000 for a capacitor as for a resistor, which here
                      // means 1000 farads.
                      EXPECT_EQ(m.Parts[1].Value, 1000);
                      EXPECT_EQ(m.Parts[1].Freq, 20);
                    }},
        DefaultCase{"value written with a point", "[Global]\nPartCount=2\n[Part01]\nValue=1.0000E3\n"
                    "[Part02]\nValue=0.10000E-6\n",
                    [](const TCircuitModel& m) {
                      EXPECT_EQ(m.Parts[1].Value, 1000);
                      EXPECT_EQ(m.Parts[2].Value, 1e-7);
                    }},
        DefaultCase{"unconvertible numbers", "[Global]\nPartCount=1\n[Part01]\nValue=1,0,0\n"
                    "CoFreq=abc\n[Phase]\nScaleFrom=1.000,5\n",
                    [](const TCircuitModel& m) {
                      // There is no grouping of digits: 1,0,0 has two separators and 1.000,5 mixes
                      // both kinds, so neither is a number and the defaults stay.
                      EXPECT_EQ(m.Parts[1].Value, 1000);
                      EXPECT_EQ(m.Parts[1].Freq, 20);
                      EXPECT_EQ(m.ScPhase.SBeg, -90);
                    }},
        DefaultCase{"missing variable values", "[MultiVal]\nIndex=1\nCount=3\nValue01=5\n",
                    [](const TCircuitModel& m) {
                      EXPECT_EQ(m.NewVarCount, 3);
                      EXPECT_EQ(m.VarValues[1], 5);
                      // A value that is missing defaults to 100 times its position: 200 and 300
                      // here, 2000 for the 20th in the case below.
                      EXPECT_EQ(m.VarValues[2], 200);
                      EXPECT_EQ(m.VarValues[3], 300);
                    }},
        DefaultCase{"counts beyond the limits", "[Global]\nPartCount=2147483647\n"
                    "[MultiVal]\nCount=99\n",
                    [](const TCircuitModel& m) {
                      // The count is cut to its limit first and then reduced by every section that
                      // is missing, which leaves 0. For variable values no such reduction applies:
                      // 99 becomes the limit of 20 and the gaps are filled with defaults.
                      EXPECT_EQ(m.PartCount, 0) << "no part section is there";
                      EXPECT_EQ(m.NewVarCount, 20);
                      EXPECT_EQ(m.VarValues[20], 2000);
                    }},
        DefaultCase{"negative counts", "[Global]\nPartCount=-5\n[MultiVal]\nCount=-1\n",
                    [](const TCircuitModel& m) {
                      EXPECT_EQ(m.PartCount, 0);
                      EXPECT_EQ(m.NewVarCount, 0);
                    }},
        DefaultCase{"overflowing and hexadecimal integers",
                    "[Global]\nInputNode=0x10\nPartCount=99999999999\n[FixLine]\nColor1=0xFFFFFFFFF\n"
                    "Color2=0xFF\nWidth=65537\n",
                    [](const TCircuitModel& m) {
                      // Hexadecimal is accepted, so 0x10 is 16. The nine digits of 0xFFFFFFFFF
                      // exceed 32 bits and Color1 keeps its default of 255, while Color2 really
                      // reads 0xFF. Width keeps the low 16 bits: 65537 is 65536 + 1, hence 1.
                      EXPECT_EQ(m.InNode, 16);
                      EXPECT_EQ(m.PartCount, 0);
                      EXPECT_EQ(m.CvFixColors[1], 255u);
                      EXPECT_EQ(m.CvFixColors[2], 255u);
                      EXPECT_EQ(m.CvFixWidth, 1) << "low 16 bits";
                    }},
        DefaultCase{"types and modes outside their range",
                    "[Global]\nPartCount=2\n[Part01]\nType=4\n[Part02]\nType=256\n"
                    "[Frequency]\nScaleType=3\n[Amplitude]\nScaleType=-1\n",
                    [](const TCircuitModel& m) {
                      EXPECT_EQ(m.Parts[1].Typ, TPartType::ptR);
                      EXPECT_EQ(m.Parts[2].Typ, TPartType::ptR);
                      // The default mode depends on the scale: logarithmic for the frequency,
                      // decibels for the amplitude. 3 and -1 lie just outside the valid 0 to 2.
                      EXPECT_EQ(m.ScFreq.Mode, TScaleMode::scLog);
                      EXPECT_EQ(m.ScAmpl.Mode, TScaleMode::scdB);
                    }},
        // Files written before the keys existed get the graded family and the marks.
        DefaultCase{"without the keys of family and marks", "[VarLine]\nStyle=3\n",
                    [](const TCircuitModel& m) {
                      EXPECT_TRUE(m.CvVarGraded);
                      EXPECT_TRUE(m.FreqMarks);
                    }},
        DefaultCase{"family and marks turned off",
                    "[VarLine]\nGraded=0\n[Locus]\nFrequencyMarks=0\n",
                    [](const TCircuitModel& m) {
                      EXPECT_FALSE(m.CvVarGraded);
                      EXPECT_FALSE(m.FreqMarks);
                    }},
        DefaultCase{"family and marks unreadable",
                    "[VarLine]\nGraded=ja\n[Locus]\nFrequencyMarks=\n",
                    [](const TCircuitModel& m) {
                      EXPECT_TRUE(m.CvVarGraded);
                      EXPECT_TRUE(m.FreqMarks);
                    }},
        DefaultCase{"flags", "[Phase]\nAutoScale=0\nGroupDelay=7\n[Frequency]\nAutoScale=x\n"
                    "[RealPart]\nAutoScale=-3\n",
                    [](const TCircuitModel& m) {
                      // 0 turns a flag off and any other integer turns it on, so 7 and -3 count as
                      // true. x is no integer and leaves AutoScale at its default, which is on.
                      EXPECT_FALSE(m.ScPhase.Auto);
                      EXPECT_TRUE(m.GroupDelay);
                      EXPECT_TRUE(m.ScFreq.Auto);
                      EXPECT_TRUE(m.ScReal.Auto);
                    }}),
    TCaseName());

struct TReportCase {
  const char* what;
  const char* file;  // after "[Global]\n"
  std::vector<std::string> problems;
  void (*check)(const TCircuitModel&);
};

void PrintTo(const TReportCase& c, std::ostream* os) { *os << c.what; }

class LoadReportTest : public ::testing::TestWithParam<TReportCase> {
 protected:
  TSeparatorGuard comma_{','};
};

// Regression: values the program cannot use (not a number, not finite, out of range, a part
// section missing) silently became defaults, a 1 kF capacitor or a phantom resistor among them.
// The reader keeps the default and names section and key; the program's own number text is read.
TEST_P(LoadReportTest, UnusableValueSilentlyBecameItsDefault) {
  const TReportCase& c = GetParam();
  TCircuitModel model;
  const TLoadReport report =
      ReadCircuit(TIniFile::FromBytes(std::string("[Global]\n") + c.file), model);
  std::vector<std::string> texts;
  for (const TLoadProblem& problem : report) texts.push_back(LoadProblemText(problem));
  EXPECT_EQ(texts, c.problems);
  c.check(model);
}

// The escapes 201E and 201C are the German quotation marks around the text found in the file. The
// value that applies instead is given in the program's number form, with the comma of the fixture
// and a prefix: a default of 1000 appears as 1,000k.
INSTANTIATE_TEST_SUITE_P(
    CircuitFile, LoadReportTest,
    ::testing::Values(
        TReportCase{"prefixes and other separator",
                    "PartCount=1\n[Part01]\nType=2\nValue=22n\nCoFreq=4k7\n"
                    "[Tolerance]\nC=2.5\n[Frequency]\nScaleTo=1,5 M\n",
                    {},
                    [](const TCircuitModel& m) {
                      // A prefix may follow the number, stand after a blank or take the place of
                      // the decimal mark: 22n is 22e-9, 1,5 M is 1.5e6 and 4k7 is 4700. The point
                      // in C=2.5 is read although the comma is set, and none of it is a problem to
                      // report.
                      EXPECT_DOUBLE_EQ(m.Parts[1].Value, 22e-9);
                      EXPECT_EQ(m.Parts[1].Freq, 4700);
                      EXPECT_EQ(m.Tolerances.C, 2.5);
                      EXPECT_EQ(m.ScFreq.SEnd, 1.5e6);
                    }},
        TReportCase{"empty value", "PartCount=1\n[Part01]\nType=2\nValue=\n",
                    {"[Part01] Value: \u201E\u201C ist keine gültige Zahl; es gilt 1,000k"},
                    [](const TCircuitModel& m) { EXPECT_EQ(m.Parts[1].Value, 1000); }},
        TReportCase{"words", "PartCount=1\n[Part01]\nValue=zweiundzwanzig\nCoFreq=1k5x\n",
                    {"[Part01] Value: \u201Ezweiundzwanzig\u201C ist keine gültige Zahl; es gilt "
                     "1,000k",
                     "[Part01] CoFreq: \u201E1k5x\u201C ist keine gültige Zahl; es gilt 20,00"},
                    [](const TCircuitModel& m) { EXPECT_EQ(m.Parts[1].Freq, 20); }},
        TReportCase{"not finite", "[MultiVal]\nIndex=1\nCount=3\nValue01=NaN\nValue02=inf\n"
                    "Value03=1E309\n",
                    {"[MultiVal] Value01: \u201ENaN\u201C ist keine gültige Zahl; es gilt 100,0",
                     "[MultiVal] Value02: \u201Einf\u201C ist keine gültige Zahl; es gilt 200,0",
                     "[MultiVal] Value03: \u201E1E309\u201C ist keine gültige Zahl; es gilt 300,0"},
                    [](const TCircuitModel& m) { EXPECT_EQ(m.VarValues[3], 300); }},
        TReportCase{"frequency range", "[Frequency]\nScaleFrom=NaN\nScaleType=7\n",
                    {"[Frequency] ScaleType: \u201E7\u201C liegt nicht zwischen 0 und 2; es gilt 1",
                     "[Frequency] ScaleFrom: \u201ENaN\u201C ist keine gültige Zahl; es gilt 10,00"},
                    [](const TCircuitModel& m) { EXPECT_EQ(m.ScFreq, DefaultScFreq()); }},
        TReportCase{"types", "PartCount=1\n[Part01]\nType=99\nNodeP=x\n",
                    {"[Part01] Type: \u201E99\u201C liegt nicht zwischen 0 und 3; es gilt 0",
                     "[Part01] NodeP: \u201Ex\u201C ist keine ganze Zahl; es gilt 0"},
                    [](const TCircuitModel& m) { EXPECT_EQ(m.Parts[1].Typ, TPartType::ptR); }},
        TReportCase{"missing sections", "PartCount=4\n[Part02]\nType=2\n[Part04]\nType=1\n"
                    "[MultiVal]\nIndex=4\nCount=1\n",
                    {"[Part01] fehlt; das Bauteil entfällt", "[Part03] fehlt; das Bauteil entfällt"},
                    [](const TCircuitModel& m) {
                      // Sections 1 and 3 are missing, so the parts of sections 2 and 4 move up to
                      // places 1 and 2. The index of the variable part has to move along: 4 in the
                      // file becomes 2, or it would point past the last part.
                      EXPECT_EQ(m.PartCount, 2);
                      EXPECT_EQ(m.Parts[1].Typ, TPartType::ptC);
                      EXPECT_EQ(m.Parts[2].Typ, TPartType::ptL);
                      EXPECT_EQ(m.VarNdx, 2) << "the variable part stays the coil";
                    }},
        TReportCase{"noise", "PartCount=1\n[Part01]\nType=3\nNoiseVoltage=-1E-9\nNoiseCurrent=x\n"
                    "[Noise]\nTemperature=-300\n",
                    {"[Part01] NoiseVoltage: \u201E-1E-9\u201C liegt nicht zwischen 0 und 1; es gilt 0",
                     "[Part01] NoiseCurrent: \u201Ex\u201C ist keine gültige Zahl; es gilt 0",
                     "[Noise] Temperature: \u201E-300\u201C liegt nicht zwischen -273,15 und 1000; "
                     "es gilt 27,00"},
                    [](const TCircuitModel& m) { EXPECT_EQ(m.Noise, TNoiseSettings{}); }},
        TReportCase{"time axes", "[TimeDomain]\nAutoTime=0\nTimeFrom=-1E-3\nTimeTo=1E-3\n"
                    "AutoVoltage=0\nVoltageFrom=2\nVoltageTo=1\n",
                    {"[TimeDomain] TimeFrom: \u201E-1E-3\u201C liegt nicht zwischen 0 und 1E-3; es "
                     "gilt die automatische Achse",
                     "[TimeDomain] VoltageTo: \u201E1\u201C liegt nicht über 2; es gilt die "
                     "automatische Achse"},
                    [](const TCircuitModel& m) { EXPECT_EQ(m.TimeDomain, TTimeSettings{}); }},
        TReportCase{"tolerances and flags", "PartCount=1\nOutputNode=3,x\n[Part01]\nTolerance=-3\n"
                    "[Tolerance]\nSamples=0\nWorstCase=ja\n",
                    {"[Global] OutputNode: \u201E3,x\u201C ist keine Liste von bis zu 4 Knoten; es "
                     "gilt 3",
                     "[Part01] Tolerance: \u201E-3\u201C liegt nicht zwischen 0 und 99; es gilt die "
                     "Toleranz des Bauteiltyps",
                     "[Tolerance] Samples: \u201E0\u201C liegt nicht zwischen 1 und 100000; es gilt "
                     "500",
                     "[Tolerance] WorstCase: \u201Eja\u201C ist keine ganze Zahl; es gilt 1"},
                    [](const TCircuitModel& m) {
                      EXPECT_EQ(m.Tolerances, TToleranceSettings{});
                      EXPECT_EQ(m.Parts[1].Tol, kTypeTolerance);
                    }}),
    TCaseName());

// Regression: a part count far beyond the limit invented phantom parts; read as nothing, it
// would have dropped the parts that are there, and the next save their sections. The count
// reads as the limit, the parts present stay and each missing section is reported.
TEST_F(CircuitFileTest, HugePartCountInventedPartsOrLostThem) {
  TCircuitModel model;
  const TLoadReport report = ReadCircuit(
      TIniFile::FromBytes("[Global]\nPartCount=2147483647\n[Part01]\nType=-1\n[Part03]\nType=2\n"),
      model);
  ASSERT_EQ(model.PartCount, 2);
  EXPECT_EQ(model.Parts[1].Typ, TPartType::ptR);
  EXPECT_EQ(model.Parts[2].Typ, TPartType::ptC);
  // Two unusable values, the count and the type of Part01, plus 48 missing sections: 50 allowed
  // less the two present. The count comes first, then the parts by number, and the messages name
  // the section numbers of the file, although Part03 now stands in place 2. The ASSERT keeps the
  // indexed checks below from reading past the end.
  ASSERT_EQ(report.size(), 2u + 48u);
  EXPECT_EQ(LoadProblemText(report[0]),
            "[Global] PartCount: \u201E2147483647\u201C liegt nicht zwischen 0 und 50; es gilt 50");
  EXPECT_EQ(LoadProblemText(report[1]),
            "[Part01] Type: \u201E-1\u201C liegt nicht zwischen 0 und 3; es gilt 0");
  EXPECT_EQ(LoadProblemText(report[2]), "[Part02] fehlt; das Bauteil entfällt");
  EXPECT_EQ(LoadProblemText(report.back()), "[Part50] fehlt; das Bauteil entfällt");
}

TEST_F(CircuitFileTest, ReportNamesTheFileAndEveryValue) {
  TCircuitModel model;
  const TLoadReport report = ReadCircuit(
      TIniFile::FromBytes("[Global]\nPartCount=2\n[Part01]\nValue=x\n"), model);
  // LoadReportText puts a heading with the path in front, then one line per problem, each closed
  // with a full stop that LoadProblemText itself does not add. No line break follows the last one.
  EXPECT_EQ(LoadReportText("/d/a.nwd", report),
            "Die Schaltungsdatei /d/a.nwd enthält Angaben, die nicht verwendet werden können:\n"
            "[Part01] Value: \u201Ex\u201C ist keine gültige Zahl; es gilt 1,000k.\n"
            "[Part02] fehlt; das Bauteil entfällt.");
}

// Regression: a file without the section Global (a text file named .nwd, an empty one) opened as
// an empty circuit under its name, which the next save overwrote.
TEST_F(CircuitFileTest, FileWithoutGlobalSectionOpenedAsAnEmptyCircuit) {
  for (const char* text : {"Einkaufsliste\nBrot\n", "", "[Part01]\nType=2\n"}) {
    WriteBytes(dir_ / "text.nwd", text);
    TCircuitModel model = LowPass();
    TLoadReport report;
    EXPECT_EQ(LoadCircuit((dir_ / "text.nwd").string(), model, report), TLoadResult::NotCircuit)
        << text;
    // A refused file must leave the model as it was, here the two parts of LowPass, and must not
    // be touched itself.
    EXPECT_EQ(model.PartCount, 2);
    EXPECT_EQ(ReadBytes(dir_ / "text.nwd"), text);
  }
  // The name matches without regard to case, and the section may be empty: one header line makes a
  // circuit file.
  WriteBytes(dir_ / "klein.nwd", "[global]\n");
  TCircuitModel model;
  TLoadReport report;
  EXPECT_EQ(LoadCircuit((dir_ / "klein.nwd").string(), model, report), TLoadResult::Loaded);
}

// Regression: saving a loaded circuit untouched rewrote every value in the writer's form and
// removed tolerance keys equal to the defaults. What the user did not change keeps its text.
TEST_F(CircuitFileTest, UntouchedSaveRewroteTheFilesOwnForms) {
  TIniFile ini;
  WriteCircuit(ini, LowPass());
  std::string text = ini.ToBytes();
  // Each pair swaps the writer's form for another spelling of the same value. Only the first entry
  // names std::pair, because the element type of the list is deduced from it.
  for (const auto& [written, own] :
       {std::pair{"InputNode=1", "InputNode=0x1"}, {"Value=1,0000E3", "Value=1k"},
        {"Value=0,10000E-6", "Value=100n"}, {"ScaleFrom=10,000", "ScaleFrom=10.0"},
        {"AutoScale=1", "AutoScale=7"}}) {
    // find hits the first occurrence only, so AutoScale changes in one section. If the writer's
    // form ever changes, find returns npos and replace throws, which fails the test instead of
    // quietly testing nothing.
    text.replace(text.find(written), std::string(written).size(), own);
  }
  // All four values equal their defaults, so the writer would not add these keys on its own;
  // present in a file, they have to survive.
  text += "[Tolerance]\r\nR=1\r\nL=10,0\r\nSamples=500\r\nWorstCase=1\r\n";
  const fs::path file = dir_ / "form.nwd";
  WriteBytes(file, text);
  TCircuitModel model;
  TLoadReport report;
  ASSERT_EQ(LoadCircuit(file.string(), model, report), TLoadResult::Loaded);
  EXPECT_TRUE(report.empty());
  SaveCircuit(file.string(), model, TSaveMode::Update);
  EXPECT_EQ(ReadBytes(file), text);

  model.Parts[1].Value = 4.7e3;
  SaveCircuit(file.string(), model, TSaveMode::Update);
  const std::string changed = ReadBytes(file);
  EXPECT_NE(changed.find("Value=4,7000E3"), std::string::npos) << "a changed value";
  EXPECT_NE(changed.find("Value=100n"), std::string::npos) << changed;
}

// What an earlier circuit held is gone: the model is reset before the file fills it.
TEST_F(CircuitFileTest, LoadFillsTheModelDescriptionIncluded) {
  TCircuitModel model = LowPass();
  // Each value set here differs from the fixture's, so anything the load failed to reset would
  // show up in the comparison.
  model.PartCount = 3;
  model.Description = "alt";
  model.ScFreq = {false, TScaleMode::scLin, 1, 2};
  model.GroupDelay = true;
  const auto name = (fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd").string();
  ASSERT_EQ(LoadCircuit(name, model), TLoadResult::Loaded);
  EXPECT_EQ(model.Description, "Tiefpass");
  ExpectSameCircuit(model, LowPass());
  EXPECT_EQ(CircuitWindowTitle("Tarvolin", name), "Tarvolin [tiefpass.nwd]");
}

TEST_F(CircuitFileTest, LoadOfMissingFolderOrPipeChangesNothing) {
  // Opening a pipe for reading normally blocks until someone opens it for writing, so the load
  // must not open it in the plain way or this test would hang. The pipe counts as Unreadable, a
  // folder as NotFound.
  mkfifo((dir_ / "pipe.nwd").c_str(), 0644);
  fs::create_directory(dir_ / "folder.nwd");
  const std::pair<fs::path, TLoadResult> cases[] = {
      {dir_ / "missing.nwd", TLoadResult::NotFound},
      {dir_ / "folder.nwd", TLoadResult::NotFound},
      {dir_ / "pipe.nwd", TLoadResult::Unreadable}};
  for (const auto& [path, result] : cases) {
    TCircuitModel model = LowPass();
    model.Description = "old";
    EXPECT_EQ(LoadCircuit(path.string(), model), result) << path;
    EXPECT_EQ(model.Description, "old");
    EXPECT_EQ(model.PartCount, 2);
  }
}

struct TShrinkCase {
  const char* name;
  TSaveMode mode;
  bool othersKept;  // the keys and sections of other programs
};
void PrintTo(const TShrinkCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test beside the one that CircuitFileTest already derives from.
class ShrinkTest : public CircuitFileTest, public ::testing::WithParamInterface<TShrinkCase> {};

// Regression: a smaller circuit saved over a file left the old part sections and variable values
// in it. The circuit's own file keeps the keys of other programs in what remains; a file taken
// over holds the circuit alone.
TEST_P(ShrinkTest, SmallerCircuitLeftOldPartsAndValuesBehind) {
  const fs::path file = dir_ / "kreis.nwd";
  TCircuitModel big = LowPass();
  big.PartCount = 3;
  big.Parts[3] = TPart{TPartType::ptL, 1, 2, 0, 0, "", 1e-3, 20};
  big.VarNdx = 3;
  big.NewVarCount = 3;
  for (int n = 1; n <= 3; ++n) big.VarValues[n] = n * 1e-3;
  big.Description = "alt";
  TIniFile old;
  WriteCircuit(old, big);
  // Toleranz is a foreign key, not the program's own Tolerance. It is put into a section that
  // stays and one that goes, and Fremd is a section foreign as a whole, so that the fate of each
  // can be told apart.
  old.WriteString("Part01", "Toleranz", "5");
  old.WriteString("Part03", "Toleranz", "10");
  old.WriteString("Fremd", "Schluessel", "x");
  WriteBytes(file, old.ToBytes());

  TCircuitModel small = LowPass();
  small.VarNdx = 1;
  small.NewVarCount = 1;
  small.VarValues[1] = 500;
  SaveCircuit(file.string(), small, GetParam().mode);

  const TIniFile saved = TIniFile::FromBytes(ReadBytes(file));
  // Part03 disappears in both modes, its foreign key included, because the section belongs to a
  // part that the smaller circuit does not have.
  EXPECT_FALSE(saved.SectionExists("Part03"));
  for (const char* key : {"Value02", "Value03"}) {
    EXPECT_EQ(saved.ReadString("MultiVal", key, "-"), "-") << key;
  }
  const bool kept = GetParam().othersKept;
  EXPECT_EQ(saved.ReadString("Part01", "Toleranz", "-"), kept ? "5" : "-");
  EXPECT_EQ(saved.ReadString("Fremd", "Schluessel", "-"), kept ? "x" : "-");
  if (!kept) {
    TIniFile clean;
    WriteCircuit(clean, small);
    EXPECT_EQ(ReadBytes(file), clean.ToBytes());
  }
  TCircuitModel back;
  ASSERT_EQ(LoadCircuit(file.string(), back), TLoadResult::Loaded);
  ExpectSameCircuit(back, small);
}

INSTANTIATE_TEST_SUITE_P(CircuitFile, ShrinkTest,
                         ::testing::Values(TShrinkCase{"OwnFile", TSaveMode::Update, true},
                                           TShrinkCase{"OtherFile", TSaveMode::Replace, false}),
                         TCaseName());

TEST_F(CircuitFileTest, FailedSaveLeavesTheFileAndTheModifiedState) {
  const fs::path readOnly = dir_ / "fest.nwd";
  WriteBytes(readOnly, "[Global]\r\nDescription=alt\r\n");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);
  fs::create_directory(dir_ / "folder.nwd");
  const fs::path cases[] = {readOnly, dir_ / "missing" / "neu.nwd", dir_ / "folder.nwd"};
  for (const auto& path : cases) {
    try {
      SaveCircuit(path.string(), LowPass(), TSaveMode::Update);
      ADD_FAILURE() << "no error for " << path;
    } catch (const EWriteError& e) {
      EXPECT_EQ(std::string(e.what()), "In " + path.string() + " kann nicht geschrieben werden");
    }
  }
  EXPECT_EQ(ReadBytes(readOnly), "[Global]\r\nDescription=alt\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
  // The two entries are fest.nwd and folder.nwd, both made above; a third would be a remainder of
  // the save.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2)
      << "no temporary file may be left behind";
}

TEST_F(CircuitFileTest, SaveFollowsASymbolicLinkAndKeepsTheFileMode) {
  const fs::path target = dir_ / "ziel.nwd";
  WriteBytes(target, "");
  // Mode 0604 differs from the usual 0644 of a new file. If the save put a new file in place of
  // the old one without copying its mode, the check at the end would see it.
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::create_symlink(target, dir_ / "link.nwd");
  SaveCircuit((dir_ / "link.nwd").string(), LowPass(), TSaveMode::Update);
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.nwd"));
  EXPECT_EQ(ReadBytes(target).substr(0, 8), "[Global]");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
}

// Regression: a UTF-8 file that starts with a byte-order mark kept the mark in front of
// "[Global]", so the section was not recognised, the circuit read as empty, and saving over the
// file left the old keys behind outside any section.
TEST_F(CircuitFileTest, ByteOrderMarkHidTheFirstSection) {
  const std::string fixture = ReadBytes(fs::path(TARVOLIN_FIXTURES) / "tiefpass.nwd");
  std::string utf8 = fixture;
  // 8 is the length of Tiefpass, and C3 BC is ü in UTF-8. The second body has this description so
  // that the text behind the mark also has to be read as UTF-8.
  utf8.replace(utf8.find("Tiefpass"), 8, "Tiefpass f\xC3\xBCr 1 kHz");
  const std::pair<std::string, std::string> cases[] = {
      {fixture, "Tiefpass"}, {utf8, "Tiefpass f\xC3\xBCr 1 kHz"}};
  for (const auto& [body, description] : cases) {
    SCOPED_TRACE(description);
    const fs::path file = dir_ / "bom.nwd";
    WriteBytes(file, "\xEF\xBB\xBF" + body);
    const TModelPtr model = std::make_unique<TCircuitModel>();
    ASSERT_EQ(LoadCircuit(file.string(), *model), TLoadResult::Loaded);
    EXPECT_EQ(model->Description, description);
    ExpectSameCircuit(*model, LowPass());
    TRecordingSink sink;
    EXPECT_TRUE(Calculate(*model, sink));
    EXPECT_EQ(sink.texts, "");
    // At 10 Hz, far below the corner at about 1.59 kHz, the gain is 1 / sqrt(1 + (10 / 1592)²),
    // about 0.99998, well within the bound of 1e-3.
    EXPECT_NEAR(model->Ampl[0].Data[0], 1, 1e-3) << "a low-pass passes 10 Hz";

    SaveCircuit(file.string(), *model, TSaveMode::Update);
    TIniFile clean;
    WriteCircuit(clean, *model);
    EXPECT_EQ(ReadBytes(file), clean.ToBytes()) << "no mark and no stale keys";
  }
}

// Regression: a colour with the top bit set was written as an unsigned number (4294967295) that
// the reader refuses, so it silently turned into its default after a save and reload. Whatever
// the reader takes must come back unchanged, at the ends of every value form.
TEST_F(CircuitFileTest, ColourWithTheTopBitSetTurnedIntoItsDefault) {
  struct Case {
    const char* section;
    const char* line;
  };
  // The numbers sit at the ends of their forms: -1 and 0xFFFFFFFF are the same 32 bits, 0x80000000
  // is the top bit alone and 0xFFFF fills the 16 bits of a width. The descriptions try quotes and
  // outer blanks, which an INI reader could strip, and a character outside Windows-1252.
  const Case cases[] = {
      {"FixLine", "Color2=-1"},           {"FixLine", "Color2=0x80000000"},
      {"VarLine", "Color4=0xFFFFFFFF"},   {"VarLine", "Color1=-2147483648"},
      {"VarLine", "Color3=2147483647"},   {"FixLine", "Style=-1"},
      {"VarLine", "Width=0xFFFF"},        {"Part01", "Number=-2147483648"},
      {"Part01", "NodeO=0x7FFFFFFF"},     {"Global", "InputNode=-7"},
      {"MultiVal", "Index=0xFFFFFFFF"},
      {"Part01", "Description= \"zitiert\" "}, {"Global", "Description=\" Leer \""},
      {"Global", "Description=\"\"doppelt\"\""},   {"Part01", "Description='\"'"},
      {"Global", "Description=1 k\xCE\xA9 \xC3\xA4"},  // 1 kΩ ä: Ω is no Windows-1252 character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    WriteBytes(dir_ / "in.nwd", std::string("[Global]\r\nPartCount=1\r\n[") + c.section + "]\r\n" +
                                    c.line + "\r\n");
    const TModelPtr first = std::make_unique<TCircuitModel>();
    const TModelPtr again = std::make_unique<TCircuitModel>();
    ASSERT_EQ(LoadCircuit((dir_ / "in.nwd").string(), *first), TLoadResult::Loaded);
    const std::string description = first->Description;
    // once.nwd and twice.nwd stay between the cases, so from the second case on each save also has
    // to replace what the case before left there.
    SaveCircuit((dir_ / "once.nwd").string(), *first, TSaveMode::Update);
    ASSERT_EQ(LoadCircuit((dir_ / "once.nwd").string(), *again), TLoadResult::Loaded);
    ExpectSameCircuit(*again, *first);
    EXPECT_EQ(again->CvVarStyle, first->CvVarStyle);
    EXPECT_EQ(again->CvFixWidth, first->CvFixWidth);
    EXPECT_EQ(again->Description, description);
    SaveCircuit((dir_ / "twice.nwd").string(), *again, TSaveMode::Update);
    EXPECT_EQ(ReadBytes(dir_ / "twice.nwd"), ReadBytes(dir_ / "once.nwd"));
  }
}

// Regression: five digits round a value near the end of the double range beyond it, where the
// reader refuses it, so such a value came back as the default 1000.
TEST_F(CircuitFileTest, NumberRoundedBeyondTheDoubleRangeTurnedIntoItsDefault) {
  TCircuitModel model = LowPass();
  // The largest double is about 1.79769313e308. Rounded to five digits, 1.79769e308 would become
  // 1.7977e308, which is beyond it and unreadable. The expected 1.7976e308 is the nearest
  // five-digit value towards zero, and the same holds for the negative end.
  model.Parts[1].Value = 1.79769e308;
  model.Parts[2].Value = -std::numeric_limits<double>::max();
  TIniFile ini;
  WriteCircuit(ini, model);
  const TCircuitModel back = ReadText(ini.ToBytes());
  EXPECT_EQ(back.Parts[1].Value, 1.7976e308);
  EXPECT_EQ(back.Parts[2].Value, -1.7976e308);
}

}  // namespace
