// The step response against ngspice's transient analysis of the exported circuit with a fine
// time step: they agree to ngspice's own error, and where a formula exists the program is the
// closer one.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/io/circuit_file.h"
#include "core/io/netlist_writer.h"
#include "tests/case_name.h"
#include "tests/support/command_output.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// Values of one output at the times of the program's grid.
using TTrace = std::vector<std::pair<double, double>>;

// The program's --step CSV (variant,output,node,t_s,v), its first curve.
TTrace ProgramTrace(const std::string& csv) {
  TTrace trace;
  std::istringstream in(csv);
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string f[5];
    for (std::string& field : f) std::getline(fields, field, ',');
    if (f[0] != "1" || f[1] != "1") break;
    trace.emplace_back(std::stod(f[3]), std::stod(f[4]));
  }
  return trace;
}

// ngspice's wrdata file: a header line, then the time and the value.
TTrace SimulatorTrace(const std::string& text) {
  TTrace trace;
  std::istringstream in(text);
  std::string header;
  std::getline(in, header);
  for (double t = 0, v = 0; in >> t >> v;) trace.emplace_back(t, v);
  return trace;
}

// The circuit's parts with an ideal step at the input: a DC source switched on at 0 with every
// capacitor and coil at rest (uic), the transient resampled onto the program's 501 points.
std::string TransientNetlist(const TCircuitState& circuit, double end) {
  std::string parts = NetlistText(circuit);
  parts.erase(parts.find("\n.ac ") + 1);
  const std::string out = "v(" + std::to_string(circuit.OutNodes[1]) + ")";
  std::ostringstream text;
  text.precision(17);
  text << parts << "VIN " << circuit.InNode << " 0 DC 1\n";
  for (int i = 1; i <= circuit.PartCount; ++i) {
    if (circuit.Parts[i].Typ == TPartType::ptOP) {
      text << OpAmpSubcircuit();
      break;
    }
  }
  text << ".options reltol=1e-9 abstol=1e-15 vntol=1e-12\n"
       << ".control\nset wr_singlescale\nset wr_vecnames\noption numdgt=17\n"
       << "tran " << end / 500 << " " << end << " 0 " << end / 50000 << " uic\n"
       << "linearize " << out << "\nwrdata tran.txt " << out << "\n.endc\n.end\n";
  return text.str();
}

struct TTransientCase {
  const char* name;
  std::function<TCircuitModel()> circuit;
  double end;
  std::function<double(double)> formula;  // none where no closed form is at hand
};

void PrintTo(const TTransientCase& c, std::ostream* os) { *os << c.name; }

TCircuitModel FixtureCircuit(const char* name) {
  TCircuitModel model;
  LoadCircuit(std::string(TARVOLIN_FIXTURES) + "/" + name, model);
  return model;
}

// A series R-L-C, output across C: ω0 = 1/√(LC) = 1E5/s, Q = 5.
TCircuitModel SeriesRlcQ5() {
  TCircuitModel model;
  const TPart parts[] = {{TPartType::ptR, 1, 1, 2, 0, "", 20, 20},
                         {TPartType::ptL, 1, 2, 3, 0, "", 1E-3, 20},
                         {TPartType::ptC, 1, 3, 0, 0, "", 100E-9, 20}};
  for (const TPart& part : parts) model.Parts[++model.PartCount] = part;
  model.OutNodes[1] = 3;
  return model;
}

double RlcQ5Step(double t) {
  const double w0 = 1E5, zeta = 0.1, wd = w0 * std::sqrt(1 - zeta * zeta);
  return 1 - std::exp(-zeta * w0 * t) *
                 (std::cos(wd * t) + zeta / std::sqrt(1 - zeta * zeta) * std::sin(wd * t));
}

std::vector<TTransientCase> TransientCases() {
  return {
      {"RcLowPass", [] { return FixtureCircuit("tiefpass.nwd"); }, 1E-3,
       [](double t) { return -std::expm1(-t / 1E-4); }},
      {"SeriesRlcQ5", SeriesRlcQ5, 5E-4, RlcQ5Step},
      {"SallenKey", [] { return FixtureCircuit("sallen_key.nwd"); }, 2E-3, nullptr},
  };
}

class SpiceTransient : public ::testing::TestWithParam<TTransientCase> {
 protected:
  TTempFolder folder_{"transient"};
  const fs::path dir_ = folder_.Path();
};

TEST_P(SpiceTransient, NgspiceAgreesAndTheProgramIsCloserToTheFormula) {
  const TTransientCase& c = GetParam();
  const TCircuitModel circuit = c.circuit();
  const std::string file = (dir_ / "schaltung.nwd").string();
  SaveCircuit(file, circuit, TSaveMode::Replace);
  WriteBytes(dir_ / "tran.cir", TransientNetlist(circuit, c.end));
  // Without an analysis line ngspice ends with status 1 ("no simulations run") after running
  // the control block; its file is what counts.
  const TCommandRun simulated = RunCommand("cd " + dir_.string() + " && ngspice -b tran.cir 2>&1");
  std::ostringstream tmax;
  tmax.precision(17);
  tmax << c.end;
  const TCommandRun program =
      RunCommand(std::string(TARVOLIN_EXE) + " --step - --tmax " + tmax.str() + " " + file);
  ASSERT_EQ(program.status, 0);
  const TTrace ours = ProgramTrace(program.output);
  const TTrace theirs = SimulatorTrace(ReadBytes(dir_ / "tran.txt"));
  ASSERT_EQ(ours.size(), 501U);
  ASSERT_EQ(theirs.size(), ours.size()) << simulated.output;
  double ourError = 0, theirError = 0;
  for (std::size_t k = 0; k < ours.size(); ++k) {
    const auto [t, v] = ours[k];
    ASSERT_NEAR(theirs[k].first, t, 1E-12 * c.end);
    EXPECT_NEAR(theirs[k].second, v, 1E-6) << "t = " << t;
    if (!c.formula) continue;
    ourError = std::max(ourError, std::fabs(v - c.formula(t)));
    theirError = std::max(theirError, std::fabs(theirs[k].second - c.formula(t)));
  }
  if (!c.formula) return;
  EXPECT_LT(ourError, 1E-9);
  EXPECT_LT(ourError, theirError);
}

INSTANTIATE_TEST_SUITE_P(Circuits, SpiceTransient, ::testing::ValuesIn(TransientCases()),
                         TCaseName());

}  // namespace
