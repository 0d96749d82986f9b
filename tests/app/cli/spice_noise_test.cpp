// The noise the program writes (--noise) is what ngspice's noise analysis computes on the
// exported netlist (--spice): the output density and every part's share of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/circuit_file.h"
#include "tests/case_name.h"
#include "tests/core/random_circuit.h"
#include "tests/support/command_output.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Relative to the output's density at the point: the constants of the two programs (Boltzmann's
// k) differ in the seventh digit.
constexpr double kRelative = 1E-6;

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::istringstream in(line);
  for (std::string field; std::getline(in, field, separator);) {
    if (separator == ',' || !field.empty()) fields.push_back(field);
  }
  return fields;
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The program's noise of the first variant, by output: the densities, and by ngspice's vector
// name (onoise_r1, onoise_r.xop1.re, …) each source's share, point by point.
struct TProgramNoise {
  std::map<int, std::vector<double>> f, density;
  std::map<int, std::map<std::string, std::vector<double>>> shares;
};

// A source's name as ngspice names its vector: "R1" → onoise_r1, "OP1 e_n" → onoise_r.xop1.re,
// "OP1 i_n+" and "OP1 i_n-" → the resistors rp and rn of the subcircuit.
std::string SimulatorName(const std::string& source) {
  const std::size_t blank = source.find(' ');
  if (blank == std::string::npos) return "onoise_" + Lower(source);
  const std::string op = "onoise_r.x" + Lower(source.substr(0, blank));
  const std::string kind = source.substr(blank + 1);
  return op + (kind == "e_n" ? ".re" : kind == "i_n+" ? ".rp" : ".rn");
}

TProgramNoise ProgramNoise(const std::string& csv) {
  TProgramNoise noise;
  std::istringstream in(csv);
  std::string line;
  int table = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line.rfind("variant,", 0) == 0) {
      table += line.empty() ? 1 : 0;
      continue;
    }
    const std::vector<std::string> f = Split(line, ',');
    if (f[0] != "1") continue;
    const int output = std::stoi(f[1]);
    if (table == 0) {
      noise.f[output].push_back(std::stod(f[3]));
      noise.density[output].push_back(std::stod(f[4]));
    } else if (table == 1) {
      noise.shares[output][SimulatorName(f[3])].push_back(std::stod(f[5]));
    }
  }
  return noise;
}

// ngspice's wrdata file: a line of vector names, then rows of numbers. The frequency comes twice
// (as the scale and as a vector of the plot); the first column counts.
std::map<std::string, std::vector<double>> SimulatorVectors(const std::string& text) {
  std::map<std::string, std::vector<double>> vectors;
  std::istringstream in(text);
  std::string line;
  std::getline(in, line);
  const std::vector<std::string> names = Split(line, ' ');
  while (std::getline(in, line)) {
    const std::vector<std::string> values = Split(line, ' ');
    for (std::size_t i = 0; i < values.size() && i < names.size(); ++i) {
      if (std::find(names.begin(), names.begin() + i, names[i]) != names.begin() + i) continue;
      vectors[names[i]].push_back(std::stod(values[i]));
    }
  }
  return vectors;
}

// The exported netlist with a control block that runs the noise analysis of each output over
// the netlist's own sweep and writes it into noise<o>.txt; the summary at every point makes
// ngspice keep each part's share.
std::string NoiseNetlist(const std::string& exported, const TCircuitModel& model) {
  const std::size_t control = exported.find(".control\n");
  const std::size_t ac = exported.find("\n.ac ");
  const std::string sweep =
      exported.substr(ac + 4, exported.find('\n', ac + 1) - ac - 4);  // "dec 125 10 100k"
  std::string text = exported.substr(0, control) +
                     ".control\noption noopac\nset wr_singlescale\nset wr_vecnames\n"
                     "option numdgt=17\n";
  for (int o = 1; o <= model.ONodeCount; ++o) {
    text += "noise v(" + std::to_string(model.OutNodes[o]) + ") vin " + sweep + " 1\nsetplot noise" +
            std::to_string(2 * o - 1) + "\nwrdata noise" + std::to_string(o) + ".txt all\n";
  }
  return text + ".endc\n.end\n";
}

class SpiceNoise : public ::testing::TestWithParam<std::string> {
 protected:
  // The case's circuit with input noise on every OP, the first at 60 °C.
  std::unique_ptr<TCircuitModel> Model() const {
    const std::string name = GetParam();
    std::unique_ptr<TCircuitModel> model;
    std::mt19937_64 rng(std::hash<std::string>{}(name));
    if (name.rfind("random", 0) == 0) {
      model = TRandomCircuit(std::stoull(name.substr(6))).Next();
      Number(*model);
      // Whole decades with whole points per decade, so that ngspice's points are the program's.
      if (model->ScFreq.Mode != TScaleMode::scLin) {
        const bool low = std::uniform_int_distribution<int>(0, 1)(rng) == 0;
        model->ScFreq.SBeg = low ? 10 : 100;
        model->ScFreq.SEnd = low ? 1E5 : 1E4;
      }
    } else {
      model = std::make_unique<TCircuitModel>();
      if (LoadCircuit(std::string(TARVOLIN_FIXTURES) + "/" + name, *model) != TLoadResult::Loaded) {
        return nullptr;
      }
      if (name == "tiefpass.nwd") model->Noise.Temperature = 60;
    }
    for (int i = 1; i <= model->PartCount; ++i) {
      TPart& part = model->Parts[i];
      if (part.Typ != TPartType::ptOP) continue;
      part.NoiseVoltage = std::uniform_real_distribution<double>(1E-9, 20E-9)(rng);
      part.NoiseCurrent = std::uniform_real_distribution<double>(0.1E-12, 5E-12)(rng);
    }
    return model;
  }

  static void Number(TCircuitModel& model) {
    int numbers[kPartTypeCount] = {};
    for (int i = 1; i <= model.PartCount; ++i) {
      model.Parts[i].Nr = ++numbers[static_cast<int>(model.Parts[i].Typ)];
    }
  }

  TTempFolder folder_{"noise"};
  const fs::path dir_ = folder_.Path();
};

TEST_P(SpiceNoise, NgspiceGivesTheProgramsNoise) {
  const auto model = Model();
  ASSERT_NE(model, nullptr);
  const std::string circuit = (dir_ / "rauschen.nwd").string();
  SaveCircuit(circuit, *model, TSaveMode::Replace);
  const std::string program = TARVOLIN_EXE;
  const TCommandRun exported =
      RunCommand(program + " --spice " + (dir_ / "netz.cir").string() + " " + circuit + " 2>&1");
  ASSERT_EQ(exported.status, 0) << exported.output;
  WriteBytes(dir_ / "rauschen.cir", NoiseNetlist(ReadBytes(dir_ / "netz.cir"), *model));
  const TCommandRun simulated =
      RunCommand("cd " + dir_.string() + " && ngspice -b rauschen.cir 2>&1");
  ASSERT_EQ(simulated.status, 0) << simulated.output;
  const TCommandRun csv = RunCommand(program + " --noise - " + circuit);
  ASSERT_EQ(csv.status, 0);
  const TProgramNoise noise = ProgramNoise(csv.output);
  for (int o = 1; o <= model->ONodeCount; ++o) {
    auto vectors = SimulatorVectors(ReadBytes(dir_ / ("noise" + std::to_string(o) + ".txt")));
    const std::vector<double>& f = noise.f.at(o);
    ASSERT_EQ(vectors["frequency"].size(), f.size()) << simulated.output;
    for (const auto& [name, shares] : noise.shares.at(o)) {
      ASSERT_EQ(vectors[name].size(), f.size()) << name << " missing in ngspice's results";
    }
    for (std::size_t k = 0; k < f.size(); ++k) {
      ASSERT_NEAR(vectors["frequency"][k], f[k], 1E-9 * f[k]);
      const double density = noise.density.at(o)[k];
      const double allowed = kRelative * density;
      ASSERT_NEAR(vectors["onoise_spectrum"][k], density, allowed)
          << "output " << o << " at " << f[k] << " Hz";
      for (const auto& [name, shares] : noise.shares.at(o)) {
        ASSERT_NEAR(vectors[name][k], shares[k], allowed)
            << name << ", output " << o << " at " << f[k] << " Hz";
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Circuits, SpiceNoise,
                         ::testing::Values("tiefpass.nwd", "sallen_key.nwd", "worst.nwd", "random1",
                                           "random2", "random3", "random4", "random5",
                                           "random6"),
                         TCaseName());

}  // namespace
