/*
 * Turns the program's arguments into a TCommandLine and carries out the commands that need no
 * window, with an exit status as the result. ParseCommandLine only checks and collects; RunBatch
 * reports what it found wrong, or refuses an output that is the circuit file itself and then picks
 * the function for the command. The commands that calculate load a circuit or netlist through
 * LoadBatchCircuit, calculate it, and pass the model to a TCsvWriter that WriteCsv calls with the
 * open file. RunSpice loads without calculating, and RunDesign writes the circuit file instead of
 * reading it. Messages go to `err`, apart from the results on `out`.
 */
#include "app/cli/batch_mode.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/analysis/characteristics.h"
#include "core/analysis/filter_design.h"
#include "core/analysis/noise.h"
#include "core/analysis/step_values.h"
#include "core/analysis/time_response.h"
#include "core/analysis/tolerance_band.h"
#include "core/base/file_io.h"
#include "core/base/float_error.h"
#include "core/base/message_sink.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/engine/pole_zero.h"
#include "core/engine/sweep.h"
#include "core/io/characteristics_csv.h"
#include "core/io/circuit_file.h"
#include "core/io/csv_export.h"
#include "core/io/filter_request_text.h"
#include "core/io/load_report.h"
#include "core/io/netlist_file.h"
#include "core/io/netlist_messages.h"
#include "core/io/netlist_writer.h"
#include "core/io/noise_csv.h"
#include "core/io/pole_zero_csv.h"
#include "core/io/time_csv.h"
#include "core/io/tolerance_csv.h"
#include "core/model/number_utils.h"
#include "core/model/paper_size.h"

namespace {

// Starts from a fresh line, so nothing parsed before a --help or a wrong argument is carried
// along.
TCommandLine Only(TCommand command) {
  TCommandLine line;
  line.command = command;
  return line;
}

TCommandLine BadArguments(const std::string& error) {
  TCommandLine line = Only(TCommand::BadArguments);
  line.error = error;
  return line;
}

class TStderrSink : public TMessageSink {
 public:
  explicit TStderrSink(std::FILE* err) : err_(err) {}
  // The caption is dropped; the text gets the program's name in front and a full stop from
  // ReportError.
  void ShowError(const std::string& /*caption*/, const std::string& text) override {
    ReportError(err_, text);
  }

 private:
  // Belongs to the caller and is not closed here.
  std::FILE* err_;
};

// Writes the CSV file of a batch command ("-": `out`) from the calculated model.
using TCsvWriter = std::function<bool(const TCircuitModel& model, std::FILE* file)>;

// Opens the target, lets `write` fill it and turns the outcome into an exit status. A file that
// cannot be opened and a failed write give the same message, with the name of the target in it.
int WriteCsv(const TCircuitModel& model, const std::string& name, const TCsvWriter& write,
             std::FILE* out, std::FILE* err) {
  const bool toStdout = name == "-";
  std::FILE* file = toStdout ? out : std::fopen(name.c_str(), "wb");
  // The null test comes first, so `write` is not called without an open file.
  bool ok = file != nullptr && write(model, file);
  // fclose is called before `ok` is looked at, so the file is closed even after a failed write.
  // Its result counts as well, since buffered data may be written only now and a full disk shows
  // up here. `out` stays open for the caller.
  if (file != nullptr && !toStdout) ok = std::fclose(file) == 0 && ok;
  if (ok) return kExitOk;
  ReportError(err, msg::Format(msg::kCannotWrite, toStdout ? msg::kStandardOutput : name));
  return kExitFailed;
}

// The common path of the CSV commands: load, calculate, write. `calculate` lets a command replace
// the full Calculate; the poles and the time response pass CalculateRoots. The output is opened
// only after the calculation succeeded, so a faulty circuit leaves an existing output file
// untouched.
int RunCsv(const TCommandLine& line, const TCsvWriter& write, std::FILE* out, std::FILE* err,
           TCalculation calculate = Calculate) {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  const int status = LoadAndCalculate(line.circuit, *model, err, calculate);
  return status != kExitOk ? status : WriteCsv(*model, line.csvFile, write, out, err);
}

bool WriteMeasuredCsv(const TCircuitModel& model, std::FILE* file) {
  // Both measurements are made from the same calculated model, and the signature is that of a
  // TCsvWriter, so RunBatch can pass this function directly.
  return WriteCharacteristicsCsv(MeasureCharacteristics(model), MeasureStepResponses(model),
                                 file);
}

// Takes a netlist that was read into the model, or reports why not.
int TakeNetlist(const std::string& name, const TNetlistRead& read, TCircuitModel& model,
                std::FILE* err) {
  // Every error line is reported before giving up, so one run shows all of them. The checks for
  // input and outputs come only after a netlist without errors.
  for (const std::string& line : NetlistErrorLines(read.Errors)) ReportError(err, name + ": " + line);
  if (!read.Errors.empty()) return kExitBadInput;
  // The input is asked for first: a netlist that lacks both input and outputs is reported for the
  // input alone.
  const char* missing = !read.InputGiven     ? msg::kNetNoInput
                        : !read.OutputsGiven ? msg::kNetNoOutputs
                                             : nullptr;
  if (missing != nullptr) {
    ReportError(err, name + ": " + missing);
    return kExitBadInput;
  }
  // The reset comes first so that the netlist's circuit is what remains. The assignment covers
  // just the TCircuitState part of the model; the other members keep what the reset left. Neither
  // happens when an error was reported above.
  model.ResetToNewCircuit();
  static_cast<TCircuitState&>(model) = read.Circuit;
  return kExitOk;
}

// The circuit as a SPICE netlist; "-" writes it to `out`, its results file then named after the
// circuit.
int RunSpice(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  // Loading is enough here: the netlist describes the circuit and holds no calculated values, so
  // no calculation is run that could fail.
  const int status = LoadBatchCircuit(line.circuit, *model, err);
  if (status != kExitOk) return status;
  if (line.spiceFile != "-") {
    try {
      SaveSpiceNetlist(line.spiceFile, *model);
      return kExitOk;
    } catch (const EWriteError& e) {
      // SaveSpiceNetlist reports a failed write by an exception, and its text serves as the
      // message.
      ReportError(err, e.what());
      return kExitFailed;
    }
  }
  const std::string text = SpiceNetlist(*model, SpiceResultsFile(line.circuit));
  // The flush is part of the test because fputs may only fill the buffer; without it a failure to
  // write could come after the status was returned.
  if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0) return kExitOk;
  ReportError(err, msg::Format(msg::kCannotWrite, msg::kStandardOutput));
  return kExitFailed;
}

// The output options and what each is missing without its file name.
struct TOutputOption {
  const char* name;
  TCommand command;
  const char* missing;
};

// A new output option needs its line here, a case in RunBatch and, if its argument is not a
// csvFile, a case in OutputFile as well. Names are compared whole, so the order of the lines does
// not matter.
constexpr TOutputOption kOutputOptions[] = {
    {"--csv", TCommand::Csv, msg::kMissingCsvFile},
    {"--measure", TCommand::Measure, msg::kMissingMeasureFile},
    {"--poles", TCommand::Poles, msg::kMissingPolesFile},
    {"--tolerance", TCommand::Tolerance, msg::kMissingToleranceFile},
    {"--noise", TCommand::Noise, msg::kMissingNoiseFile},
    {"--step", TCommand::Step, msg::kMissingStepFile},
    {"--export", TCommand::Export, msg::kMissingExportFile},
    {"--spice", TCommand::Spice, msg::kMissingSpiceFile},
    {"--design", TCommand::Design, msg::kMissingDesignRequest},
};

const TOutputOption* OutputOption(const std::string& arg) {
  for (const TOutputOption& option : kOutputOptions) {
    // The comparison is by content, not by pointer. The address returned points into the constant
    // table and stays valid.
    if (arg == option.name) return &option;
  }
  return nullptr;
}

// The command's output file, for reading or setting.
template <typename TLine>
auto& OutputFile(TLine& line) {
  // The member depends on the command, so line.command must be set before this is called to store
  // a name. As a template it returns a const reference for a const line and a writable one
  // otherwise. For Design the argument is the written filter request, not a file name, and
  // commands without a case of their own get csvFile.
  switch (line.command) {
    case TCommand::Export: return line.exportFile;
    case TCommand::Spice: return line.spiceFile;
    case TCommand::Design: return line.designRequest;
    default: return line.csvFile;
  }
}

// The tolerance band of the first variant with the command's samples and seed.
int RunTolerance(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  // `line` is captured by reference, which holds because RunCsv calls the writer before this
  // function returns. The band is computed inside the writer since it needs the calculated model.
  const TCsvWriter write = [&line](const TCircuitModel& model, std::FILE* file) {
    const auto band = std::make_unique<TToleranceBand>();
    ComputeToleranceBand(model, BatchBandRequest(line, model), *band);
    return WriteToleranceCsv(model, *band, file);
  };
  return RunCsv(line, write, out, err);
}

// One line of the stage table: the target and, after rounding and with the op-amp, the achieved.
void PrintStage(std::FILE* out, int number, const TFilterStage& stage) {
  // Used for the target and the achieved values alike. The test looks at the target Q in both
  // cases, so a stage with a target Q of 0 prints f0 alone on both sides, and the two always have
  // the same form.
  const auto pole = [&stage](double f0, double q) {
    const std::string f = "f0 = " + FloatToPrefixStr(4, "", ',', f0) + " Hz";
    if (stage.TargetQ == 0) return f;
    return f + ", Q = " + FloatToStrSep(TFloatFormat::Fixed, 15, 4, ',', q);
  };
  std::fprintf(out, "Stufe %d: %s; erreicht %s\n", number,
               pole(stage.TargetF0, stage.TargetQ).c_str(),
               pole(stage.AchievedF0, stage.AchievedQ).c_str());
}

// Designs the filter of the written form and saves it as the circuit file; the stage table
// goes to `out`.
int RunDesign(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const TFilterRequestRead read = ReadFilterRequest(line.designRequest);
  // DesignFilter runs only for a request that was read without error; otherwise an empty design
  // stands in.
  const TFilterDesign design = read.Error.empty() ? DesignFilter(read.Request) : TFilterDesign();
  // At most one of the two texts is set at this point: that of the reading, or that of the design
  // if the reading went well. Either one ends with kExitBadInput, before any file is written.
  const std::string& error = read.Error.empty() ? design.Error : read.Error;
  if (!error.empty()) {
    ReportError(err, error);
    return kExitBadInput;
  }
  try {
    // TSaveMode::Replace is passed because line.circuit is the output of this command.
    SaveCircuit(line.circuit, design.Circuit, TSaveMode::Replace);
  } catch (const EWriteError& e) {
    ReportError(err, e.what());
    return kExitFailed;
  }
  // Printed only after saving succeeded, so a stage table on `out` means that the circuit file was
  // written.
  std::fprintf(out, "%s\n", design.Circuit.Description.c_str());
  for (std::size_t k = 0; k < design.Stages.size(); ++k) {
    // Stages are numbered from 1 in the output: index 0 becomes "Stufe 1".
    PrintStage(out, static_cast<int>(k) + 1, design.Stages[k]);
  }
  std::fprintf(out, "Größte Abweichung vom idealen Filter (fc/10 bis 10·fc): %s dB\n",
               FloatToStrSep(TFloatFormat::Fixed, 15, 3, ',', design.DeviationDb).c_str());
  return kExitOk;
}

// The noise of every variant and output at the circuit's temperature.
int RunNoise(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  // The noise calculation takes the calculated model, so the ordinary calculation runs first and
  // its failure ends the command.
  const int status = LoadAndCalculate(line.circuit, *model, err);
  if (status != kExitOk) return status;
  TStderrSink sink(err);
  std::shared_ptr<const TNoiseResults> noise;
  try {
    // A second calculation with its own try, since the one in LoadAndCalculate has already been
    // left. It can fail in two ways: by an EFloatError, reported below, or by returning null,
    // which ends with kExitFailed and no message from here.
    noise = CalculateNoise(*model, sink);
  } catch (const EFloatError& fault) {
    ReportError(err, fault.what());
    return kExitFailed;
  }
  if (!noise) return kExitFailed;
  // WriteCsv passes only the model and the file, so the noise results come along by reference;
  // `noise` outlives the call.
  const TCsvWriter write = [&noise](const TCircuitModel& calculated, std::FILE* file) {
    return WriteNoiseCsv(calculated, *noise, file);
  };
  return WriteCsv(*model, line.csvFile, write, out, err);
}

// The step or impulse response over the circuit's time range or [0, --tmax]; what a curve lacks
// is reported, the curves that have values are written.
int RunStep(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const TCsvWriter write = [&line, err](const TCircuitModel& model, std::FILE* file) {
    const TTimeSignal signal = line.impulse ? TTimeSignal::Impulse : TTimeSignal::Step;
    // A tmax that is not above 0 leaves the range to the circuit. With --tmax 2m it is {0, 0.002}.
    const TTimeRange range = line.tmax > 0 ? TTimeRange{0, line.tmax} : ResultsTimeRange(model);
    const TTimeResponse response = ComputeTimeResponse(model, signal, range);
    // The notes go to `err` before the CSV is written, so they do not mix with it when the file is
    // `out`. They do not change the exit status, which depends on the writing alone.
    for (const TTimeCurve& curve : response.Curves) {
      const std::string note = TimeCurveNote(curve);
      if (note.empty()) continue;
      // Format takes one value at a time, so the text passes through it four times, in the order
      // variant, output, node, note.
      std::string text = msg::Format(msg::kTimeCurve, std::to_string(curve.Variant));
      text = msg::Format(text.c_str(), std::to_string(curve.Output));
      text = msg::Format(text.c_str(), std::to_string(curve.Node));
      ReportError(err, msg::Format(text.c_str(), note));
    }
    return WriteTimeResponseCsv(response, file);
  };
  // CalculateRoots takes the place of the full Calculate for this command.
  return RunCsv(line, write, out, err, CalculateRoots);
}

// --tmax T at args[i]; an error text, or empty when taken.
std::string TakeTmax(const std::vector<std::string>& args, std::size_t& i, TCommandLine& line) {
  if (i + 1 == args.size()) return msg::kMissingTmax;
  // Moves the caller's index on to the value, so its loop goes on behind it.
  const std::string& value = args[++i];
  double t = 0;
  // A number must also be finite and above 0: "0" and "-1" are refused with the same message as
  // text that is no number. line.tmax is set only when all three tests pass.
  if (PrefixStrToFloat(value, '.', t) && std::isfinite(t) && t > 0) {
    line.tmax = t;
    return "";
  }
  return msg::Format(msg::kBadTmax, value);
}

// A whole number in [low, high] as the entire argument.
template <typename T>
bool ParseWhole(const std::string& text, T low, T high, T& value) {
  // `low`, `high` and `value` must have the same type, because T is deduced from all three.
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // `at == end` refuses anything behind the number, as in "12x", and `ec` refuses text without a
  // number or one too large for T. from_chars skips no leading blanks and takes no plus sign, so "
  // 5" and "+5" fail too. `value` may already be changed when the result is false.
  return ec == std::errc{} && at == end && value >= low && value <= high;
}

// --samples N or --seed S at args[i]; an error text, or empty when taken.
std::string TakeBandOption(const std::vector<std::string>& args, std::size_t& i,
                           TCommandLine& line) {
  // Read before the index moves on, because args[i] is the value afterwards.
  const bool samples = args[i] == "--samples";
  if (i + 1 == args.size()) return samples ? msg::kMissingSamples : msg::kMissingSeed;
  const std::string& value = args[++i];
  if (samples) {
    // With the lower limit 1, "0" is refused.
    return ParseWhole(value, 1, kMaxSamples, line.samples) ? ""
                                                            : msg::Format(msg::kBadSamples, value);
  }
  // The whole range of the 64-bit type is allowed, and uint64_t{0} gives the lower limit the type
  // of the upper one. A minus sign is refused, since from_chars does not take one for an unsigned
  // type.
  return ParseWhole(value, uint64_t{0}, UINT64_MAX, line.seed)
             ? ""
             : msg::Format(msg::kBadSeed, value);
}

}  // namespace

TBandRequest BatchBandRequest(const TCommandLine& line, const TCircuitModel& model) {
  TBandRequest request;
  // The command's count goes before the one stored with the circuit: with --samples 200 it is 200
  // whatever the circuit says. The seed comes from the command line alone.
  request.Samples = line.samples > 0 ? line.samples : model.Tolerances.Samples;
  request.Seed = line.seed;
  return request;
}

void ReportError(std::FILE* err, const std::string& text) {
  // One form for the batch messages: the program's name, a colon and the text, which WithFullStop
  // finishes.
  std::fprintf(err, "%s: %s\n", PrgName, msg::WithFullStop(text).c_str());
}

int LoadBatchCircuit(const std::string& name, TCircuitModel& model, std::FILE* err) {
  std::error_code ec;
  // Asked before loading so that a folder gets its own message. With an error_code the call does
  // not throw; a name that does not exist gives false and is reported as NotFound below.
  if (std::filesystem::is_directory(name, ec)) {
    ReportError(err, msg::Format(msg::kIsFolder, name));
    return kExitBadInput;
  }
  // A circuit file is known by its section Global, whatever its name.
  TLoadReport report;
  TLoadResult result = LoadCircuit(name, model, report);
  TNetlistRead read;
  // The netlist reader gets its turn only after LoadCircuit said NotCircuit, so a file with the
  // section Global is read as a circuit even if it is named like a netlist.
  const bool netlist = result == TLoadResult::NotCircuit && IsNetlistFile(name);
  // Replaces the first result, so the switch below reports a netlist that cannot be found or read
  // just like a circuit file.
  if (netlist) result = ReadNetlistFile(name, NewCircuitState(), read);
  switch (result) {
    case TLoadResult::NotFound:
      ReportError(err, msg::Format(msg::kFileNotFound, name));
      return kExitBadInput;
    case TLoadResult::Unreadable:
      ReportError(err, msg::Format(msg::kCannotRead, name));
      return kExitBadInput;
    case TLoadResult::NotCircuit:
      ReportError(err, msg::Format(msg::kNotCircuitFile, name));
      return kExitBadInput;
    case TLoadResult::Loaded: break;
  }
  // The netlist was read apart from the model and is checked and taken over only here.
  if (netlist) return TakeNetlist(name, read, model, err);
  for (const TLoadProblem& problem : report) {
    ReportError(err, name + ": " + LoadProblemText(problem));
  }
  // A circuit that was loaded with problems is refused as well: each one is reported, and the
  // status is kExitBadInput. A batch run does not go on to calculate with it.
  return report.empty() ? kExitOk : kExitBadInput;
}

// The model is fit for writing only when this returns kExitOk. A loading fault keeps its own
// status, kExitBadInput, so callers can tell it from a failed calculation, which gives
// kExitFailed.
int LoadAndCalculate(const std::string& name, TCircuitModel& model, std::FILE* err,
                     TCalculation calculate) {
  const int status = LoadBatchCircuit(name, model, err);
  if (status != kExitOk) return status;
  TStderrSink sink(err);
  try {
    // The sink carries the errors that the calculation reports itself, so false needs no message
    // here; the text of an EFloatError would otherwise be lost.
    if (!calculate(model, sink)) return kExitFailed;
  } catch (const EFloatError& fault) {
    ReportError(err, fault.what());
    return kExitFailed;
  }
  // The window's warning, which the numbers alone do not show.
  if (const std::string warning = InstabilityWarning(model); !warning.empty()) {
    // A warning only: the status stays kExitOk and the results are still written.
    ReportError(err, warning);
  }
  return kExitOk;
}

// Must run before any output is opened, because opening with "wb" empties the file and the circuit
// would be gone before it is read.
int RefuseOutputOverInput(const TCommandLine& line, std::FILE* err) {
  const std::string& output = OutputFile(line);
  std::error_code ec;
  // equivalent compares the files and not the spelling, so "a.nwd" and "./a.nwd" count as one. An
  // output that does not exist yet gives false and passes. "-" is taken out first, as it stands
  // for standard output.
  if (output == "-" || !std::filesystem::equivalent(output, line.circuit, ec)) return kExitOk;
  ReportError(err, msg::Format(msg::kOutputIsInput, output));
  return kExitBadInput;
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  // Options may come in any order, so whether these fit the command is settled after the loop. The
  // flags are needed because a value does not show whether it was given: --seed 1 asks for the
  // same seed that holds without the option.
  bool bandOptions = false;
  bool timeOptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Returns at once, so --help wins over whatever follows it, but not over a wrong argument in
    // front of it.
    if (arg == "--help" || arg == "-h") return Only(TCommand::Help);
    if (arg == "--version") return Only(TCommand::Version);
    if (const TOutputOption* option = OutputOption(arg)) {
      // A missing name is reported before a second output option: "--csv a.csv --poles" complains
      // about the file that --poles lacks.
      if (i + 1 == args.size()) return BadArguments(option->missing);
      if (line.command != TCommand::Window) return BadArguments(msg::kOneOutputOnly);
      line.command = option->command;
      // The command is set one line earlier because OutputFile picks the member by it. The next
      // argument is taken as it is, so "-" and names with a leading dash are accepted here.
      OutputFile(line) = args[++i];
    } else if (arg == "--locus") {
      line.locus = true;
    } else if (arg == "--band") {
      line.band = true;
    } else if (arg == "--page") {
      if (i + 1 == args.size()) return BadArguments(msg::kMissingPage);
      line.page = args[++i];
      // The name is checked while parsing, so a wrong sheet is refused before anything is
      // calculated, and the message lists the valid names.
      if (!PaperNamed(line.page)) {
        return BadArguments(msg::Format(msg::kBadPage, line.page) + " (" + PaperNames() + ")");
      }
    } else if (arg == "--impulse") {
      // Sets the option itself and the flag that ties it to --step.
      timeOptions = line.impulse = true;
    } else if (arg == "--tmax") {
      timeOptions = true;
      const std::string error = TakeTmax(args, i, line);
      if (!error.empty()) return BadArguments(error);
    } else if (arg == "--samples" || arg == "--seed") {
      bandOptions = true;
      const std::string error = TakeBandOption(args, i, line);
      if (!error.empty()) return BadArguments(error);
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this test and goes on as a circuit name.
      return BadArguments(msg::Format(msg::kUnknownOption, arg));
    } else if (!line.circuit.empty()) {
      return BadArguments(msg::Format(msg::kTooManyFiles, arg));
    } else {
      line.circuit = arg;
    }
  }
  if (line.locus && line.command != TCommand::Export) {
    return BadArguments(msg::kLocusWithoutExport);
  }
  // Stands before the test of --samples and --seed, which lets line.band pass: "--csv a.csv --band
  // --samples 5 c.nwd" is refused here for the --band.
  if (line.band && line.command != TCommand::Export) return BadArguments(msg::kBandWithoutExport);
  if (!line.page.empty() && line.command != TCommand::Export) {
    return BadArguments(msg::kPageWithoutExport);
  }
  if (timeOptions && line.command != TCommand::Step) return BadArguments(msg::kTimeWithoutStep);
  // Sampling serves two commands: --tolerance, and --export together with --band.
  if (bandOptions && line.command != TCommand::Tolerance && !line.band) {
    return BadArguments(msg::kSamplesWithoutTolerance);
  }
  // Only the window can do without a circuit. For --design the name is that of the file to write,
  // and it is just as necessary.
  if (line.command != TCommand::Window && line.circuit.empty()) {
    return BadArguments(msg::kMissingCircuit);
  }
  return line;
}

// Expects a line from ParseCommandLine and returns the exit status of the program.
int RunBatch(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  if (const int status = RefuseOutputOverInput(line, err); status != kExitOk) return status;
  switch (line.command) {
    case TCommand::Csv: return RunCsv(line, WriteResultsCsv, out, err);
    case TCommand::Measure: return RunCsv(line, WriteMeasuredCsv, out, err);
    // Poles and zeros need only the roots, hence CalculateRoots in place of the full calculation.
    case TCommand::Poles: return RunCsv(line, WritePoleZeroCsv, out, err, CalculateRoots);
    case TCommand::Tolerance: return RunTolerance(line, out, err);
    case TCommand::Noise: return RunNoise(line, out, err);
    case TCommand::Step: return RunStep(line, out, err);
    case TCommand::Spice: return RunSpice(line, out, err);
    case TCommand::Design: return RunDesign(line, out, err);
    case TCommand::Help: std::fputs(UsageText().c_str(), out); return kExitOk;
    case TCommand::Version: std::fprintf(out, "%s\n", VersionName(3).c_str());
      return kExitOk;
    // Leaves the switch for the two messages below it, the error and the hint to the help.
    case TCommand::BadArguments: break;
    case TCommand::Window:
    // Neither command is carried out here; the status comes back without a message.
    case TCommand::Export: return kExitBadInput;
  }
  ReportError(err, line.error);
  std::fprintf(err, "%s\n", msg::Format(msg::kSeeHelp, PrgName).c_str());
  return kExitBadInput;
}

std::string UsageText() {
  const std::string name = PrgName;
  // Eight is the length of "Aufruf: ", so with a name of 5 letters the further lines are indented
  // by 13.
  const std::string indent(name.size() + 8, ' ');
  return "Aufruf: " + name + " [DATEI.nwd|NETZLISTE.cir]\n" +
         indent + name + " --csv AUSGABE.csv DATEI.nwd\n" +
         indent + name + " --measure AUSGABE.csv DATEI.nwd\n" +
         indent + name + " --poles AUSGABE.csv DATEI.nwd\n" +
         indent + name + " --tolerance AUSGABE.csv [--samples N] [--seed S] DATEI.nwd\n" +
         indent + name + " --noise AUSGABE.csv DATEI.nwd\n" +
         indent + name + " --step AUSGABE.csv [--impulse] [--tmax T] DATEI.nwd\n" +
         indent + name + " --export BILD.svg|.pdf|.png|.emf [--locus] [--band [--samples N]\n" +
         indent + "         [--seed S]] [--page SEITE] DATEI.nwd\n" +
         indent + name + " --spice NETZLISTE.cir DATEI.nwd\n" +
         indent + name + " --design \"FILTER\" DATEI.nwd\n" +
         indent + name + " --help | --version\n"
         "\n"
         "  --csv AUSGABE.csv  berechnet die Schaltung ohne Fenster und schreibt alle Varianten\n"
         "                     und Ausgänge mit der Gruppenlaufzeit als CSV (\"-\" schreibt auf\n"
         "                     die Standardausgabe)\n"
         "  --measure AUSGABE.csv\n"
         "                     berechnet die Schaltung ohne Fenster und schreibt die Kennwerte\n"
         "                     jeder Variante und jedes Ausgangs als CSV: Verstärkung, Maximum,\n"
         "                     -3-dB-Frequenzen, 0-dB-Frequenz mit Phasenreserve, -180°-Frequenz\n"
         "                     mit Amplitudenreserve, dazu die Kennwerte der Sprungantwort:\n"
         "                     Endwert, Überschwingen, Anstiegszeit 10–90 %, Verzögerung bis\n"
         "                     50 %, Einschwingzeit auf 2 % und 1 % (\"-\" schreibt auf die\n"
         "                     Standardausgabe)\n"
         "  --poles AUSGABE.csv\n"
         "                     berechnet die Schaltung ohne Fenster und schreibt Pole,\n"
         "                     Nullstellen und Verstärkung K von H(s) = K·∏(s − z)/∏(s − p)\n"
         "                     jeder Variante und jedes Ausgangs als CSV: Wurzel s in 1/s,\n"
         "                     f = |s|/2π, Güte Q (\"-\" schreibt auf die Standardausgabe)\n"
         "  --tolerance AUSGABE.csv\n"
         "                     berechnet das Toleranzband der ersten Variante ohne Fenster: N\n"
         "                     Schaltungen mit zufälligen Bauteilwerten innerhalb ihrer\n"
         "                     Toleranzen, je Ausgang und Frequenz Betrag und Phase mit\n"
         "                     kleinstem und größtem Wert als CSV (\"-\" schreibt auf die\n"
         "                     Standardausgabe)\n"
         "  --noise AUSGABE.csv\n"
         "                     berechnet das Rauschen jeder Variante und jedes Ausgangs ohne\n"
         "                     Fenster bei der Temperatur der Schaltung (27 °C ohne Angabe): je\n"
         "                     Frequenz die Rauschdichte am Ausgang und auf den Eingang bezogen\n"
         "                     in V/√Hz, dann der Anteil jeder Quelle (Widerstand, e_n und i_n\n"
         "                     der OPs) und das über den Bereich integrierte Rauschen in V als\n"
         "                     CSV (\"-\" schreibt auf die Standardausgabe)\n"
         "  --step AUSGABE.csv\n"
         "                     berechnet ohne Fenster die Sprungantwort jeder Variante und\n"
         "                     jedes Ausgangs exakt an 501 Zeitpunkten und schreibt sie als\n"
         "                     CSV (\"-\" schreibt auf die Standardausgabe); der Zeitbereich ist\n"
         "                     der der Schaltung (automatisch: zehn Zeitkonstanten des\n"
         "                     langsamsten Pols)\n"
         "  --impulse          mit --step: die Impulsantwort statt der Sprungantwort\n"
         "  --tmax T           mit --step: der Zeitbereich von 0 bis T Sekunden (etwa 0.002\n"
         "                     oder 2m)\n"
         "  --samples N        mit --tolerance oder --band: die Zahl der Stichproben (1 bis\n"
         "                     100000; sonst die der Schaltung, 500 ohne Angabe)\n"
         "  --seed S           mit --tolerance oder --band: der Startwert der Zufallszahlen\n"
         "                     (sonst 1); derselbe Startwert gibt dasselbe Band\n"
         "  --export BILD      berechnet die Schaltung ohne Fenster und zeichnet das Diagramm\n"
         "                     in wahrer Größe als SVG, PDF, PNG oder EMF (nach der Endung)\n"
         "  --locus            mit --export: die Ortskurve statt des Bode-Diagramms\n"
         "  --band             mit --export: das Toleranzband der ersten Variante unter den\n"
         "                     Kurven des Bode-Diagramms\n"
         "  --page SEITE       mit --export: das Blatt, auf dem die Seite liegt (A4, A5, Letter;\n"
         "                     ein L dahinter quer, etwa A4L); sonst die Seite des Druckers\n"
         "  --spice NETZLISTE.cir\n"
         "                     schreibt die Schaltung als SPICE-Netzliste, die ngspice -b mit\n"
         "                     demselben Frequenzbereich rechnet; jede Variante kommt in die\n"
         "                     Datei NETZLISTE-ac.txt (\"-\" schreibt auf die Standardausgabe)\n"
         "  --design FILTER    entwirft ein Filter und schreibt es als Schaltung DATEI.nwd;\n"
         "                     die Stufen mit Soll- und erreichtem f0 und Q kommen auf die\n"
         "                     Standardausgabe. FILTER sind Wörter in beliebiger Reihenfolge,\n"
         "                     groß oder klein, etwa \"butterworth tiefpass n=4 fc=1k sallen-key\n"
         "                     E24 r=10k\":\n"
         "                       butterworth, tschebyscheff|chebyshev [ripple=0,5],\n"
         "                       bessel (-3 dB bei fc), bessel-laufzeit|bessel-delay (Laufzeit\n"
         "                       1/(2π·fc)), linkwitz-riley (gerade Ordnung, -6 dB bei fc)\n"
         "                       tiefpass|lowpass, hochpass|highpass, bandpass, bandsperre|\n"
         "                       bandstop (2. Ordnung, f0= mit q= oder bw=)\n"
         "                       n=1…10, oder fs=F as=DB [ap=DB]: die kleinste Ordnung mit\n"
         "                       höchstens ap (3 dB, Tschebyscheff: die Welligkeit) bis fc und\n"
         "                       mindestens as ab fs\n"
         "                       fc=F (f0=F)\n"
         "                       sallen-key (Verstärkung 1), sallen-key-gleich|sallen-key-equal\n"
         "                       (gleiche Bauteile), mfb (Mehrfachgegenkopplung), lc (LC-Kette,\n"
         "                       Butterworth und Tschebyscheff)\n"
         "                       E6, E12, E24, E48, E96 (ohne: Werte ungerundet)\n"
         "                       r=R oder c=C (sonst r=10k), OP a=A0 fg=F (sonst 10M und 20)\n"
         "  --help             zeigt diese Hilfe\n"
         "  --version          zeigt die Programmversion\n"
         "\n"
         "Statt DATEI.nwd nimmt jeder Aufruf auch eine SPICE-Netzliste (.cir, .sp, .net): R, L,\n"
         "C, Operationsverstärker (OPAMP wie bei --spice oder eine Quelle E gegen Masse), eine\n"
         "Spannungsquelle mit AC-Wert als Eingang, die Ausgänge aus .print ac v(...), der\n"
         "Bereich aus .ac; Knotennamen sind Zahlen bis 25 oder Wörter, 0 und gnd sind Masse.\n"
         "\n"
         "Rückgabewert: 0 Erfolg, 1 Fehler bei Berechnung oder Ausgabe,\n"
         "              2 falsche Argumente, unlesbare oder fehlerhafte Schaltungsdatei oder\n"
         "                eine Ausgabe auf die Schaltungsdatei\n";
}
