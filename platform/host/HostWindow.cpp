#include "platform/host/HostWindow.h"

#include "platform/host/HostEvents.h"
#include "platform/host/HostGL.h"

namespace {
int s_nOverrideW = 0;
int s_nOverrideH = 0;
}  // namespace

SDL_Window* HostWindow_Create(const char* title, int x, int y, int w, int h, bool show) {
  if (!HostEvents_Init()) return nullptr;
  // The GL attributes only take effect on windows made after them.
  HostGL_SetWindowAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | (show ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  SDL_Window* window = SDL_CreateWindow(title ? title : "", x, y, w < 1 ? 1 : w, h < 1 ? 1 : h, flags);
  if (!window) SDL_Log("The window could not be created: %s", SDL_GetError());
  return window;
}

void HostWindow_Destroy(SDL_Window* window) {
  if (window) SDL_DestroyWindow(window);
}

void HostWindow_GetScreenSize(int* w, int* h) {
  int width = 0, height = 0;
  if (s_nOverrideW > 0 && s_nOverrideH > 0) {
    width = s_nOverrideW;
    height = s_nOverrideH;
  } else if (HostEvents_Init()) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
      width = bounds.w;
      height = bounds.h;
    }
  }
  if (w) *w = width;
  if (h) *h = height;
}

void HostWindow_SetScreenSizeOverride(int w, int h) {
  s_nOverrideW = w;
  s_nOverrideH = h;
}
