// CDirectSurf: creation, description, locks, pixels, restore, attached
// surfaces, the kernel table and the load dispatch.
#include "engine/ddraw/DirectSurf.h"

#include <cstring>
#include <new>
#include <strings.h>

#include "engine/core/ImageMgr.h"
#include "engine/ddraw/DirectPal.h"
#include "engine/ddraw/DirectSurfLowFuncs.h"

// Set by Create and by the sized Init; CreateSysMemCopy and ReCreate use it later.
CDirectDrawMgr* CDirectSurf::s_pDDrawMgr = nullptr;
CDirectSurfLowFuncs* CDirectSurf::s_pLowFuncs = nullptr;
// -3 means that no kernel table has been chosen yet.
int CDirectSurf::s_nCurForceInstructionSet = -3;
BOOL CDirectSurf::s_bUseMMXToVideoFor32Bit = 0;
// Staging list filled by AttachedCallback, which does not use its context argument.
CPtrArray g_collAttachs;

namespace {

// Largest memory surface side we agree to make.
const int kMaxMemorySide = 16384;

void ClearSurfDesc(DDSURFACEDESC& desc) {
  // Zeroed with dwSize set, as DirectDraw expects of every descriptor.
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
}

}  // namespace

CDirectSurf::CDirectSurf()
    : m_id(nullptr),
      m_pSurface(nullptr),
      m_pSurfaceAsCreated(nullptr),
      m_pSysMemCopy(nullptr),
      m_pSysMemCopyAsCreated(nullptr),
      m_bForceSysMemCopyOff(0),
      m_bSavedForceSysMemCopyOff(0),
      m_dwFlags(0),
      m_rect{0, 0, 0, 0},
      m_nDepth(0),
      m_nMemWidth(0),
      m_nMemPixelWidth(1),
      m_pRestoreCallback(nullptr),
      m_bTransparent(0),
      m_nSrcRowStride(0),
      m_bDecodeKeyed(1),
      m_dwSrcColorKey(0),
      m_pAlphaMask(nullptr),
      m_pAlternate(nullptr),
      m_pMemPixels(nullptr) {
  ClearSurfDesc(m_ddsd);
  ClearSurfDesc(m_ddsdSysMemCopy);
  // -2 asks for the current table, so only the first surface made builds the shared one.
  SetLowFuncs(-2);
}

CDirectSurf::~CDirectSurf() { Term(); }

// ---- Creation ----

BOOL CDirectSurf::Init(CDirectDrawMgr* mgr, int width, int height, int depth, DWORD caps) {
  ClearSurfDesc(m_ddsd);
  m_ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  m_ddsd.dwHeight = height > 0 ? DWORD(height) : 0;
  m_ddsd.dwWidth = width > 0 ? DWORD(width) : 0;
  m_ddsd.ddsCaps.dwCaps = caps;
  // A pixel format is requested only when the depth differs from the manager's; otherwise the
  // surface takes the display's format.
  if (depth != 0 && mgr && depth != mgr->GetDepth()) {
    m_ddsd.dwFlags |= DDSD_PIXELFORMAT;
    m_ddsd.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
    m_ddsd.ddpfPixelFormat.dwRGBBitCount = DWORD(CDirectDrawMgr::DepthToBd(depth));
  }
  // A size of 0 would take the window's size on the device: refuse it.
  if (width <= 0 || height <= 0) {
    // The manager is still recorded, just as in Create.
    s_pDDrawMgr = mgr;
    return 0;
  }
  return Create(mgr);
}

BOOL CDirectSurf::Init(CDirectDrawMgr* mgr, LPDDSURFACEDESC desc) {
  if (desc) m_ddsd = *desc;
  // dwSize is forced even when desc is null, and the previous description is then reused.
  m_ddsd.dwSize = sizeof(m_ddsd);
  return Create(mgr);
}

BOOL CDirectSurf::Init(LPDIRECTDRAWSURFACE3 surface) {
  ReleaseSurfaces();
  m_pSurface = m_pSurfaceAsCreated = surface;
  ResetFromDescription();
  // The flag makes ReleaseSurfaces drop the pointers without releasing them; it is set after the
  // release above, so an earlier owned surface is still freed.
  m_dwFlags |= DSURF_FLAG_NOTOWNED;
  return 1;
}

BOOL CDirectSurf::InitMemory(int width, int height, int depth) {
  if (depth != 8 && depth != 16 && depth != 24 && depth != 32) return 0;
  if (width <= 0 || height <= 0 || width > kMaxMemorySide || height > kMaxMemorySide) return 0;
  Term();
  const int bpp = depth / 8;
  BYTE* pixels = new (std::nothrow) BYTE[size_t(width) * size_t(height) * bpp];
  if (!pixels) return 0;
  std::memset(pixels, 0, size_t(width) * size_t(height) * bpp);
  m_pMemPixels = pixels;
  ClearSurfDesc(m_ddsd);
  m_ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_LPSURFACE;
  m_ddsd.dwWidth = DWORD(width);
  m_ddsd.dwHeight = DWORD(height);
  // Rows are packed with no padding: 100 pixels at depth 24 gives a pitch of 300.
  m_ddsd.lPitch = width * bpp;
  // m_pSurface stays null; m_pMemPixels is what marks a memory surface to the lock and query
  // methods.
  m_ddsd.lpSurface = pixels;
  m_ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  m_ddsd.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
  m_ddsd.ddpfPixelFormat.dwFlags = depth == 8 ? DDPF_PALETTEINDEXED8 : DDPF_RGB;
  m_ddsd.ddpfPixelFormat.dwRGBBitCount = DWORD(depth);
  m_bTransparent = 0;
  m_dwSrcColorKey = 0;
  m_nDepth = depth;
  m_nMemPixelWidth = bpp;
  m_nMemWidth = width * bpp;
  m_rect = {0, 0, width, height};
  return 1;
}

void CDirectSurf::ResetFromDescription() {
  ClearSurfDesc(m_ddsd);
  if (m_pSurface) {
    HRESULT hr = m_pSurface->GetSurfaceDesc(&m_ddsd);
    if (hr != DD_OK) DDMGR_REPORT(hr);
  }
  m_bTransparent = 0;
  m_dwSrcColorKey = 0;
  m_nDepth = CDirectDrawMgr::BdToDepth(int(m_ddsd.ddpfPixelFormat.dwRGBBitCount));
  switch (m_nDepth) {
    case 16: m_nMemPixelWidth = 2; break;
    case 24: m_nMemPixelWidth = 3; break;
    case 32: m_nMemPixelWidth = 4; break;
    // Unknown depths count as one byte per pixel.
    default: m_nMemPixelWidth = 1; break;
  }
  // The row size in bytes, without pitch padding: 640 wide at depth 16 gives 1280.
  m_nMemWidth = int(m_ddsd.dwWidth) * m_nMemPixelWidth;
  m_rect = {0, 0, LONG(m_ddsd.dwWidth), LONG(m_ddsd.dwHeight)};
}

BOOL CDirectSurf::Create(CDirectDrawMgr* mgr) {
  // Recorded before the checks, so even a failed Create leaves the manager for a later ReCreate.
  s_pDDrawMgr = mgr;
  if (!mgr || !mgr->GetDirectDraw()) return 0;
  ReleaseSurfaces();
  LPDIRECTDRAWSURFACE3 surface = nullptr;
  HRESULT hr = mgr->GetDirectDraw()->CreateSurface(&m_ddsd, &surface, nullptr);
  if (hr != DD_OK || !surface) {
    DDMGR_REPORT(hr != DD_OK ? hr : DDERR_GENERIC);
    return 0;
  }
  m_pSurface = m_pSurfaceAsCreated = surface;
  ResetFromDescription();
  // A system-memory shadow is made only for video-memory surfaces, and only when the manager asks
  // for one.
  if (mgr->GetKeepVidMemCopyInSysMem() && IsVideoMemory()) CreateSysMemCopy();
  return 1;
}

void CDirectSurf::CreateSysMemCopy() {
  if (!m_pSurface || !s_pDDrawMgr || !s_pDDrawMgr->GetDirectDraw()) return;
  DDSCAPS caps;
  // The primary surface never gets a shadow.
  if (m_pSurface->GetCaps(&caps) == DD_OK && (caps.dwCaps & DDSCAPS_PRIMARYSURFACE)) return;
  ClearSurfDesc(m_ddsdSysMemCopy);
  // Same size but no pixel format, so the shadow takes the display's format.
  m_ddsdSysMemCopy.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  m_ddsdSysMemCopy.dwHeight = m_ddsd.dwHeight;
  m_ddsdSysMemCopy.dwWidth = m_ddsd.dwWidth;
  m_ddsdSysMemCopy.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
  LPDIRECTDRAWSURFACE3 copy = nullptr;
  HRESULT hr = s_pDDrawMgr->GetDirectDraw()->CreateSurface(&m_ddsdSysMemCopy, &copy, nullptr);
  if (hr != DD_OK || !copy) {
    DDMGR_REPORT(hr != DD_OK ? hr : DDERR_GENERIC);
    return;
  }
  m_pSysMemCopy = m_pSysMemCopyAsCreated = copy;
  ClearSurfDesc(m_ddsdSysMemCopy);
  // Re-read so that the descriptor holds the pitch and format the device chose.
  hr = copy->GetSurfaceDesc(&m_ddsdSysMemCopy);
  if (hr != DD_OK) DDMGR_REPORT(hr);
}

void CDirectSurf::ReleaseSurfaces() {
  if (!(m_dwFlags & DSURF_FLAG_NOTOWNED)) {
    // The "as created" references are the same objects on this device.
    if (m_pSurface) m_pSurface->Release();
    // Each one is released separately only when they are distinct objects, so a shared object is
    // released once.
    if (m_pSurfaceAsCreated && m_pSurfaceAsCreated != m_pSurface) m_pSurfaceAsCreated->Release();
    if (m_pSysMemCopy) m_pSysMemCopy->Release();
    if (m_pSysMemCopyAsCreated && m_pSysMemCopyAsCreated != m_pSysMemCopy) m_pSysMemCopyAsCreated->Release();
  }
  m_pSurface = m_pSurfaceAsCreated = nullptr;
  m_pSysMemCopy = m_pSysMemCopyAsCreated = nullptr;
}

BOOL CDirectSurf::ReCreate(bool keepAlternate) {
  if (!s_pDDrawMgr) return 0;
  // Only the size survives; the earlier caps and pixel format give way to a plain offscreen
  // request.
  DWORD width = m_ddsd.dwWidth, height = m_ddsd.dwHeight;
  ReleaseSurfaces();
  ClearSurfDesc(m_ddsd);
  m_ddsd.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
  m_ddsd.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  m_ddsd.dwWidth = width;
  m_ddsd.dwHeight = height;
  BOOL ok = Create(s_pDDrawMgr);
  // The alternate gets keepAlternate true, so it does not go on to recreate its own alternate.
  if (!keepAlternate && m_pAlternate) m_pAlternate->ReCreate(true);
  return ok;
}

CDirectSurf* CDirectSurf::Term() {
  // Attached wrappers and the alternate are owned here and deleted.
  for (int i = 0; i < m_aAttached.GetSize(); i++) delete static_cast<CDirectSurf*>(m_aAttached[i]);
  m_aAttached.RemoveAll();
  ReleaseSurfaces();
  delete[] m_pAlphaMask;
  m_pAlphaMask = nullptr;
  if (m_pAlternate) {
    m_pAlternate->Term();
    delete m_pAlternate;
    m_pAlternate = nullptr;
  }
  m_pRestoreCallback = nullptr;
  if (m_pMemPixels) {
    delete[] m_pMemPixels;
    m_pMemPixels = nullptr;
    // Only a memory surface loses its description and size; a device surface keeps them but fails
    // IsValid once its pointer is gone.
    ClearSurfDesc(m_ddsd);
    m_rect = {0, 0, 0, 0};
  }
  return this;
}

BOOL CDirectSurf::IsValid() {
  return (m_pSurface != nullptr || m_pMemPixels != nullptr) && m_rect.right > 0 && m_rect.bottom > 0;
}

void CDirectSurf::SetAlternateSurface(CDirectSurf* surface) {
  // Setting the current alternate again does nothing, so that surface is not deleted; a new one
  // frees the old.
  if (m_pAlternate == surface) return;
  if (m_pAlternate) {
    m_pAlternate->Term();
    delete m_pAlternate;
  }
  m_pAlternate = surface;
}

BOOL CDirectSurf::UpdateDescription() {
  // A memory surface's description never changes, so the answer is success while its buffer
  // exists.
  if (!m_pSurface) return m_pMemPixels != nullptr;
  HRESULT hr = m_pSurface->GetSurfaceDesc(&m_ddsd);
  if (hr != DD_OK) {
    DDMGR_REPORT(hr);
    return 0;
  }
  return 1;
}

// ---- Locking and pixels ----

BYTE* CDirectSurf::Internal_LockBytes(LPDIRECTDRAWSURFACE3 surface, LPRECT rect) {
  if (!surface) {
    // A memory surface locks its own buffer.
    if (!m_pMemPixels || surface != m_pSurface) return nullptr;
    if (!rect) return m_pMemPixels;
    if (rect->left < 0 || rect->top < 0 || rect->left >= rect->right || rect->top >= rect->bottom ||
        rect->right > m_rect.right || rect->bottom > m_rect.bottom)
      return nullptr;
    return m_pMemPixels + GetIndex(rect->left, rect->top);
  }
  // Lock rewrites m_ddsd, so lPitch and lpSurface describe the surface just locked.
  HRESULT hr = surface->Lock(rect, &m_ddsd, DDLOCK_WAIT | 0x800, nullptr);
  if (hr == DD_OK) return static_cast<BYTE*>(m_ddsd.lpSurface);
  // A lost surface runs the restore path once and then retries, locking the whole surface.
  if (hr == DDERR_SURFACELOST) {
    if (!OnRestore()) DDMGR_REPORT(hr);
    hr = surface->Lock(nullptr, &m_ddsd, DDLOCK_WAIT | 0x800, nullptr);
    if (hr == DD_OK) return static_cast<BYTE*>(m_ddsd.lpSurface);
  }
  DDMGR_REPORT(hr);
  return nullptr;
}

BYTE* CDirectSurf::LockBytes(LPRECT rect) { return Internal_LockBytes(m_pSurface, rect); }

BYTE* CDirectSurf::SysMemCopy_LockBytes(LPRECT rect) {
  if (!m_pSysMemCopy) return nullptr;
  return Internal_LockBytes(m_pSysMemCopy, rect);
}

void CDirectSurf::Internal_Unlock(LPDIRECTDRAWSURFACE3 surface) {
  if (surface) surface->Unlock(nullptr);
}

void CDirectSurf::Unlock() { Internal_Unlock(m_pSurface); }

void CDirectSurf::SysMemCopy_Unlock() { Internal_Unlock(m_pSysMemCopy); }

// WorkLockBytes and WorkUnlock must be paired while UsingSysMemCopy gives the same answer, since
// each one picks its surface from it.
BYTE* CDirectSurf::WorkLockBytes() { return UsingSysMemCopy() ? SysMemCopy_LockBytes(nullptr) : LockBytes(nullptr); }

void CDirectSurf::WorkUnlock() {
  if (UsingSysMemCopy()) {
    SysMemCopy_Unlock();
    // Edits made in the shadow reach the video surface on unlock.
    BltSysMemCopyToVid(nullptr);
  } else {
    Unlock();
  }
}

BYTE CDirectSurf::GetPixel(int x, int y) {
  // Out-of-range coordinates answer 0, just like a pixel holding 0; one byte is read at any depth.
  if (x < 0 || y < 0 || x >= m_rect.right || y >= m_rect.bottom) return 0;
  BYTE* p = LockBytes(nullptr);
  if (!p) return 0;
  BYTE value = p[GetIndex(x, y)];
  Unlock();
  return value;
}

void CDirectSurf::SetPixel(int x, int y, BYTE value) {
  if (x < 0 || y < 0 || x >= m_rect.right || y >= m_rect.bottom) return;
  BYTE* p = LockBytes(nullptr);
  if (p) {
    p[GetIndex(x, y)] = value;
    Unlock();
  }
  // The shadow is written too, so both surfaces keep the same pixels.
  if (UsingSysMemCopy()) {
    BYTE* c = SysMemCopy_LockBytes(nullptr);
    if (c) {
      c[GetIndex(x, y)] = value;
      SysMemCopy_Unlock();
    }
  }
}

HRESULT CDirectSurf::GetDC(DDPORT** port) { return m_pSurface ? m_pSurface->GetDC(port) : DDERR_INVALIDOBJECT; }

HRESULT CDirectSurf::ReleaseDC(DDPORT* port) {
  return m_pSurface ? m_pSurface->ReleaseDC(port) : DDERR_INVALIDOBJECT;
}

BOOL CDirectSurf::IsLost() {
  // A memory surface is never lost; a missing device surface counts as lost.
  if (m_pMemPixels) return 0;
  return !m_pSurface || m_pSurface->IsLost() != DD_OK;
}

BOOL CDirectSurf::IsSystemMemory() {
  // A memory surface is system memory, and IsVideoMemory answers 0 for it.
  if (m_pMemPixels) return 1;
  DDSCAPS caps;
  if (!m_pSurface || m_pSurface->GetCaps(&caps) != DD_OK) return 0;
  return (caps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0;
}

BOOL CDirectSurf::IsVideoMemory() {
  DDSCAPS caps;
  if (!m_pSurface || m_pSurface->GetCaps(&caps) != DD_OK) return 0;
  return (caps.dwCaps & DDSCAPS_VIDEOMEMORY) != 0;
}

// ---- Restore ----

HRESULT CDirectSurf::Restore() {
  if (!m_pSurface) return DDERR_NOTFOUND;
  HRESULT hr = m_pSurface->Restore();
  // The alternate is restored along with this surface; its result is not kept.
  if (m_pAlternate) m_pAlternate->Restore();
  // A surface made for another display mode cannot be restored, so it is recreated at its current
  // size.
  if (hr == DDERR_WRONGMODE && ReCreate(true)) return DD_OK;
  return hr;
}

BOOL CDirectSurf::OnRestore() {
  // A callback that answers nonzero handles the loss alone; otherwise every surface is restored
  // through the manager and 0 is returned.
  if (m_pRestoreCallback && m_pRestoreCallback(this)) return 1;
  CDirectDrawMgr::OnRestoreSurfaces();
  return 0;
}

BOOL CDirectSurf::SetPalette(CDirectPal* palette, DWORD) {
  if (!m_pSurface || !palette) return 0;
  // A palette with no device palette hands over null here.
  HRESULT hr = m_pSurface->SetPalette(palette->GetPalette());
  if (hr != DD_OK) {
    DDMGR_REPORT(hr);
    return 0;
  }
  return 1;
}

// ---- Attached surfaces ----

namespace {

HRESULT AttachedCallback(LPDIRECTDRAWSURFACE3 surface, LPDDSURFACEDESC, LPVOID) {
  CDirectSurf* wrapper = new (std::nothrow) CDirectSurf;
  // Returning 1 continues the enumeration, so a failed allocation skips only this surface.
  if (!wrapper) return 1;
  // Init(surface) marks the wrapper as not owning its surface.
  if (wrapper->Init(surface))
    g_collAttachs.Add(wrapper);
  else
    delete wrapper;
  return 1;
}

}  // namespace

void CDirectSurf::EnumAttachedSurfaces() {
  // Old wrappers are deleted first, so pointers from earlier GetAttachedSurface calls no longer
  // hold.
  for (int i = 0; i < m_aAttached.GetSize(); i++) delete static_cast<CDirectSurf*>(m_aAttached[i]);
  m_aAttached.RemoveAll();
  // Emptied before and after, so only this call's wrappers move into m_aAttached.
  g_collAttachs.RemoveAll();
  if (m_pSurface) {
    HRESULT hr = m_pSurface->EnumAttachedSurfaces(this, AttachedCallback);
    if (hr != DD_OK) DDMGR_REPORT(hr);
  }
  for (int i = 0; i < g_collAttachs.GetSize(); i++) m_aAttached.Add(g_collAttachs[i]);
  g_collAttachs.RemoveAll();
}

CDirectSurf* CDirectSurf::GetAttachedSurface(int index) {
  // Null outside the range; the wrapper stays owned by this surface.
  if (index < 0 || index >= m_aAttached.GetSize()) return nullptr;
  return static_cast<CDirectSurf*>(m_aAttached[index]);
}

// ---- Kernel table ----

void CDirectSurf::SetLowFuncs(int choice) {
  // -2 keeps the current table; on the first call, with none built, it becomes -1 so that one is
  // made.
  if (s_nCurForceInstructionSet == -3 && choice == -2) choice = -1;
  if (s_pLowFuncs && ((s_nCurForceInstructionSet != -3 && choice == -2) || choice == s_nCurForceInstructionSet))
    return;
  // The stored choice is always 0 after a build, so a later -2 returns at the check above.
  s_nCurForceInstructionSet = 0;
  delete s_pLowFuncs;
  s_pLowFuncs = new (std::nothrow) CDirectSurfLowFuncs;
  s_bUseMMXToVideoFor32Bit = s_pLowFuncs ? s_pLowFuncs->UseMMXToVideoForBitDepth(32) : 0;
}

// ---- Loading and saving ----

BOOL CDirectSurf::Load(CDirectDrawMgr* mgr, const BYTE* bytes, int type, DWORD size, DWORD key) {
  if (size == 0 || !bytes) return 0;
  // Keyed decoding is on for any key except DDMGR_NO_KEY; LoadPid is the only loader that also
  // receives the key.
  m_bDecodeKeyed = key != DDMGR_NO_KEY;
  switch (type) {
    case DSURF_TYPE_BMP: return LoadBmp(mgr, bytes, size);
    case DSURF_TYPE_PCX: return LoadPcx(mgr, bytes, size);
    case DSURF_TYPE_PID: return LoadPid(mgr, bytes, size, key);
    case DSURF_TYPE_JPG: return LoadJpg(mgr, bytes, size, 0);
    case DSURF_TYPE_PNG: return LoadPng(mgr, bytes, size, 0);
    case DSURF_TYPE_JP2: return LoadJp2(mgr, bytes, size);
    case DSURF_TYPE_TGA: return LoadTga(mgr, bytes, size);
    case DSURF_TYPE_CUSTOM: return LoadCustom(mgr, bytes, size);
    case DSURF_TYPE_KITIMAGE:
      // For this type, bytes is a CKitImage object rather than encoded data.
      return LoadKitImage(mgr, reinterpret_cast<CKitImage*>(const_cast<BYTE*>(bytes)), size);
    default: return 0;
  }
}

BOOL CDirectSurf::Load(CDirectDrawMgr* mgr, LPCSTR path, DWORD key) {
  if (!path) return 0;
  m_bDecodeKeyed = key != DDMGR_NO_KEY;
  const char* ext = std::strrchr(path, '.');
  // No extension, or one not matched below, returns 1 and loads nothing.
  if (!ext) return 1;
  if (strcasecmp(ext, ".BMP") == 0) return LoadBmp(mgr, path);
  if (strcasecmp(ext, ".PCX") == 0) return LoadPcx(mgr, path);
  if (strcasecmp(ext, ".PID") == 0) return LoadPid(mgr, path, key);
  if (strcasecmp(ext, ".PNG") == 0) return LoadPng(mgr, path, 0);
  if (strcasecmp(ext, ".JPG") == 0) return LoadJpg(mgr, path, 0);
  if (strcasecmp(ext, ".JP2") == 0) return LoadJp2(mgr, path);
  if (strcasecmp(ext, ".TGA") == 0) return LoadTga(mgr, path);
  // The custom extension is tried only when one is set.
  if (g_sCustomImageExtension[0] && strcasecmp(ext, g_sCustomImageExtension) == 0) return LoadCustom(mgr, path);
  return 1;
}

BOOL CDirectSurf::Save(LPCSTR path, int format, CDirectPal* palette, BOOL flag) {
  // Only format 1 is written, as BMP; an invalid surface or an empty path fails.
  if (!IsValid() || !path || !*path || format != 1) return 0;
  return SaveBmp(path, palette, flag);
}
