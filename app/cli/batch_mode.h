#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/analysis/tolerance_sampling.h"
#include "core/engine/sweep.h"
#include "core/model/circuit_model.h"

struct TBandRequest;

// The command line. What needs no Qt (--csv, --measure, --poles, --step, --help, --version and bad
// arguments) runs here, without any Qt object, so that it starts fast and runs without a display;
// the window and --export run in the Qt module.

enum class TCommand {
  Window, Csv, Measure, Export, Spice, Help, Version, BadArguments, Poles, Tolerance, Design, Noise, Step
};

struct TCommandLine {
  TCommand command = TCommand::Window;
  std::string csvFile;     // --csv, --measure, --poles, --tolerance, --noise, --step: the CSV
                           // file, "-" for stdout
  std::string exportFile;  // --export: the picture file, its format by the extension
  bool locus = false;      // --locus: the locus diagram instead of the Bode diagram
  bool band = false;       // --band: the tolerance band under the Bode curves
  std::string page;        // --page: the paper (A4, A4L, …); empty: the printer's page
  std::string spiceFile;   // --spice: the SPICE netlist, "-" for standard output
  int32_t samples = 0;     // --samples: circuits of the tolerance band; 0: the circuit's number
  uint64_t seed = kDefaultSeed;      // --seed: the tolerance band's random numbers
  std::string designRequest;  // --design: the filter in its written form; the circuit is written
  bool impulse = false;    // --impulse: the impulse response instead of the step response
  double tmax = 0;         // --tmax: the end of the time range from 0 in s; 0: the circuit's
  std::string circuit;     // the circuit file (.nwd, or a netlist), relative to the current folder
  std::string error;       // BadArguments: what was wrong, in German
};

// Exit statuses of the batch mode.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;    // the calculation or the output failed
constexpr int kExitBadInput = 2;  // bad arguments, or the circuit file cannot be read

// The arguments after the program name.
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// Runs a command other than Window and Export and returns the exit status. Results go to `out`
// (or the CSV file), messages in German to `err`.
int RunBatch(const TCommandLine& line, std::FILE* out, std::FILE* err);

// A message as the batch mode shows it: "Tarvolin: <text>." on its own line.
void ReportError(std::FILE* err, const std::string& text);

// Loads the circuit for a batch command: a circuit file (one with the section Global, whatever
// its name), or a netlist (.cir, .sp, .net) as a new circuit, which must name its input and
// outputs. kExitOk, or the exit status after the messages were reported: one for each line of a
// netlist that cannot be read, one for each value of a circuit file that cannot be used.
int LoadBatchCircuit(const std::string& name, TCircuitModel& model, std::FILE* err);

// The tolerance band's request of --tolerance and --export --band: --samples, else the circuit's.
TBandRequest BatchBandRequest(const TCommandLine& line, const TCircuitModel& model);

// Loads and computes the circuit for a batch command (the whole calculation, or as `calculate`
// says: the roots alone for --poles); kExitOk, or the exit status after the message was
// reported. An unstable circuit is computed, and the warning reported.
using TCalculation = bool (*)(TCircuitModel& model, TMessageSink& sink);
int LoadAndCalculate(const std::string& name, TCircuitModel& model, std::FILE* err,
                     TCalculation calculate = Calculate);

// A command's output file that is its circuit file, under whatever name: kExitBadInput after the
// message, else kExitOk.
int RefuseOutputOverInput(const TCommandLine& line, std::FILE* err);

// How to call the program, in German.
std::string UsageText();
