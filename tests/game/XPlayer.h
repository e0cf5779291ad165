// A player's mouse and keyboard for the game's window when it runs as a
// program of its own: the pointer moved and clicked, keys pressed and text
// typed on the X server's own devices (the XTEST extension), so the game
// gets them exactly as it gets a person's input. Coordinates are those of
// the window's client area.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>

namespace gwtest {

class XPlayer {
 public:
  explicit XPlayer(Display* pDisplay) : m_pDisplay(pDisplay) {
    static void* s_pLib = dlopen("libXtst.so.6", RTLD_NOW);
    if (!s_pLib) return;
    m_pMotion = reinterpret_cast<MotionFn>(dlsym(s_pLib, "XTestFakeMotionEvent"));
    m_pButton = reinterpret_cast<ButtonFn>(dlsym(s_pLib, "XTestFakeButtonEvent"));
    m_pKey = reinterpret_cast<KeyFn>(dlsym(s_pLib, "XTestFakeKeyEvent"));
  }
  // Without the extension nothing can be sent as a person would.
  bool IsReady() const { return m_pDisplay && m_pMotion && m_pButton && m_pKey; }

  void Move(Window w, int x, int y) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(m_pDisplay, w, DefaultRootWindow(m_pDisplay), x, y, &rx, &ry, &child);
    m_pMotion(m_pDisplay, DefaultScreen(m_pDisplay), rx, ry, 0);
    XFlush(m_pDisplay);
  }
  // Moves there, rests a moment (the game sees the pointer arrive), clicks.
  void Click(Window w, int x, int y) {
    Move(w, x, y);
    Pause(60);
    m_pButton(m_pDisplay, 1, True, 0);
    XFlush(m_pDisplay);
    Pause(40);
    m_pButton(m_pDisplay, 1, False, 0);
    XFlush(m_pDisplay);
  }
  // A key pressed and released, with Control or Shift held when asked.
  void Key(Window w, KeySym sym, bool bControl = false, bool bShift = false) {
    XSetInputFocus(m_pDisplay, w, RevertToParent, CurrentTime);
    const KeyCode ctrl = XKeysymToKeycode(m_pDisplay, XK_Control_L);
    const KeyCode shift = XKeysymToKeycode(m_pDisplay, XK_Shift_L);
    const KeyCode key = XKeysymToKeycode(m_pDisplay, sym);
    if (bControl) m_pKey(m_pDisplay, ctrl, True, 0);
    if (bShift) m_pKey(m_pDisplay, shift, True, 0);
    m_pKey(m_pDisplay, key, True, 0);
    XFlush(m_pDisplay);
    Pause(30);
    m_pKey(m_pDisplay, key, False, 0);
    if (bShift) m_pKey(m_pDisplay, shift, False, 0);
    if (bControl) m_pKey(m_pDisplay, ctrl, False, 0);
    XFlush(m_pDisplay);
    Pause(30);
  }
  // Letters, digits and spaces, typed one key at a time.
  void Type(Window w, const std::string& text) {
    for (char c : text) {
      const unsigned char u = static_cast<unsigned char>(c);
      if (c == ' ')
        Key(w, XK_space);
      else
        Key(w, XStringToKeysym(std::string(1, static_cast<char>(std::tolower(u))).c_str()), false,
            std::isupper(u) != 0);
    }
  }
  static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

 private:
  typedef int (*MotionFn)(Display*, int, int, int, unsigned long);
  typedef int (*ButtonFn)(Display*, unsigned int, Bool, unsigned long);
  typedef int (*KeyFn)(Display*, unsigned int, Bool, unsigned long);
  Display* m_pDisplay;
  MotionFn m_pMotion = nullptr;
  ButtonFn m_pButton = nullptr;
  KeyFn m_pKey = nullptr;
};

}  // namespace gwtest
