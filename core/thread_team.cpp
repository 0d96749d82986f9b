/*
 * Runs the same work on several threads, the caller's included, and returns once all have
 * finished.
 */
#include "core/thread_team.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

void RunOnCores(int tasks, const std::function<void()>& work) {
  RunOnThreads(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())), tasks, work);
}

void RunOnThreads(int threads, int tasks, const std::function<void()>& work) {
  std::vector<std::thread> helpers;
  // Counts from 1 because the caller works too: 8 threads and 3 tasks start two helpers.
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
