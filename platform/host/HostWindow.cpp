/*
 * Wraps SDL's window, cursor, clipboard and display queries behind plain functions. A window is
 * only made once HostEvents_Init succeeds, and the GL attributes are set just before it. Full
 * screen for the window HostGL owns goes through the GL layer; any other window is switched by SDL
 * directly. Cursor and clipboard calls do nothing while SDL's video subsystem is down. The screen
 * size can be pinned through a file-wide override pair that tests set.
 */
#include "platform/host/HostWindow.h"

#include "platform/host/HostEvents.h"
#include "platform/host/HostGL.h"

namespace {
// Pinned screen size, used only while both values are above 0; HostWindow_SetScreenSizeOverride
// sets them.
int s_nOverrideW = 0;
int s_nOverrideH = 0;
}  // namespace

SDL_Window* HostWindow_Create(const char* title, int x, int y, int w, int h, bool show) {
  // HostWindow_GetScreenSize passes the same HostEvents_Init check before it asks SDL for display
  // bounds.
  if (!HostEvents_Init()) return nullptr;
  // The GL attributes only take effect on windows made after them.
  HostGL_SetWindowAttributes();
  Uint32 flags = SDL_WINDOW_OPENGL | (show ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
  // A null title becomes an empty string, and each size is raised to at least 1, so a 0 x 480
  // request makes a 1 x 480 window.
  SDL_Window* window = SDL_CreateWindow(title ? title : "", x, y, w < 1 ? 1 : w, h < 1 ? 1 : h, flags);
  if (!window) SDL_Log("The window could not be created: %s", SDL_GetError());
  return window;
}

void HostWindow_Destroy(SDL_Window* window) {
  if (window) SDL_DestroyWindow(window);
}

void HostWindow_GetSize(SDL_Window* window, int* w, int* h) {
  int width = 0, height = 0;
  if (window) SDL_GetWindowSize(window, &width, &height);
  if (w) *w = width;
  if (h) *h = height;
}

uint32_t HostWindow_GetAttributes(SDL_Window* window) { return window ? SDL_GetWindowFlags(window) : 0; }

bool HostWindow_IsFullScreen(SDL_Window* window) {
  return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool HostWindow_SetFullScreen(SDL_Window* window, bool bOn) {
  if (!window) return false;
  // The window HostGL owns is routed through HostGL_SetFullScreen; for other windows SDL reports
  // success as 0.
  if (window == HostGL_GetWindow()) return HostGL_SetFullScreen(bOn);
  return SDL_SetWindowFullscreen(window, bOn ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void HostWindow_PlaceCentred(SDL_Window* window, int w, int h) {
  if (!window) return;
  if (w > 0 && h > 0) SDL_SetWindowSize(window, w, h);
  int nWidth = 0, nHeight = 0;
  // The size is read back after setting it, so the centring uses the size the window actually has.
  // Example: a display at x 0 and 1920 wide with an 800-wide window gives x = 560.
  SDL_GetWindowSize(window, &nWidth, &nHeight);
  SDL_Rect rcScreen;
  if (SDL_GetDisplayBounds(0, &rcScreen) == 0)
    SDL_SetWindowPosition(window, rcScreen.x + (rcScreen.w - nWidth) / 2, rcScreen.y + (rcScreen.h - nHeight) / 2);
}

void HostWindow_Raise(SDL_Window* window) {
  if (!window) return;
  // A minimised window is restored first, so raising it brings it back to view.
  SDL_RestoreWindow(window);
  SDL_RaiseWindow(window);
}

void HostWindow_SetTitle(SDL_Window* window, const char* title) {
  if (window) SDL_SetWindowTitle(window, title ? title : "");
}

void HostCursor_SetSystem(HostCursorKind kind) {
  if (!(SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) return;
  // Made once per start of the video system, which frees them when it
  // ends; its default cursor tells one start from the next.
  static SDL_Cursor* s_aryMade[3] = {nullptr, nullptr, nullptr};
  static SDL_Cursor* s_pMadeWith = nullptr;
  if (s_pMadeWith != SDL_GetDefaultCursor()) {
    // Cursors from an earlier video start are forgotten rather than freed, because SDL already
    // freed them.
    s_aryMade[0] = s_aryMade[1] = s_aryMade[2] = nullptr;
    s_pMadeWith = SDL_GetDefaultCursor();
  }
  static const SDL_SystemCursor kSystem[3] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                              SDL_SYSTEM_CURSOR_WAIT};
  // The kind indexes both arrays directly, and the reference stores a newly made cursor in the
  // cache.
  SDL_Cursor*& pCursor = s_aryMade[kind];
  if (!pCursor) pCursor = SDL_CreateSystemCursor(kSystem[kind]);
  if (pCursor) SDL_SetCursor(pCursor);
}

void HostCursor_Set(void* pCursor) {
  if (pCursor && (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO)) SDL_SetCursor(static_cast<SDL_Cursor*>(pCursor));
}

void HostCursor_Show(bool bShow) {
  if (SDL_WasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) SDL_ShowCursor(bShow ? SDL_ENABLE : SDL_DISABLE);
}

bool HostClipboard_GetText(std::string& text) {
  text.clear();
  if (!SDL_WasInit(SDL_INIT_VIDEO) || !SDL_HasClipboardText()) return false;
  char* pText = SDL_GetClipboardText();
  // SDL hands back its own copy, which is copied into the string and then released with SDL_free.
  if (!pText) return false;
  text = pText;
  SDL_free(pText);
  // A clipboard that holds an empty string counts as having no text.
  return !text.empty();
}

bool HostClipboard_SetText(const char* text) {
  if (!text || !SDL_WasInit(SDL_INIT_VIDEO)) return false;
  return SDL_SetClipboardText(text) == 0;
}

void HostWindow_GetScreenSize(int* w, int* h) {
  int width = 0, height = 0;
  // Both values must be above 0; an override of (1024, 0) falls through to the real display.
  if (s_nOverrideW > 0 && s_nOverrideH > 0) {
    width = s_nOverrideW;
    height = s_nOverrideH;
  } else if (HostEvents_Init()) {
    SDL_Rect bounds;
    // Display 0 is the main screen; if the query fails, 0 x 0 is reported.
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
