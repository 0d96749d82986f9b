// Whole runs of the program and of ngspice on the same circuit, as a user of either waits for the
// results: the program's `--csv /dev/null` and `ngspice -b` on the netlist the program exports,
// the two in turn, for the worst case and a random circuit of 50 parts with 21 variants. Each run
// starts the process, reads the circuit, computes every variant and writes the results as text.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/bench_fixture.h"
#include "core/io/circuit_file.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using TCommand = std::vector<std::string>;

// Starts the command in the folder, reading from and writing to /dev/null; 0 when it did not start.
pid_t StartQuietly(const TCommand& command, const fs::path& folder) {
  std::vector<char*> argv;
  for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = 0;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

bool ExitsWithZero(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The command's seconds from start to exit; negative when it failed.
double TimedRun(const TCommand& command, const fs::path& folder) {
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = StartQuietly(command, folder);
  const bool ok = pid > 0 && ExitsWithZero(pid);
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  return ok ? elapsed.count() : -1;
}

// A circuit file, in a folder of its own with the netlist the program exports from it; ngspice
// runs in that folder, where its results file goes.
class TComparison {
 public:
  explicit TComparison(const std::string& circuitFile)
      : csv_{TARVOLIN_EXE, "--csv", "/dev/null", circuitFile} {
    if (TimedRun({TARVOLIN_EXE, "--spice", "netz.cir", circuitFile}, Folder()) < 0) {
      throw std::runtime_error("no netlist of " + circuitFile);
    }
  }

  const fs::path& Folder() const { return folder_.Path(); }
  const TCommand& Csv() const { return csv_; }
  const TCommand& Ngspice() const { return ngspice_; }

 private:
  TTempFolder folder_{"process-bench"};
  const TCommand csv_;
  const TCommand ngspice_{"ngspice", "-b", "netz.cir"};
};

// The benchmark's time is the program's; the counters give ngspice's time in ms and how many
// times longer it takes.
void Compare(benchmark::State& state, const TComparison& comparison) {
  double program = 0;
  double simulator = 0;
  for (auto _ : state) {
    const double ours = TimedRun(comparison.Csv(), comparison.Folder());
    const double theirs = TimedRun(comparison.Ngspice(), comparison.Folder());
    if (ours < 0 || theirs < 0) {
      state.SkipWithError(ours < 0 ? "the program failed" : "ngspice failed (is it installed?)");
      return;
    }
    state.SetIterationTime(ours);
    program += ours;
    simulator += theirs;
  }
  state.counters["ngspice_ms"] =
      benchmark::Counter(simulator * 1E3, benchmark::Counter::kAvgIterations);
  state.counters["ngspice/Tarvolin"] = simulator / program;
}

void Process(benchmark::State& state, const char* fixture) {
  Compare(state, TComparison(FixturePath(fixture)));
}

// The random circuit goes through the circuit file writer, as the user would save it.
void Process(benchmark::State& state, int parts) {
  const TTempFolder folder("process-circuit");
  const std::string file = (folder.Path() / "random.nwd").string();
  SaveCircuit(file, *RandomFixture(parts), TSaveMode::Replace);
  Compare(state, TComparison(file));
}

// A pair of runs takes a third of a second: a fixed few of them, and the medians, since other
// programs share the cores.
void Runs(benchmark::internal::Benchmark* family) {
  family->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5)->Repetitions(5);
  family->ReportAggregatesOnly(true);
}

BENCHMARK_CAPTURE(Process, WorstCase, "worst.nwd")->Apply(Runs);
BENCHMARK_CAPTURE(Process, Random50, 50)->Apply(Runs);

}  // namespace
