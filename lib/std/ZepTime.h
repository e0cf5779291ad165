// The system clock as 100-nanosecond units since 1601-01-01 00:00 GMT, and a
// busy wait on the millisecond clock.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

uint64_t Zep_GetSystemTime();
uint64_t Zep_GetSystemTime_MS();
uint64_t Zep_GetSystemTime_Seconds();

// Busy-waits until timeGetTime has moved more than ms past its value at the
// call; returns the last timeGetTime value.
DWORD Zep_Snooze(DWORD ms);

// A 64-bit value kept as two 32-bit words.
struct UnsignedWide {
  uint32_t hi;
  uint32_t lo;
};
uint64_t UnsignedWideToUInt64(const UnsignedWide& wide);
