#include "platform/WinTime.h"

#include "platform/host/HostClock.h"
#include "platform/host/HostEvents.h"

namespace {
ClockSourceFn s_pClockSource = nullptr;
RunLoopFn s_pRunLoop = nullptr;
}  // namespace

DWORD timeGetTime() {
  return s_pClockSource ? s_pClockSource() : HostClock_Milliseconds();
}

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD ms) {
  // Only the main thread runs the event loop; other threads simply wait.
  if (s_pRunLoop && HostEvents_IsMainThread()) {
    s_pRunLoop(ms);
  } else if (ms) {
    HostClock_SleepMilliseconds(ms);
  }
}

void SetClockSource(ClockSourceFn source) { s_pClockSource = source; }

void SetRunLoopHandler(RunLoopFn handler) { s_pRunLoop = handler; }
