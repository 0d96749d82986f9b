#pragma once

#include <chrono>

// How long a test waits for a window to come, or for one to be answered, before it fails: far
// beyond what a loaded machine needs, so that only a fault reaches it.
inline constexpr std::chrono::milliseconds kAnswerLimit{10000};
