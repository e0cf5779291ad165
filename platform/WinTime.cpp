#include "platform/WinTime.h"

#include <thread>

#include "platform/host/HostClock.h"
#include "platform/host/HostEvents.h"

namespace {
ClockSourceFn s_pClockSource = nullptr;
RunLoopFn s_pRunLoop = nullptr;
// The program's first thread (static objects are made on it before main).
const std::thread::id s_firstThread = std::this_thread::get_id();
}  // namespace

DWORD timeGetTime() {
  return s_pClockSource ? s_pClockSource() : HostClock_Milliseconds();
}

DWORD GetTickCount() { return timeGetTime(); }

void Sleep(DWORD ms) {
  // Only the main thread runs the event loop; other threads simply wait.
  if (s_pRunLoop && HostEvents_IsMainThread()) {
    s_pRunLoop(ms);
  } else if (ms && !(s_pClockSource && std::this_thread::get_id() == s_firstThread)) {
    // A clock that stands in for the host's does not move while the host
    // sleeps, so the main thread does not wait on the host's clock then.
    HostClock_SleepMilliseconds(ms);
  }
}

void SetClockSource(ClockSourceFn source) { s_pClockSource = source; }

void SetRunLoopHandler(RunLoopFn handler) { s_pRunLoop = handler; }
