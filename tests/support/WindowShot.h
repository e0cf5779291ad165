// Window tests: a GL window of the host layer for a test suite, and what a
// window shows, read back from the X server. Header only: the programs that
// use it link X11 themselves.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/host/HostGL.h"

namespace gwtest {

typedef std::array<int, 3> Rgb;

// Window pixels (red, green, blue) from the top left.
struct WindowShot {
  std::vector<Rgb> px;
  int w = 0, h = 0;
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= w || y >= h) return {-1, -1, -1};
    return px[size_t(y) * w + x];
  }
  // Pixels near white in the rectangle from (l, t) to (r, b), right and
  // bottom left out: light letters written there.
  int Whites(int l, int t, int r, int b) const {
    int n = 0;
    for (int y = t; y < b; y++)
      for (int x = l; x < r; x++) {
        const Rgb c = At(x, y);
        if (c[0] > 225 && c[1] > 225 && c[2] > 225) n++;
      }
    return n;
  }
  // A picture of the capture for people (binary PPM).
  void Save(const std::string& path) const {
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (const Rgb& p : px) {
      const unsigned char b[3] = {static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]),
                                  static_cast<unsigned char>(p[2])};
      fwrite(b, 1, 3, f);
    }
    fclose(f);
  }
};

// What an X window shows (any program's), asked of its server; empty when
// the window is gone.
inline WindowShot CaptureXWindow(Display* d, Window w) {
  WindowShot shot;
  XSync(d, False);
  XWindowAttributes attrs;
  if (!w || !XGetWindowAttributes(d, w, &attrs)) return shot;
  XImage* img = XGetImage(d, w, 0, 0, attrs.width, attrs.height, AllPlanes, ZPixmap);
  if (!img) return shot;
  shot.w = attrs.width;
  shot.h = attrs.height;
  shot.px.resize(size_t(shot.w) * shot.h);
  for (int y = 0; y < shot.h; y++)
    for (int x = 0; x < shot.w; x++) {
      unsigned long v = XGetPixel(img, x, y);
      shot.px[size_t(y) * shot.w + x] = {int((v >> 16) & 255), int((v >> 8) & 255), int(v & 255)};
    }
  XDestroyImage(img);
  return shot;
}

// What the window shows, asked of the X server; empty without a window or
// off X11.
inline WindowShot CaptureWindow(SDL_Window* pWindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!pWindow || !SDL_GetWindowWMInfo(pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return WindowShot();
  return CaptureXWindow(info.info.x11.display, info.info.x11.window);
}

// A shown GL window at the top left, attached to the host GL layer; null
// without a display.
inline SDL_Window* OpenGLWindow(const char* sTitle, int w, int h) {
  if (!std::getenv("DISPLAY") || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
  HostGL_SetWindowAttributes();
  SDL_Window* pWindow = SDL_CreateWindow(sTitle, 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
  if (pWindow) HostGL_AttachWindow(pWindow);
  return pWindow;
}

// Undoes OpenGLWindow and forgets the window. SDL's video stays up for the
// rest of the program: started again in the same process, it now and then
// fails to reach the X server and falls back to a display without windows.
inline void CloseGLWindow(SDL_Window*& pWindow) {
  HostGL_DetachWindow();
  if (pWindow) SDL_DestroyWindow(pWindow);
  pWindow = nullptr;
}

}  // namespace gwtest
