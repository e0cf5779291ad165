/*
 * Asks the X window system directly whether a modifier key is held, for times when SDL cannot
 * report it. Xlib is used only when its headers existed at build time, and it is loaded at run
 * time. Without Xlib or an open display, the query answers false, meaning no answer, and the
 * caller falls back.
 */
#include "platform/host/HostSystemKeys.h"

#include <cstdlib>

#include "platform/host/HostKeys.h"

#if __has_include(<X11/Xlib.h>) && __has_include(<X11/keysym.h>)
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#define HOSTSYSKEYS_X11 1
#endif

namespace {

#ifdef HOSTSYSKEYS_X11
// Xlib is loaded when first needed, so the program does not link it; the
// connection stays open for the rest of the run.
struct XKeyQuery {
  // Set on the first attempt, so loading happens once. A failed attempt leaves pDisplay null for
  // the rest of the run.
  bool bTried = false;
  Display* pDisplay = nullptr;
  int (*queryKeymap)(Display*, char[32]) = nullptr;
  KeyCode (*keysymToKeycode)(Display*, KeySym) = nullptr;
};

XKeyQuery& Query() {
  static XKeyQuery s_query;
  if (s_query.bTried) return s_query;
  s_query.bTried = true;
  const char* pszDisplay = std::getenv("DISPLAY");
  if (!pszDisplay || !*pszDisplay) return s_query;
  void* pLib = dlopen("libX11.so.6", RTLD_LAZY);
  if (!pLib) return s_query;
  typedef Display* (*OpenFn)(const char*);
  OpenFn open = reinterpret_cast<OpenFn>(dlsym(pLib, "XOpenDisplay"));
  s_query.queryKeymap = reinterpret_cast<int (*)(Display*, char[32])>(dlsym(pLib, "XQueryKeymap"));
  s_query.keysymToKeycode = reinterpret_cast<KeyCode (*)(Display*, KeySym)>(dlsym(pLib, "XKeysymToKeycode"));
  // The display is opened only when all three symbols resolved, so a non-null pDisplay means both
  // function pointers are set.
  if (open && s_query.queryKeymap && s_query.keysymToKeycode) s_query.pDisplay = open(nullptr);
  return s_query;
}
#endif

}  // namespace

// Returns false with *pbDown untouched for caps lock, for non-modifier codes, and when no display
// is open.
bool HostSystemKeys_IsModifierDown(int macKey, bool* pbDown) {
#ifdef HOSTSYSKEYS_X11
  KeySym sym;
  switch (macKey) {
    case MACKEY_SHIFT: sym = XK_Shift_L; break;
    case MACKEY_RIGHTSHIFT: sym = XK_Shift_R; break;
    case MACKEY_CONTROL: sym = XK_Control_L; break;
    case MACKEY_RIGHTCONTROL: sym = XK_Control_R; break;
    case MACKEY_OPTION: sym = XK_Alt_L; break;
    case MACKEY_RIGHTOPTION: sym = XK_Alt_R; break;
    case MACKEY_COMMAND: sym = XK_Super_L; break;
    case MACKEY_RIGHTCOMMAND: sym = XK_Super_R; break;
    default: return false;
  }
  XKeyQuery& q = Query();
  if (!q.pDisplay) return false;
  const KeyCode code = q.keysymToKeycode(q.pDisplay, sym);
  char keys[32] = {};
  q.queryKeymap(q.pDisplay, keys);
  *pbDown = code != 0 && (keys[code / 8] & (1 << (code % 8))) != 0;
  return true;
#else
  (void)macKey;
  (void)pbDown;
  return false;
#endif
}
