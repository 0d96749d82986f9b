#pragma once

#include <functional>

// Runs `work` on the calling thread and on up to min(cores, tasks) − 1 helper threads, counting
// the cores the process may use, and returns when every one of them has returned. A helper
// thread that cannot be started leaves its share to the others, so `work` takes its tasks from a
// shared counter rather than a fixed share per thread.
void RunOnCores(int tasks, const std::function<void()>& work);

// The same on up to min(threads, tasks) threads, the calling one included.
void RunOnThreads(int threads, int tasks, const std::function<void()>& work);
