// CDirectSurf: blits, fills, clears, flips, tiling and colour keys. Each
// operation is mirrored onto the system-memory copy when one is in use, and
// a lost surface is restored and the operation tried once more.
#include <algorithm>
#include <cstring>

#include "engine/ddraw/DirectSurf.h"

namespace {

// Zeroes the whole effects block and sets dwSize, which DirectDraw reads to know the structure;
// callers then set only the one field their blit uses, a fill colour or a ROP.
void ClearBltFx(DDBLTFX& fx) {
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
}

}  // namespace

// The device call; on a lost surface restore and try once more (without a
// restore, -450 comes back unreported). A final failure is reported.
#define DSURF_DEVICE_CALL(expr)                         \
  do {                                                  \
    HRESULT hr_ = (expr);                               \
    if (hr_ == DDERR_SURFACELOST) {                     \
      if (!OnRestore()) return DDERR_SURFACELOST;       \
      hr_ = (expr);                                     \
    }                                                   \
    if (hr_ != DD_OK) DDMGR_REPORT(hr_);                \
    return hr_;                                         \
  } while (0)

// ---- Blits ----

HRESULT CDirectSurf::Blt(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, DWORD flags, LPDDBLTFX effects) {
  // The system-memory copy is drawn first and its result is not returned, so the caller sees only
  // the device surface's result; the whole-surface and BltFast forms below keep the same order.
  if (UsingSysMemCopy()) SysMemCopy_Blt(destRect, source, sourceRect, flags, effects);
  return Internal_Blt(destRect, source, sourceRect, flags, effects);
}

HRESULT CDirectSurf::Blt(CDirectSurf* source) {
  if (UsingSysMemCopy()) SysMemCopy_Blt(source);
  return Internal_Blt(source);
}

HRESULT CDirectSurf::BltFast(int x, int y, CDirectSurf* source, LPRECT sourceRect, DWORD flags) {
  if (UsingSysMemCopy()) SysMemCopy_BltFast(x, y, source, sourceRect, flags);
  return Internal_BltFast(x, y, source, sourceRect, flags);
}

namespace {

// The source the device surface reads: the source's own system-memory copy
// when it lies in video memory and this surface in system memory.
LPDIRECTDRAWSURFACE3 DeviceSource(CDirectSurf* dest, CDirectSurf* source) {
  // A null source, as in a colour fill, stays null. Example: a video-memory sprite that keeps a
  // copy, drawn onto a system-memory surface, is read from its copy, so the blit reads system
  // memory only.
  if (!source) return nullptr;
  if (source->SysMemCopy_GetSurface() && source->IsVideoMemory() && dest->IsSystemMemory())
    return source->SysMemCopy_GetSurface();
  return source->GetSurface();
}

LPDIRECTDRAWSURFACE3 CopySource(CDirectSurf* source) {
  // The mirrored blit reads the source's copy whenever one exists, whatever memory either surface
  // lies in.
  if (!source) return nullptr;
  return source->SysMemCopy_GetSurface() ? source->SysMemCopy_GetSurface() : source->GetSurface();
}

}  // namespace

HRESULT CDirectSurf::Internal_Blt(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, DWORD flags,
                                  LPDDBLTFX effects) {
  if (!m_pSurface) return DDERR_INVALIDOBJECT;
  LPDIRECTDRAWSURFACE3 src = DeviceSource(this, source);
  DSURF_DEVICE_CALL(m_pSurface->Blt(destRect, src, sourceRect, flags, effects));
}

HRESULT CDirectSurf::Internal_Blt(CDirectSurf* source) {
  // Full rectangle onto full rectangle: when the two surfaces differ in size, DirectDraw's Blt
  // stretches the source to fit.
  if (!source) return DDERR_INVALIDOBJECT;
  RECT dest = m_rect;
  RECT src = source->GetRect();
  return Internal_Blt(&dest, source, &src, DDBLT_WAIT, nullptr);
}

HRESULT CDirectSurf::Internal_BltFast(int x, int y, CDirectSurf* source, LPRECT sourceRect, DWORD flags) {
  if (!m_pSurface) return DDERR_INVALIDOBJECT;
  LPDIRECTDRAWSURFACE3 src = DeviceSource(this, source);
  DSURF_DEVICE_CALL(m_pSurface->BltFast(DWORD(x), DWORD(y), src, sourceRect, flags));
}

HRESULT CDirectSurf::SysMemCopy_Blt(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, DWORD flags,
                                    LPDDBLTFX effects) {
  if (!m_pSysMemCopy) return DDERR_INVALIDOBJECT;
  LPDIRECTDRAWSURFACE3 src = CopySource(source);
  DSURF_DEVICE_CALL(m_pSysMemCopy->Blt(destRect, src, sourceRect, flags, effects));
}

HRESULT CDirectSurf::SysMemCopy_Blt(CDirectSurf* source) {
  if (!source) return DDERR_INVALIDOBJECT;
  RECT dest = m_rect;
  RECT src = source->GetRect();
  return SysMemCopy_Blt(&dest, source, &src, DDBLT_WAIT, nullptr);
}

HRESULT CDirectSurf::SysMemCopy_BltFast(int x, int y, CDirectSurf* source, LPRECT sourceRect, DWORD flags) {
  if (!m_pSysMemCopy) return DDERR_INVALIDOBJECT;
  LPDIRECTDRAWSURFACE3 src = CopySource(source);
  DSURF_DEVICE_CALL(m_pSysMemCopy->BltFast(DWORD(x), DWORD(y), src, sourceRect, flags));
}

// A null rect means the whole surface. Example: rect {10, 20, 50, 60} copies the 40 by 40 block of
// the copy to (10, 20) on the device surface, the place it came from.
HRESULT CDirectSurf::BltSysMemCopyToVid(LPRECT rect) {
  if (!m_pSurface || !m_pSysMemCopy) return DDERR_INVALIDOBJECT;
  RECT whole = m_rect;
  LPRECT r = rect ? rect : &whole;
  DSURF_DEVICE_CALL(m_pSurface->BltFast(DWORD(r->left), DWORD(r->top), m_pSysMemCopy, r, DDBLTFAST_WAIT));
}

// ---- Fills ----

BOOL CDirectSurf::FillRect(LPRECT rect, DWORD colour) {
  // Unlike Fill, a null rect fails with 0 instead of filling everything; going through Blt, the
  // fill reaches the system-memory copy too.
  if (!rect) return 0;
  DDBLTFX fx;
  ClearBltFx(fx);
  fx.dwFillColor = colour;
  HRESULT hr = Blt(rect, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
  if (hr != DD_OK) {
    DDMGR_REPORT(hr);
    return 0;
  }
  return 1;
}

BOOL CDirectSurf::Fill(DWORD colour) {
  DDBLTFX fx;
  ClearBltFx(fx);
  fx.dwFillColor = colour;
  HRESULT hr = Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_COLORFILL, &fx);
  if (hr != DD_OK) {
    DDMGR_REPORT(hr);
    return 0;
  }
  return 1;
}

void CDirectSurf::Clear(BOOL white) {
  // The ROP blit goes to the device surface only, so a successful Clear leaves the copy untouched;
  // when it fails or there is no device surface, Fill writes 255 for white or 0 for black through
  // Blt, which also reaches the copy.
  HRESULT hr = DDERR_INVALIDOBJECT;
  if (m_pSurface) {
    DDBLTFX fx;
    ClearBltFx(fx);
    fx.dwROP = white ? WHITENESS : BLACKNESS;
    hr = m_pSurface->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT | DDBLT_ROP, &fx);
  }
  if (hr != DD_OK) Fill(white ? 255 : 0);
}

// ---- Flipping ----

HRESULT CDirectSurf::Flip(CDirectSurf* target) {
  if (!m_pSurface) return DDERR_INVALIDOBJECT;
  LPDIRECTDRAWSURFACE3 t = target ? target->GetSurface() : nullptr;
  // A null target lets DirectDraw flip to the next surface in the chain; DDFLIP_WAIT makes the
  // call wait instead of returning while the hardware is busy.
  DSURF_DEVICE_CALL(m_pSurface->Flip(t, DDFLIP_WAIT));
}

HRESULT CDirectSurf::WaitForFlip() {
  if (!m_pSurface) return DDERR_INVALIDOBJECT;
  HRESULT hr;
  // Spins with no sleep until the status stops reading still-drawing; the final status is returned
  // without being reported.
  do {
    hr = m_pSurface->GetFlipStatus(2);
  } while (hr == DDERR_WASTILLDRAWING);
  return hr;
}

// ---- Tiling ----

void CDirectSurf::TileSurface(CDirectSurf* tile, BOOL useKey) {
  // Tiles are drawn on the device surface only: no mirroring, no lost-surface retry, and each
  // BltFast result is dropped.
  if (!tile || !m_pSurface || !tile->GetSurface()) return;
  const int tw = tile->GetWidth(), th = tile->GetHeight();
  const int w = GetWidth(), h = GetHeight();
  if (tw <= 0 || th <= 0) return;
  const DWORD flags = useKey ? (DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY) : DDBLTFAST_WAIT;
  for (int y = 0; y < h; y += th) {
    for (int x = 0; x < w; x += tw) {
      // Tiles that end inside the surface go whole, the rest are cut. Example: w 100 and tile
      // width 32 draw at x 0, 32 and 64, then at x 96 with a source rect 4 wide.
      if (x + tw < w && y + th < h) {
        m_pSurface->BltFast(DWORD(x), DWORD(y), tile->GetSurface(), nullptr, flags);
      } else {
        RECT src = {0, 0, std::min(w - x, tw), std::min(h - y, th)};
        m_pSurface->BltFast(DWORD(x), DWORD(y), tile->GetSurface(), &src, flags);
      }
    }
  }
}

// ---- Colour keys ----

HRESULT CDirectSurf::SetColorKey(DWORD flags, LPDDCOLORKEY key) {
  if (!m_pSurface) return DDERR_INVALIDOBJECT;
  // The copy gets the same key so mirrored keyed blits match; its result is not checked, and only
  // the device call's failure is reported.
  HRESULT hr = m_pSurface->SetColorKey(flags, key);
  if (m_pSysMemCopy) m_pSysMemCopy->SetColorKey(flags, key);
  if (hr != DD_OK) DDMGR_REPORT(hr);
  return hr;
}

HRESULT CDirectSurf::SetSrcColorKey(DWORD key) {
  // Recorded before the surface check, so a surface without a device surface still keeps its key
  // and transparency flag.
  m_dwSrcColorKey = key;
  m_bTransparent = key != DDMGR_NO_KEY;
  if (!m_pSurface) return DD_OK;  // a memory surface only remembers its key
  // "No key" takes the device's key away: handed over as a key it would
  // make white pixels vanish from keyed blits.
  if (key == DDMGR_NO_KEY) return SetColorKey(DDCKEY_SRCBLT, LPDDCOLORKEY(nullptr));
  return SetColorKey(DDCKEY_SRCBLT, key);
}

HRESULT CDirectSurf::SetColorKey(DWORD flags, DWORD key) {
  // One colour serves as both ends of the key range.
  DDCOLORKEY ck = {key, key};
  return SetColorKey(flags, &ck);
}

HRESULT CDirectSurf::SetColorKey(DWORD flags, DWORD low, DWORD high) {
  DDCOLORKEY ck = {low, high};
  return SetColorKey(flags, &ck);
}

HRESULT CDirectSurf::SetDestColorKey(DWORD key) { return SetColorKey(DDCKEY_DESTBLT, key); }

#undef DSURF_DEVICE_CALL
