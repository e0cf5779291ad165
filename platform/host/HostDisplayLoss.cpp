#include "platform/host/HostDisplayLoss.h"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <X11/Xlib.h>
#include <dlfcn.h>
#define HOSTDISPLAY_X11 1
#endif

namespace {

HostDisplayLostFn s_pfnLost = nullptr;
// The process that set the handler: a copy of it (the fork that shows a
// box) inherits the handler but owns none of the player's files.
pid_t s_nLostOwner = 0;

#ifdef HOSTDISPLAY_X11
// Xlib calls this when the connection breaks; it must not return.
int OnIOError(Display*) {
  static std::atomic<bool> s_bRunning{false};
  int nStatus = 1;
  if (getpid() == s_nLostOwner && !s_bRunning.exchange(true) && s_pfnLost) nStatus = s_pfnLost();
  fflush(nullptr);
  _exit(nStatus);
}
#endif

}  // namespace

bool HostDisplay_SetLostHandler(HostDisplayLostFn pfnLost) {
  s_pfnLost = pfnLost;
  s_nLostOwner = getpid();
#ifdef HOSTDISPLAY_X11
  const char* sDriver = SDL_GetCurrentVideoDriver();
  if (!sDriver || SDL_strcmp(sDriver, "x11") != 0) return false;
  // The library SDL has loaded (it stays loaded while the video runs).
  void* pLib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!pLib) return false;
  typedef XIOErrorHandler (*SetIOErrorHandlerFn)(XIOErrorHandler);
  SetIOErrorHandlerFn pfnSet = reinterpret_cast<SetIOErrorHandlerFn>(dlsym(pLib, "XSetIOErrorHandler"));
  if (pfnSet) pfnSet(OnIOError);
  dlclose(pLib);
  return pfnSet != nullptr;
#else
  return false;
#endif
}
