#include "app/cli/batch_mode.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/analysis/characteristics.h"
#include "core/analysis/step_values.h"
#include "core/analysis/time_response.h"
#include "core/analysis/tolerance_band.h"
#include "core/base/file_io.h"
#include "core/base/float_error.h"
#include "core/base/message_sink.h"
#include "core/base/messages.h"
#include "core/base/program_info.h"
#include "core/engine/sweep.h"
#include "core/io/characteristics_csv.h"
#include "core/io/circuit_file.h"
#include "core/io/csv_export.h"
#include "core/io/netlist_file.h"
#include "core/io/netlist_messages.h"
#include "core/io/netlist_writer.h"
#include "core/io/pole_zero_csv.h"
#include "core/io/time_csv.h"
#include "core/io/tolerance_csv.h"
#include "core/model/number_utils.h"

namespace {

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
  void ShowError(const std::string& /*caption*/, const std::string& text) override {
    ReportError(err_, text);
  }

 private:
  std::FILE* err_;
};

// Writes the CSV file of a batch command ("-": `out`) from the calculated model.
using TCsvWriter = std::function<bool(const TCircuitModel& model, std::FILE* file)>;

int WriteCsv(const TCircuitModel& model, const std::string& name, const TCsvWriter& write,
             std::FILE* out, std::FILE* err) {
  const bool toStdout = name == "-";
  std::FILE* file = toStdout ? out : std::fopen(name.c_str(), "wb");
  bool ok = file != nullptr && write(model, file);
  if (file != nullptr && !toStdout) ok = std::fclose(file) == 0 && ok;
  if (ok) return kExitOk;
  ReportError(err, msg::Format(msg::kCannotWrite, toStdout ? msg::kStandardOutput : name));
  return kExitFailed;
}

int RunCsv(const TCommandLine& line, const TCsvWriter& write, std::FILE* out, std::FILE* err,
           TCalculation calculate = Calculate) {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  const int status = LoadAndCalculate(line.circuit, *model, err, calculate);
  return status != kExitOk ? status : WriteCsv(*model, line.csvFile, write, out, err);
}

bool WriteMeasuredCsv(const TCircuitModel& model, std::FILE* file) {
  return WriteCharacteristicsCsv(MeasureCharacteristics(model), MeasureStepResponses(model),
                                 file);
}

// Takes a netlist that was read into the model, or reports why not.
int TakeNetlist(const std::string& name, const TNetlistRead& read, TCircuitModel& model,
                std::FILE* err) {
  for (const TNetlistError& error : read.Errors) ReportError(err, name + ": " + error.Text);
  if (!read.Errors.empty()) return kExitBadInput;
  const char* missing = !read.InputGiven     ? msg::kNetNoInput
                        : !read.OutputsGiven ? msg::kNetNoOutputs
                                             : nullptr;
  if (missing != nullptr) {
    ReportError(err, name + ": " + missing);
    return kExitBadInput;
  }
  model.ResetToNewCircuit();
  static_cast<TCircuitState&>(model) = read.Circuit;
  return kExitOk;
}

// The circuit as a SPICE netlist; "-" writes it to `out`, its results file then named after the
// circuit.
int RunSpice(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  const int status = LoadBatchCircuit(line.circuit, *model, err);
  if (status != kExitOk) return status;
  if (line.spiceFile != "-") {
    try {
      SaveSpiceNetlist(line.spiceFile, *model);
      return kExitOk;
    } catch (const EWriteError& e) {
      ReportError(err, e.what());
      return kExitFailed;
    }
  }
  const std::string text = SpiceNetlist(*model, SpiceResultsFile(line.circuit));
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

constexpr TOutputOption kOutputOptions[] = {
    {"--csv", TCommand::Csv, msg::kMissingCsvFile},
    {"--measure", TCommand::Measure, msg::kMissingMeasureFile},
    {"--poles", TCommand::Poles, msg::kMissingPolesFile},
    {"--tolerance", TCommand::Tolerance, msg::kMissingToleranceFile},
    {"--step", TCommand::Step, msg::kMissingStepFile},
    {"--export", TCommand::Export, msg::kMissingExportFile},
    {"--spice", TCommand::Spice, msg::kMissingSpiceFile},
};

const TOutputOption* OutputOption(const std::string& arg) {
  for (const TOutputOption& option : kOutputOptions) {
    if (arg == option.name) return &option;
  }
  return nullptr;
}

std::string& OutputFile(TCommandLine& line) {
  switch (line.command) {
    case TCommand::Export: return line.exportFile;
    case TCommand::Spice: return line.spiceFile;
    default: return line.csvFile;
  }
}

// The tolerance band of the first variant with the command's samples and seed.
int RunTolerance(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const TCsvWriter write = [&line](const TCircuitModel& model, std::FILE* file) {
    const auto band = std::make_unique<TToleranceBand>();
    ComputeToleranceBand(model, BatchBandRequest(line, model), *band);
    return WriteToleranceCsv(model, *band, file);
  };
  return RunCsv(line, write, out, err);
}

// The step or impulse response over the circuit's time range or [0, --tmax]; what a curve lacks
// is reported, the curves that have values are written.
int RunStep(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const TCsvWriter write = [&line, err](const TCircuitModel& model, std::FILE* file) {
    const TTimeSignal signal = line.impulse ? TTimeSignal::Impulse : TTimeSignal::Step;
    const TTimeRange range = line.tmax > 0 ? TTimeRange{0, line.tmax} : ResultsTimeRange(model);
    const TTimeResponse response = ComputeTimeResponse(model, signal, range);
    for (const TTimeCurve& curve : response.Curves) {
      const std::string note = TimeCurveNote(curve);
      if (note.empty()) continue;
      std::string text = msg::Format(msg::kTimeCurve, std::to_string(curve.Variant));
      text = msg::Format(text.c_str(), std::to_string(curve.Output));
      text = msg::Format(text.c_str(), std::to_string(curve.Node));
      ReportError(err, msg::Format(text.c_str(), note));
    }
    return WriteTimeResponseCsv(response, file);
  };
  return RunCsv(line, write, out, err, CalculateRoots);
}

// --tmax T at args[i]; an error text, or empty when taken.
std::string TakeTmax(const std::vector<std::string>& args, std::size_t& i, TCommandLine& line) {
  if (i + 1 == args.size()) return msg::kMissingTmax;
  const std::string& value = args[++i];
  double t = 0;
  if (PrefixStrToFloat(value, '.', t) && std::isfinite(t) && t > 0) {
    line.tmax = t;
    return "";
  }
  return msg::Format(msg::kBadTmax, value);
}

// A whole number in [low, high] as the entire argument.
template <typename T>
bool ParseWhole(const std::string& text, T low, T high, T& value) {
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc{} && at == end && value >= low && value <= high;
}

// --samples N or --seed S at args[i]; an error text, or empty when taken.
std::string TakeBandOption(const std::vector<std::string>& args, std::size_t& i,
                           TCommandLine& line) {
  const bool samples = args[i] == "--samples";
  if (i + 1 == args.size()) return samples ? msg::kMissingSamples : msg::kMissingSeed;
  const std::string& value = args[++i];
  if (samples) {
    return ParseWhole(value, 1, kMaxSamples, line.samples) ? ""
                                                            : msg::Format(msg::kBadSamples, value);
  }
  return ParseWhole(value, uint64_t{0}, UINT64_MAX, line.seed)
             ? ""
             : msg::Format(msg::kBadSeed, value);
}

}  // namespace

TBandRequest BatchBandRequest(const TCommandLine& line, const TCircuitModel& model) {
  TBandRequest request;
  request.Samples = line.samples > 0 ? line.samples : model.Tolerances.Samples;
  request.Seed = line.seed;
  return request;
}

void ReportError(std::FILE* err, const std::string& text) {
  std::fprintf(err, "%s: %s\n", PrgName, msg::WithFullStop(text).c_str());
}

int LoadBatchCircuit(const std::string& name, TCircuitModel& model, std::FILE* err) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) {
    ReportError(err, msg::Format(msg::kIsFolder, name));
    return kExitBadInput;
  }
  const bool netlist = IsNetlistFile(name);
  TNetlistRead read;
  switch (netlist ? ReadNetlistFile(name, NewCircuitState(), read) : LoadCircuit(name, model)) {
    case TLoadResult::NotFound:
      ReportError(err, msg::Format(msg::kFileNotFound, name));
      return kExitBadInput;
    case TLoadResult::Unreadable:
      ReportError(err, msg::Format(msg::kCannotRead, name));
      return kExitBadInput;
    case TLoadResult::Loaded: break;
  }
  return netlist ? TakeNetlist(name, read, model, err) : kExitOk;
}

int LoadAndCalculate(const std::string& name, TCircuitModel& model, std::FILE* err,
                     TCalculation calculate) {
  const int status = LoadBatchCircuit(name, model, err);
  if (status != kExitOk) return status;
  TStderrSink sink(err);
  try {
    return calculate(model, sink) ? kExitOk : kExitFailed;
  } catch (const EFloatError& fault) {
    ReportError(err, fault.what());
    return kExitFailed;
  }
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  bool bandOptions = false;
  bool timeOptions = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return Only(TCommand::Help);
    if (arg == "--version") return Only(TCommand::Version);
    if (const TOutputOption* option = OutputOption(arg)) {
      if (i + 1 == args.size()) return BadArguments(option->missing);
      if (line.command != TCommand::Window) return BadArguments(msg::kOneOutputOnly);
      line.command = option->command;
      OutputFile(line) = args[++i];
    } else if (arg == "--locus") {
      line.locus = true;
    } else if (arg == "--band") {
      line.band = true;
    } else if (arg == "--impulse") {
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
  if (line.band && line.command != TCommand::Export) return BadArguments(msg::kBandWithoutExport);
  if (timeOptions && line.command != TCommand::Step) return BadArguments(msg::kTimeWithoutStep);
  if (bandOptions && line.command != TCommand::Tolerance && !line.band) {
    return BadArguments(msg::kSamplesWithoutTolerance);
  }
  if (line.command != TCommand::Window && line.circuit.empty()) {
    return BadArguments(msg::kMissingCircuit);
  }
  return line;
}

int RunBatch(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  switch (line.command) {
    case TCommand::Csv: return RunCsv(line, WriteResultsCsv, out, err);
    case TCommand::Measure: return RunCsv(line, WriteMeasuredCsv, out, err);
    case TCommand::Poles: return RunCsv(line, WritePoleZeroCsv, out, err, CalculateRoots);
    case TCommand::Tolerance: return RunTolerance(line, out, err);
    case TCommand::Step: return RunStep(line, out, err);
    case TCommand::Spice: return RunSpice(line, out, err);
    case TCommand::Help: std::fputs(UsageText().c_str(), out); return kExitOk;
    case TCommand::Version: std::fprintf(out, "%s\n", VersionName(3).c_str());
      return kExitOk;
    case TCommand::BadArguments: break;
    case TCommand::Window:
    case TCommand::Export: return kExitBadInput;
  }
  ReportError(err, line.error);
  std::fprintf(err, "%s\n", msg::Format(msg::kSeeHelp, PrgName).c_str());
  return kExitBadInput;
}

std::string UsageText() {
  const std::string name = PrgName;
  const std::string indent(name.size() + 8, ' ');
  return "Aufruf: " + name + " [DATEI.nwd|NETZLISTE.cir]\n" +
         indent + name + " --csv AUSGABE.csv DATEI.nwd\n" +
         indent + name + " --measure AUSGABE.csv DATEI.nwd\n" +
         indent + name + " --poles AUSGABE.csv DATEI.nwd\n" +
         indent + name + " --tolerance AUSGABE.csv [--samples N] [--seed S] DATEI.nwd\n" +
         indent + name + " --step AUSGABE.csv [--impulse] [--tmax T] DATEI.nwd\n" +
         indent + name + " --export BILD.svg|.pdf|.png|.emf [--locus] [--band [--samples N]\n" +
         indent + "         [--seed S]] DATEI.nwd\n" +
         indent + name + " --spice NETZLISTE.cir DATEI.nwd\n" +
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
         "  --spice NETZLISTE.cir\n"
         "                     schreibt die Schaltung als SPICE-Netzliste, die ngspice -b mit\n"
         "                     demselben Frequenzbereich rechnet; jede Variante kommt in die\n"
         "                     Datei NETZLISTE-ac.txt (\"-\" schreibt auf die Standardausgabe)\n"
         "  --help             zeigt diese Hilfe\n"
         "  --version          zeigt die Programmversion\n"
         "\n"
         "Statt DATEI.nwd nimmt jeder Aufruf auch eine SPICE-Netzliste (.cir, .sp, .net): R, L,\n"
         "C, Operationsverstärker (OPAMP wie bei --spice oder eine Quelle E gegen Masse), eine\n"
         "Spannungsquelle mit AC-Wert als Eingang, die Ausgänge aus .print ac v(...), der\n"
         "Bereich aus .ac; Knotennamen sind Zahlen bis 25 oder Wörter, 0 und gnd sind Masse.\n"
         "\n"
         "Rückgabewert: 0 Erfolg, 1 Fehler bei Berechnung oder Ausgabe,\n"
         "              2 falsche Argumente oder unlesbare Schaltungsdatei\n";
}
