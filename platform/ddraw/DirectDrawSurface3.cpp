/*
 * A surface keeps 32-bit pixels in a memory buffer taken from the pixel arena. Render targets and
 * primaries also get a GL frame: an offscreen texture with a framebuffer, or the window itself.
 * Memory pixels reach GL lazily, through plain, keyed and plane textures that are uploaded again
 * only when change counters or the key show they are stale. For a surface with a frame, Lock
 * clears the locked rectangle, and Unlock blends what was written over the frame's image. Every
 * write is preceded by WillChange, which bumps m_nVersion and informs the frame keepers. GL names
 * belong to the context whose serial is stored with them; after a context change they are
 * forgotten, not deleted.
 */
#include "platform/ddraw/DirectDrawSurface3.h"

#include <SDL_opengl.h>

#include <cstdlib>
#include <cstring>
#include <vector>
#include <new>

#include "platform/ddraw/DirectDraw2.h"
#include "platform/ddraw/FrameKeeper.h"
#include "platform/ddraw/PixelArena.h"
#include "platform/host/HostGL.h"

#ifndef GL_TEXTURE_RECTANGLE
#define GL_TEXTURE_RECTANGLE 0x84F5
#endif

// Incremented once per texture upload in BindMemoryTexture and BindPlaneTexture.
unsigned long DIRECTDRAWSURFACE3::s_nUploads = 0;

namespace {
// Pre-incremented in the constructor, so the first surface is serial 1 and no surface gets 0.
unsigned long long s_nNextSerial = 0;
}  // namespace

namespace {

// Texture the unlock of a render target composites through.
unsigned s_nScratchTexture = 0;
// A texture name shared by all surfaces. It is made again when the context serial differs, because
// names from an old context mean nothing in a new one.
unsigned s_nScratchSerial = 0;
// Keyed copies of render-target images for keyed GL blits.
unsigned s_nKeyedTexture = 0;
unsigned s_nKeyedSerial = 0;

// Gives the pixels equal to the key alpha 0. The key is compared byte-wise
// on red, green and blue, as the memory blits do.
void HideKeyPixels(BYTE* pPixels, size_t nBytes, DWORD dwKey) {
  // For example, key 0x11223300 gives red 0x11, green 0x22 and blue 0x33, and its low byte is
  // ignored. A pixel with bytes 11 22 33 FF gets alpha 0. The loop bound skips a trailing partial
  // pixel.
  const BYTE kr = BYTE(dwKey >> 24), kg = BYTE(dwKey >> 16), kb = BYTE(dwKey >> 8);
  for (size_t i = 0; i + 3 < nBytes; i += 4)
    if (pPixels[i] == kr && pPixels[i + 1] == kg && pPixels[i + 2] == kb) pPixels[i + 3] = 0;
}

void SetTextureParameters() {
  // Nearest filtering keeps each pixel's colour unmixed when scaled, and clamping keeps edge
  // texels from wrapping.
  glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_RECTANGLE, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

DIRECTDRAWSURFACE3::DIRECTDRAWSURFACE3()
    : m_nSavedFramebuffer(0),
      m_nSavedWidth(0),
      m_nSavedHeight(0),
      m_bSaved(false),
      m_pFrame(nullptr),
      m_rcLock{-1, 0, 0, 0},
      m_pPixels(nullptr),
      m_nWidth(0),
      m_nHeight(0),
      m_nTexture(0),
      m_nGLSerial(0),
      m_bTextureValid(false),
      m_bTextureKeyed(false),
      m_dwTextureKey(0),
      m_nKeyedTexture(0),
      m_nPlainAt(0),
      m_nKeyedAt(0),
      m_nPlaneTexture(0),
      m_nPixelChanges(0),
      m_nPlaneTextureChanges(0),
      m_pPlaneCopy(nullptr),
      m_bDirty(false),
      m_bKeyed(false),
      m_dwColorKey(0),
      m_pAttached(nullptr),
      m_pAttachedTo(nullptr),
      m_bOwnedByFront(false),
      m_dwCaps(0),
      m_port{nullptr, 0, 0, 0, 32},
      m_bPortOut(false),
      m_pKeeper(nullptr),
      m_nSerial(++s_nNextSerial),
      m_nVersion(0),
      m_nUsedIn(0) {
  // m_rcLock.left starts at -1, which marks a whole-surface lock.
  std::memset(&m_ddsd, 0, sizeof(m_ddsd));
}

DIRECTDRAWSURFACE3::~DIRECTDRAWSURFACE3() {
  // Kept draws from this surface are carried out while it is still here.
  WillChange();
  // Runs after WillChange has flushed kept draws and before the keeper is deleted. GL names go
  // before the frame that holds some of them.
  CFrameKeeper::SurfaceGoing(this);
  delete m_pKeeper;
  FreeGL();
  delete m_pFrame;
  // The size must equal the one AllocPixels asked for. If allocation never succeeded, both sides
  // are 0 and the size is 0.
  PixelArena_Free(m_pPixels, size_t(m_nWidth) * size_t(m_nHeight) * 4);
  delete[] m_pPlaneCopy;
}

bool DIRECTDRAWSURFACE3::AllocPixels(int nWidth, int nHeight, bool bClear) {
  // CreateSurface has already limited sides to 32767 and the buffer to 1 GiB.
  size_t nBytes = size_t(nWidth) * size_t(nHeight) * 4;
  m_pPixels = PixelArena_Alloc(nBytes, bClear);
  // On failure the sizes stay as they were, so the destructor frees with a matching size.
  if (!m_pPixels) return false;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_ddsd.dwWidth = DWORD(nWidth);
  m_ddsd.dwHeight = DWORD(nHeight);
  m_ddsd.lPitch = nWidth * 4;
  // The drawn-area record covers the whole surface.
  m_Drawn.SetSize(nWidth, nHeight);
  return true;
}

// Called before any change to the pixels or key. Keepers that use this surface as a source, and
// this surface's own keeper, get a chance to act on the old contents first.
void DIRECTDRAWSURFACE3::WillChange() {
  m_nVersion++;
  if (m_nUsedIn) CFrameKeeper::SourceChanging(this);
  if (m_pKeeper) m_pKeeper->FallBack(CFrameKeeper::FELL_PAGE_CHANGED);
}

// Carries out kept draws before the pixels are read.
void DIRECTDRAWSURFACE3::WillRead() {
  if (m_pKeeper) m_pKeeper->Resolve();
}

// Returns true only if it is already keeping frames with this same background. Otherwise both
// surfaces need offscreen frames with names from the current context and equal sizes, and the
// background must not keep frames itself.
bool DIRECTDRAWSURFACE3::KeepFrames(DIRECTDRAWSURFACE3* pBackground) {
  if (m_pKeeper) return m_pKeeper->GetBackground() == pBackground;
  if (!pBackground || pBackground == this || !m_pFrame || m_pFrame->m_bWindow || !pBackground->m_pFrame ||
      pBackground->m_pFrame->m_bWindow || pBackground->m_pKeeper || !OwnsGLNames() || !pBackground->OwnsGLNames() ||
      pBackground->m_nWidth != m_nWidth || pBackground->m_nHeight != m_nHeight)
    return false;
  m_pKeeper = new (std::nothrow) CFrameKeeper(this, pBackground);
  return m_pKeeper != nullptr;
}

void DIRECTDRAWSURFACE3::StopKeepingFrames() {
  if (!m_pKeeper) return;
  m_pKeeper->Resolve();
  delete m_pKeeper;
  m_pKeeper = nullptr;
  // After kept draws are resolved, the whole surface counts as drawn.
  m_Drawn.SetAll();
}

bool DIRECTDRAWSURFACE3::OwnsGLNames() const {
  // A name is valid only in the context, identified by its serial, in which it was made.
  return HostGL_HasContext() && m_nGLSerial == HostGL_ContextSerial();
}

void DIRECTDRAWSURFACE3::MakeRenderFrame() {
  // Only render targets and primaries get a frame.
  if (!(m_dwCaps & (DDSCAPS_RENDERTARGET | DDSCAPS_PRIMARYSURFACE))) return;
  if (!HostGL_EnsureContext()) return;  // no GL: a memory surface
  // Names from an old context are dropped without deletion, because that context no longer owns
  // them.
  if (m_nGLSerial != HostGL_ContextSerial()) {
    m_nTexture = 0;
    m_bTextureValid = false;
    m_nGLSerial = HostGL_ContextSerial();
  }
  DDRenderFrame* pFrame = new (std::nothrow) DDRenderFrame{0, 0, 0, 0, false};
  if (!pFrame) return;
  if (m_dwCaps & DDSCAPS_PRIMARYSURFACE) {
    // The window's frame has no texture or framebuffer; binding it binds framebuffer 0.
    pFrame->m_bWindow = true;
    m_pFrame = pFrame;
    return;
  }
  const HostGLFuncs& gl = HostGL_Funcs();
  // Clears errors left by earlier calls, so the check below sees only this allocation.
  while (glGetError() != GL_NO_ERROR) {
  }
  glGenTextures(1, &pFrame->m_nTexture);
  glBindTexture(GL_TEXTURE_RECTANGLE, pFrame->m_nTexture);
  SetTextureParameters();
  glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, m_nWidth, m_nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  bool bOk = glGetError() == GL_NO_ERROR;
  if (bOk) {
    gl.GenFramebuffers(1, &pFrame->m_nFramebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, pFrame->m_nFramebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_RECTANGLE, pFrame->m_nTexture, 0);
    bOk = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  }
  // The framebuffer was bound directly, so the host's record of the bound target is dropped.
  HostGL_InvalidateBinding();
  if (!bOk) {
    // No render target: the surface works in memory.
    if (pFrame->m_nFramebuffer) gl.DeleteFramebuffers(1, &pFrame->m_nFramebuffer);
    glDeleteTextures(1, &pFrame->m_nTexture);
    delete pFrame;
    HostGL_BindWindow();
    return;
  }
  pFrame->m_nTextureWidth = m_nWidth;
  pFrame->m_nTextureHeight = m_nHeight;
  m_pFrame = pFrame;
  // The new image starts as opaque black, and the window is bound again afterwards.
  BindFrame();
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  HostGL_BindWindow();
}

void DIRECTDRAWSURFACE3::FreeGL() {
  // Names of another context are left alone.
  if (!OwnsGLNames()) return;
  if (m_nTexture) glDeleteTextures(1, &m_nTexture);
  if (m_nKeyedTexture) glDeleteTextures(1, &m_nKeyedTexture);
  if (m_nPlaneTexture) glDeleteTextures(1, &m_nPlaneTexture);
  m_nTexture = m_nKeyedTexture = m_nPlaneTexture = 0;
  m_bTextureValid = m_bTextureKeyed = false;
  if (m_pFrame) {
    if (m_pFrame->m_nTexture) glDeleteTextures(1, &m_pFrame->m_nTexture);
    if (m_pFrame->m_nFramebuffer) {
      unsigned nBound = 0;
      int w = 0, h = 0;
      HostGL_GetBoundTarget(&nBound, &w, &h);
      HostGL_Funcs().DeleteFramebuffers(1, &m_pFrame->m_nFramebuffer);
      // If the deleted framebuffer was the bound target, the host would keep naming a deleted
      // object, so the window is bound instead.
      if (nBound == m_pFrame->m_nFramebuffer) {
        HostGL_InvalidateBinding();
        HostGL_BindWindow();
      }
    }
    m_pFrame->m_nTexture = m_pFrame->m_nFramebuffer = 0;
  }
}

void DIRECTDRAWSURFACE3::BindFrame() {
  if (!m_pFrame) return;
  HostGL_BindTarget(m_pFrame->m_bWindow ? 0 : m_pFrame->m_nFramebuffer, m_nWidth, m_nHeight);
}

void DIRECTDRAWSURFACE3::ForgetOldGLNames() {
  if (m_nGLSerial == HostGL_ContextSerial()) return;
  m_nTexture = m_nKeyedTexture = m_nPlaneTexture = 0;
  m_bTextureValid = m_bTextureKeyed = false;
  m_nGLSerial = HostGL_ContextSerial();
}

void DIRECTDRAWSURFACE3::BindMemoryTexture(bool bKeyed) {
  // Keyed drawing applies only if the surface has a key.
  bKeyed = bKeyed && m_bKeyed;
  ForgetOldGLNames();
  // Keyed and plain draws each have a texture of their own: a surface drawn
  // both ways is not uploaded again at every change of kind.
  unsigned& nTexture = bKeyed ? m_nKeyedTexture : m_nTexture;
  bool& bValid = bKeyed ? m_bTextureKeyed : m_bTextureValid;
  unsigned long& nAt = bKeyed ? m_nKeyedAt : m_nPlainAt;
  if (!nTexture) {
    glGenTextures(1, &nTexture);
    glBindTexture(GL_TEXTURE_RECTANGLE, nTexture);
    SetTextureParameters();
    bValid = false;
  } else {
    glBindTexture(GL_TEXTURE_RECTANGLE, nTexture);
  }
  // Pixel changes since the last upload make a texture stale, except on a back buffer. A back
  // buffer is uploaded again only when it is invalid or its key changed.
  const bool bStale = nAt != m_nPixelChanges && !IsBackBuffer();
  // For example, if the key changes while the pixels stay the same, the keyed texture is still
  // uploaded again.
  const bool bUpload = !bValid || bStale || (bKeyed && m_dwTextureKey != m_dwColorKey);
  if (!bUpload) return;
  const BYTE* pUpload = m_pPixels;
  std::vector<BYTE> keyed;
  if (bKeyed) {
    const size_t nBytes = size_t(m_nWidth) * size_t(m_nHeight) * 4;
    keyed.assign(m_pPixels, m_pPixels + nBytes);
    HideKeyPixels(keyed.data(), nBytes, m_dwColorKey);
    pUpload = keyed.data();
  }
  // The first upload allocates storage, and later ones overwrite it in place.
  if (!bValid)
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, m_nWidth, m_nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pUpload);
  else
    glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, m_nWidth, m_nHeight, GL_RGBA, GL_UNSIGNED_BYTE, pUpload);
  bValid = true;
  nAt = m_nPixelChanges;
  if (bKeyed) m_dwTextureKey = m_dwColorKey;
  m_bDirty = false;
  s_nUploads++;
}

// The plane has one byte per pixel, with rows m_nWidth bytes apart. With width 100 and rc
// {10,5,30,7}, rows 5 and 6 are compared at offsets 510 and 610, 20 bytes each.
bool DIRECTDRAWSURFACE3::PlaneMatches(const BYTE* pPlane, const RECT& rc) const {
  for (LONG y = rc.top; y < rc.bottom; y++) {
    const size_t nAt = size_t(y) * size_t(m_nWidth) + size_t(rc.left);
    if (std::memcmp(m_pPlaneCopy + nAt, pPlane + nAt, size_t(rc.right - rc.left)) != 0) return false;
  }
  return true;
}

bool DIRECTDRAWSURFACE3::BindPlaneTexture(const BYTE* pPlane, const RECT& rcUsed) {
  ForgetOldGLNames();
  const size_t nPixels = size_t(m_nWidth) * size_t(m_nHeight);
  // The texture is reused when it exists, the pixels are unchanged since it was made, and the
  // plane matches inside rcUsed. Differences outside rcUsed are ignored.
  if (m_nPlaneTexture && m_pPlaneCopy && m_nPlaneTextureChanges == m_nPixelChanges && PlaneMatches(pPlane, rcUsed)) {
    glBindTexture(GL_TEXTURE_RECTANGLE, m_nPlaneTexture);
    return true;
  }
  // The copy is allocated once, at one byte per pixel, and kept until destruction.
  if (!m_pPlaneCopy) {
    m_pPlaneCopy = new (std::nothrow) BYTE[nPixels];
    if (!m_pPlaneCopy) return false;
  }
  std::vector<BYTE> upload;
  // assign may throw when memory runs out; that case becomes a false result.
  try {
    upload.assign(m_pPixels, m_pPixels + nPixels * 4);
  } catch (...) {
    return false;
  }
  std::memcpy(m_pPlaneCopy, pPlane, nPixels);
  // Weights of 1 and less draw nothing, as in memory.
  for (size_t i = 0; i < nPixels; i++) upload[i * 4 + 3] = pPlane[i] <= 1 ? 0 : pPlane[i];
  if (!m_nPlaneTexture) {
    glGenTextures(1, &m_nPlaneTexture);
    glBindTexture(GL_TEXTURE_RECTANGLE, m_nPlaneTexture);
    SetTextureParameters();
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, m_nWidth, m_nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, upload.data());
  } else {
    glBindTexture(GL_TEXTURE_RECTANGLE, m_nPlaneTexture);
    glTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, m_nWidth, m_nHeight, GL_RGBA, GL_UNSIGNED_BYTE, upload.data());
  }
  // Records the pixel version so the next call can reuse the texture.
  m_nPlaneTextureChanges = m_nPixelChanges;
  s_nUploads++;
  return true;
}

// The frame is read back from GL, its key pixels are given alpha 0, and the result is uploaded
// into the shared keyed texture. That texture stays valid only until the next surface calls this.
bool DIRECTDRAWSURFACE3::BindKeyedFrameCopy() {
  if (!m_pFrame) return false;
  std::vector<BYTE> pixels;
  try {
    pixels.resize(size_t(m_nWidth) * size_t(m_nHeight) * 4);
  } catch (...) {
    return false;
  }
  ReadFrame(0, 0, m_nWidth, m_nHeight, pixels.data());
  HideKeyPixels(pixels.data(), pixels.size(), m_dwColorKey);
  if (!s_nKeyedTexture || s_nKeyedSerial != HostGL_ContextSerial()) {
    glGenTextures(1, &s_nKeyedTexture);
    s_nKeyedSerial = HostGL_ContextSerial();
    glBindTexture(GL_TEXTURE_RECTANGLE, s_nKeyedTexture);
    SetTextureParameters();
  } else {
    glBindTexture(GL_TEXTURE_RECTANGLE, s_nKeyedTexture);
  }
  // Allocated in full each time, since surfaces of different sizes share the texture.
  glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, m_nWidth, m_nHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return true;
}

void DIRECTDRAWSURFACE3::BindFrameTexture() {
  if (!m_pFrame) return;
  // An offscreen frame's texture already holds its image.
  if (!m_pFrame->m_bWindow) {
    glBindTexture(GL_TEXTURE_RECTANGLE, m_pFrame->m_nTexture);
    return;
  }
  // The window's picture is copied out of the back buffer.
  HostGL_BindWindow();
  int vx = 0, vy = 0, vw = 0, vh = 0;
  HostGL_GetViewport(&vx, &vy, &vw, &vh);
  if (!m_pFrame->m_nTexture) {
    glGenTextures(1, &m_pFrame->m_nTexture);
    glBindTexture(GL_TEXTURE_RECTANGLE, m_pFrame->m_nTexture);
    SetTextureParameters();
  } else {
    glBindTexture(GL_TEXTURE_RECTANGLE, m_pFrame->m_nTexture);
  }
  // Allocated again only when the viewport size changes, for example from 1280 × 960 to 1920 ×
  // 1080.
  if (m_pFrame->m_nTextureWidth != vw || m_pFrame->m_nTextureHeight != vh) {
    glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, vw, vh, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    m_pFrame->m_nTextureWidth = vw;
    m_pFrame->m_nTextureHeight = vh;
  }
  // Copies only the viewport, so any letterbox bars are left out.
  glCopyTexSubImage2D(GL_TEXTURE_RECTANGLE, 0, 0, 0, vx, vy, vw, vh);
}

void DIRECTDRAWSURFACE3::ReadFrame(int nX, int nY, int nWidth, int nHeight, BYTE* pOut) {
  BindFrame();
  size_t nRow = size_t(nWidth) * 4;
  if (!m_pFrame->m_bWindow) {
    // GL counts rows from the bottom: read, then turn the rows over.
    BYTE* pTemp = new (std::nothrow) BYTE[nRow * nHeight];
    if (!pTemp) return;
    // With m_nHeight 480, nY 10 and nHeight 20, GL reads from row 450 counted from the bottom.
    glReadPixels(nX, m_nHeight - (nY + nHeight), nWidth, nHeight, GL_RGBA, GL_UNSIGNED_BYTE, pTemp);
    for (int y = 0; y < nHeight; y++) std::memcpy(pOut + nRow * y, pTemp + nRow * (nHeight - 1 - y), nRow);
    delete[] pTemp;
    return;
  }
  // The window: the picture may be scaled into the viewport; take the
  // nearest window pixel of each picture pixel.
  int vx = 0, vy = 0, vw = 0, vh = 0;
  HostGL_GetViewport(&vx, &vy, &vw, &vh);
  if (vw <= 0 || vh <= 0) return;
  BYTE* pView = new (std::nothrow) BYTE[size_t(vw) * vh * 4];
  if (!pView) return;
  glReadPixels(vx, vy, vw, vh, GL_RGBA, GL_UNSIGNED_BYTE, pView);
  for (int y = 0; y < nHeight; y++) {
    long long py = nY + y;
    // This samples each pixel's centre, counted from the bottom. With picture height 480 and
    // viewport height 960, picture row 0 maps to 960 − 1 − 1 = 958.
    long long wy = vh - 1 - (2 * py + 1) * vh / (2LL * m_nHeight);
    if (wy < 0) wy = 0;
    for (int x = 0; x < nWidth; x++) {
      long long px = nX + x;
      long long wx = (2 * px + 1) * vw / (2LL * m_nWidth);
      // Both clamps keep rounding inside the read buffer.
      if (wx >= vw) wx = vw - 1;
      std::memcpy(pOut + nRow * y + size_t(x) * 4, pView + (size_t(wy) * vw + size_t(wx)) * 4, 4);
    }
  }
  delete[] pView;
}

HRESULT DIRECTDRAWSURFACE3::GetSurfaceDesc(LPDDSURFACEDESC pDesc) {
  if (!pDesc) return DDERR_GENERIC;
  // dwSize and the pixel-format flags are left as the caller set them.
  pDesc->dwFlags = DDSD_HEIGHT | DDSD_WIDTH | DDSD_PITCH | DDSD_LPSURFACE | DDSD_PIXELFORMAT;
  pDesc->dwHeight = DWORD(m_nHeight);
  pDesc->dwWidth = DWORD(m_nWidth);
  pDesc->lPitch = m_nWidth * 4;
  // This points at the memory buffer. A render target's GL image is not copied into it.
  pDesc->lpSurface = m_pPixels;
  pDesc->ddpfPixelFormat.dwRGBBitCount = 32;
  pDesc->ddpfPixelFormat.dwRBitMask = 0x00FF0000;
  pDesc->ddpfPixelFormat.dwGBitMask = 0x0000FF00;
  pDesc->ddpfPixelFormat.dwBBitMask = 0x000000FF;
  pDesc->ddpfPixelFormat.dwRGBAlphaBitMask = 0xFF000000;
  return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::Lock(LPRECT pRect, LPDDSURFACEDESC pDesc, DWORD, HANDLE) {
  if (!pDesc) return DDERR_GENERIC;
  // A rectangle must lie inside the surface: the pointer handed out is
  // never outside the buffer.
  if (pRect && (pRect->left < 0 || pRect->top < 0 || pRect->left >= pRect->right || pRect->top >= pRect->bottom ||
                pRect->right > m_nWidth || pRect->bottom > m_nHeight))
    return DDERR_INVALIDRECT;
  // Kept draws and dependants settle before the caller gets a pointer to write through.
  WillChange();
  GetSurfaceDesc(pDesc);
  if (pRect) {
    // Rows are m_nWidth × 4 bytes. With width 10, top 2 and left 3, the pointer is 80 + 12 = 92
    // bytes in.
    pDesc->lpSurface = m_pPixels + size_t(pRect->top) * m_nWidth * 4 + size_t(pRect->left) * 4;
    m_rcLock = *pRect;
  } else {
    // Unlock reads -1 as a whole-surface lock.
    m_rcLock.left = -1;
  }
  // Writes into a render target are composited over its image on unlock:
  // the locked rectangle (or the whole buffer) starts cleared.
  if (m_pFrame) {
    if (pRect) {
      for (LONG y = pRect->top; y < pRect->bottom; y++)
        std::memset(m_pPixels + (size_t(y) * m_nWidth + size_t(pRect->left)) * 4, 0,
                    size_t(pRect->right - pRect->left) * 4);
    } else {
      std::memset(m_pPixels, 0, size_t(m_nWidth) * m_nHeight * 4);
    }
  }
  return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::Unlock(LPVOID) {
  // Adds the locked area, or the whole surface, to the drawn record.
  if (m_rcLock.left >= 0)
    m_Drawn.Add(m_rcLock);
  else
    m_Drawn.SetAll();
  // A surface without a frame, or whose names belong to another context, stops here.
  if (!m_pFrame || !OwnsGLNames()) {
    Touch();
    return DD_OK;
  }
  // Premultiplied: zero pixels leave the image alone, opaque ones replace it.
  BindFrame();
  if (!s_nScratchTexture || s_nScratchSerial != HostGL_ContextSerial()) {
    glGenTextures(1, &s_nScratchTexture);
    s_nScratchSerial = HostGL_ContextSerial();
    glBindTexture(GL_TEXTURE_RECTANGLE, s_nScratchTexture);
    SetTextureParameters();
  } else {
    glBindTexture(GL_TEXTURE_RECTANGLE, s_nScratchTexture);
  }
  // Only the locked rectangle goes up and over the picture.
  RECT rc = m_rcLock.left >= 0 ? m_rcLock : RECT{0, 0, m_nWidth, m_nHeight};
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  // A row length equal to the surface width lets GL read the rectangle straight from the full
  // buffer. It is reset to 0 so that later uploads read tightly packed rows.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, m_nWidth);
  glTexImage2D(GL_TEXTURE_RECTANGLE, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               m_pPixels + (size_t(rc.top) * m_nWidth + size_t(rc.left)) * 4);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glEnable(GL_BLEND);
  // For example, a pixel with alpha 128 and red 100 over a red of 200 gives 100 + 200 × 127/255 ≈
  // 200.
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(1, 1, 1, 1);
  glEnable(GL_TEXTURE_RECTANGLE);
  glBegin(GL_QUADS);
  glTexCoord2i(0, 0);
  glVertex2i(rc.left, rc.top);
  glTexCoord2i(w, 0);
  glVertex2i(rc.right, rc.top);
  glTexCoord2i(w, h);
  glVertex2i(rc.right, rc.bottom);
  glTexCoord2i(0, h);
  glVertex2i(rc.left, rc.bottom);
  glEnd();
  glDisable(GL_TEXTURE_RECTANGLE);
  // Blending stays enabled, switched back to source-alpha blending.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  HostGL_BindWindow();
  // Marks the frame image as changed once the composite is done.
  m_nVersion++;
  return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::GetCaps(LPDDSCAPS pCaps) {
  if (!pCaps) return DDERR_GENERIC;
  // A surface with no attachment that is neither a back buffer nor primary reports
  // OFFSCREENPLAIN|SYSTEMMEMORY, which is 0x840.
  DWORD dw = m_dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER | DDSCAPS_PRIMARYSURFACE);
  if (m_pAttached)
    dw |= DDSCAPS_COMPLEX;
  else if (!IsBackBuffer())
    dw |= DDSCAPS_OFFSCREENPLAIN;
  if (IsPrimary()) dw |= DDSCAPS_VISIBLE;
  dw |= DDSCAPS_SYSTEMMEMORY;
  pCaps->dwCaps = dw;
  return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::SetColorKey(DWORD dwFlags, LPDDCOLORKEY pKey) {
  if (!pKey) {
    // Removing the key counts as a change only if the surface was keyed.
    if (m_bKeyed) WillChange();
    m_bKeyed = false;
    return DD_OK;
  }
  WillChange();  // keyed draws of it show other pixels from now on
  if (pKey->dwColorSpaceLowValue != pKey->dwColorSpaceHighValue || (dwFlags & DDCKEY_DESTBLT))
    DDraw_SignalDebugger("colour key range or destination key");
  // Only the low value is kept, so a range keys on its lower end.
  m_dwColorKey = pKey->dwColorSpaceLowValue;
  m_bKeyed = true;
  return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::GetAttachedSurface(LPDDSCAPS, LPDIRECTDRAWSURFACE3* ppSurface) {
  if (!ppSurface) return DDERR_GENERIC;
  *ppSurface = m_pAttached;
  return m_pAttached ? DD_OK : DDERR_SURFACENOTATTACHED;
}

HRESULT DIRECTDRAWSURFACE3::AddAttachedSurface(LPDIRECTDRAWSURFACE3 pSurface) {
  if (m_pAttached) return DDERR_SURFACEALREADYATTACHED;
  if (!pSurface || pSurface == this) return DDERR_GENERIC;
  // A surface taken from another front is detached from it and becomes the caller's, so neither
  // front deletes it.
  if (pSurface->m_pAttachedTo) pSurface->m_pAttachedTo->m_pAttached = nullptr;
  pSurface->m_pAttachedTo = this;
  pSurface->m_bOwnedByFront = false;
  m_pAttached = pSurface;
  return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::DeleteAttachedSurface(DWORD, LPDIRECTDRAWSURFACE3) {
  if (!m_pAttached) return DDERR_CANNOTDETACHSURFACE;
  DIRECTDRAWSURFACE3* pBack = m_pAttached;
  m_pAttached = nullptr;
  pBack->m_pAttachedTo = nullptr;
  // A back buffer made with this surface goes with it; one attached by the
  // caller stays the caller's.
  if (pBack->m_bOwnedByFront) delete pBack;
  return DD_OK;
}

// Always fails.
HRESULT DIRECTDRAWSURFACE3::EnumAttachedSurfaces(LPVOID, LPDDENUMSURFACESCALLBACK) { return DDERR_GENERIC; }

HRESULT DIRECTDRAWSURFACE3::GetDC(DDPORT** ppPort) {
  if (!ppPort) return DDERR_GENERIC;
  // Later calls hand out the same port without converting again. Bytes 10 20 30 FF become FF 10 20
  // 30.
  if (!m_bPortOut) {
    WillChange();
    // Red, green, blue, alpha -> alpha, red, green, blue.
    size_t n = size_t(m_nWidth) * m_nHeight;
    for (size_t i = 0; i < n; i++) {
      BYTE* p = m_pPixels + i * 4;
      BYTE a = p[3];
      p[3] = p[2];
      p[2] = p[1];
      p[1] = p[0];
      p[0] = a;
    }
    // Pitch is width × 4 and depth 32, matching the memory buffer.
    m_port = {m_pPixels, m_nWidth, m_nHeight, m_nWidth * 4, 32};
    m_bPortOut = true;
  }
  *ppPort = &m_port;
  return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::ReleaseDC(DDPORT*) {
  if (!m_bPortOut) return DD_OK;
  // Undoes the rotation in GetDC: bytes FF 10 20 30 return to 10 20 30 FF.
  size_t n = size_t(m_nWidth) * m_nHeight;
  for (size_t i = 0; i < n; i++) {
    BYTE* p = m_pPixels + i * 4;
    BYTE a = p[0];
    p[0] = p[1];
    p[1] = p[2];
    p[2] = p[3];
    p[3] = a;
  }
  m_bPortOut = false;
  Touch();
  // Writes through the port can reach any pixel, so the whole surface counts as drawn.
  m_Drawn.SetAll();
  return DD_OK;
}

// Saves the currently bound target so that DonePBuffer can restore it. Only a surface with a frame
// whose names belong to the current context can be drawn into this way.
BOOL DIRECTDRAWSURFACE3::SetPBuffer() {
  if (!m_pFrame || !OwnsGLNames()) return FALSE;
  WillChange();
  HostGL_GetBoundTarget(&m_nSavedFramebuffer, &m_nSavedWidth, &m_nSavedHeight);
  m_bSaved = true;
  m_Drawn.SetAll();
  BindFrame();
  return TRUE;
}

void DIRECTDRAWSURFACE3::DonePBuffer() {
  if (!m_bSaved) return;
  m_bSaved = false;
  // The frame image changed while it was bound.
  m_nVersion++;
  HostGL_BindTarget(m_nSavedFramebuffer, m_nSavedWidth, m_nSavedHeight);
}

ULONG DIRECTDRAWSURFACE3::Release() {
  // Deletes an attached back buffer only if it was made with this surface, detaches this surface
  // from its front, then deletes itself. There is no reference count, so the result is always 0.
  if (m_pAttached) {
    DIRECTDRAWSURFACE3* pBack = m_pAttached;
    m_pAttached = nullptr;
    pBack->m_pAttachedTo = nullptr;
    if (pBack->m_bOwnedByFront) delete pBack;
  }
  if (m_pAttachedTo) {
    m_pAttachedTo->m_pAttached = nullptr;
    m_pAttachedTo = nullptr;
  }
  delete this;
  return 0;
}
