// CDirectDrawMgr: the engine's owner of the display device. It makes the
// display object, lists the display modes, derives the 16-bit colour shifts
// from the display's pixel format, builds and lists every surface and
// palette (removing one deletes it), keeps 256 conversion colours for
// paletted images and forwards lost-surface recovery to a registered hook.
// Error reporting (ReportError and its switches) lives in DirectDrawErr.cpp.
#pragma once

#include "platform/ddraw/DDraw.h"
#include "platform/mfc/Array.h"
#include "platform/mfc/PtrList.h"

class CDirectSurf;
class CDirectPal;

// Init errors.
enum {
  DDMGR_ERR_COOPERATIVE = 1002,
  DDMGR_ERR_DISPLAYMODE = 1004,
  DDMGR_ERR_PIXELFORMAT = 1005
};

// No source colour key.
#define DDMGR_NO_KEY 0xFFFFFFFFu

// Trace output of the surface layer. It goes nowhere unless a sink is set
// (tests) or GABLEWOOD2_DDRAW_TRACE is in the environment (stderr).
void DDbgTrace(const char* format, ...);
typedef void (*DDbgTraceSink)(const char* text);
void DDbgSetTraceSink(DDbgTraceSink sink);

class CDirectDrawMgr {
 public:
  typedef int (*RestoreSurfacesFunc)();
  typedef void (*ErrorCallback)(void* info, const char* file, int line, HRESULT code);

  CDirectDrawMgr();
  virtual ~CDirectDrawMgr();

  // Start and end.
  BOOL Init(HWND window, int deviceId, int width, int height, int depth, DWORD cooperativeFlags);
  void Term(BOOL restore);
  // Leaves the display for a change of screen mode: restores the display
  // mode when asked and removes the primary surfaces. Off-screen surfaces
  // and palettes stay with their pixels (the GL context outlives the
  // switch), so nothing that holds one is left dangling.
  void ReleaseDisplay(BOOL restore);
  int GetInitError() const { return m_nInitError; }
  int SetInitError(int code);
  LPDIRECTDRAW2 GetDirectDraw() const { return m_pDD; }
  int GetDepth() const { return m_nDepth; }
  static int DepthToBd(int value) { return value; }
  static int BdToDepth(int value) { return value; }
  void SetKeepVidMemCopyInSysMem(BOOL on) { m_bKeepVidMemCopyInSysMem = on; }
  BOOL GetKeepVidMemCopyInSysMem() const { return m_bKeepVidMemCopyInSysMem; }
  BOOL IsWindowed() const { return m_bWindowed; }
  HWND GetWindow() const { return m_hWnd; }
  void TraceSurfaceInfo() {}

  // Display.
  HRESULT SetCooperativeLevel(HWND window, DWORD flags);
  HRESULT SetDisplayMode(int width, int height, int depth, int refresh, DWORD flags);
  HRESULT RestoreDisplayMode();
  HRESULT GetDisplayMode(LPDDSURFACEDESC desc);
  BOOL GetDisplayMode(int& width, int& height, int& depth);
  BOOL FlipToGDISurface();
  HRESULT WaitForVerticalBlank(DWORD flags, HANDLE event);
  BOOL GetAvailableVidMem(DWORD caps, DWORD& total, DWORD& free);
  DWORD GetFreeTextureMemory();
  LPDIRECTDRAWSURFACE3 GetGDISurface();
  BOOL SetRgbFormat();
  void EnumDisplayModes();
  int GetNumModes() const { return m_aModes.GetSize(); }
  const DDSURFACEDESC* GetMode(int index) const;
  int FindMode(int width, int height, int depth) const;
  int FindClosestMode(int width, int height, int depth) const;
  SIZE GetClosestDisplayModeSize(int width, int height, int depth) const;
  SIZE GetNextBiggerDisplayModeSize(int width, int height, int depth) const;
  SIZE GetNextSmallerDisplayModeSize(int width, int height, int depth) const;
  LPDDSURFACEDESC GetTempSurfaceDesc();

  // Surface factory. Each makes the object and calls its Init; on success
  // lists it and returns it, on failure deletes it and returns null. Keys
  // are source colour keys (DDMGR_NO_KEY: none); depth 0 is the display's.
  CDirectSurf* AddCustomSurface(LPDDSURFACEDESC desc);
  CDirectSurf* AddOffscreenSurface(int width, int height, int depth, DWORD caps, DWORD key);
  CDirectSurf* AddOffscreenSurface(LPDDSURFACEDESC desc);
  CDirectSurf* AddOffscreenSurface(LPCSTR path, DWORD caps, DWORD key);
  CDirectSurf* AddOffscreenSurface(const BYTE* bytes, int type, DWORD length, DWORD caps, DWORD key);
  CDirectSurf* AddSystemMemorySurface(int width, int height, int depth, DWORD caps, DWORD key);
  CDirectSurf* AddSystemMemorySurface(LPCSTR path, DWORD caps, DWORD key);
  CDirectSurf* AddOverlaySurface(int width, int height, DWORD caps);
  CDirectSurf* AddOverlaySurface(LPDDSURFACEDESC desc);
  CDirectSurf* AddPrimarySurface(DWORD caps, DWORD flags, int backBufferCount);
  CDirectSurf* AddPrimarySurface(LPDDSURFACEDESC desc);
  CDirectSurf* AddPrimaryFlippingSurface(int backBufferCount);
  CDirectSurf* AddZBufferSurface(int width, int height, DWORD memoryCaps, DWORD caps, DWORD flags, int zDepth);
  CDirectSurf* AddZBufferSurface(LPDDSURFACEDESC desc);
  // A new, unlisted wrapper of the surface's attached surface with these
  // caps; null when the device has none.
  CDirectSurf* GetAttachedSurface(CDirectSurf* surface, DWORD caps);
  // Loads prefix + j (+ "." + extension) for j = first .. first + count - 1
  // into array[0], array[1] ... until one fails. Names longer than 31
  // characters are refused. Returns the number of surfaces made.
  int AddOffscreenSurfaces(CDirectSurf** array, int first, int count, LPCSTR prefix, LPCSTR extension,
                           DWORD caps, DWORD key);
  void AddSurface(CDirectSurf* surface);
  void RemoveSurface(CDirectSurf* surface);
  void RemoveAllSurfaces();
  int GetNumSurfaces() const { return m_lstSurfaces.GetCount(); }

  // Palettes (none can be made on this display device).
  void AddPalette(CDirectPal* palette);
  CDirectPal* AddPalette(LPCSTR path, DWORD flags);
  CDirectPal* AddPalette(const BYTE* rgb, DWORD flags);
  CDirectPal* AddPalette(const PALETTEENTRY* entries, DWORD flags);
  CDirectPal* AddPaletteFromPcx(const BYTE* data, DWORD length, DWORD flags);
  CDirectPal* AddPaletteFromPcx(LPCSTR path, DWORD flags);
  void RemovePalette(CDirectPal* palette);
  void RemoveAllPalettes();
  int GetNumPalettes() const { return m_lstPalettes.GetCount(); }

  // Conversion colours for paletted images.
  BOOL SetConversionColors(CDirectPal* palette, DWORD flags);
  BOOL SetConversionColors(const BYTE* rgb, DWORD flags);
  BOOL SetConversionColors(const PALETTEENTRY* entries, DWORD flags);
  BOOL SetConversionColorsFromPcx(const BYTE* data, DWORD length, DWORD flags);
  BOOL SetConversionColorsFromPcx(LPCSTR path, DWORD flags);
  BOOL HaveConversionColors() const { return m_bHaveConversionColors; }
  PALETTEENTRY* GetConversionColors() { return m_bHaveConversionColors ? m_aConversionColors : nullptr; }

  // Lost surfaces.
  static void RegisterRestoreSurfacesHandler(RestoreSurfacesFunc func) { s_pRestoreSurfacesFunc = func; }
  static int OnRestoreSurfaces();

  // Error reporting: every device failure of the surface layer comes here.
  // Answers the message box's result when one was shown, else 0.
  static int ReportError(const char* file, int line, HRESULT code);
  static int ReportError(HRESULT code) { return ReportError(nullptr, 0, code); }
  static void SetErrorReporting(BOOL trace, BOOL message, BOOL beep, BOOL assert);
  static void SetErrorCallback(ErrorCallback callback, void* info) {
    s_pErrCallback = callback;
    s_pCallbackInfo = info;
  }
  // The name and description of a code ("Unknown Error Code" and
  // "Unknown Error Message" outside the table).
  static const char* GetErrorName(HRESULT code);
  static const char* GetErrorDescription(HRESULT code);

  static LPDIRECTDRAW2 s_pDD;
  static RestoreSurfacesFunc s_pRestoreSurfacesFunc;
  static BOOL s_bTraceErrors;
  static BOOL s_bMessageErrors;
  static BOOL s_bBeepErrors;
  static BOOL s_bAssertErrors;
  static ErrorCallback s_pErrCallback;
  static void* s_pCallbackInfo;

 protected:
  // Asks the display object for its modes through the callback; a test
  // device replaces it.
  virtual HRESULT EnumDeviceModes(LPVOID context, LPDDENUMMODESCALLBACK callback);
  static HRESULT EnumModesCallback(LPDDSURFACEDESC desc, LPVOID context);
  CDirectSurf* ListOrDelete(CDirectSurf* surface, BOOL ok);
  CDirectPal* ListOrDelete(CDirectPal* palette, BOOL ok);
  void ClearModes();

  LPDIRECTDRAW2 m_pDD;
  LPDIRECTDRAW2 m_pOwnDD;
  DDCAPS m_ddHwCaps;
  DDCAPS m_ddEmulCaps;
  CPtrList m_lstSurfaces;
  CPtrList m_lstPalettes;
  CPtrArray m_aModes;
  DDSURFACEDESC m_ddsdTemp;
  DWORD m_bBankSwitched;
  int m_nDepth;
  PALETTEENTRY m_aConversionColors[256];
  BOOL m_bHaveConversionColors;
  DWORD m_dwConversionFlags;
  int m_nInitError;
  BOOL m_bWindowed;
  HWND m_hWnd;
  BOOL m_bKeepVidMemCopyInSysMem;

 private:
  CDirectDrawMgr(const CDirectDrawMgr&) = delete;
  CDirectDrawMgr& operator=(const CDirectDrawMgr&) = delete;
};

// Mode records gathered during an enumeration.
extern CPtrArray g_collModes;

// Reports a device failure with the call site.
#define DDMGR_REPORT(code) CDirectDrawMgr::ReportError(__FILE__, __LINE__, (code))
