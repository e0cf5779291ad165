// The display object: makes surfaces, reports the device's capabilities and
// display modes, and switches between the window and desktop full screen.
// One per program, remembered in g_DDraw. It draws on the window handed to
// HostGL_AttachWindow (platform/host/HostGL.h).
#pragma once

#include "platform/Geometry.h"
#include "platform/ddraw/DDrawTypes.h"
#include "platform/ddraw/DirectDrawSurface3.h"
#include "platform/ddraw/DirectDrawPalette.h"

class DIRECTDRAW2 {
 public:
  DIRECTDRAW2();
  ~DIRECTDRAW2();

  HRESULT CreateSurface(LPDDSURFACEDESC pDesc, LPDIRECTDRAWSURFACE3* ppSurface, void* pOuter);
  HRESULT GetCaps(LPDDCAPS pHardware, LPDDCAPS pEmulation);
  HRESULT WaitForVerticalBlank(DWORD, HANDLE) { return DD_OK; }
  HRESULT FlipToGDISurface() { return DD_OK; }
  HRESULT GetAvailableVidMem(LPDDSCAPS pCaps, LPDWORD pTotal, LPDWORD pFree);
  HRESULT GetGDISurface(LPDIRECTDRAWSURFACE3* ppSurface);
  HRESULT CreatePalette(DWORD dwFlags, LPPALETTEENTRY pEntries, LPDIRECTDRAWPALETTE* ppPalette, void* pOuter);

  // Display modes and full screen.
  HRESULT SetDisplayMode(DWORD dwWidth, DWORD dwHeight, DWORD dwBits, DWORD dwRefresh, DWORD dwFlags);
  HRESULT RestoreDisplayMode();
  HRESULT SetCooperativeLevel(HWND hWnd, DWORD dwFlags);
  HRESULT GetDisplayMode(LPDDSURFACEDESC pDesc);
  HRESULT GetMonitorFrequency(LPDWORD pRate);
  HRESULT EnumDisplayModes(DWORD dwFlags, LPDDSURFACEDESC pDesc, LPVOID pContext, LPDDENUMMODESCALLBACK pCallback);

  int GetDisplayId() const { return m_nDisplay; }
  bool IsFullScreen() const { return m_bFullScreen; }
  const RECT& GetScreenBounds() const { return m_rcScreen; }

 private:
  DIRECTDRAW2(const DIRECTDRAW2&) = delete;
  DIRECTDRAW2& operator=(const DIRECTDRAW2&) = delete;

  int m_nDisplay;
  bool m_bFullScreen;
  RECT m_rcScreen;
};

extern DIRECTDRAW2* g_DDraw;
// Set while full screen was entered by SetDisplayMode and not yet left.
extern bool g_bDisplayModeSet;

// Calls the device does not support: counted (and traced when the
// environment variable GABLEWOOD2_DDRAW_TRACE is set); the call goes on.
void DDraw_SignalDebugger(const char* sWhat);
unsigned DDraw_GetDebuggerSignals();

// Moves the cursor to (x, y) of the picture in the window. 1 or 0.
BOOL SetCursorPos(int x, int y);
// Where the cursor is, in picture pixels of the game window (also while the
// picture is letterboxed in full screen). 0 without a window.
BOOL GetCursorPos(LPPOINT pPoint);
// Movement of the last mouse-motion event, in pixels.
void GetCursorDeltas(int* pdx, int* pdy);
