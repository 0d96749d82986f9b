// A circuit passes through the window's controls unchanged: shown when it is loaded or made new,
// then read back from every control, it writes the same file as the model it came from.
#include <algorithm>
#include <string>
#include <vector>

#include "app/window/document/circuit_document.h"
#include "core/io/circuit_file.h"
#include "tests/app/window/window_fixture.h"
#include "tests/case_name.h"
#include "tests/support/box_answerer.h"

namespace {

struct TShowReadCase {
  std::string fixture;  // empty: a new circuit
  bool changed;         // every setting the controls show moved off its default
};

void PrintTo(const TShowReadCase& c, std::ostream* os) {
  *os << (c.fixture.empty() ? "new circuit" : c.fixture) << (c.changed ? " changed" : "");
}

// Every fixture as it is and changed.
std::vector<TShowReadCase> ShowReadCases() {
  std::vector<TShowReadCase> cases{{"", false}};
  std::vector<std::string> fixtures;
  for (const auto& entry : fs::directory_iterator(TARVOLIN_FIXTURES)) {
    if (entry.path().extension() == ".nwd") fixtures.push_back(entry.path().filename().string());
  }
  std::sort(fixtures.begin(), fixtures.end());
  for (const std::string& fixture : fixtures) {
    cases.push_back({fixture, false});
    cases.push_back({fixture, true});
  }
  return cases;
}

std::string FileBytes(const TCircuitState& model) {
  TIniFile ini;
  WriteCircuit(ini, model);
  return ini.ToBytes();
}

// Values the fields show in full, modes and styles that no fixture uses.
void ChangeEverySetting(TCircuitModel& m) {
  m.Description = "Ge\xC3\xA4ndert: 1 k\xCE\xA9";
  m.ScFreq = {true, TScaleMode::scLin, 20, 50e3};
  m.ScAmpl = {false, TScaleMode::scLog, 12.5e-3, 10};
  m.ScPhase = {false, TScaleMode::scLin, -180, 45};
  m.ScReal = {false, TScaleMode::scLin, -2.5, 1.5};
  m.ScImag = {true, TScaleMode::scLin, -0.25, 0.75};
  m.CvFixStyle = kLineDotted;
  m.CvVarStyle = kLineSolid;
  m.CvFixWidth = 7;
  m.CvVarWidth = 35;
  m.CvFixColors[2] = 0x00123456;
  m.CvVarColors[4] = 0x00ABCDEF;
  m.CvVarGraded = false;
  m.FreqMarks = false;
}

// Overwrites in the model what the controls hold, so that a control not read back fails as well
// as one shown wrongly. The colours are left, which the colour buttons change in the model
// itself, and so are the frequency's automatic scaling and the modes of phase, real and imaginary
// part, which no control shows.
void ForgetTheControls(TCircuitState& m) {
  m.Description = "vergessen";
  m.InNode = 99;
  m.ParseOutputNodes("98");
  m.ScFreq.Mode = m.ScAmpl.Mode = static_cast<TScaleMode>(99);
  for (TScale* scale : {&m.ScFreq, &m.ScAmpl, &m.ScPhase, &m.ScReal, &m.ScImag}) {
    scale->SBeg = 7777;
    scale->SEnd = -7777;
  }
  for (TScale* scale : {&m.ScAmpl, &m.ScPhase, &m.ScReal, &m.ScImag}) scale->Auto = !scale->Auto;
  // Another style the buttons show: one they cannot show is kept while they show its nearest.
  for (uint16_t* style : {&m.CvFixStyle, &m.CvVarStyle}) {
    *style = *style == kLineDotted ? kLineDashed : kLineDotted;
  }
  m.CvFixWidth = m.CvVarWidth = 999;
}

class ShowReadTest : public TWindowFixture, public ::testing::WithParamInterface<TShowReadCase> {};

TEST_P(ShowReadTest, EveryFieldSurvivesShowAndRead) {
  const TShowReadCase& c = GetParam();
  const bool loaded = !c.fixture.empty();
  const fs::path file = Documents() / "kreis.nwd";
  const auto expected = std::make_unique<TCircuitModel>();  // the model the window loads
  if (loaded) {
    ASSERT_EQ(LoadCircuit((fs::path(TARVOLIN_FIXTURES) / c.fixture).string(), *expected),
              TLoadResult::Loaded);
    if (c.changed) ChangeEverySetting(*expected);
    WriteText(file, FileBytes(*expected));
    ASSERT_EQ(LoadCircuit(file.string(), *expected), TLoadResult::Loaded);
  }
  TBoxAnswerer boxes;
  TMainForm& form = Start(loaded ? file.string() : "");
  ASSERT_EQ(form.SchName(), loaded ? file.string() : "");
  form.Document().TakeOver(ForgetTheControls);
  ASSERT_TRUE(form.ReadEntries());
  EXPECT_TRUE(boxes.Seen().empty());
  EXPECT_EQ(FileBytes(form.Circuit()), FileBytes(*expected));
}

INSTANTIATE_TEST_SUITE_P(MainForm, ShowReadTest, ::testing::ValuesIn(ShowReadCases()),
                         TCaseName());

}  // namespace
