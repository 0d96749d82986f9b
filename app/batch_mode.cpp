/*
 * Turns the program's arguments into a TCommandLine and runs the commands that need no window,
 * with results going to `out` or a named file and messages to `err`. ParseCommandLine comes first
 * and prints nothing: a wrong argument yields a BadArguments line whose text RunBatch reports
 * later. For CSV output the path is RunCsv, LoadAndCalculate, WriteCsv, and the first status other
 * than kExitOk ends it and becomes the exit status.
 */
#include "app/batch_mode.h"

#include <filesystem>
#include <memory>

#include "core/circuit_file.h"
#include "core/csv_export.h"
#include "core/float_error.h"
#include "core/message_sink.h"
#include "core/messages.h"
#include "core/program_info.h"
#include "core/sweep.h"

namespace {

// Starts from a fresh line, so options parsed before a --help or a wrong argument do not carry
// over into the result.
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
  // The caption is dropped; the text goes out in the same form as the other batch errors.
  void ShowError(const std::string& /*caption*/, const std::string& text) override {
    ReportError(err_, text);
  }

 private:
  std::FILE* err_;
};

int WriteCsv(const TCircuitModel& model, const std::string& name, std::FILE* out,
             std::FILE* err) {
  const bool toStdout = name == "-";
  std::FILE* file = toStdout ? out : std::fopen(name.c_str(), "wb");
  bool ok = file != nullptr && WriteResultsCsv(model, file);
  // fclose stands before `&& ok` so that the file is closed even after a failed write. Its result
  // counts too, because buffered data may reach the disk only then. Standard output is left open
  // for the caller.
  if (file != nullptr && !toStdout) ok = std::fclose(file) == 0 && ok;
  if (ok) return kExitOk;
  ReportError(err, msg::Format(msg::kCannotWrite, toStdout ? msg::kStandardOutput : name));
  return kExitFailed;
}

int RunCsv(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  TCircuitView view;  // computes nothing on loading; that follows here
  const int status = LoadAndCalculate(line.circuit, *model, view, err);
  return status != kExitOk ? status : WriteCsv(*model, line.csvFile, out, err);
}

}  // namespace

void ReportError(std::FILE* err, const std::string& text) {
  std::fprintf(err, "%s: %s\n", PrgName, msg::WithFullStop(text).c_str());
}

int LoadAndCalculate(const std::string& name, TCircuitModel& model, TCircuitView& view,
                     std::FILE* err) {
  std::error_code ec;
  // With an error_code this does not throw; a name that does not exist gives false and is left to
  // LoadCircuit to report.
  if (std::filesystem::is_directory(name, ec)) {
    ReportError(err, msg::Format(msg::kIsFolder, name));
    return kExitBadInput;
  }
  switch (LoadCircuit(name, model, view)) {
    case TLoadResult::NotFound:
      ReportError(err, msg::Format(msg::kFileNotFound, name));
      return kExitBadInput;
    case TLoadResult::Unreadable:
      ReportError(err, msg::Format(msg::kCannotRead, name));
      return kExitBadInput;
    case TLoadResult::Loaded: break;
  }
  TStderrSink sink(err);
  try {
    // What Calculate reports goes through the sink, so a false result needs no further message
    // here; an EFloatError does.
    return Calculate(model, sink) ? kExitOk : kExitFailed;
  } catch (const EFloatError& fault) {
    ReportError(err, fault.what());
    return kExitFailed;
  }
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return Only(TCommand::Help);
    if (arg == "--version") return Only(TCommand::Version);
    if (arg == "--csv" || arg == "--export") {
      const bool csv = arg == "--csv";
      if (i + 1 == args.size()) {
        // The name is the next argument whatever it looks like, so "-" is taken here and does not
        // reach the test for unknown options.
        return BadArguments(csv ? msg::kMissingCsvFile : msg::kMissingExportFile);
      }
      // A command other than Window means that an output option was already taken, so even the
      // same option twice is refused.
      if (line.command != TCommand::Window) return BadArguments(msg::kOneOutputOnly);
      line.command = csv ? TCommand::Csv : TCommand::Export;
      (csv ? line.csvFile : line.exportFile) = args[++i];
    } else if (arg == "--locus") {
      line.locus = true;
    } else if (arg.size() > 1 && arg[0] == '-') {
      return BadArguments(msg::Format(msg::kUnknownOption, arg));
    } else if (!line.circuit.empty()) {
      return BadArguments(msg::Format(msg::kTooManyFiles, arg));
    } else {
      line.circuit = arg;
    }
  }
  // Checked after the loop because --locus may stand before --export.
  if (line.locus && line.command != TCommand::Export) {
    return BadArguments(msg::kLocusWithoutExport);
  }
  if (line.command != TCommand::Window && line.circuit.empty()) {
    return BadArguments(msg::kMissingCircuit);
  }
  return line;
}

int RunBatch(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  switch (line.command) {
    case TCommand::Csv: return RunCsv(line, out, err);
    case TCommand::Help: std::fputs(UsageText().c_str(), out); return kExitOk;
    case TCommand::Version: std::fprintf(out, "%s\n", VersionName(3).c_str());
      return kExitOk;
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
  // Eight is the length of "Aufruf: ", so the further lines are indented by that and the name
  // together.
  const std::string indent(name.size() + 8, ' ');
  return "Aufruf: " + name + " [DATEI.nwd]\n" +
         indent + name + " --csv AUSGABE.csv DATEI.nwd\n" +
         indent + name + " --export BILD.svg|.pdf|.png|.emf [--locus] DATEI.nwd\n" +
         indent + name + " --help | --version\n"
         "\n"
         "  --csv AUSGABE.csv  berechnet die Schaltung ohne Fenster und schreibt alle Varianten\n"
         "                     und Ausgänge als CSV (\"-\" schreibt auf die Standardausgabe)\n"
         "  --export BILD      berechnet die Schaltung ohne Fenster und zeichnet das Diagramm\n"
         "                     in wahrer Größe als SVG, PDF, PNG oder EMF (nach der Endung)\n"
         "  --locus            mit --export: die Ortskurve statt des Bode-Diagramms\n"
         "  --help             zeigt diese Hilfe\n"
         "  --version          zeigt die Programmversion\n"
         "\n"
         "Rückgabewert: 0 Erfolg, 1 Fehler bei Berechnung oder Ausgabe,\n"
         "              2 falsche Argumente oder unlesbare Schaltungsdatei\n";
}
