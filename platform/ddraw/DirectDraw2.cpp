/*
 * Implements the display object on top of the host GL layer. It makes surfaces and sizes them,
 * asks the host for the desktop and its list of modes, and switches desktop full screen on and
 * off. One object is registered in g_DDraw. g_bDisplayModeSet records whether full screen was
 * actually entered, so RestoreDisplayMode leaves it exactly once. Calls the device does not
 * support are counted through DDraw_SignalDebugger and still report their usual results. Free
 * cursor helpers pass position and motion queries on to the host.
 */
#include "platform/ddraw/DirectDraw2.h"

#include <SDL_opengl.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/host/HostGL.h"

// Set by each new display object. It is cleared only by the destructor of the object it still
// names.
DIRECTDRAW2* g_DDraw = nullptr;
// Constructing a display object resets this. SetCooperativeLevel and a successful SetDisplayMode
// set it, and RestoreDisplayMode clears it.
bool g_bDisplayModeSet = false;

namespace {

// Counts unsupported calls for DDraw_GetDebuggerSignals. It never resets.
unsigned s_nDebuggerSignals = 0;

// Largest surface side and buffer we agree to make.
const int kMaxSide = 32767;
// 1 << 30 bytes is 1 GiB.
const size_t kMaxBytes = size_t(1) << 30;

}  // namespace

// The environment is read again on each call, so tracing can be switched on while the program
// runs. The count goes up whether or not tracing is on.
void DDraw_SignalDebugger(const char* sWhat) {
  s_nDebuggerSignals++;
  if (std::getenv("GABLEWOOD2_DDRAW_TRACE")) std::fprintf(stderr, "ddraw: %s\n", sWhat);
}

unsigned DDraw_GetDebuggerSignals() { return s_nDebuggerSignals; }

DIRECTDRAW2::DIRECTDRAW2() : m_nDisplay(0), m_bFullScreen(false), m_rcScreen{0, 0, 0, 0} {
  HostDisplayMode mode;
  // Without a desktop mode, the screen bounds stay 0 × 0.
  if (HostGL_GetDesktopMode(&mode)) m_rcScreen = {0, 0, mode.nWidth, mode.nHeight};
  g_DDraw = this;
  g_bDisplayModeSet = false;
}

// This test keeps a newer display object registered when an older one is destroyed.
DIRECTDRAW2::~DIRECTDRAW2() {
  if (g_DDraw == this) g_DDraw = nullptr;
}

HRESULT DIRECTDRAW2::CreateSurface(LPDDSURFACEDESC pDesc, LPDIRECTDRAWSURFACE3* ppSurface, void*) {
  // Once ppSurface is known to be valid, it is nulled, so every later failure leaves it null.
  if (!ppSurface) return DDERR_GENERIC;
  *ppSurface = nullptr;
  if (!pDesc) return DDERR_GENERIC;

  DIRECTDRAWSURFACE3* pSurf = new (std::nothrow) DIRECTDRAWSURFACE3;
  if (!pSurf) return DDERR_OUTOFMEMORY;
  pSurf->m_ddsd = *pDesc;
  pSurf->m_ddsd.ddsCaps.dwCaps &= ~DWORD(DDSCAPS_FILLEDBYMAKER);
  // GetCaps reports from m_dwCaps, not from the copied description. Later steps add front, primary
  // and render-target bits here only.
  pSurf->m_dwCaps = pSurf->m_ddsd.ddsCaps.dwCaps;
  // A render target starts from its cleared frame: its pixels are the
  // lock's, so only memory surfaces may skip the clear.
  const bool bClear = !(pDesc->ddsCaps.dwCaps & DDSCAPS_FILLEDBYMAKER) ||
                      (pDesc->ddsCaps.dwCaps & (DDSCAPS_RENDERTARGET | DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP));

  // A description without a size takes the window's client size.
  long long nWidth = pDesc->dwWidth, nHeight = pDesc->dwHeight;
  // Long long keeps the size checks below free of overflow. If either side is 0, both sides come
  // from the picture: 640 × 0 takes the window's size for both.
  if (nWidth == 0 || nHeight == 0) {
    int w = 0, h = 0;
    HostGL_GetPictureSize(&w, &h);
    nWidth = w;
    nHeight = h;
  }
  if (pSurf->m_dwCaps & DDSCAPS_PRIMARYSURFACE) {
    // Read before HostGL_EnsureContext, which may create the context. The black clear is then only
    // done on a context that already existed.
    const bool bHadContext = HostGL_HasContext();
    if (!HostGL_GetWindow() || !HostGL_EnsureContext()) {
      delete pSurf;
      return DDERR_GENERIC;
    }
    // A new primary starts from a black window (a new context already did).
    if (bHadContext) {
      HostGL_BindWindow();
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      HostGL_Present();
    }
    // The primary's size is always the picture's size, after the description's own size or the
    // fallback above.
    int w = 0, h = 0;
    HostGL_GetPictureSize(&w, &h);
    nWidth = w;
    nHeight = h;
    pSurf->m_dwCaps |= DDSCAPS_PRIMARYSURFACE | DDSCAPS_FRONTBUFFER;
  }
  // Fails when no size was given and there is no window to take one from.
  if (nWidth <= 0 || nHeight <= 0) {
    delete pSurf;
    return DDERR_GENERIC;
  }
  // 16384 × 16384 × 4 is exactly 1 GiB and passes. 16384 × 16385 goes over and gets
  // DDERR_TOOBIGSIZE.
  if (nWidth > kMaxSide || nHeight > kMaxSide || size_t(nWidth) * size_t(nHeight) * 4 > kMaxBytes) {
    delete pSurf;
    return DDERR_TOOBIGSIZE;
  }
  // bClear decides whether the arena memory is zeroed. FILLEDBYMAKER|OFFSCREENPLAIN skips the
  // clear, while FILLEDBYMAKER|FLIP still clears.
  if (!pSurf->AllocPixels(int(nWidth), int(nHeight), bClear)) {
    delete pSurf;
    return DDERR_OUTOFMEMORY;
  }
  // Does nothing for surfaces without render-target or primary caps. If GL is not available the
  // surface stays memory-only, and creation still succeeds.
  pSurf->MakeRenderFrame();

  if (pDesc->ddsCaps.dwCaps & DDSCAPS_FLIP) {
    DIRECTDRAWSURFACE3* pBack = new (std::nothrow) DIRECTDRAWSURFACE3;
    // The back buffer matches the front's final size and is always cleared.
    if (!pBack || !pBack->AllocPixels(pSurf->m_nWidth, pSurf->m_nHeight, true)) {
      delete pBack;
      // Nothing is attached yet, so Release deletes only the front.
      pSurf->Release();
      return DDERR_OUTOFMEMORY;
    }
    // The description is copied after AllocPixels. The sizes match, so its width, height and pitch
    // stay correct.
    pBack->m_ddsd = pSurf->m_ddsd;
    // m_dwCaps starts at 0 in the constructor, so the back buffer's caps are exactly these two
    // bits. None of the front's caps carry over.
    pBack->m_dwCaps |= DDSCAPS_RENDERTARGET | DDSCAPS_BACKBUFFER;
    pBack->MakeRenderFrame();
    pBack->m_pAttachedTo = pSurf;
    // Marks the back buffer as the front's to delete, in Release or DeleteAttachedSurface.
    pBack->m_bOwnedByFront = true;
    pSurf->m_pAttached = pBack;
    pSurf->m_dwCaps |= DDSCAPS_FRONTBUFFER;
  }
  *ppSurface = pSurf;
  return DD_OK;
}

// The emulation caps are not touched. In the hardware caps, only dwSize and dwCaps become
// non-zero.
HRESULT DIRECTDRAW2::GetCaps(LPDDCAPS pHardware, LPDDCAPS) {
  if (pHardware) {
    std::memset(pHardware, 0, sizeof(DDCAPS));
    pHardware->dwSize = sizeof(DDCAPS);
    pHardware->dwCaps = DDCAPS_DEVICE_BITS;
  }
  return DD_OK;
}

// Returns DD_OK and writes nothing to pTotal or pFree.
HRESULT DIRECTDRAW2::GetAvailableVidMem(LPDDSCAPS, LPDWORD, LPDWORD) {
  DDraw_SignalDebugger("GetAvailableVidMem is not supported");
  return DD_OK;
}

// Succeeds with a null surface.
HRESULT DIRECTDRAW2::GetGDISurface(LPDIRECTDRAWSURFACE3* ppSurface) {
  DDraw_SignalDebugger("GetGDISurface is not supported");
  if (ppSurface) *ppSurface = nullptr;
  return DD_OK;
}

HRESULT DIRECTDRAW2::CreatePalette(DWORD, LPPALETTEENTRY, LPDIRECTDRAWPALETTE* ppPalette, void*) {
  DDraw_SignalDebugger("palettes are not supported");
  if (ppPalette) *ppPalette = nullptr;
  return DDERR_GENERIC;
}

// ---- Display modes and full screen ----

HRESULT DIRECTDRAW2::SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD, DWORD, DWORD) {
  // The screen keeps its mode: desktop full screen with the picture
  // letterboxed into it.
  bool bOk = HostGL_SetFullScreen(true);
  // Only g_bDisplayModeSet follows the result. The full-screen flag and screen bounds record the
  // request even when the switch fails.
  if (bOk) g_bDisplayModeSet = true;
  m_bFullScreen = true;
  m_rcScreen = {0, 0, LONG(dwWidth), LONG(dwHeight)};
  return bOk ? DD_OK : DDERR_GENERIC;
}

HRESULT DIRECTDRAW2::RestoreDisplayMode() {
  // A second call, or a call after failed switches only, does nothing and succeeds.
  if (!g_bDisplayModeSet) return DD_OK;
  g_bDisplayModeSet = false;
  return HostGL_SetFullScreen(false) ? DD_OK : DDERR_GENERIC;
}

// The two levels are tested as a pair: 0x11 enters full screen, while 0x01 or 0x10 alone does
// nothing.
HRESULT DIRECTDRAW2::SetCooperativeLevel(HWND, DWORD dwFlags) {
  // Exclusive full screen: the window covers the whole screen.
  // It counts as a display mode set, so RestoreDisplayMode can always
  // leave it again (also after a failed SetDisplayMode).
  if ((dwFlags & (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)) == (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE) &&
      HostGL_SetFullScreen(true))
    g_bDisplayModeSet = true;
  return DD_OK;
}

HRESULT DIRECTDRAW2::GetDisplayMode(LPDDSURFACEDESC pDesc) {
  if (!pDesc) return DDERR_GENERIC;
  // Without a display to ask, the screen bounds taken at construction (or
  // by the last SetDisplayMode) stand for the mode.
  HostDisplayMode mode = {int(m_rcScreen.right - m_rcScreen.left), int(m_rcScreen.bottom - m_rcScreen.top), 0, 32};
  // When the host knows the desktop, its mode replaces the stored bounds.
  HostGL_GetDesktopMode(&mode);
  pDesc->dwSize = sizeof(DDSURFACEDESC);
  pDesc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_ALPHABITDEPTH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
  pDesc->dwHeight = DWORD(mode.nHeight);
  pDesc->dwWidth = DWORD(mode.nWidth);
  // Four bytes per pixel, so a width of 1920 gives a pitch of 7680.
  pDesc->lPitch = LONG(mode.nWidth) * 4;
  DWORD dwRate = 0;
  // A rate is written only when the desktop reports a positive one.
  if (GetMonitorFrequency(&dwRate) == DD_OK) pDesc->dwRefreshRate = dwRate;
  pDesc->ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  pDesc->ddpfPixelFormat.dwFlags = DDPF_RGB;
  pDesc->ddpfPixelFormat.dwRGBBitCount = 32;
  pDesc->ddpfPixelFormat.dwRBitMask = 0x0000FF00;
  pDesc->ddpfPixelFormat.dwGBitMask = 0x00FF0000;
  pDesc->ddpfPixelFormat.dwBBitMask = 0xFF000000;
  pDesc->ddpfPixelFormat.dwRGBAlphaBitMask = 0x000000FF;
  return DD_OK;
}

HRESULT DIRECTDRAW2::GetMonitorFrequency(LPDWORD pRate) {
  HostDisplayMode mode;
  // Fails on a null pointer, an unknown desktop, or a rate of 0 or less. pRate is left untouched
  // on failure.
  if (!pRate || !HostGL_GetDesktopMode(&mode) || mode.nRefresh <= 0) return DDERR_GENERIC;
  *pRate = DWORD(mode.nRefresh);
  return DD_OK;
}

HRESULT DIRECTDRAW2::EnumDisplayModes(DWORD, LPDDSURFACEDESC, LPVOID pContext, LPDDENUMMODESCALLBACK pCallback) {
  if (!pCallback) return DD_OK;
  // One record reused for every mode: flags and values carry over.
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  for (const HostDisplayMode& mode : HostGL_ListModes()) {
    if (mode.nRefresh > 0) {
      desc.dwRefreshRate = DWORD(mode.nRefresh);
      desc.dwFlags |= DDSD_REFRESHRATE;
    }
    desc.dwWidth = DWORD(mode.nWidth);
    desc.dwFlags |= DDSD_WIDTH;
    desc.dwHeight = DWORD(mode.nHeight);
    desc.dwFlags |= DDSD_HEIGHT;
    // The callback's result is ignored, so every mode the host lists is passed on.
    pCallback(&desc, pContext);
  }
  return DD_OK;
}

// ---- Cursor ----

BOOL SetCursorPos(int x, int y) { return HostGL_WarpMouse(x, y) ? TRUE : FALSE; }

BOOL GetCursorPos(LPPOINT pPoint) {
  int x = 0, y = 0;
  // Fails on a null pointer or an unknown position, and leaves the point untouched.
  if (!pPoint || !HostGL_GetMousePosition(&x, &y)) return FALSE;
  pPoint->x = x;
  pPoint->y = y;
  return TRUE;
}

void GetCursorDeltas(int* pdx, int* pdy) {
  // Starting at 0, each output is 0 whenever the host writes nothing. Either pointer may be null.
  int dx = 0, dy = 0;
  HostGL_GetMouseDeltas(&dx, &dy);
  if (pdx) *pdx = dx;
  if (pdy) *pdy = dy;
}
