// The blit engine: Blt, BltFast and Flip all end in NewBlt, which draws with
// GL when the destination is a render target (or a back buffer) and works on
// the pixel buffers otherwise.
#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

#include "platform/ddraw/DirectDraw2.h"
#include "platform/ddraw/DirectDrawSurface3.h"
#include "platform/host/HostGL.h"

#ifndef GL_TEXTURE_RECTANGLE
#define GL_TEXTURE_RECTANGLE 0x84F5
#endif

namespace {

// Clips a w x h block copied from (sx, sy) of a sw x sh source to (dx, dy)
// of a dw x dh destination against both surfaces. False when nothing is left.
bool ClipBlock(int64_t& sx, int64_t& sy, int64_t& dx, int64_t& dy, int64_t& w, int64_t& h, int sw, int sh, int dw,
               int dh) {
  if (sx < 0) {
    dx -= sx;
    w += sx;
    sx = 0;
  }
  if (sy < 0) {
    dy -= sy;
    h += sy;
    sy = 0;
  }
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  w = std::min({w, int64_t(sw) - sx, int64_t(dw) - dx});
  h = std::min({h, int64_t(sh) - sy, int64_t(dh) - dy});
  return w > 0 && h > 0;
}

}  // namespace

HRESULT DIRECTDRAWSURFACE3::Blt(LPRECT pDestRect, LPDIRECTDRAWSURFACE3 pSrc, LPRECT pSrcRect, DWORD dwFlags,
                                LPDDBLTFX pFX) {
  return NewBlt(pDestRect, pSrc, pSrcRect, dwFlags, pFX);
}

HRESULT DIRECTDRAWSURFACE3::BltFast(DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE3 pSrc, LPRECT pSrcRect, DWORD dwTrans) {
  if (!pSrc) return DD_OK;
  LONG x = LONG(dwX), y = LONG(dwY);
  RECT rcDest;
  if (pSrcRect)
    rcDest = {x, y, x + (pSrcRect->right - pSrcRect->left), y + (pSrcRect->bottom - pSrcRect->top)};
  else
    rcDest = {x, y, x + pSrc->m_nWidth, y + pSrc->m_nHeight};
  DWORD dwFlags = (dwTrans & DDBLTFAST_SRCCOLORKEY) ? DWORD(DDBLT_KEYSRC) : 0;
  return Blt(&rcDest, pSrc, pSrcRect, dwFlags, nullptr);
}

HRESULT DIRECTDRAWSURFACE3::Flip(LPDIRECTDRAWSURFACE3, DWORD) {
  if (!IsPrimary()) return DD_OK;
  if (m_pAttached)
    BltFast(0, 0, m_pAttached, nullptr, 0);
  else
    HostGL_Present();
  return DD_OK;
}

HRESULT DIRECTDRAWSURFACE3::NewBlt(LPRECT pDestRect, LPDIRECTDRAWSURFACE3 pSrc, LPRECT pSrcRect, DWORD dwFlags,
                                   LPDDBLTFX pFX) {
  RECT rcDest = pDestRect ? *pDestRect : RECT{0, 0, m_nWidth, m_nHeight};
  if (rcDest.left > m_nWidth || rcDest.top > m_nHeight) return DD_OK;

  if (dwFlags & (DDBLT_COLORFILL | DDBLT_ROP)) {
    if (!pFX) return DD_OK;  // the colour comes from the effects record
    DWORD dwColor;
    if (dwFlags & DDBLT_COLORFILL)
      dwColor = pFX->dwFillColor;
    else
      dwColor = pFX->dwROP == WHITENESS ? 0xFFFFFFFFu : 0x00000000u;
    if (dwFlags & DDBLT_ALPHADEST) dwColor = (dwColor & 0x00FFFFFFu) | ((pFX->dwAlphaDestConst & 0xFFu) << 24);
    if (m_pFrame)
      FillGL(rcDest, dwColor);
    else
      FillInMemory(rcDest, dwColor);
    return DD_OK;
  }

  if (!pSrc) return DD_OK;
  RECT rcSrc = pSrcRect ? *pSrcRect : RECT{0, 0, pSrc->m_nWidth, pSrc->m_nHeight};
  if (IsBackBuffer() || m_pFrame)
    CopyGL(rcDest, pSrc, rcSrc, dwFlags, pFX);
  else if (pSrc->m_pFrame)
    ReadBack(rcDest, pSrc, rcSrc);
  else
    CopyInMemory(rcDest, pSrc, rcSrc, dwFlags);
  return DD_OK;
}

void DIRECTDRAWSURFACE3::FillInMemory(const RECT& rcDest, DWORD dwColor) {
  int64_t l = std::max<int64_t>(rcDest.left, 0), t = std::max<int64_t>(rcDest.top, 0);
  int64_t r = std::min<int64_t>(rcDest.right, m_nWidth), b = std::min<int64_t>(rcDest.bottom, m_nHeight);
  m_bDirty = true;
  if (l >= r || t >= b) return;
  const BYTE px[4] = {BYTE(dwColor), BYTE(dwColor >> 8), BYTE(dwColor >> 16), BYTE(dwColor >> 24)};
  for (int64_t y = t; y < b; y++) {
    BYTE* p = m_pPixels + (size_t(y) * m_nWidth + size_t(l)) * 4;
    for (int64_t x = l; x < r; x++, p += 4) std::memcpy(p, px, 4);
  }
}

void DIRECTDRAWSURFACE3::CopyInMemory(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc, DWORD dwFlags) {
  // Unstretched: the source rectangle's size at the destination's top left.
  int64_t sx = rcSrc.left, sy = rcSrc.top, dx = rcDest.left, dy = rcDest.top;
  int64_t w = int64_t(rcSrc.right) - rcSrc.left, h = int64_t(rcSrc.bottom) - rcSrc.top;
  m_bDirty = true;
  if (!ClipBlock(sx, sy, dx, dy, w, h, pSrc->m_nWidth, pSrc->m_nHeight, m_nWidth, m_nHeight)) return;

  const bool bKeyed = (dwFlags & DDBLT_KEYSRC) && pSrc->m_bKeyed;
  const bool bReplace = !bKeyed && (dwFlags & DDBLT_ALPHASRC);
  // The key is compared byte-wise: red, green, blue against key bits
  // 24-31, 16-23 and 8-15.
  const BYTE kr = BYTE(pSrc->m_dwColorKey >> 24), kg = BYTE(pSrc->m_dwColorKey >> 16),
             kb = BYTE(pSrc->m_dwColorKey >> 8);
  const size_t nRow = size_t(w) * 4;
  for (int64_t y = 0; y < h; y++) {
    const BYTE* s = pSrc->m_pPixels + (size_t(sy + y) * pSrc->m_nWidth + size_t(sx)) * 4;
    BYTE* d = m_pPixels + (size_t(dy + y) * m_nWidth + size_t(dx)) * 4;
    if (bReplace) {
      std::memmove(d, s, nRow);
      continue;
    }
    for (int64_t x = 0; x < w; x++, s += 4, d += 4) {
      unsigned a = s[3];
      if (a == 0) continue;
      unsigned inv = (256 - a) & 0xFF;
      if (bKeyed) {
        if (s[0] == kr && s[1] == kg && s[2] == kb) continue;
        for (int i = 0; i < 3; i++) d[i] = BYTE((d[i] * inv + s[i] * a) >> 8);
      } else {
        for (int i = 0; i < 4; i++) d[i] = BYTE((d[i] * inv + s[i] * a) >> 8);
      }
    }
  }
}

void DIRECTDRAWSURFACE3::ReadBack(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc) {
  // A block of the destination rectangle's size whose bottom row is the
  // source rectangle's bottom row, stored from the destination's top left.
  int64_t w = int64_t(rcDest.right) - rcDest.left, h = int64_t(rcDest.bottom) - rcDest.top;
  int64_t sx = rcSrc.left, sy = int64_t(rcSrc.bottom) - h, dx = rcDest.left, dy = rcDest.top;
  if (!pSrc->OwnsGLNames()) return;
  if (pSrc->m_bDirty) DDraw_SignalDebugger("render target source has unsaved memory changes");
  if (!ClipBlock(sx, sy, dx, dy, w, h, pSrc->m_nWidth, pSrc->m_nHeight, m_nWidth, m_nHeight)) return;
  const size_t nRow = size_t(w) * 4;
  BYTE* pBlock = new (std::nothrow) BYTE[nRow * size_t(h)];
  if (!pBlock) return;
  pSrc->ReadFrame(int(sx), int(sy), int(w), int(h), pBlock);
  for (int64_t y = 0; y < h; y++)
    std::memcpy(m_pPixels + (size_t(dy + y) * m_nWidth + size_t(dx)) * 4, pBlock + nRow * size_t(y), nRow);
  delete[] pBlock;
  m_bDirty = true;
}

void DIRECTDRAWSURFACE3::FillGL(const RECT& rcDest, DWORD dwColor) {
  if (!OwnsGLNames()) return;
  BindFrame();
  BYTE a = BYTE(dwColor >> 24);
  if (a == 0) a = 255;  // a fill without alpha is opaque
  if (a != 255) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
  glDisable(GL_TEXTURE_RECTANGLE);
  glColor4ub(BYTE(dwColor), BYTE(dwColor >> 8), BYTE(dwColor >> 16), a);
  glBegin(GL_QUADS);
  glVertex2i(rcDest.left, rcDest.top);
  glVertex2i(rcDest.left, rcDest.bottom);
  glVertex2i(rcDest.right, rcDest.bottom);
  glVertex2i(rcDest.right, rcDest.top);
  glEnd();
  if (IsPrimary()) HostGL_Present();
}

void DIRECTDRAWSURFACE3::CopyGL(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc, DWORD dwFlags,
                                LPDDBLTFX pFX) {
  if (!m_pFrame || !OwnsGLNames()) return;  // nothing to draw into
  double s0, t0, s1, t1;
  if (pSrc->m_pFrame) {
    if (!pSrc->OwnsGLNames()) return;
    if (pSrc->m_bDirty) {
      // The memory changes are not shown: the frame's image is drawn. They
      // count as taken, so the warning comes once per change.
      DDraw_SignalDebugger("render target source has unsaved memory changes");
      if (!pSrc->IsBackBuffer()) pSrc->m_bDirty = false;
    }
    pSrc->BindFrameTexture();
    // Frame images have their rows from the bottom up; the window's copy
    // may be scaled.
    double kx = double(pSrc->m_pFrame->m_nTextureWidth) / pSrc->m_nWidth;
    double ky = double(pSrc->m_pFrame->m_nTextureHeight) / pSrc->m_nHeight;
    s0 = rcSrc.left * kx;
    s1 = rcSrc.right * kx;
    t0 = (double(pSrc->m_nHeight) - rcSrc.top) * ky;
    t1 = (double(pSrc->m_nHeight) - rcSrc.bottom) * ky;
  } else {
    pSrc->BindMemoryTexture();
    s0 = rcSrc.left;
    s1 = rcSrc.right;
    t0 = rcSrc.top;
    t1 = rcSrc.bottom;
  }
  BindFrame();

  double dAlpha = 1.0;
  if ((dwFlags & DDBLT_ALPHADEST) && pFX) dAlpha = std::min<DWORD>(pFX->dwAlphaDestConst, 255) / 255.0;
  glColor4d(1, 1, 1, dAlpha);
  if (dwFlags & DDBLT_ALPHADEST)
    glEnable(GL_BLEND);
  else if ((pSrc->m_dwCaps & DDSCAPS_VISIBLE) || IsPrimary())
    glDisable(GL_BLEND);
  else
    glEnable(GL_BLEND);
  if ((dwFlags & DDBLT_ALPHASRC) && (dwFlags & DDBLT_ALPHADEST))
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
  else if (dwFlags & DDBLT_ALPHASRC)
    glBlendFunc(GL_SRC_ALPHA, GL_ZERO);
  else
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  glEnable(GL_TEXTURE_RECTANGLE);
  glBegin(GL_QUADS);
  glTexCoord2d(s0, t0);
  glVertex2i(rcDest.left, rcDest.top);
  glTexCoord2d(s1, t0);
  glVertex2i(rcDest.right, rcDest.top);
  glTexCoord2d(s1, t1);
  glVertex2i(rcDest.right, rcDest.bottom);
  glTexCoord2d(s0, t1);
  glVertex2i(rcDest.left, rcDest.bottom);
  glEnd();
  glDisable(GL_TEXTURE_RECTANGLE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  // A render target drawn onto the window is shown at once.
  if (pSrc->m_pFrame && IsPrimary()) HostGL_Present();
}
