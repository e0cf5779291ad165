/*
 * Gives a millisecond count on the steady clock, measured from when static initialisation sets
 * s_start, and sleeps the calling thread for a given number of milliseconds.
 */
#include "platform/host/HostClock.h"

#include <chrono>
#include <thread>

namespace {
const std::chrono::steady_clock::time_point s_start = std::chrono::steady_clock::now();
}

uint32_t HostClock_Milliseconds() {
  auto elapsed = std::chrono::steady_clock::now() - s_start;
  // Wraps after 49.7 days like the Windows tick count.
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void HostClock_SleepMilliseconds(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}
