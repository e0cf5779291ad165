#include "lib/framework/ZepEventLoop.h"

#include "lib/framework/ZepGameWnd.h"
#include "platform/WinTime.h"
#include "platform/host/HostClock.h"
#include "platform/host/HostEvents.h"

namespace {

struct FrameTimer {
  bool bInstalled = false;
  DWORD dwNext = 0;
  DWORD dwInterval = 25;
  CZepEventLoop::TimerProc pProc = nullptr;
  void* pUser = nullptr;
};

FrameTimer s_timer;
bool s_bQuit = false;
int s_nTickDepth = 0;
int s_nCommandDepth = 0;

// The longest single wait when nothing is due.
const DWORD kIdleWait = 500;

// The timer runs on real time, not on the replaceable game clock.
DWORD Now() { return HostClock_Milliseconds(); }

// Signed distance from a to b on the wrapping millisecond clock.
int32_t Until(DWORD from, DWORD to) { return static_cast<int32_t>(to - from); }

bool MessagesAllowed() { return !CZepEventLoop::IsBusy() && !s_bQuit; }

void RunLoopHandler(DWORD ms) { CZepEventLoop::RunFor(ms); }

BOOL SendHandler(const MSG& msg) { return CZepGameWnd::HandleSentMessage(msg); }

}  // namespace

void CZepEventLoop::InstallTimer(DWORD firstDelay, DWORD interval, TimerProc proc, void* pUser) {
  s_timer.bInstalled = proc != nullptr;
  s_timer.dwNext = Now() + firstDelay;
  s_timer.dwInterval = interval ? interval : 1;
  s_timer.pProc = proc;
  s_timer.pUser = pUser;
}

void CZepEventLoop::RemoveTimer() {
  s_timer.bInstalled = false;
  s_timer.pProc = nullptr;
  s_timer.pUser = nullptr;
}

BOOL CZepEventLoop::IsTimerInstalled() { return s_timer.bInstalled; }

void CZepEventLoop::Run() {
  // A quit asked for before the loop started (a close during start-up)
  // ends it at once.
  while (!s_bQuit) Step(kIdleWait);
  // The request is answered: later Sleeps run the loop normally again.
  s_bQuit = false;
}

void CZepEventLoop::Quit() { s_bQuit = true; }

BOOL CZepEventLoop::IsQuitRequested() { return s_bQuit; }

void CZepEventLoop::RunFor(DWORD ms) {
  DWORD deadline = Now() + ms;
  for (;;) {
    int32_t left = Until(Now(), deadline);
    Step(left > 0 ? static_cast<DWORD>(left) : 0);
    if (s_bQuit || Until(Now(), deadline) <= 0) break;
  }
}

BOOL CZepEventLoop::IsBusy() { return s_nTickDepth > 0 || s_nCommandDepth > 0; }

CZepEventLoop::CCommandScope::CCommandScope() { s_nCommandDepth++; }
CZepEventLoop::CCommandScope::~CCommandScope() { s_nCommandDepth--; }

void CZepEventLoop::Attach() {
  s_bQuit = false;
  SetRunLoopHandler(RunLoopHandler);
  SetSendMessageHandler(SendHandler);
}

void CZepEventLoop::Detach() {
  SetRunLoopHandler(nullptr);
  SetSendMessageHandler(nullptr);
}

void CZepEventLoop::Step(DWORD maxWait) {
  DWORD wait = maxWait;
  if (MessagesAllowed() && CountPostedMessages() > 0) wait = 0;
  if (!IsBusy() && s_timer.bInstalled) {
    int32_t untilTick = Until(Now(), s_timer.dwNext);
    if (untilTick <= 0)
      wait = 0;
    else if (static_cast<DWORD>(untilTick) < wait)
      wait = static_cast<DWORD>(untilTick);
  }

  if (HostEvents_IsInitialised()) {
    SDL_Event event;
    if (HostEvents_Wait(&event, wait)) {
      CZepGameWnd::HandleNativeEvent(event);
      while (!s_bQuit && HostEvents_Wait(&event, 0)) CZepGameWnd::HandleNativeEvent(event);
    }
  } else if (wait) {
    HostClock_SleepMilliseconds(wait);
  }

  if (MessagesAllowed()) DispatchPostedMessages();
  FireTimerIfDue();
}

void CZepEventLoop::DispatchPostedMessages() {
  // Only what was queued before this pass: a handler that posts again is
  // answered on the next pass, so input is never starved.
  int count = CountPostedMessages();
  MSG msg;
  while (count-- > 0 && MessagesAllowed() && TakePostedMessage(&msg))
    CZepGameWnd::HandlePostedMessage(msg);
}

void CZepEventLoop::FireTimerIfDue() {
  if (IsBusy() || s_bQuit || !s_timer.bInstalled) return;
  if (Until(Now(), s_timer.dwNext) > 0) return;
  s_nTickDepth++;
  s_timer.pProc(s_timer.pUser);
  s_nTickDepth--;
  if (!s_timer.bInstalled) return;
  s_timer.dwNext += s_timer.dwInterval;
  DWORD now = Now();
  int32_t behind = Until(s_timer.dwNext, now);
  if (behind >= 0)
    s_timer.dwNext += (static_cast<DWORD>(behind) / s_timer.dwInterval + 1) * s_timer.dwInterval;
}
