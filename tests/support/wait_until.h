#pragma once

#include <chrono>
#include <functional>

// Asks again and again until the condition holds; false when it does not within the limit.
// For waiting on other processes, where no event of this one tells the moment; the default
// limit is far beyond what a loaded machine needs for a program to start or to react.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds limit = std::chrono::seconds(15));
