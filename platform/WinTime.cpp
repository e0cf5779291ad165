#include "platform/WinTime.h"

#include "platform/host/HostClock.h"

namespace {
ClockSourceFn s_pClockSource = nullptr;
RunLoopFn s_pRunLoop = nullptr;
}  // namespace

DWORD timeGetTime() {
  return s_pClockSource ? s_pClockSource() : HostClock_Milliseconds();
}

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD ms) {
  if (s_pRunLoop) {
    s_pRunLoop(ms);
  } else if (ms) {
    HostClock_SleepMilliseconds(ms);
  }
}

void SetClockSource(ClockSourceFn source) { s_pClockSource = source; }

void SetRunLoopHandler(RunLoopFn handler) { s_pRunLoop = handler; }
