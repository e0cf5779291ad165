// The millisecond clock and sleeping. Every consumer of time (frame pacing,
// effects, streams, jobs) reads timeGetTime, so a test can replace the
// clock in one place.
#pragma once

#include "platform/WinTypes.h"

DWORD timeGetTime();
DWORD GetTickCount();

// Waits ms milliseconds while pumping input and posted messages (the run
// loop installed by the framework); Sleep(0) pumps once without waiting.
// Inside a frame tick or a command handler the loop only delivers input:
// the next tick and posted messages wait until that handler has returned.
// Threads other than the main thread simply sleep.
void Sleep(DWORD ms);

typedef DWORD (*ClockSourceFn)();
// Replaces the clock behind timeGetTime/GetTickCount; null restores the host.
// While a source stands in and no event loop is installed, the main thread's
// Sleep waits no time on the host's clock: the stood-in clock is the only
// time there is.
void SetClockSource(ClockSourceFn source);

// The framework installs the function that runs its event loop for a while.
typedef void (*RunLoopFn)(DWORD ms);
void SetRunLoopHandler(RunLoopFn handler);
