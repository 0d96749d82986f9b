#include "core/base/thread_team.h"

#include <sched.h>

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The cores this process may run on (taskset, a container's share), which may be fewer than the
// machine has: more threads than those only take turns.
int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

void RunOnCores(int tasks, const std::function<void()>& work) {
  RunOnThreads(UsableCores(), tasks, work);
}

void RunOnThreads(int threads, int tasks, const std::function<void()>& work) {
  std::vector<std::thread> helpers;
  for (int t = 1; t < std::min(threads, tasks); ++t) {
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;  // fewer threads only make it slower
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}
