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
#include "platform/ddraw/FrameKeeper.h"
#include "platform/ddraw/PixelRows.h"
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
    if (m_pKeeper && m_pKeeper->IsKeeping() && m_pKeeper->KeepFill(rcDest, dwColor)) return DD_OK;
    WillChange();
    m_Drawn.Add(rcDest);
    if (m_pFrame)
      FillGL(rcDest, dwColor);
    else
      FillInMemory(rcDest, dwColor);
    return DD_OK;
  }

  if (!pSrc) return DD_OK;
  RECT rcSrc = pSrcRect ? *pSrcRect : RECT{0, 0, pSrc->m_nWidth, pSrc->m_nHeight};
  if ((IsBackBuffer() || m_pFrame) && m_pKeeper && m_pKeeper->IsKeeping() &&
      m_pKeeper->KeepCopy(rcDest, pSrc, rcSrc, dwFlags, pFX))
    return DD_OK;
  WillChange();
  pSrc->WillRead();
  // The memory copies draw the source's size at the destination's top left,
  // the GL path and the read-back the destination rectangle: both count.
  m_Drawn.Add(rcDest);
  {
    const int64_t r = int64_t(rcDest.left) + (int64_t(rcSrc.right) - rcSrc.left);
    const int64_t b = int64_t(rcDest.top) + (int64_t(rcSrc.bottom) - rcSrc.top);
    m_Drawn.Add(RECT{rcDest.left, rcDest.top, LONG(std::clamp<int64_t>(r, rcDest.left, int64_t(m_nWidth))),
                     LONG(std::clamp<int64_t>(b, rcDest.top, int64_t(m_nHeight)))});
  }
  if (IsBackBuffer() || m_pFrame)
    CopyGL(rcDest, pSrc, rcSrc, dwFlags, pFX);
  else if (pSrc->m_pFrame)
    ReadBack(rcDest, pSrc, rcSrc);
  else
    CopyInMemory(rcDest, pSrc, rcSrc, dwFlags, (dwFlags & DDBLT_DDFX) && pFX ? pFX->dwDDFX : 0);
  return DD_OK;
}

void DIRECTDRAWSURFACE3::FillInMemory(const RECT& rcDest, DWORD dwColor) {
  int64_t l = std::max<int64_t>(rcDest.left, 0), t = std::max<int64_t>(rcDest.top, 0);
  int64_t r = std::min<int64_t>(rcDest.right, m_nWidth), b = std::min<int64_t>(rcDest.bottom, m_nHeight);
  Touch();
  if (l >= r || t >= b) return;
  for (int64_t y = t; y < b; y++)
    PixelRow_Fill(m_pPixels + (size_t(y) * m_nWidth + size_t(l)) * 4, int(r - l), BYTE(dwColor), BYTE(dwColor >> 8),
                  BYTE(dwColor >> 16), BYTE(dwColor >> 24));
}

void DIRECTDRAWSURFACE3::CopyInMemory(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc, DWORD dwFlags,
                                       DWORD dwMirror) {
  // Unstretched: the source rectangle's size at the destination's top left.
  // Destination pixel (dx + i, dy + j) shows source pixel (sx + i, sy + j),
  // or, mirrored, the column counted from the right / the row counted from
  // the bottom of the source rectangle.
  const bool bLeftRight = (dwMirror & DDBLTFX_MIRRORLEFTRIGHT) != 0;
  const bool bUpDown = (dwMirror & DDBLTFX_MIRRORUPDOWN) != 0;
  const int64_t sl = rcSrc.left, st = rcSrc.top, sr = rcSrc.right, sb = rcSrc.bottom;
  const int64_t dx = rcDest.left, dy = rcDest.top;
  const int64_t w = sr - sl, h = sb - st;
  Touch();
  if (w <= 0 || h <= 0) return;
  // Ranges of i and j that stay inside both surfaces.
  int64_t i0 = std::max<int64_t>(0, -dx), i1 = std::min<int64_t>(w, int64_t(m_nWidth) - dx);
  int64_t j0 = std::max<int64_t>(0, -dy), j1 = std::min<int64_t>(h, int64_t(m_nHeight) - dy);
  if (bLeftRight) {
    i0 = std::max<int64_t>(i0, sr - pSrc->m_nWidth);
    i1 = std::min<int64_t>(i1, sr);
  } else {
    i0 = std::max<int64_t>(i0, -sl);
    i1 = std::min<int64_t>(i1, int64_t(pSrc->m_nWidth) - sl);
  }
  if (bUpDown) {
    j0 = std::max<int64_t>(j0, sb - pSrc->m_nHeight);
    j1 = std::min<int64_t>(j1, sb);
  } else {
    j0 = std::max<int64_t>(j0, -st);
    j1 = std::min<int64_t>(j1, int64_t(pSrc->m_nHeight) - st);
  }
  if (i0 >= i1 || j0 >= j1) return;

  const bool bKeyed = (dwFlags & DDBLT_KEYSRC) && pSrc->m_bKeyed;
  const bool bReplace = !bKeyed && (dwFlags & DDBLT_ALPHASRC);
  // The key is compared byte-wise: red, green, blue against key bits
  // 24-31, 16-23 and 8-15.
  const BYTE kr = BYTE(pSrc->m_dwColorKey >> 24), kg = BYTE(pSrc->m_dwColorKey >> 16),
             kb = BYTE(pSrc->m_dwColorKey >> 8);
  const int64_t nStep = bLeftRight ? -4 : 4;
  for (int64_t j = j0; j < j1; j++) {
    const int64_t y = bUpDown ? sb - 1 - j : st + j;
    const int64_t x = bLeftRight ? sr - 1 - i0 : sl + i0;
    const BYTE* s = pSrc->m_pPixels + (size_t(y) * pSrc->m_nWidth + size_t(x)) * 4;
    BYTE* d = m_pPixels + (size_t(dy + j) * m_nWidth + size_t(dx + i0)) * 4;
    if (bReplace && !bLeftRight) {
      std::memmove(d, s, size_t(i1 - i0) * 4);
      continue;
    }
    // Rows of another surface go through the row loops; a surface drawn
    // onto itself goes pixel by pixel, reading each source pixel after the
    // pixels before it were written.
    if (!bLeftRight && pSrc != this) {
      // The row loops read the destination: its rows two ahead are fetched
      // into the cache meanwhile.
      if (j + 2 < j1) {
        const BYTE* pAhead = d + size_t(m_nWidth) * 8;
        for (int64_t k = 0; k < (i1 - i0) * 4; k += 64) __builtin_prefetch(pAhead + k, 1);
      }
      if (bKeyed)
        PixelRow_OverKeyed(d, s, int(i1 - i0), kr, kg, kb);
      else
        PixelRow_Over(d, s, int(i1 - i0));
      continue;
    }
    for (int64_t i = i0; i < i1; i++, s += nStep, d += 4) {
      if (bReplace) {
        std::memcpy(d, s, 4);
        continue;
      }
      unsigned a = s[3];
      if (a == 0) continue;
      const int nBytes = bKeyed ? 3 : 4;
      if (bKeyed && s[0] == kr && s[1] == kg && s[2] == kb) continue;
      if (a == 255) {
        // An opaque source pixel is copied as it is.
        std::memcpy(d, s, size_t(nBytes));
        continue;
      }
      unsigned inv = 256 - a;
      for (int k = 0; k < nBytes; k++) d[k] = BYTE((d[k] * inv + s[k] * a) >> 8);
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
  Touch();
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
    if ((dwFlags & DDBLT_KEYSRC) && pSrc->m_bKeyed && pSrc->BindKeyedFrameCopy()) {
      // Keyed: drawn from a copy that hides the key pixels, rows top down.
      s0 = rcSrc.left;
      s1 = rcSrc.right;
      t0 = rcSrc.top;
      t1 = rcSrc.bottom;
    } else {
      pSrc->BindFrameTexture();
      // Frame images have their rows from the bottom up; the window's copy
      // may be scaled.
      double kx = double(pSrc->m_pFrame->m_nTextureWidth) / pSrc->m_nWidth;
      double ky = double(pSrc->m_pFrame->m_nTextureHeight) / pSrc->m_nHeight;
      s0 = rcSrc.left * kx;
      s1 = rcSrc.right * kx;
      t0 = (double(pSrc->m_nHeight) - rcSrc.top) * ky;
      t1 = (double(pSrc->m_nHeight) - rcSrc.bottom) * ky;
    }
  } else {
    pSrc->BindMemoryTexture((dwFlags & DDBLT_KEYSRC) != 0);
    s0 = rcSrc.left;
    s1 = rcSrc.right;
    t0 = rcSrc.top;
    t1 = rcSrc.bottom;
  }
  if ((dwFlags & DDBLT_DDFX) && pFX) {
    if (pFX->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT) std::swap(s0, s1);
    if (pFX->dwDDFX & DDBLTFX_MIRRORUPDOWN) std::swap(t0, t1);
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

bool DIRECTDRAWSURFACE3::BltAlphaPlane(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc,
                                       const BYTE* pPlane, BYTE byOpacity) {
  if (!m_pFrame || !OwnsGLNames() || !pSrc || pSrc->m_pFrame || !pPlane) return false;
  if (rcSrc.left < 0 || rcSrc.top < 0 || rcSrc.right > pSrc->m_nWidth || rcSrc.bottom > pSrc->m_nHeight ||
      rcSrc.left > rcSrc.right || rcSrc.top > rcSrc.bottom)
    return false;
  WillChange();
  if (!pSrc->BindPlaneTexture(pPlane, rcSrc)) return false;
  m_Drawn.Add(rcDest);
  BindFrame();
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // A weight scaled to 1 or less (below 2 / 255) leaves the picture.
  glEnable(GL_ALPHA_TEST);
  glAlphaFunc(GL_GEQUAL, 1.99f / 255);
  glColor4ub(255, 255, 255, byOpacity);
  glEnable(GL_TEXTURE_RECTANGLE);
  glBegin(GL_QUADS);
  glTexCoord2i(rcSrc.left, rcSrc.top);
  glVertex2i(rcDest.left, rcDest.top);
  glTexCoord2i(rcSrc.right, rcSrc.top);
  glVertex2i(rcDest.right, rcDest.top);
  glTexCoord2i(rcSrc.right, rcSrc.bottom);
  glVertex2i(rcDest.right, rcDest.bottom);
  glTexCoord2i(rcSrc.left, rcSrc.bottom);
  glVertex2i(rcDest.left, rcDest.bottom);
  glEnd();
  glDisable(GL_TEXTURE_RECTANGLE);
  glDisable(GL_ALPHA_TEST);
  return true;
}
