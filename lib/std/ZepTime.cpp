#include "lib/std/ZepTime.h"

#include <time.h>

#include "platform/WinTime.h"

namespace {

// Seconds between 1601-01-01 and 1970-01-01.
const uint64_t kSecondsFrom1601To1970 = 11644473600ull;

uint64_t UptimeNanoseconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (uint64_t)ts.tv_sec * 1000000000ull + (uint64_t)ts.tv_nsec;
}

// The moment the uptime clock started, in 100 ns units since 1601. Fixed on
// the first call, so later changes of the calendar clock do not move us.
uint64_t AbsoluteStart() {
  static const uint64_t s_nAbsoluteStart = [] {
    timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    // The calendar time keeps its fraction; the uptime counts whole seconds.
    uint64_t nNowSeconds = (uint64_t)now.tv_sec + kSecondsFrom1601To1970;
    uint64_t nUpSeconds = UptimeNanoseconds() / 1000000000ull;
    return (nNowSeconds - nUpSeconds) * 10000000ull + (uint64_t)now.tv_nsec / 100;
  }();
  return s_nAbsoluteStart;
}

}  // namespace

uint64_t Zep_GetSystemTime() { return AbsoluteStart() + UptimeNanoseconds() / 100; }

uint64_t Zep_GetSystemTime_MS() { return Zep_GetSystemTime() / 10000; }

uint64_t Zep_GetSystemTime_Seconds() { return Zep_GetSystemTime() / 10000000; }

DWORD Zep_Snooze(DWORD ms) {
  DWORD nStart = timeGetTime();
  DWORD nNow = nStart;
  while (nNow - nStart <= ms) nNow = timeGetTime();
  return nNow;
}

uint64_t UnsignedWideToUInt64(const UnsignedWide& wide) { return ((uint64_t)wide.hi << 32) | wide.lo; }
