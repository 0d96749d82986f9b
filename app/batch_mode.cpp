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

TCommandLine BadArguments(const std::string& error) {
  TCommandLine line;
  line.command = TCommand::BadArguments;
  line.error = error;
  return line;
}

// Batch messages are lines on standard error, shown as the window's error handler shows them.
void Report(std::FILE* err, const std::string& text) {
  std::fprintf(err, "%s: %s\n", PrgName, msg::WithFullStop(text).c_str());
}

class TStderrSink : public TMessageSink {
 public:
  explicit TStderrSink(std::FILE* err) : err_(err) {}
  void ShowError(const std::string& /*caption*/, const std::string& text) override {
    Report(err_, text);
  }

 private:
  std::FILE* err_;
};

// Loads and computes the circuit; the status when that failed, else kExitOk.
int LoadAndCalculate(const std::string& name, TCircuitModel& model, std::FILE* err) {
  std::error_code ec;
  if (std::filesystem::is_directory(name, ec)) {
    Report(err, msg::Format(msg::kIsFolder, name));
    return kExitBadInput;
  }
  TCircuitView view;  // computes nothing on loading; that follows here
  switch (LoadCircuit(name, model, view)) {
    case TLoadResult::NotFound:
      Report(err, msg::Format(msg::kFileNotFound, name));
      return kExitBadInput;
    case TLoadResult::Unreadable:
      Report(err, msg::Format(msg::kCannotRead, name));
      return kExitBadInput;
    case TLoadResult::Loaded: break;
  }
  TStderrSink sink(err);
  try {
    return Calculate(model, sink) ? kExitOk : kExitFailed;
  } catch (const EFloatError& fault) {
    Report(err, fault.what());
    return kExitFailed;
  }
}

int WriteCsv(const TCircuitModel& model, const std::string& name, std::FILE* out,
             std::FILE* err) {
  const bool toStdout = name == "-";
  std::FILE* file = toStdout ? out : std::fopen(name.c_str(), "wb");
  bool ok = file != nullptr && WriteResultsCsv(model, file);
  if (file != nullptr && !toStdout) ok = std::fclose(file) == 0 && ok;
  if (ok) return kExitOk;
  Report(err, msg::Format(msg::kCannotWrite, toStdout ? msg::kStandardOutput : name));
  return kExitFailed;
}

int RunCsv(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  const auto model = std::make_unique<TCircuitModel>();  // over a megabyte of results
  const int status = LoadAndCalculate(line.circuit, *model, err);
  return status != kExitOk ? status : WriteCsv(*model, line.csvFile, out, err);
}

}  // namespace

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  TCommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return TCommandLine{TCommand::Help, {}, {}, {}};
    if (arg == "--version") return TCommandLine{TCommand::Version, {}, {}, {}};
    if (arg == "--csv") {
      if (i + 1 == args.size()) return BadArguments(msg::kMissingCsvFile);
      line.command = TCommand::Csv;
      line.csvFile = args[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      return BadArguments(msg::Format(msg::kUnknownOption, arg));
    } else if (!line.circuit.empty()) {
      return BadArguments(msg::Format(msg::kTooManyFiles, arg));
    } else {
      line.circuit = arg;
    }
  }
  if (line.command == TCommand::Csv && line.circuit.empty()) {
    return BadArguments(msg::kMissingCircuit);
  }
  return line;
}

int RunBatch(const TCommandLine& line, std::FILE* out, std::FILE* err) {
  switch (line.command) {
    case TCommand::Csv: return RunCsv(line, out, err);
    case TCommand::Help: std::fputs(UsageText().c_str(), out); return kExitOk;
    case TCommand::Version: std::fprintf(out, "%s (Vers. %s)\n", PrgName, TARVOLIN_VERSION);
      return kExitOk;
    case TCommand::BadArguments: break;
    case TCommand::Window: return kExitBadInput;
  }
  Report(err, line.error);
  std::fprintf(err, "%s\n", msg::kSeeHelp);
  return kExitBadInput;
}

std::string UsageText() {
  return "Aufruf: Tarvolin [DATEI.nwd]\n"
         "       Tarvolin --csv AUSGABE.csv DATEI.nwd\n"
         "       Tarvolin --help | --version\n"
         "\n"
         "  --csv AUSGABE.csv  berechnet die Schaltung ohne Fenster und schreibt alle Varianten\n"
         "                     und Ausgänge als CSV (\"-\" schreibt auf die Standardausgabe)\n"
         "  --help             zeigt diese Hilfe\n"
         "  --version          zeigt die Programmversion\n"
         "\n"
         "Rückgabewert: 0 Erfolg, 1 Fehler bei Berechnung oder Ausgabe,\n"
         "              2 falsche Argumente oder unlesbare Schaltungsdatei\n";
}
