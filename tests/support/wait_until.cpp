/*
 * Polls a condition about every 50 ms against the steady clock, which changes of the system time
 * do not move.
 */
#include "tests/support/wait_until.h"

#include <thread>

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // Asked before the clock is read, so a condition that already holds succeeds even with a limit
  // of 0.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // Another process gets the processor meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}
