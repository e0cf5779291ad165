/*
 * Owns one display session. Init either uses the shared static display object or makes its own,
 * then sets the cooperative level, reads the caps, gathers and sorts the display modes and may
 * switch mode; every successful mode change rederives the colour shifts through SetRgbFormat. The
 * Add methods build surfaces and palettes and, once their Init succeeds, keep them in two lists.
 * Each object stores its list POSITION as its ID, so removing it needs no search. Term and the
 * destructor delete whatever is still listed, and the destructor deletes the display object only
 * when this manager made it.
 */
#include "engine/ddraw/DirectDrawMgr.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/ddraw/DirectPal.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/OffscreenSurf.h"
#include "engine/ddraw/OverlaySurf.h"
#include "engine/ddraw/PrimarySurf.h"
#include "engine/ddraw/ZBufferSurf.h"
#include "platform/mfc/File.h"

// Shared display object. When it is set, Init uses it instead of making one, and the destructor
// never deletes it.
LPDIRECTDRAW2 CDirectDrawMgr::s_pDD = nullptr;
CDirectDrawMgr::RestoreSurfacesFunc CDirectDrawMgr::s_pRestoreSurfacesFunc = nullptr;
// Filled by the static EnumModesCallback, which ignores its context. EnumDisplayModes empties it
// before and after moving its records into m_aModes, so it holds records only during an
// enumeration.
CPtrArray g_collModes;

namespace {

// Zeroes the description and stores its size, so dwSize is filled before the description reaches a
// device call.
void ClearDesc(DDSURFACEDESC& desc) {
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
}

// A record is greater when wider, or as wide and taller, or the same size
// and deeper.
bool ModeGreater(const DDSURFACEDESC* a, const DDSURFACEDESC* b) {
  // Example: 800x600x16 against 640x480x32 is greater because 800 > 640. Depth decides only
  // between two modes of equal size.
  if (a->dwWidth != b->dwWidth) return a->dwWidth > b->dwWidth;
  if (a->dwHeight != b->dwHeight) return a->dwHeight > b->dwHeight;
  return a->ddpfPixelFormat.dwRGBBitCount > b->ddpfPixelFormat.dwRGBBitCount;
}

// The last 768 bytes of a file; false when it can't be opened or is short.
bool ReadTrailingPalette(LPCSTR path, BYTE* out) {
  CFile file;
  if (!path || !file.Open(path, CFile::modeRead)) return false;
  // Seeking to 768 bytes before the end reads 256 RGB triples. A negative Seek result is treated
  // as failure.
  if (file.Seek(-768, CFile::end) < 0) return false;
  // Returns true only when all 768 bytes arrive. On false, out may hold part of a read.
  return file.Read(out, 768) == 768;
}

}  // namespace

// The manager starts windowed, with no device, no depth and no init error; Init fills in the rest.
CDirectDrawMgr::CDirectDrawMgr()
    : m_pDD(nullptr),
      m_pOwnDD(nullptr),
      m_lstSurfaces(10),
      m_lstPalettes(10),
      m_bBankSwitched(0),
      m_nDepth(0),
      m_bHaveConversionColors(0),
      m_dwConversionFlags(0),
      m_nInitError(0),
      m_bWindowed(1),
      m_hWnd(nullptr),
      m_bKeepVidMemCopyInSysMem(0) {
  std::memset(&m_ddHwCaps, 0, sizeof(m_ddHwCaps));
  std::memset(&m_ddEmulCaps, 0, sizeof(m_ddEmulCaps));
  std::memset(m_aConversionColors, 0, sizeof(m_aConversionColors));
  ClearDesc(m_ddsdTemp);
}

// Term(1) restores the mode and deletes every listed surface and palette before the manager's own
// display object is deleted. m_pDD is cleared first when it points there, so it is never left
// pointing at the deleted object.
CDirectDrawMgr::~CDirectDrawMgr() {
  Term(1);
  ClearModes();
  if (m_pOwnDD) {
    if (m_pDD == m_pOwnDD) m_pDD = nullptr;
    delete m_pOwnDD;
    m_pOwnDD = nullptr;
  }
}

// The second argument is not used. Each failure records the first init error and returns 0. A caps
// failure is only reported and does not stop Init.
BOOL CDirectDrawMgr::Init(HWND window, int, int width, int height, int depth, DWORD cooperativeFlags) {
  m_hWnd = window;
  m_bHaveConversionColors = 0;
  m_dwConversionFlags = 0;
  // The manager counts as windowed unless the cooperative flags ask for full screen.
  m_bWindowed = !(cooperativeFlags & DDSCL_FULLSCREEN);

  if (s_pDD) {
    m_pDD = s_pDD;
  } else {
    // A display object made by an earlier Init is reused rather than made again.
    if (!m_pOwnDD) m_pOwnDD = new (std::nothrow) DIRECTDRAW2;
    m_pDD = m_pOwnDD;
  }
  // Reached only when no shared object exists and the allocation failed, and it is recorded as a
  // cooperative-level error.
  if (!m_pDD) {
    SetInitError(DDMGR_ERR_COOPERATIVE);
    return 0;
  }

  if (SetCooperativeLevel(window, cooperativeFlags) != DD_OK) {
    SetInitError(DDMGR_ERR_COOPERATIVE);
    return 0;
  }

  std::memset(&m_ddHwCaps, 0, sizeof(m_ddHwCaps));
  std::memset(&m_ddEmulCaps, 0, sizeof(m_ddEmulCaps));
  m_ddHwCaps.dwSize = m_ddEmulCaps.dwSize = sizeof(DDCAPS);
  HRESULT hr = m_pDD->GetCaps(&m_ddHwCaps, &m_ddEmulCaps);
  if (hr != DD_OK) DDMGR_REPORT(hr);
  // Keeps one bit of the hardware caps as the masked value itself, not as 0 or 1.
  m_bBankSwitched = m_ddHwCaps.dwCaps & 0x8000000;

  // Modes are gathered before any mode change, so the mode searches work as soon as Init returns.
  EnumDisplayModes();

  // The mode changes only when both sizes are positive; otherwise the current mode stays.
  if (width > 0 && height > 0) {
    hr = SetDisplayMode(width, height, depth, 0, 0);
    if (hr != DD_OK) {
      DDMGR_REPORT(hr);
      SetInitError(DDMGR_ERR_DISPLAYMODE);
      return 0;
    }
    m_nDepth = depth;
    // The cooperative level is set again after the mode change. Unlike the first call, a failure
    // here does not fail Init.
    SetCooperativeLevel(window, cooperativeFlags);
  }

  // Depth 0 means keep the display's own depth, which is read back from the current mode. If that
  // read fails, m_nDepth keeps its earlier value.
  if (depth == 0) {
    DDSURFACEDESC desc;
    ClearDesc(desc);
    if (GetDisplayMode(&desc) == DD_OK) m_nDepth = int(desc.ddpfPixelFormat.dwRGBBitCount);
  }
  // Registered last, so the palette class only ever holds a manager whose Init succeeded.
  CDirectPal::SetDirectDrawMgr(this);
  return 1;
}

// The display object stays alive, so Init can be called again. The palette class is unhooked only
// when this manager is the one it holds.
void CDirectDrawMgr::Term(BOOL restore) {
  if (restore && m_pDD) RestoreDisplayMode();
  RemoveAllSurfaces();
  RemoveAllPalettes();
  if (CDirectPal::GetDirectDrawMgr() == this) CDirectPal::SetDirectDrawMgr(nullptr);
  m_bBankSwitched = 0;
}

void CDirectDrawMgr::ReleaseDisplay(BOOL restore) {
  if (restore && m_pDD) RestoreDisplayMode();
  POSITION pos = m_lstSurfaces.GetHeadPosition();
  // GetNext moves pos on before RemoveSurface deletes the current node, so removing inside the
  // loop keeps the walk valid.
  while (pos) {
    CDirectSurf* s = static_cast<CDirectSurf*>(m_lstSurfaces.GetNext(pos));
    // Surfaces whose GetType answers 1 are deleted; all others stay listed.
    if (s->GetType() == 1) RemoveSurface(s);
  }
}

// The first nonzero code sticks. After DDMGR_ERR_COOPERATIVE (1002), a later DDMGR_ERR_DISPLAYMODE
// returns 1002 and changes nothing.
int CDirectDrawMgr::SetInitError(int code) {
  if (m_nInitError != 0) return m_nInitError;
  m_nInitError = code;
  return code;
}

// ---- Display ----

HRESULT CDirectDrawMgr::SetCooperativeLevel(HWND window, DWORD flags) {
  if (!m_pDD) return DDERR_INVALIDOBJECT;
  HRESULT hr = m_pDD->SetCooperativeLevel(window, flags);
  if (hr != DD_OK) DDMGR_REPORT(hr);
  return hr;
}

HRESULT CDirectDrawMgr::SetDisplayMode(int width, int height, int depth, int refresh, DWORD flags) {
  if (!m_pDD) return DDERR_INVALIDOBJECT;
  HRESULT hr = m_pDD->SetDisplayMode(DWORD(width), DWORD(height), DWORD(depth), DWORD(refresh), flags);
  if (hr != DD_OK) {
    DDMGR_REPORT(hr);
    SetInitError(DDMGR_ERR_DISPLAYMODE);
    return hr;
  }
  // Each successful mode change rederives the colour shifts. If that step fails, the call returns
  // -1 instead of the device's code.
  if (!SetRgbFormat()) {
    SetInitError(DDMGR_ERR_PIXELFORMAT);
    return -1;
  }
  return DD_OK;
}

HRESULT CDirectDrawMgr::RestoreDisplayMode() { return m_pDD ? m_pDD->RestoreDisplayMode() : DDERR_INVALIDOBJECT; }

HRESULT CDirectDrawMgr::GetDisplayMode(LPDDSURFACEDESC desc) {
  return m_pDD ? m_pDD->GetDisplayMode(desc) : DDERR_INVALIDOBJECT;
}

// Always returns 1. The three outputs are zero when the device cannot answer.
BOOL CDirectDrawMgr::GetDisplayMode(int& width, int& height, int& depth) {
  DDSURFACEDESC desc;
  ClearDesc(desc);
  width = height = depth = 0;
  if (GetDisplayMode(&desc) == DD_OK) {
    width = int(desc.dwWidth);
    height = int(desc.dwHeight);
    depth = int(desc.ddpfPixelFormat.dwRGBBitCount);
  }
  return 1;
}

BOOL CDirectDrawMgr::FlipToGDISurface() { return m_pDD && m_pDD->FlipToGDISurface() == DD_OK; }

// The device's answer is dropped, so callers always get 0.
HRESULT CDirectDrawMgr::WaitForVerticalBlank(DWORD flags, HANDLE event) {
  if (m_pDD) m_pDD->WaitForVerticalBlank(flags, event);
  return 0;
}

BOOL CDirectDrawMgr::GetAvailableVidMem(DWORD caps, DWORD& total, DWORD& free) {
  // total and free are left as they were when there is no device.
  if (!m_pDD) return 0;
  DDSCAPS ddsCaps;
  ddsCaps.dwCaps = caps;
  return m_pDD->GetAvailableVidMem(&ddsCaps, &total, &free) == DD_OK;
}

// A failed query and a device with no free memory both give 0.
DWORD CDirectDrawMgr::GetFreeTextureMemory() {
  DWORD total = 0, free = 0;
  if (!GetAvailableVidMem(DDSCAPS_TEXTURE, total, free)) return 0;
  return free;
}

LPDIRECTDRAWSURFACE3 CDirectDrawMgr::GetGDISurface() {
  LPDIRECTDRAWSURFACE3 surface = nullptr;
  // A failure is traced rather than sent through ReportError, and the call returns null.
  if (!m_pDD || m_pDD->GetGDISurface(&surface) != DD_OK || !surface) {
    DDbgTrace("CDirectDrawMgr::GetGDISurface() - Cannot get the GDI surface!\r\n");
    return nullptr;
  }
  return surface;
}

BOOL CDirectDrawMgr::SetRgbFormat() {
  DDSURFACEDESC desc;
  ClearDesc(desc);
  HRESULT hr = GetDisplayMode(&desc);
  if (hr != DD_OK) {
    DDMGR_REPORT(hr);
    return 0;
  }
  // The masks come from the current mode, so this must run again after every mode change.
  CDirectSurf::SetShiftsFromMasks(desc.ddpfPixelFormat.dwRBitMask, desc.ddpfPixelFormat.dwGBitMask,
                                  desc.ddpfPixelFormat.dwBBitMask);
  return 1;
}

void CDirectDrawMgr::ClearModes() {
  // The records are heap copies made by EnumModesCallback, so each one is deleted before the
  // pointers are dropped.
  for (int i = 0; i < m_aModes.GetSize(); i++) delete static_cast<DDSURFACEDESC*>(m_aModes[i]);
  m_aModes.RemoveAll();
}

HRESULT CDirectDrawMgr::EnumDeviceModes(LPVOID context, LPDDENUMMODESCALLBACK callback) {
  if (!m_pDD) return DDERR_INVALIDOBJECT;
  return m_pDD->EnumDisplayModes(0, nullptr, context, callback);
}

HRESULT CDirectDrawMgr::EnumModesCallback(LPDDSURFACEDESC desc, LPVOID) {
  // Returning 1 asks the device to keep enumerating. A null description or a failed allocation
  // skips only that one mode.
  if (!desc) return 1;
  DDSURFACEDESC* record = new (std::nothrow) DDSURFACEDESC;
  if (!record) return 1;
  *record = *desc;
  g_collModes.Add(record);
  return 1;
}

void CDirectDrawMgr::EnumDisplayModes() {
  ClearModes();
  g_collModes.RemoveAll();
  // A failed enumeration is reported, but any records gathered before the failure are still kept
  // and sorted.
  HRESULT hr = EnumDeviceModes(this, EnumModesCallback);
  if (hr != DD_OK) DDMGR_REPORT(hr);
  for (int i = 0; i < g_collModes.GetSize(); i++) m_aModes.Add(g_collModes[i]);
  g_collModes.RemoveAll();

  // Exchange sort into ascending ModeGreater order: 1024x768x16, 640x480x32, 640x480x16 become
  // 640x480x16, 640x480x32, 1024x768x16. Every search below relies on this order.
  int n = m_aModes.GetSize();
  for (int i = 0; i < n - 1; i++) {
    for (int j = i + 1; j < n; j++) {
      if (ModeGreater(static_cast<DDSURFACEDESC*>(m_aModes[i]), static_cast<DDSURFACEDESC*>(m_aModes[j]))) {
        void* temp = m_aModes[i];
        m_aModes[i] = m_aModes[j];
        m_aModes[j] = temp;
      }
    }
  }
}

// Answers null for any index outside the list.
const DDSURFACEDESC* CDirectDrawMgr::GetMode(int index) const {
  if (index < 0 || index >= m_aModes.GetSize()) return nullptr;
  return static_cast<const DDSURFACEDESC*>(m_aModes[index]);
}

// Needs an exact match of width, height and depth, and returns -1 when none is listed.
int CDirectDrawMgr::FindMode(int width, int height, int depth) const {
  for (int i = 0; i < m_aModes.GetSize(); i++) {
    const DDSURFACEDESC* m = GetMode(i);
    if (int(m->dwWidth) == width && int(m->dwHeight) == height && int(m->ddpfPixelFormat.dwRGBBitCount) == depth)
      return i;
  }
  return -1;
}

int CDirectDrawMgr::FindClosestMode(int width, int height, int depth) const {
  // Because the list ascends, the first mode at least as wide and tall with the same depth is the
  // one returned. Asking for 700x500x16 among 640x480, 800x600 and 1024x768 at 16 bits gives
  // 800x600.
  for (int i = 0; i < m_aModes.GetSize(); i++) {
    const DDSURFACEDESC* m = GetMode(i);
    if (int(m->dwWidth) >= width && int(m->dwHeight) >= height && int(m->ddpfPixelFormat.dwRGBBitCount) == depth)
      return i;
  }
  return -1;
}

SIZE CDirectDrawMgr::GetClosestDisplayModeSize(int width, int height, int depth) const {
  int i = FindClosestMode(width, height, depth);
  if (i < 0) return SIZE{-1, -1};
  return SIZE{LONG(GetMode(i)->dwWidth), LONG(GetMode(i)->dwHeight)};
}

// The given mode must be listed exactly. The answer is the next later entry of the same depth in
// sorted order, or -1,-1 when there is none.
SIZE CDirectDrawMgr::GetNextBiggerDisplayModeSize(int width, int height, int depth) const {
  int i = FindMode(width, height, depth);
  if (i < 0) return SIZE{-1, -1};
  for (int j = i + 1; j < m_aModes.GetSize(); j++) {
    const DDSURFACEDESC* m = GetMode(j);
    if (int(m->ddpfPixelFormat.dwRGBBitCount) == depth) return SIZE{LONG(m->dwWidth), LONG(m->dwHeight)};
  }
  return SIZE{-1, -1};
}

// Works like the bigger search but walks back toward index 0.
SIZE CDirectDrawMgr::GetNextSmallerDisplayModeSize(int width, int height, int depth) const {
  int i = FindMode(width, height, depth);
  if (i < 0) return SIZE{-1, -1};
  for (int j = i - 1; j >= 0; j--) {
    const DDSURFACEDESC* m = GetMode(j);
    if (int(m->ddpfPixelFormat.dwRGBBitCount) == depth) return SIZE{LONG(m->dwWidth), LONG(m->dwHeight)};
  }
  return SIZE{-1, -1};
}

// One description is shared per manager, and each call wipes it, so a pointer from an earlier call
// sees its contents cleared.
LPDDSURFACEDESC CDirectDrawMgr::GetTempSurfaceDesc() {
  ClearDesc(m_ddsdTemp);
  return &m_ddsdTemp;
}

// ---- Surface factory ----

CDirectSurf* CDirectDrawMgr::ListOrDelete(CDirectSurf* surface, BOOL ok) {
  // Takes ownership either way: a failed Init deletes the object, and a good one is listed so that
  // Term or RemoveSurface deletes it later.
  if (!surface) return nullptr;
  if (!ok) {
    delete surface;
    return nullptr;
  }
  AddSurface(surface);
  return surface;
}

CDirectSurf* CDirectDrawMgr::AddCustomSurface(LPDDSURFACEDESC desc) {
  CDirectSurf* s = new (std::nothrow) CDirectSurf;
  // The && keeps Init from running after a failed allocation, and ListOrDelete then returns null.
  return ListOrDelete(s, s && s->Init(this, desc));
}

CDirectSurf* CDirectDrawMgr::AddOffscreenSurface(int width, int height, int depth, DWORD caps, DWORD key) {
  COffscreenSurf* s = new (std::nothrow) COffscreenSurf;
  return ListOrDelete(s, s && s->Init(this, width, height, depth, caps, key));
}

CDirectSurf* CDirectDrawMgr::AddOffscreenSurface(LPDDSURFACEDESC desc) {
  COffscreenSurf* s = new (std::nothrow) COffscreenSurf;
  return ListOrDelete(s, s && s->Init(this, desc));
}

CDirectSurf* CDirectDrawMgr::AddOffscreenSurface(LPCSTR path, DWORD caps, DWORD key) {
  COffscreenSurf* s = new (std::nothrow) COffscreenSurf;
  return ListOrDelete(s, s && s->Init(this, path, caps, key));
}

CDirectSurf* CDirectDrawMgr::AddOffscreenSurface(const BYTE* bytes, int type, DWORD length, DWORD caps, DWORD key) {
  COffscreenSurf* s = new (std::nothrow) COffscreenSurf;
  return ListOrDelete(s, s && s->Init(this, bytes, type, length, caps, key));
}

CDirectSurf* CDirectDrawMgr::AddSystemMemorySurface(int width, int height, int depth, DWORD caps, DWORD key) {
  // The caller's caps are widened with the off-screen and system-memory bits.
  return AddOffscreenSurface(width, height, depth, caps | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, key);
}

CDirectSurf* CDirectDrawMgr::AddSystemMemorySurface(LPCSTR path, DWORD caps, DWORD key) {
  return AddOffscreenSurface(path, caps | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY, key);
}

CDirectSurf* CDirectDrawMgr::AddOverlaySurface(int width, int height, DWORD caps) {
  COverlaySurf* s = new (std::nothrow) COverlaySurf;
  return ListOrDelete(s, s && s->Init(this, width, height, caps));
}

CDirectSurf* CDirectDrawMgr::AddOverlaySurface(LPDDSURFACEDESC desc) {
  COverlaySurf* s = new (std::nothrow) COverlaySurf;
  return ListOrDelete(s, s && s->Init(this, desc));
}

CDirectSurf* CDirectDrawMgr::AddPrimarySurface(DWORD caps, DWORD flags, int backBufferCount) {
  CPrimarySurf* s = new (std::nothrow) CPrimarySurf;
  CDirectSurf* listed = ListOrDelete(s, s && s->Init(this, caps, flags, backBufferCount));
  // A primary surface that was listed sets the manager's depth to its own.
  if (listed) m_nDepth = listed->GetDepth();
  return listed;
}

CDirectSurf* CDirectDrawMgr::AddPrimarySurface(LPDDSURFACEDESC desc) {
  CPrimarySurf* s = new (std::nothrow) CPrimarySurf;
  CDirectSurf* listed = ListOrDelete(s, s && s->Init(this, desc));
  if (listed) m_nDepth = listed->GetDepth();
  return listed;
}

CDirectSurf* CDirectDrawMgr::AddPrimaryFlippingSurface(int backBufferCount) {
  // Asks for a primary with back buffers: complex and flip caps, plus flags marking the caps and
  // the back-buffer count as filled.
  return AddPrimarySurface(DDSCAPS_COMPLEX | DDSCAPS_FLIP, DDSD_CAPS | DDSD_BACKBUFFERCOUNT, backBufferCount);
}

CDirectSurf* CDirectDrawMgr::AddZBufferSurface(int width, int height, DWORD memoryCaps, DWORD caps, DWORD flags,
                                               int zDepth) {
  CZBufferSurf* s = new (std::nothrow) CZBufferSurf;
  return ListOrDelete(s, s && s->Init(this, width, height, memoryCaps, caps, flags, zDepth));
}

CDirectSurf* CDirectDrawMgr::AddZBufferSurface(LPDDSURFACEDESC desc) {
  CZBufferSurf* s = new (std::nothrow) CZBufferSurf;
  return ListOrDelete(s, s && s->Init(this, desc));
}

CDirectSurf* CDirectDrawMgr::GetAttachedSurface(CDirectSurf* surface, DWORD caps) {
  if (!surface || !surface->GetSurface()) return nullptr;
  DDSCAPS ddsCaps;
  ddsCaps.dwCaps = caps;
  LPDIRECTDRAWSURFACE3 attached = nullptr;
  HRESULT hr = surface->GetSurface()->GetAttachedSurface(&ddsCaps, &attached);
  // A device success that still yields no surface is reported as DDERR_GENERIC.
  if (hr != DD_OK || !attached) {
    DDMGR_REPORT(hr != DD_OK ? hr : DDERR_GENERIC);
    return nullptr;
  }
  // The wrapper is not listed, so the caller owns it and must delete it. The call returns null
  // when the allocation fails.
  CDirectSurf* wrapper = new (std::nothrow) CDirectSurf;
  if (wrapper) wrapper->Init(attached);
  return wrapper;
}

int CDirectDrawMgr::AddOffscreenSurfaces(CDirectSurf** array, int first, int count, LPCSTR prefix,
                                         LPCSTR extension, DWORD caps, DWORD key) {
  if (!array || !prefix) return 0;
  int made = 0;
  // A 64-bit counter keeps first + count from overflowing int. A count of zero or less makes
  // nothing.
  for (long long j = first; j < (long long)first + count; j++) {
    char name[32];
    // Example: prefix "tile", first 3, count 2 and extension "bmp" give "tile3.bmp" and
    // "tile4.bmp". An extension that already starts with a dot gets no second one.
    int n;
    if (extension && *extension)
      n = std::snprintf(name, sizeof(name), "%s%lld%s%s", prefix, j, extension[0] == '.' ? "" : ".", extension);
    else
      n = std::snprintf(name, sizeof(name), "%s%lld", prefix, j);
    if (n < 0 || n >= int(sizeof(name))) break;  // the name would not fit
    CDirectSurf* s = AddOffscreenSurface(name, caps, key);
    // The first failure ends the run. Surfaces made before it stay listed and stay in array.
    if (!s) break;
    array[made++] = s;
  }
  return made;
}

void CDirectDrawMgr::AddSurface(CDirectSurf* surface) {
  if (!surface) return;
  // The list position becomes the surface's ID, so RemoveSurface can unlink the node directly.
  surface->SetID(m_lstSurfaces.AddTail(surface));
}

void CDirectDrawMgr::RemoveSurface(CDirectSurf* surface) {
  if (!surface) return;
  // Unlisted surfaces, such as GetAttachedSurface wrappers, have no ID and are only deleted.
  if (surface->GetID()) m_lstSurfaces.RemoveAt(surface->GetID());
  surface->SetID(nullptr);
  delete surface;
}

void CDirectDrawMgr::RemoveAllSurfaces() {
  POSITION pos = m_lstSurfaces.GetHeadPosition();
  while (pos) {
    CDirectSurf* s = static_cast<CDirectSurf*>(m_lstSurfaces.GetNext(pos));
    // Each object is deleted during the walk, and then the nodes are dropped all at once.
    delete s;
  }
  m_lstSurfaces.RemoveAll();
}

// ---- Palettes ----

CDirectPal* CDirectDrawMgr::ListOrDelete(CDirectPal* palette, BOOL ok) {
  if (!palette) return nullptr;
  if (!ok) {
    delete palette;
    return nullptr;
  }
  AddPalette(palette);
  return palette;
}

void CDirectDrawMgr::AddPalette(CDirectPal* palette) {
  if (!palette) return;
  palette->SetID(m_lstPalettes.AddTail(palette));
}

CDirectPal* CDirectDrawMgr::AddPalette(LPCSTR path, DWORD flags) {
  CDirectPal* p = new (std::nothrow) CDirectPal;
  // Palettes are built on m_pDD, so Init must have run first.
  return ListOrDelete(p, p && p->Init(m_pDD, path, flags));
}

CDirectPal* CDirectDrawMgr::AddPalette(const BYTE* rgb, DWORD flags) {
  // Null input returns before anything is allocated.
  if (!rgb) return nullptr;
  CDirectPal* p = new (std::nothrow) CDirectPal;
  return ListOrDelete(p, p && p->Init(m_pDD, rgb, flags));
}

CDirectPal* CDirectDrawMgr::AddPalette(const PALETTEENTRY* entries, DWORD flags) {
  if (!entries) return nullptr;
  CDirectPal* p = new (std::nothrow) CDirectPal;
  return ListOrDelete(p, p && p->Init(m_pDD, entries, flags));
}

CDirectPal* CDirectDrawMgr::AddPaletteFromPcx(const BYTE* data, DWORD length, DWORD flags) {
  CDirectPal* p = new (std::nothrow) CDirectPal;
  return ListOrDelete(p, p && p->InitPcx(m_pDD, data, length, flags));
}

CDirectPal* CDirectDrawMgr::AddPaletteFromPcx(LPCSTR path, DWORD flags) {
  BYTE rgb[768];
  if (!ReadTrailingPalette(path, rgb)) return nullptr;
  return AddPalette(rgb, flags);
}

void CDirectDrawMgr::RemovePalette(CDirectPal* palette) {
  if (!palette) return;
  if (palette->GetID()) m_lstPalettes.RemoveAt(palette->GetID());
  // Term runs before delete, for one palette here just as for all of them in RemoveAllPalettes.
  palette->Term();
  delete palette;
}

void CDirectDrawMgr::RemoveAllPalettes() {
  POSITION pos = m_lstPalettes.GetHeadPosition();
  while (pos) {
    CDirectPal* p = static_cast<CDirectPal*>(m_lstPalettes.GetNext(pos));
    p->Term();
    delete p;
  }
  m_lstPalettes.RemoveAll();
}

// ---- Conversion colours ----

BOOL CDirectDrawMgr::SetConversionColors(CDirectPal* palette, DWORD flags) {
  if (!palette || !palette->GetColors()) return 0;
  return SetConversionColors(palette->GetColors(), flags);
}

BOOL CDirectDrawMgr::SetConversionColors(const BYTE* rgb, DWORD flags) {
  if (!rgb) return 0;
  // rgb must hold 768 bytes of packed triples; entry 2, for example, takes rgb[6], rgb[7] and
  // rgb[8]. Every peFlags is cleared.
  for (int i = 0; i < 256; i++) {
    m_aConversionColors[i].peRed = rgb[3 * i];
    m_aConversionColors[i].peGreen = rgb[3 * i + 1];
    m_aConversionColors[i].peBlue = rgb[3 * i + 2];
    m_aConversionColors[i].peFlags = 0;
  }
  m_dwConversionFlags = flags;
  m_bHaveConversionColors = 1;
  return 1;
}

BOOL CDirectDrawMgr::SetConversionColors(const PALETTEENTRY* entries, DWORD flags) {
  if (!entries) return 0;
  // Copies all 256 entries, so entries must hold that many.
  std::memmove(m_aConversionColors, entries, sizeof(m_aConversionColors));
  m_dwConversionFlags = flags;
  m_bHaveConversionColors = 1;
  return 1;
}

BOOL CDirectDrawMgr::SetConversionColorsFromPcx(const BYTE* data, DWORD length, DWORD flags) {
  // Buffers under 1000 bytes are refused. The colours are the last 768 bytes, so a 5000-byte
  // buffer is read from offset 4232.
  if (!data || length < 1000) return 0;
  return SetConversionColors(data + length - 768, flags);
}

BOOL CDirectDrawMgr::SetConversionColorsFromPcx(LPCSTR path, DWORD flags) {
  BYTE rgb[768];
  if (!ReadTrailingPalette(path, rgb)) return 0;
  return SetConversionColors(rgb, flags);
}

// ---- Lost surfaces ----

int CDirectDrawMgr::OnRestoreSurfaces() {
  // The hook's result is passed straight through. Without a hook, nothing is restored and 0 is
  // returned after a warning.
  if (s_pRestoreSurfacesFunc) return s_pRestoreSurfacesFunc();
  DDbgTrace("WARNING - Surface(s) lost but no restore handler is available\n");
  return 0;
}
