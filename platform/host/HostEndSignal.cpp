#include "platform/host/HostEndSignal.h"

#include <signal.h>

#include <cerrno>

namespace {

volatile sig_atomic_t s_bEndArrived = 0;
struct sigaction s_EndPrevTerm {};
struct sigaction s_EndPrevInt {};
struct sigaction s_EndOurs {};

bool IsFunction(const struct sigaction& sa) {
  if (sa.sa_flags & SA_SIGINFO) return sa.sa_sigaction != nullptr;
  return sa.sa_handler != SIG_DFL && sa.sa_handler != SIG_IGN;
}

void OnEndArrived(int nSignal, siginfo_t* pInfo, void* pContext) {
  const int nSavedErrno = errno;
  s_bEndArrived = 1;
  // A hang-up is handed on as a TERM.
  const int nHandOn = nSignal == SIGINT ? SIGINT : SIGTERM;
  const struct sigaction& prev = nHandOn == SIGTERM ? s_EndPrevTerm : s_EndPrevInt;
  if (prev.sa_flags & SA_SIGINFO)
    prev.sa_sigaction(nHandOn, pInfo, pContext);
  else
    prev.sa_handler(nHandOn);
  // SDL's handler puts itself back in its place when it runs.
  sigaction(nHandOn, &s_EndOurs, nullptr);
  errno = nSavedErrno;
}

bool IsOurs(const struct sigaction& sa) { return (sa.sa_flags & SA_SIGINFO) && sa.sa_sigaction == OnEndArrived; }

void TakeOver(int nSignal, struct sigaction& prev) {
  struct sigaction now {};
  if (sigaction(nSignal, nullptr, &now) != 0) return;
  // Already ours (SDL started again): the handler to hand on stays.
  if (IsOurs(now)) {
    sigaction(nSignal, &s_EndOurs, nullptr);
    return;
  }
  if (!IsFunction(now)) return;
  // The handler we replace is the one to hand on (the system writes it
  // into prev, so it is never copied from a local).
  sigaction(nSignal, &s_EndOurs, &prev);
}

}  // namespace

void HostEndSignal_Install() {
  s_EndOurs.sa_sigaction = OnEndArrived;
  s_EndOurs.sa_flags = SA_SIGINFO | SA_RESTART;
  sigemptyset(&s_EndOurs.sa_mask);
  sigaddset(&s_EndOurs.sa_mask, SIGTERM);
  sigaddset(&s_EndOurs.sa_mask, SIGINT);
  sigaddset(&s_EndOurs.sa_mask, SIGHUP);
  TakeOver(SIGTERM, s_EndPrevTerm);
  TakeOver(SIGINT, s_EndPrevInt);
  // The hang-up follows TERM: taken when TERM is ours and the hang-up is
  // left to the default (which would end the game at once, its town lost).
  struct sigaction term {};
  struct sigaction hup {};
  if (sigaction(SIGTERM, nullptr, &term) == 0 && IsOurs(term) && sigaction(SIGHUP, nullptr, &hup) == 0 &&
      !(hup.sa_flags & SA_SIGINFO) && hup.sa_handler == SIG_DFL)
    sigaction(SIGHUP, &s_EndOurs, nullptr);
}

bool HostEndSignal_Arrived() { return s_bEndArrived != 0; }
void HostEndSignal_Mark() { s_bEndArrived = 1; }
void HostEndSignal_Clear() { s_bEndArrived = 0; }
