/*
 * Runs the OpenGL side of one SDL window: it attaches the window, creates the context lazily,
 * binds render targets, presents a letterboxed picture, switches full screen and maps mouse
 * positions between window and picture. All state lives in file-static variables.
 * HostGL_AttachWindow fixes the picture size and must come before HostGL_EnsureContext, which
 * loads the framebuffer functions every other call uses. HostGL_BindTarget caches its last binding
 * and skips repeats, so code that binds GL objects by itself must call HostGL_InvalidateBinding.
 * HostGL_Present draws the black bars and swaps, unless presents are held.
 */
#include "platform/host/HostGL.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <cmath>

#if defined(SDL_VIDEO_DRIVER_X11) && __has_include(<X11/Xlib.h>)
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#define HOSTGL_X11_FIXUP 1
#endif

namespace {

SDL_Window* s_pWindow = nullptr;
SDL_GLContext s_pContext = nullptr;
// Goes up by one each time a context is made, so a caller holding GL objects can compare it to see
// that they belong to an older context.
unsigned s_nContextSerial = 0;
HostGLFuncs s_funcs = {};
// The logical size drawn in. It is taken from the window size at attach and stays fixed across
// full-screen changes; the viewport scales it into the drawable.
int s_nPictureWidth = 0;
int s_nPictureHeight = 0;
bool s_bFullScreen = false;
bool s_bHoldPresents = false;
// Set when HostGL_Present was asked while presents were held, so that releasing the hold presents
// once.
bool s_bPresentHeld = false;
bool s_bWatching = false;
// The relative motion of the last motion event in the window. It is overwritten by each event, not
// summed.
int s_nMouseDx = 0;
int s_nMouseDy = 0;

// The target made current last; valid only while s_bBound.
bool s_bBound = false;
unsigned s_nBoundFbo = 0;
int s_nBoundWidth = 0;
int s_nBoundHeight = 0;
int s_nBoundViewport[4] = {0, 0, 0, 0};

// An SDL event watch, so it sees each motion as it is queued. Only events for this window count.
// SDL ignores the return value of a watch.
int SDLCALL WatchMouse(void*, SDL_Event* pEvent) {
  if (pEvent->type == SDL_MOUSEMOTION && s_pWindow &&
      pEvent->motion.windowID == SDL_GetWindowID(s_pWindow)) {
    s_nMouseDx = pEvent->motion.xrel;
    s_nMouseDy = pEvent->motion.yrel;
  }
  return 0;
}

// Tries the core name, then the EXT name. fn is written even when both fail (then it is null).
template <typename T>
bool LoadProc(T& fn, const char* name, const char* extName) {
  void* p = SDL_GL_GetProcAddress(name);
  if (!p) p = SDL_GL_GetProcAddress(extName);
  fn = reinterpret_cast<T>(p);
  return p != nullptr;
}

// State for flat 2D drawing: no depth, culling or lighting, alpha blending, and alignment 1 so
// that pixel rows of any width upload and read back without padding.
void SetDefaultState() {
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_COLOR_MATERIAL);
  glShadeModel(GL_FLAT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Waits a little for the window system to apply a size change.
void WaitForSize(int nWidth, int nHeight) {
  // At most 100 tries 10 ms apart, about a second. It returns silently if the size never matches.
  for (int i = 0; i < 100; i++) {
    SDL_PumpEvents();
    int w = 0, h = 0;
    SDL_GetWindowSize(s_pWindow, &w, &h);
    if (w == nWidth && h == nHeight) return;
    SDL_Delay(10);
  }
}

#ifdef HOSTGL_X11_FIXUP
// Full screen is applied by the window manager. Where there is none (a bare
// X server, as in the tests) nobody resizes the window, so once the manager
// had its chance, the window is given the wanted size directly. Xlib is
// reached through the library SDL has already loaded.
void FixWindowGeometry(bool bFullScreen, const SDL_Rect& rcWanted) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(s_pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // RTLD_NOLOAD only hands back a library that is already loaded, so this never loads a second
  // Xlib.
  void* pLib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!pLib) return;
  typedef Status (*GetGeometryFn)(Display*, Drawable, Window*, int*, int*, unsigned*, unsigned*, unsigned*,
                                  unsigned*);
  typedef int (*MoveResizeFn)(Display*, Window, int, int, unsigned, unsigned);
  typedef int (*ResizeFn)(Display*, Window, unsigned, unsigned);
  typedef int (*SyncFn)(Display*, Bool);
  GetGeometryFn getGeometry = reinterpret_cast<GetGeometryFn>(dlsym(pLib, "XGetGeometry"));
  MoveResizeFn moveResize = reinterpret_cast<MoveResizeFn>(dlsym(pLib, "XMoveResizeWindow"));
  ResizeFn resize = reinterpret_cast<ResizeFn>(dlsym(pLib, "XResizeWindow"));
  SyncFn sync = reinterpret_cast<SyncFn>(dlsym(pLib, "XSync"));
  if (getGeometry && moveResize && resize && sync) {
    Display* pDisplay = info.info.x11.display;
    ::Window window = info.info.x11.window;
    bool bDone = false;
    // Up to 20 rounds of sync and 10 ms pause give the window manager about 200 ms to apply the
    // size.
    for (int i = 0; i < 20 && !bDone; i++) {
      sync(pDisplay, False);
      ::Window root;
      int x = 0, y = 0;
      unsigned w = 0, h = 0, border = 0, depth = 0;
      if (!getGeometry(pDisplay, window, &root, &x, &y, &w, &h, &border, &depth)) break;
      bDone = int(w) == rcWanted.w && int(h) == rcWanted.h;
      if (!bDone) SDL_Delay(10);
    }
    if (!bDone) {
      // Full screen also moves the window to the display's origin; a windowed change only resizes
      // it.
      if (bFullScreen)
        moveResize(pDisplay, window, rcWanted.x, rcWanted.y, unsigned(rcWanted.w), unsigned(rcWanted.h));
      else
        resize(pDisplay, window, unsigned(rcWanted.w), unsigned(rcWanted.h));
      sync(pDisplay, False);
    }
  }
  // Drops the reference that dlopen added; the library stays loaded for SDL.
  dlclose(pLib);
}
#endif

}  // namespace

void HostGL_SetWindowAttributes() {
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
}

bool HostGL_AttachWindow(SDL_Window* pWindow) {
  // Attaching the same window again changes nothing. A different window first detaches the old
  // one, which deletes its context.
  if (pWindow == s_pWindow) return pWindow != nullptr;
  HostGL_DetachWindow();
  if (!pWindow) return false;
  s_pWindow = pWindow;
  SDL_GetWindowSize(pWindow, &s_nPictureWidth, &s_nPictureHeight);
  s_bFullScreen = (SDL_GetWindowFlags(pWindow) & SDL_WINDOW_FULLSCREEN) != 0;
  s_nMouseDx = s_nMouseDy = 0;
  // The watch is added only once, however many windows are attached.
  if (!s_bWatching) {
    SDL_AddEventWatch(WatchMouse, nullptr);
    s_bWatching = true;
  }
  return true;
}

void HostGL_DetachWindow() {
  if (s_pContext) {
    // The context is released from the window before it is deleted.
    SDL_GL_MakeCurrent(s_pWindow, nullptr);
    SDL_GL_DeleteContext(s_pContext);
    s_pContext = nullptr;
  }
  if (s_bWatching) {
    SDL_DelEventWatch(WatchMouse, nullptr);
    s_bWatching = false;
  }
  s_pWindow = nullptr;
  s_nPictureWidth = s_nPictureHeight = 0;
  s_bFullScreen = false;
  s_bBound = false;
  // A present held at this point is dropped, not shown.
  s_bHoldPresents = s_bPresentHeld = false;
}

SDL_Window* HostGL_GetWindow() { return s_pWindow; }

// Creates the context on first need. The five framebuffer functions load all or none; on any
// failure the new context is deleted and s_pContext stays null.
bool HostGL_EnsureContext() {
  if (s_pContext) return true;
  if (!s_pWindow) return false;
  SDL_GLContext pContext = SDL_GL_CreateContext(s_pWindow);
  if (!pContext) return false;
  if (SDL_GL_MakeCurrent(s_pWindow, pContext) != 0) {
    SDL_GL_DeleteContext(pContext);
    return false;
  }
  HostGLFuncs funcs = {};
  bool bOk = LoadProc(funcs.GenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT") &&
             LoadProc(funcs.DeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT") &&
             LoadProc(funcs.BindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT") &&
             LoadProc(funcs.FramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT") &&
             LoadProc(funcs.CheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT");
  if (!bOk) {
    SDL_GL_MakeCurrent(s_pWindow, nullptr);
    SDL_GL_DeleteContext(pContext);
    return false;
  }
  s_funcs = funcs;
  s_pContext = pContext;
  s_nContextSerial++;
  // 0 turns off waiting for vertical sync, so swaps do not block.
  SDL_GL_SetSwapInterval(0);
  SetDefaultState();
  // Clears the cache so the following bind really happens on the new context.
  s_bBound = false;
  // Start from a black window.
  HostGL_BindWindow();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  SDL_GL_SwapWindow(s_pWindow);
  return true;
}

bool HostGL_HasContext() { return s_pContext != nullptr; }
unsigned HostGL_ContextSerial() { return s_nContextSerial; }
const HostGLFuncs& HostGL_Funcs() { return s_funcs; }

void HostGL_GetPictureSize(int* pWidth, int* pHeight) {
  *pWidth = s_nPictureWidth;
  *pHeight = s_nPictureHeight;
}

void HostGL_GetDrawableSize(int* pWidth, int* pHeight) {
  *pWidth = *pHeight = 0;
  if (s_pWindow) SDL_GL_GetDrawableSize(s_pWindow, pWidth, pHeight);
}

// The largest rectangle with the picture's aspect, centred in the drawable. For a 1920x1080
// drawable and a 640x480 picture, scale = min(3, 2.25) = 2.25, giving 1440x1080 at (240, 0). If
// any size is zero, the whole drawable is used.
void HostGL_GetViewport(int* pX, int* pY, int* pWidth, int* pHeight) {
  int dw = 0, dh = 0;
  HostGL_GetDrawableSize(&dw, &dh);
  int pw = s_nPictureWidth, ph = s_nPictureHeight;
  if (dw <= 0 || dh <= 0 || pw <= 0 || ph <= 0) {
    *pX = *pY = 0;
    *pWidth = dw;
    *pHeight = dh;
    return;
  }
  double scale = std::fmin(double(dw) / pw, double(dh) / ph);
  int vw = int(std::lround(pw * scale));
  int vh = int(std::lround(ph * scale));
  // Guards against rounding pushing the viewport one pixel past the drawable.
  if (vw > dw) vw = dw;
  if (vh > dh) vh = dh;
  *pX = (dw - vw) / 2;
  *pY = (dh - vh) / 2;
  *pWidth = vw;
  *pHeight = vh;
}

// The window (framebuffer 0) gets the letterbox viewport; any other target gets its full size. The
// projection maps nWidth x nHeight units with the origin at top left.
void HostGL_BindTarget(unsigned nFramebuffer, int nWidth, int nHeight) {
  if (!s_pContext) return;
  int vp[4] = {0, 0, nWidth, nHeight};
  if (nFramebuffer == 0) HostGL_GetViewport(&vp[0], &vp[1], &vp[2], &vp[3]);
  // Skipped only when framebuffer, size and viewport all equal the cached binding; a window resize
  // changes the viewport and forces a rebind.
  if (s_bBound && s_nBoundFbo == nFramebuffer && s_nBoundWidth == nWidth && s_nBoundHeight == nHeight &&
      vp[0] == s_nBoundViewport[0] && vp[1] == s_nBoundViewport[1] && vp[2] == s_nBoundViewport[2] &&
      vp[3] == s_nBoundViewport[3])
    return;
  s_funcs.BindFramebuffer(GL_FRAMEBUFFER, nFramebuffer);
  glViewport(vp[0], vp[1], vp[2], vp[3]);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // Bottom and top are swapped so that y grows downward.
  glOrtho(0, nWidth, nHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  s_bBound = true;
  s_nBoundFbo = nFramebuffer;
  s_nBoundWidth = nWidth;
  s_nBoundHeight = nHeight;
  for (int i = 0; i < 4; i++) s_nBoundViewport[i] = vp[i];
}

void HostGL_BindWindow() { HostGL_BindTarget(0, s_nPictureWidth, s_nPictureHeight); }

void HostGL_GetBoundTarget(unsigned* pFramebuffer, int* pWidth, int* pHeight) {
  // With nothing bound, this reports the window at picture size.
  if (!s_bBound) {
    *pFramebuffer = 0;
    *pWidth = s_nPictureWidth;
    *pHeight = s_nPictureHeight;
    return;
  }
  *pFramebuffer = s_nBoundFbo;
  *pWidth = s_nBoundWidth;
  *pHeight = s_nBoundHeight;
}

// For code that binds framebuffers or sets the viewport itself, so that the next HostGL_BindTarget
// does not wrongly skip.
void HostGL_InvalidateBinding() { s_bBound = false; }

void HostGL_HoldPresents(bool bHold) {
  s_bHoldPresents = bHold;
  if (bHold || !s_bPresentHeld) return;
  s_bPresentHeld = false;
  HostGL_Present();
}

void HostGL_Present() {
  if (!s_pContext) return;
  if (s_bHoldPresents) {
    s_bPresentHeld = true;
    return;
  }
  // Binds the window so the clears and the swap hit the default framebuffer.
  HostGL_BindWindow();
  int dw = 0, dh = 0, vx = 0, vy = 0, vw = 0, vh = 0;
  HostGL_GetDrawableSize(&dw, &dh);
  HostGL_GetViewport(&vx, &vy, &vw, &vh);
  // Left and right bars span the full height; the other two fill the strips between them, and GL's
  // scissor counts y from the bottom. For a 1920x1080 drawable with a viewport at (240, 0, 1440,
  // 1080), only the two 240-wide side bars are cleared.
  if (vw < dw || vh < dh) {
    // Black bars around the letterboxed picture.
    const int bars[4][4] = {{0, 0, vx, dh},
                            {vx + vw, 0, dw - vx - vw, dh},
                            {vx, 0, vw, vy},
                            {vx, vy + vh, vw, dh - vy - vh}};
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    for (const auto& b : bars) {
      // Bars of zero width or height are skipped.
      if (b[2] <= 0 || b[3] <= 0) continue;
      glScissor(b[0], b[1], b[2], b[3]);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glDisable(GL_SCISSOR_TEST);
  }
  SDL_GL_SwapWindow(s_pWindow);
}

bool HostGL_SetFullScreen(bool bOn) {
  if (!s_pWindow) return false;
  if (bOn == s_bFullScreen) return true;
  // The desktop variant goes full screen at the desktop's size without changing the display mode.
  if (SDL_SetWindowFullscreen(s_pWindow, bOn ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return false;
  s_bFullScreen = bOn;
  SDL_Rect rcWanted = {0, 0, s_nPictureWidth, s_nPictureHeight};
  if (bOn) {
    int nDisplay = SDL_GetWindowDisplayIndex(s_pWindow);
    // If the display bounds cannot be read, the size is zeroed, so no geometry fixup or wait
    // happens.
    if (SDL_GetDisplayBounds(nDisplay < 0 ? 0 : nDisplay, &rcWanted) != 0) rcWanted = {0, 0, 0, 0};
  } else {
    // Leaving full screen restores the window to the picture size.
    SDL_SetWindowSize(s_pWindow, s_nPictureWidth, s_nPictureHeight);
  }
#ifdef HOSTGL_X11_FIXUP
  if (rcWanted.w > 0 && rcWanted.h > 0) FixWindowGeometry(bOn, rcWanted);
#endif
  if (rcWanted.w > 0 && rcWanted.h > 0) WaitForSize(rcWanted.w, rcWanted.h);
  // The drawable size has changed, so the cached viewport is stale.
  s_bBound = false;
  if (s_pContext) {
    // Let the GL drawable take the new size, then start from black:
    // nothing of the old picture survives the change of size.
    SDL_GL_MakeCurrent(s_pWindow, s_pContext);
    HostGL_BindWindow();
    int dw = 0, dh = 0;
    HostGL_GetDrawableSize(&dw, &dh);
    glViewport(0, 0, dw, dh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    s_bBound = false;
  }
  return true;
}

bool HostGL_IsFullScreen() { return s_bFullScreen; }

void HostGL_WindowToPicture(int* pX, int* pY) {
  int dw = 0, dh = 0, vx = 0, vy = 0, vw = 0, vh = 0;
  HostGL_GetDrawableSize(&dw, &dh);
  HostGL_GetViewport(&vx, &vy, &vw, &vh);
  // With an empty viewport the point is left unchanged.
  if (vw <= 0 || vh <= 0) return;
  // The viewport's y counts from the bottom, but window coordinates count from the top. Example:
  // in a 1920x1080 drawable with a viewport at (240, 0, 1440, 1080), x = 960 gives floor(720 * 640
  // / 1440) = 320.
  int top = dh - vy - vh;
  *pX = int(std::floor(double(*pX - vx) * s_nPictureWidth / vw));
  *pY = int(std::floor(double(*pY - top) * s_nPictureHeight / vh));
}

// The inverse of HostGL_WindowToPicture. With the same numbers, 320 gives 240 + ceil(320 * 1440 /
// 640) = 960.
void HostGL_PictureToWindow(int* pX, int* pY) {
  int dw = 0, dh = 0, vx = 0, vy = 0, vw = 0, vh = 0;
  HostGL_GetDrawableSize(&dw, &dh);
  HostGL_GetViewport(&vx, &vy, &vw, &vh);
  if (s_nPictureWidth <= 0 || s_nPictureHeight <= 0) return;
  int top = dh - vy - vh;
  // Rounded up, so that mapping back lands on the same picture pixel.
  *pX = vx + int(std::ceil(double(*pX) * vw / s_nPictureWidth));
  *pY = top + int(std::ceil(double(*pY) * vh / s_nPictureHeight));
}

bool HostGL_GetMousePosition(int* pX, int* pY) {
  if (!s_pWindow) return false;
  int x = 0, y = 0;
  SDL_GetMouseState(&x, &y);
  // Over the black bars the result falls outside the picture (it can be negative or past the
  // picture size).
  HostGL_WindowToPicture(&x, &y);
  *pX = x;
  *pY = y;
  return true;
}

bool HostGL_WarpMouse(int nX, int nY) {
  if (!s_pWindow) return false;
  HostGL_PictureToWindow(&nX, &nY);
  SDL_WarpMouseInWindow(s_pWindow, nX, nY);
  return true;
}

// Reading the deltas does not reset them; they hold until the next motion event.
void HostGL_GetMouseDeltas(int* pdx, int* pdy) {
  *pdx = s_nMouseDx;
  *pdy = s_nMouseDy;
}

std::vector<HostDisplayMode> HostGL_ListModes() {
  std::vector<HostDisplayMode> modes;
  // Uses the window's display, or display 0 when there is no window or its index cannot be read.
  int nDisplay = s_pWindow ? SDL_GetWindowDisplayIndex(s_pWindow) : 0;
  if (nDisplay < 0) nDisplay = 0;
  int n = SDL_GetNumDisplayModes(nDisplay);
  for (int i = 0; i < n; i++) {
    SDL_DisplayMode mode;
    // Modes that cannot be read are left out.
    if (SDL_GetDisplayMode(nDisplay, i, &mode) != 0) continue;
    modes.push_back({mode.w, mode.h, mode.refresh_rate, int(SDL_BITSPERPIXEL(mode.format))});
  }
  return modes;
}

bool HostGL_GetDesktopMode(HostDisplayMode* pMode) {
  int nDisplay = s_pWindow ? SDL_GetWindowDisplayIndex(s_pWindow) : 0;
  if (nDisplay < 0) nDisplay = 0;
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(nDisplay, &mode) != 0) return false;
  *pMode = {mode.w, mode.h, mode.refresh_rate, int(SDL_BITSPERPIXEL(mode.format))};
  return true;
}
