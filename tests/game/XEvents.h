// Input for windows of other programs (the game started as a child, the
// system's message boxes), sent as X events: what a player's close button
// and keys would send.
#pragma once

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>
#include <sys/types.h>

#include <functional>
#include <string>

namespace gwtest {

class XEvents {
 public:
  // The display named, else $DISPLAY. Windows of other programs may go
  // at any moment: errors about them are not fatal here.
  explicit XEvents(const char* name = nullptr) : m_pDisplay(XOpenDisplay(name)) {
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  }
  ~XEvents() {
    if (m_pDisplay) XCloseDisplay(m_pDisplay);
  }
  XEvents(const XEvents&) = delete;
  XEvents& operator=(const XEvents&) = delete;
  bool IsOpen() const { return m_pDisplay != nullptr; }

  // The first mapped window (depth first from the root) that matches.
  Window Find(const std::function<bool(Window)>& match) {
    if (!m_pDisplay) return 0;
    return FindUnder(DefaultRootWindow(m_pDisplay), match);
  }
  // A mapped window of the process (its _NET_WM_PID).
  Window FindOfProcess(pid_t pid) {
    Atom pidAtom = XInternAtom(m_pDisplay, "_NET_WM_PID", False);
    return Find([&](Window w) {
      Atom type;
      int format;
      unsigned long count = 0, after = 0;
      unsigned char* data = nullptr;
      bool ok = XGetWindowProperty(m_pDisplay, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                                   &after, &data) == Success &&
                data && count == 1 && format == 32 && *reinterpret_cast<unsigned long*>(data) == (unsigned long)pid;
      if (data) XFree(data);
      return ok;
    });
  }
  // A mapped window with this title.
  Window FindTitled(const std::string& title) { return FindTitledExcept(title, 0); }
  // A mapped window with this title other than that one.
  Window FindTitledExcept(const std::string& title, Window except) {
    return Find([&](Window w) {
      if (w == except) return false;
      // The name may be UTF-8 (which XFetchName refuses).
      XTextProperty name{};
      bool ok = XGetWMName(m_pDisplay, w, &name) && name.value &&
                title == std::string(reinterpret_cast<char*>(name.value), name.nitems);
      if (name.value) XFree(name.value);
      return ok;
    });
  }

  // The window's size; false when it is gone.
  bool Size(Window w, int& nWidth, int& nHeight) {
    XWindowAttributes a{};
    if (!m_pDisplay || !XGetWindowAttributes(m_pDisplay, w, &a)) return false;
    nWidth = a.width;
    nHeight = a.height;
    return true;
  }
  // The size of the screen.
  void ScreenSize(int& nWidth, int& nHeight) {
    nWidth = m_pDisplay ? DisplayWidth(m_pDisplay, DefaultScreen(m_pDisplay)) : 0;
    nHeight = m_pDisplay ? DisplayHeight(m_pDisplay, DefaultScreen(m_pDisplay)) : 0;
  }

  // Gives the window the keyboard focus (a game plays only while it has
  // it), unless it has it already.
  void Focus(Window w) {
    Window focused = 0;
    int revert = 0;
    XGetInputFocus(m_pDisplay, &focused, &revert);
    if (focused == w) return;
    XSetInputFocus(m_pDisplay, w, RevertToParent, CurrentTime);
    XFlush(m_pDisplay);
  }

  // The window manager's close request (the close button).
  void Close(Window w) { SendProtocol(w, "WM_DELETE_WINDOW", CurrentTime); }
  // The window manager's ping: the program answers it from its event loop,
  // after it has read every event sent to it before the ping. Ping sends
  // one and gives its number; IsAnswered(n) is true once ping n, or a later
  // one, has been answered. A program stuck outside its event loop (a
  // screen loading) answers nothing until it is back.
  long Ping(Window w) {
    if (!m_bRootWatched) {
      // The answer goes to the root window.
      XSelectInput(m_pDisplay, DefaultRootWindow(m_pDisplay), SubstructureNotifyMask);
      m_bRootWatched = true;
    }
    SendProtocol(w, "_NET_WM_PING", ++m_nPing);
    return m_nPing;
  }
  bool IsAnswered(long n) {
    const Atom ping = XInternAtom(m_pDisplay, "_NET_WM_PING", False);
    while (XPending(m_pDisplay)) {
      XEvent e;
      XNextEvent(m_pDisplay, &e);
      if (e.type == ClientMessage && (Atom)e.xclient.data.l[0] == ping && e.xclient.data.l[1] > m_nAnswered)
        m_nAnswered = e.xclient.data.l[1];
    }
    return m_nAnswered >= n;
  }

  // Cuts the connection of the window's program to the X server, as the
  // end of a session does.
  void KillClient(Window w) {
    XKillClient(m_pDisplay, w);
    XFlush(m_pDisplay);
  }
  // Presses and releases a key, with Control held when asked: typed on the
  // server's keyboard (the XTEST extension) into the window, which gets the
  // focus first; without the extension the events are sent to the window.
  void Key(Window w, KeySym sym, bool control = false) {
    typedef int (*FakeKeyFn)(Display*, unsigned int, Bool, unsigned long);
    static FakeKeyFn s_pFake = [] {
      void* lib = dlopen("libXtst.so.6", RTLD_NOW);
      return lib ? reinterpret_cast<FakeKeyFn>(dlsym(lib, "XTestFakeKeyEvent")) : nullptr;
    }();
    KeyCode ctrl = XKeysymToKeycode(m_pDisplay, XK_Control_L);
    KeyCode key = XKeysymToKeycode(m_pDisplay, sym);
    if (s_pFake) {
      XSetInputFocus(m_pDisplay, w, RevertToParent, CurrentTime);
      if (control) s_pFake(m_pDisplay, ctrl, True, 0);
      s_pFake(m_pDisplay, key, True, 0);
      s_pFake(m_pDisplay, key, False, 0);
      if (control) s_pFake(m_pDisplay, ctrl, False, 0);
    } else {
      if (control) SendKey(w, KeyPress, ctrl, 0);
      SendKey(w, KeyPress, key, control ? ControlMask : 0);
      SendKey(w, KeyRelease, key, control ? ControlMask : 0);
      if (control) SendKey(w, KeyRelease, ctrl, ControlMask);
    }
    XFlush(m_pDisplay);
  }

 private:
  // A message of the window manager's protocols (WM_PROTOCOLS) to the
  // window, with its argument (a time, a ping's number) and the window.
  void SendProtocol(Window w, const char* sProtocol, long nArg) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(m_pDisplay, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = (long)XInternAtom(m_pDisplay, sProtocol, False);
    e.xclient.data.l[1] = nArg;
    e.xclient.data.l[2] = (long)w;
    XSendEvent(m_pDisplay, w, False, NoEventMask, &e);
    XFlush(m_pDisplay);
  }
  Window FindUnder(Window parent, const std::function<bool(Window)>& match) {
    Window root, up, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(m_pDisplay, parent, &root, &up, &children, &count)) return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; i++) {
      XWindowAttributes a;
      if (XGetWindowAttributes(m_pDisplay, children[i], &a) && a.map_state == IsViewable && match(children[i]))
        found = children[i];
      else
        found = FindUnder(children[i], match);
    }
    if (children) XFree(children);
    return found;
  }
  void SendKey(Window w, int type, KeyCode code, unsigned int state) {
    XEvent e{};
    e.xkey.type = type;
    e.xkey.display = m_pDisplay;
    e.xkey.window = w;
    e.xkey.root = DefaultRootWindow(m_pDisplay);
    e.xkey.time = CurrentTime;
    e.xkey.same_screen = True;
    e.xkey.keycode = code;
    e.xkey.state = state;
    XSendEvent(m_pDisplay, w, True, type == KeyPress ? KeyPressMask : KeyReleaseMask, &e);
  }

  Display* m_pDisplay;
  bool m_bRootWatched = false;
  long m_nPing = 0, m_nAnswered = 0;
};

}  // namespace gwtest
