// The exported netlist run in ngspice, an independent simulator, gives the program's results.
#include <gtest/gtest.h>

#include <algorithm>
#include <complex>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/io/circuit_file.h"
#include "tests/case_name.h"
#include "tests/support/command_output.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// One point of one output: its frequency and H.
struct TPoint {
  double f;
  std::complex<double> h;
};

// The curves by variant and output, both counted from 1.
using TCurves = std::map<std::pair<int, int>, std::vector<TPoint>>;

std::vector<std::string> Fields(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) {
    if (!field.empty()) fields.push_back(field);
  }
  return fields;
}

// The program's CSV: variant,output,node,f_hz,re,im,ampl,phase_deg.
TCurves ProgramCurves(const std::string& csv) {
  TCurves curves;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    const std::vector<std::string> f = Fields(line, ',');
    curves[{std::stoi(f[0]), std::stoi(f[1])}].push_back(
        {std::stod(f[3]), {std::stod(f[4]), std::stod(f[5])}});
  }
  return curves;
}

// ngspice's wrdata file: per variant a header line, then rows of the frequency and the real and
// imaginary part of each output.
TCurves SimulatorCurves(const std::string& text) {
  TCurves curves;
  std::istringstream in(text);
  int variant = 0;
  for (std::string line; std::getline(in, line);) {
    const std::vector<std::string> f = Fields(line, ' ');
    if (f.empty()) continue;
    if (f[0] == "frequency") {
      ++variant;
      continue;
    }
    for (std::size_t o = 1; 2 * o < f.size(); ++o) {
      curves[{variant, static_cast<int>(o)}].push_back(
          {std::stod(f[0]), {std::stod(f[2 * o - 1]), std::stod(f[2 * o])}});
    }
  }
  return curves;
}

// Within 1E-10 of |H|; the floor, 1E-15 of the input's 1 V, is for the rounding of outputs
// that are nearly 0.
constexpr double kRelative = 1E-10;
constexpr double kAbsolute = 1E-15;

void ExpectSameCurves(const TCurves& program, const TCurves& simulator) {
  ASSERT_EQ(program.size(), simulator.size());
  for (const auto& [key, points] : program) {
    const auto& [variant, output] = key;
    const std::vector<TPoint>& other = simulator.at(key);
    ASSERT_EQ(points.size(), other.size()) << "variant " << variant << ", output " << output;
    for (std::size_t k = 0; k < points.size(); ++k) {
      const TPoint& p = points[k];
      ASSERT_NEAR(other[k].f, p.f, 1E-12 * p.f) << "point " << k;
      ASSERT_LE(std::abs(other[k].h - p.h), kRelative * std::abs(p.h) + kAbsolute)
          << "variant " << variant << ", output " << output << ", " << p.f << " Hz: " << p.h
          << " against " << other[k].h;
    }
  }
}

// What the fixtures do not cover: a node joined only by capacitors, a coil, a linear sweep and
// a variable op-amp, whose gain the netlist changes inside its subcircuit.
std::unique_ptr<TCircuitModel> HighPassAmplifier() {
  auto model = std::make_unique<TCircuitModel>();
  TCircuitModel& m = *model;
  m.Description = "Hochpass mit Spule und variablem Verstärker";
  const TPart parts[] = {
      {TPartType::ptC, 1, 1, 2, 0, "", 10E-9, 20},     {TPartType::ptC, 2, 2, 3, 0, "", 10E-9, 20},
      {TPartType::ptR, 1, 3, 0, 0, "", 10E3, 20},      {TPartType::ptL, 1, 3, 0, 0, "", 0.1, 20},
      {TPartType::ptOP, 1, 3, 4, 5, "", 1E5, 10},      {TPartType::ptR, 2, 5, 4, 0, "", 9E3, 20},
      {TPartType::ptR, 3, 4, 0, 0, "", 1E3, 20},
  };
  for (const TPart& part : parts) m.Parts[++m.PartCount] = part;
  m.ONodeCount = 2;
  m.OutNodes[1] = 3;
  m.OutNodes[2] = 5;
  m.VarNdx = 5;
  m.NewVarCount = 2;
  m.VarValues[1] = 1E3;
  m.VarValues[2] = 3.3E6;
  m.ScFreq = {true, TScaleMode::scLin, 10, 20E3};
  return model;
}

class SpiceExport : public ::testing::TestWithParam<const char*> {
 protected:
  // The circuit file of the case: a fixture, or the circuit above written into the folder.
  // "fallend.nwd": the low-pass fixture with its range from 100 kHz down to 10 Hz, which the
  // simulator sweeps upwards.
  std::string CircuitFile() const {
    const std::string name = GetParam();
    const std::string fixtures = std::string(TARVOLIN_FIXTURES) + "/";
    if (name != "hochpass.nwd" && name != "fallend.nwd") return fixtures + name;
    const std::string file = (dir_ / name).string();
    auto model = name == "hochpass.nwd" ? HighPassAmplifier() : std::make_unique<TCircuitModel>();
    if (name == "fallend.nwd") {
      EXPECT_EQ(LoadCircuit(fixtures + "tiefpass.nwd", *model), TLoadResult::Loaded);
      std::swap(model->ScFreq.SBeg, model->ScFreq.SEnd);
    }
    SaveCircuit(file, *model, TSaveMode::Replace);
    return file;
  }

  TTempFolder folder_{"spice"};
  const fs::path dir_ = folder_.Path();
};

TEST_P(SpiceExport, NgspiceGivesTheProgramsResults) {
  const std::string circuit = CircuitFile();
  const std::string program = TARVOLIN_EXE;
  const TCommandRun exported =
      RunCommand(program + " --spice " + (dir_ / "netz.cir").string() + " " + circuit + " 2>&1");
  ASSERT_EQ(exported.status, 0) << exported.output;
  const TCommandRun simulated =
      RunCommand("cd " + dir_.string() + " && ngspice -b netz.cir 2>&1");
  ASSERT_EQ(simulated.status, 0) << simulated.output;
  const TCommandRun csv = RunCommand(program + " --csv - " + circuit);
  ASSERT_EQ(csv.status, 0);
  const TCurves simulator = SimulatorCurves(ReadBytes(dir_ / "netz-ac.txt"));
  ASSERT_FALSE(simulator.empty()) << simulated.output;
  TCurves curves = ProgramCurves(csv.output);
  for (auto& [key, points] : curves) {
    if (points.front().f > points.back().f) std::reverse(points.begin(), points.end());
  }
  ExpectSameCurves(curves, simulator);
}

INSTANTIATE_TEST_SUITE_P(Circuits, SpiceExport,
                         ::testing::Values("tiefpass.nwd", "sallen_key.nwd", "worst.nwd",
                                           "hochpass.nwd", "fallend.nwd"),
                         TCaseName());

}  // namespace
