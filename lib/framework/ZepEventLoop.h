// The main thread's event loop: the SDL event pump, the queue of posted
// messages and one repeating timer (the frame tick), all on the main thread.
//
// Re-entrancy: Sleep runs this loop for a while. While a tick or a command
// handler is running, the loop delivers input only; the next tick and the
// posted messages wait until the handler has returned, so neither is ever
// re-entered.
#pragma once

#include "platform/WinMessages.h"

class CZepEventLoop {
 public:
  typedef void (*TimerProc)(void* pUser);

  // One repeating timer: first fires firstDelay ms from now, then every
  // interval ms, keeping its phase (missed firings are dropped, not stacked).
  static void InstallTimer(DWORD firstDelay, DWORD interval, TimerProc proc, void* pUser);
  static void RemoveTimer();
  static BOOL IsTimerInstalled();

  // Runs until Quit is called.
  static void Run();
  static void Quit();
  static BOOL IsQuitRequested();
  // Runs the loop for ms milliseconds (0: once without waiting). This is
  // what Sleep does on the main thread.
  static void RunFor(DWORD ms);

  // True while a tick or a command handler is running.
  static BOOL IsBusy();

  // Marks a command handler as running for the lifetime of the object.
  class CCommandScope {
   public:
    CCommandScope();
    ~CCommandScope();
    CCommandScope(const CCommandScope&) = delete;
    CCommandScope& operator=(const CCommandScope&) = delete;
  };

  // Makes Sleep and SendMessage reach this loop and the game window.
  static void Attach();
  static void Detach();

 private:
  static void Step(DWORD maxWait);
  static void DispatchPostedMessages();
  static void FireTimerIfDue();
};
