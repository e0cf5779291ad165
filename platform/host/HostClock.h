// Monotonic millisecond clock of the host, counted from the first call.
#pragma once

#include <cstdint>

uint32_t HostClock_Milliseconds();
void HostClock_SleepMilliseconds(uint32_t ms);
