// CDirectSurf: translucent, alpha-plane and additive blits, alpha bytes and
// darkening. The alpha arguments are transparencies: 0 draws the source
// unchanged, 255 draws nothing. In-memory paths do no clipping: rectangles
// must have equal sizes and lie inside their surfaces, and source and
// destination must have the same depth. Row buffers are sized per call.
#include <cstring>
#include <vector>

#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/DirectSurfLowFuncs.h"
#include "engine/ddraw/DirectSurfReColor.h"
#include "engine/ddraw/Pixel32.h"
#include "platform/ddraw/PixelRows.h"

// Blends a source surface onto this one in four ways: at a constant translucency, through the
// source's per-pixel alpha plane, by saturating addition, and by darkening. Any recolour chain
// runs first: ApplyReColorChain copies the source into its alternate surface and recolours that
// copy, once per step. A destination that draws through a render frame is handed to the device's
// own blits. Otherwise the Locked helper locks both surfaces, a depth-specific loop or the kernel
// table blends the rows, and Carry pushes the changed rectangle from a system-memory copy to the
// device surface. The 16-bit paths index the class-wide blend tables by a level and the 5-bit
// fields of both pixels.
int g_nBltAlphaMaskCallCount = 0;
int g_nInternal_BltAlphaMaskCallCount = 0;

namespace {

// The 16-bit layout of the class-wide shifts.
int Layout16() {
  // Callers compare the result with PIXEL16_555 and refuse PIXEL16_OTHER, so only the layouts
  // these shifts identify are blended.
  return CDirectSurfLowFuncs::Get16BitLayout(CDirectSurf::s_dwRedRightShift, CDirectSurf::s_dwGreenRightShift,
                                             CDirectSurf::s_dwBlueRightShift, CDirectSurf::s_dwRedLeftShift,
                                             CDirectSurf::s_dwGreenLeftShift);
}

// The 5-bit fields of a 16-bit pixel (5-6-5 green loses its low bit).
inline void Fields16(unsigned p, bool b555, unsigned& r, unsigned& g, unsigned& b) {
  // In 5-5-5 red sits in bits 10-14 and green in bits 5-9. In 5-6-5 red sits in bits 11-15, and
  // shifting green by 6 keeps the top five of its six bits. For example, 0x07E0 gives g = 31.
  if (b555) {
    r = (p >> 10) & 31;
    g = (p >> 5) & 31;
  } else {
    r = (p >> 11) & 31;
    g = (p >> 6) & 31;
  }
  b = p & 31;
}

// The index follows the [33][32][32] table shape: level * 1024 + destination field * 32 + source
// field. For example, level 16 with dr = 31 and sr = 0 reads entry 17376. The three channel
// lookups are ORed into one output word.
inline unsigned AlphaBlend16(unsigned level, unsigned d, unsigned s, bool b555) {
  unsigned dr, dg, db, sr, sg, sb;
  Fields16(d, b555, dr, dg, db);
  Fields16(s, b555, sr, sg, sb);
  const int n = int(level) * 1024;
  return CDirectSurf::s_wAlphaRedLookup[n + dr * 32 + sr] | CDirectSurf::s_wAlphaGreenLookup[n + dg * 32 + sg] |
         CDirectSurf::s_wAlphaBlueLookup[n + db * 32 + sb];
}

RECT WholeOf(CDirectSurf* s) { return s->GetRect(); }

// Empty rectangles (left == right or top == bottom) pass, and the bounds are the surface's own
// width and height.
bool Inside(const RECT& r, CDirectSurf* s) {
  return r.left >= 0 && r.top >= 0 && r.left <= r.right && r.top <= r.bottom && r.right <= s->GetWidth() &&
         r.bottom <= s->GetHeight();
}

// The rectangle rule of the in-memory paths.
bool RectsFit(const RECT& rd, CDirectSurf* dest, const RECT& rs, CDirectSurf* source) {
  // No clipping is done, so a rectangle that overhangs either surface refuses the whole blit
  // rather than drawing part of it.
  return rd.right - rd.left == rs.right - rs.left && rd.bottom - rd.top == rs.bottom - rs.top && Inside(rd, dest) &&
         Inside(rs, source);
}

// The locking rule: the destination on its system-memory copy when that is
// in use, the source on its own copy when it has one. The pitches are read
// after locking.
struct Locked {
  // The surfaces are recorded so that Unlock releases exactly what was locked. pSource is set only
  // after the source lock succeeds.
  CDirectSurf* pDest = nullptr;
  CDirectSurf* pSource = nullptr;
  // The destination uses UsingSysMemCopy, which honours the force-off switch. The source takes its
  // copy whenever one exists.
  bool bDestCopy = false, bSourceCopy = false;
  BYTE* pDestBits = nullptr;
  BYTE* pSourceBits = nullptr;
  int nDestPitch = 0, nSourcePitch = 0;

  // A render target (whose lock clears what it hands out and lays it over
  // the picture on unlock) is locked on rDest only when that is given and
  // not empty; pDestBits still points at the first row's first pixel.
  bool Lock(CDirectSurf* dest, CDirectSurf* source, const RECT* rDest = nullptr) {
    pDest = dest;
    bDestCopy = dest->UsingSysMemCopy() != 0;
    RECT r = rDest ? *rDest : RECT{0, 0, 0, 0};
    // A partial lock applies only to a device render target reached without a copy, and only when
    // a non-empty rectangle was given.
    const bool bPart = !bDestCopy && rDest && r.left < r.right && r.top < r.bottom && dest->GetSurface() &&
                       dest->GetSurface()->HasRenderFrame();
    pDestBits = bDestCopy ? dest->SysMemCopy_LockBytes(nullptr) : dest->LockBytes(bPart ? &r : nullptr);
    if (!pDestBits) return false;
    nDestPitch = dest->GetPitch();
    // The partial lock returns the rectangle's own origin. Stepping back top rows and left pixels
    // (4 bytes each on the 32-bit frame) lets callers keep indexing in whole-surface coordinates.
    if (bPart) pDestBits -= (ptrdiff_t)r.top * nDestPitch + (ptrdiff_t)r.left * 4;
    bSourceCopy = source->SysMemCopy_GetSurface() != nullptr;
    pSourceBits = bSourceCopy ? source->SysMemCopy_LockBytes(nullptr) : source->LockBytes(nullptr);
    if (!pSourceBits) {
      // If the source cannot be locked, the destination lock is released before failing, so
      // nothing stays locked.
      UnlockDest();
      return false;
    }
    pSource = source;
    nSourcePitch = source->GetPitch();
    return true;
  }
  void UnlockDest() {
    if (!pDest) return;
    if (bDestCopy)
      pDest->SysMemCopy_Unlock();
    else
      pDest->Unlock();
    pDest = nullptr;
  }
  // The source is released before the destination. Each pointer is cleared, so a second call does
  // nothing. bDestCopy is kept, so Carry can still run afterwards.
  void Unlock() {
    if (pSource) {
      if (bSourceCopy)
        pSource->SysMemCopy_Unlock();
      else
        pSource->Unlock();
      pSource = nullptr;
    }
    UnlockDest();
  }
};

// The colour bytes of a source pixel equal the key (24 bits: bytes 0, 1, 2
// against key bits 0-7, 8-15, 16-23).
inline bool Keyed24(const BYTE* s, DWORD key) {
  return s[0] == BYTE(key) && s[1] == BYTE(key >> 8) && s[2] == BYTE(key >> 16);
}

// A render target's lock hands out a cleared buffer that its unlock lays
// over the picture as premultiplied colour: so the weighted source goes in
// with its weight as alpha, and untouched pixels stay zero.
void AlphaPlaneOntoFrame(BYTE* dest, int destPitch, const BYTE* src, int srcPitch, const BYTE* a, int skip,
                         const RECT& rd, const RECT& rs, int alpha) {
  // Each plane row is followed by skip bytes that bring a back to the next row's start at rs.left.
  const int w = rd.right - rd.left;
  for (int y = 0; y < rd.bottom - rd.top; y++, a += skip) {
    BYTE* d = dest + (ptrdiff_t)(rd.top + y) * destPitch + rd.left * 4;
    const BYTE* s = src + (ptrdiff_t)(rs.top + y) * srcPitch + rs.left * 4;
    for (int x = 0; x < w; x++, d += 4, s += 4, a++) {
      unsigned weight = *a;
      // A nonzero alpha scales the plane weight by the remaining opacity. For example, plane 200
      // with alpha 51 gives 200 * 204 / 255 = 160.
      if (alpha) weight = weight * unsigned(255 - alpha) / 255;
      // A weight of 0 or 1 leaves the pixel at zero, so it adds nothing when the frame lays the
      // buffer over the picture.
      if (weight <= 1) continue;
      // The colour is premultiplied by the weight. At weight 160 a source byte of 255 becomes 160.
      for (int c = 0; c < 3; c++) d[c] = BYTE(s[c] * weight / 255);
      Pixel32_SetAlpha(d, BYTE(weight));
    }
  }
}

// Blends rs of the source onto rd of the destination through the source's
// alpha plane, choosing the kernel by depth, layout and transparency.
// 0 for a depth or 16-bit layout the kernels don't cover.
int AlphaPlaneBlend(int depth, BYTE* dest, int destPitch, const BYTE* src, int srcPitch, const BYTE* plane,
                    int planeWidth, const RECT& rd, const RECT& rs, int alpha, BYTE* video, int videoPitch,
                    bool bFrame) {
  // A frame buffer is blended only at 32 bits, with the plain loop above; the kernels are never
  // used for it.
  if (bFrame) {
    if (depth != 32) return 0;
    AlphaPlaneOntoFrame(dest, destPitch, src, srcPitch, plane + (ptrdiff_t)rs.top * planeWidth + rs.left,
                        planeWidth + rs.left - rs.right, rd, rs, alpha);
    return 1;
  }
  // The kernel table is selected before s_pLowFuncs is read. With no table the blit is refused.
  CDirectSurf::SetLowFuncs(-2);
  CDirectSurfLowFuncs* k = CDirectSurf::s_pLowFuncs;
  if (!k) return 0;
  const int w = rd.right - rd.left, h = rd.bottom - rd.top;
  // The kernels take opacity, so the transparency is inverted here. For example, alpha 64 passes
  // 191.
  const BYTE inverse = BYTE(255 - alpha);
  const BYTE* a = plane + (ptrdiff_t)rs.top * planeWidth + rs.left;
  // The plane's rows are the source width long. For example, planeWidth 100 with rs from 10 to 40
  // gives a skip of 70.
  const int skip = planeWidth + rs.left - rs.right;
  if (depth == 24 || depth == 32) {
    const int bpp = depth / 8;
    const int row = w * bpp;
    // Two row buffers of row bytes each: dl, then sl right after it. The extra byte keeps the
    // vector non-empty when the width is 0.
    std::vector<BYTE> lines(size_t(row) * 2 + 1);
    BYTE* dl = lines.data();
    BYTE* sl = dl + row;
    // With a locked device surface as well, the video kernels also write each blended row to it.
    if (depth == 32 && video) {
      if (alpha)
        k->BltAlphaMask_DoBlit_32_With_Alpha_Video(rd.left * 4, rs.left * 4, rs.top, rd.left, rd.top, rd.right,
                                                   rd.bottom, dest, src, dl, sl, inverse, row, a, skip, destPitch,
                                                   srcPitch, video, videoPitch);
      else
        k->BltAlphaMask_DoBlit_32_No_Alpha_Video(rd.left * 4, rs.left * 4, rs.top, rd.left, rd.top, rd.right,
                                                 rd.bottom, dest, src, dl, sl, row, a, skip, destPitch, srcPitch,
                                                 video, videoPitch);
    } else if (depth == 32) {
      if (alpha)
        k->BltAlphaMask_DoBlit_32_With_Alpha(rd.left * 4, rs.left * 4, rs.top, rd.left, rd.top, rd.right, rd.bottom,
                                             dest, src, dl, sl, inverse, row, a, skip, destPitch, srcPitch);
      else
        k->BltAlphaMask_DoBlit_32_No_Alpha(rd.left * 4, rs.left * 4, rs.top, rd.left, rd.top, rd.right, rd.bottom,
                                           dest, src, dl, sl, row, a, skip, destPitch, srcPitch);
    } else if (alpha) {
      // The 24-bit kernels take byte offsets of 3 per pixel, where the 32-bit ones take 4.
      k->BltAlphaMask_DoBlit_24_With_Alpha(rd.left * 3, rs.left * 3, rs.top, rd.left, rd.top, rd.right, rd.bottom,
                                           dest, src, dl, sl, inverse, row, a, skip, destPitch, srcPitch);
    } else {
      k->BltAlphaMask_DoBlit_24_No_Alpha(rd.left * 3, rs.left * 3, rs.top, rd.left, rd.top, rd.right, rd.bottom,
                                         dest, src, dl, sl, row, a, skip, destPitch, srcPitch);
    }
    return 1;
  }
  if (depth != 16) return 0;
  const int layout = Layout16();
  if (layout == PIXEL16_OTHER) return 0;
  // A 16-bit row buffer is used, and the kernels also receive the class-wide channel tables.
  std::vector<WORD> line(size_t(w) + 1);
  WORD* d = reinterpret_cast<WORD*>(dest + (ptrdiff_t)rd.top * destPitch) + rd.left;
  const WORD* s = reinterpret_cast<const WORD*>(src + (ptrdiff_t)rs.top * srcPitch) + rs.left;
  // These skips count WORDs: half the pitch minus the rectangle width brings a pointer from one
  // row's end to the next row's start.
  const int dskip = destPitch / 2 + rd.left - rd.right, sskip = srcPitch / 2 + rs.left - rs.right;
  const WORD *r = CDirectSurf::s_wAlphaRedLookup, *g = CDirectSurf::s_wAlphaGreenLookup,
             *b = CDirectSurf::s_wAlphaBlueLookup;
  if (layout == PIXEL16_555) {
    if (alpha)
      k->BltAlphaMask_DoBlit_16_555_With_Alpha(rd.left, rd.top, rd.right, rd.bottom, d, s, line.data(), inverse, a,
                                               skip, dskip, sskip, w, h, r, g, b);
    else
      k->BltAlphaMask_DoBlit_16_555_No_Alpha(rd.left, rd.top, rd.right, rd.bottom, d, s, line.data(), a, skip, dskip,
                                             sskip, w, h, r, g, b);
  } else {
    if (alpha)
      k->BltAlphaMask_DoBlit_16_565_With_Alpha(rd.left, rd.top, rd.right, rd.bottom, d, s, line.data(), inverse, a,
                                               skip, dskip, sskip, w, h, r, g, b);
    else
      k->BltAlphaMask_DoBlit_16_565_No_Alpha(rd.left, rd.top, rd.right, rd.bottom, d, s, line.data(), a, skip, dskip,
                                             sskip, w, h, r, g, b);
  }
  return 1;
}

// Carries the changed rectangle to the device surface when the copy is in use.
void Carry(CDirectSurf* dest, const Locked& l, RECT rd) {
  // Nothing is carried when the destination was locked directly.
  if (l.bDestCopy) dest->BltSysMemCopyToVid(&rd);
}

// -5 becomes 0 and 300 becomes 255.
inline int ClampAlpha(int alpha) { return alpha < 0 ? 0 : (alpha > 255 ? 255 : alpha); }

bool DrawsThroughFrame(CDirectSurf* s) {
  // A surface with the render-target capability draws through the device, so the pixel loops are
  // bypassed.
  return s->GetSurface() && (s->GetSurface()->GetCapsBits() & DDSCAPS_RENDERTARGET);
}

void ClearFx(DDBLTFX& fx) {
  // The whole structure is zeroed and then dwSize is set, as DirectDraw requires before any effect
  // field is read.
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
}

}  // namespace

// ---------------------------------------------------------------------------
// Recolour chains

namespace {

// Copies a memory surface's pixels into its memory alternate (same size and depth).
void CopyMemoryPixels(CDirectSurf* dest, CDirectSurf* source) {
  // The copy is a single memcpy of pitch * height bytes. It runs only when the alternate is a
  // memory surface of the same depth, width and height.
  if (!dest->IsMemorySurface() || dest->GetDepth() != source->GetDepth() || dest->GetWidth() != source->GetWidth() ||
      dest->GetHeight() != source->GetHeight())
    return;
  BYTE* d = dest->LockBytes(nullptr);
  BYTE* s = source->LockBytes(nullptr);
  if (d && s) std::memcpy(d, s, size_t(source->GetPitch()) * source->GetHeight());
}

}  // namespace

// Applies a chain to scratch copies of the source: each step works on the
// alternate surface of the previous source. Returns the final source.
static CDirectSurf* ApplyReColorChain(CDirectSurf* source, const CDirectSurfReColor* step) {
  // Each step gets its own scratch surface: after recolouring, the alternate becomes the source,
  // so the next step works on the alternate's alternate. A step whose alternate cannot be made is
  // skipped, and the current source stays.
  for (; step && source; step = step->m_pNext) {
    source->CreateAlternateSurface();
    CDirectSurf* alt = source->GetAlternateSurface();
    if (!alt) continue;
    // An exact copy, colour and alpha bytes alike, so nothing of the
    // scratch surface's earlier contents shows through.
    RECT whole = WholeOf(source);
    // A memory surface is copied byte for byte. Otherwise the alpha-preserving device copy is
    // tried first, and BltFast is used when that refuses.
    if (source->IsMemorySurface())
      CopyMemoryPixels(alt, source);
    else if (!alt->BltCopyAlphaMask(nullptr, source, &whole))
      alt->BltFast(0, 0, source, &whole, DDBLTFAST_WAIT);
    source = alt;
    source->ReColor(step);
  }
  return source;
}

int CDirectSurf::ReColor(const CDirectSurfReColor* step) {
  // Only 32-bit surfaces are changed. A missing step, another depth or a failed lock still returns
  // 1.
  if (!step || m_nDepth != 32) return 1;
  BYTE* pixels = LockBytes(nullptr);
  if (!pixels) return 1;
  step->Apply(pixels, GetWidth(), GetHeight(), GetPitch());
  Unlock();
  return 1;
}

int CDirectSurf::CreateAlternateSurface() {
  // An existing alternate is reused as is; its contents are overwritten by each chain.
  if (m_pAlternate) return 1;
  CDirectSurf* alt = new (std::nothrow) CDirectSurf;
  // Failure to allocate still returns 1; callers detect it through GetAlternateSurface.
  if (!alt) return 1;
  // The alternate matches the surface's size and depth. It is a memory surface when this one is,
  // and a system-memory offscreen surface otherwise.
  BOOL ok = m_pMemPixels ? alt->InitMemory(GetWidth(), GetHeight(), m_nDepth)
                         : alt->Init(s_pDDrawMgr, GetWidth(), GetHeight(), m_nDepth,
                                     DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY);
  if (!ok) {
    delete alt;
    return 1;
  }
  // The colour key is carried over so the scratch copy draws transparent where the source does.
  if (m_bTransparent) alt->SetSrcColorKey(m_dwSrcColorKey);
  // A source with an alpha plane gets alternate alpha bytes of 255 before the copy replaces them.
  if (m_pAlphaMask) alt->CreateAlphaMask(255);
  m_pAlternate = alt;
  return 1;
}

// ---------------------------------------------------------------------------
// Translucent blits

int CDirectSurf::BltAlpha(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, int alpha,
                          const CDirectSurfReColor* recolor) {
  if (!source) return 0;
  source = ApplyReColorChain(source, recolor);
  alpha = ClampAlpha(alpha);
  const RECT rd = destRect ? *destRect : m_rect;
  // The default source rectangle is the recoloured surface's, which has the original's size.
  RECT rs = sourceRect ? *sourceRect : source->GetRect();
  // At 16 bits, values above 247 count as invisible and values up to 7 as opaque, because the
  // tables step in levels of eight. For example, alpha 7 gives level (7 + 1) >> 3 = 1.
  if (alpha == 255 || (m_nDepth == 16 && alpha > 247)) return 1;
  // A fully opaque draw is a plain copy that keeps the source's colour key.
  if (alpha == 0 || (m_nDepth == 16 && alpha <= 7))
    return BltFast(rd.left, rd.top, source, &rs,
                   source->IsTransparent() ? (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT) : DDBLTFAST_WAIT);
  if (DrawsThroughFrame(this)) {
    DDBLTFX fx;
    ClearFx(fx);
    // The device receives an opacity of 256 - alpha. For example, alpha 64 sends 192.
    fx.dwAlphaDestConst = DWORD(256 - alpha);
    RECT d = rd;
    return Internal_Blt(&d, source, &rs, DDBLT_ALPHADEST, &fx);
  }
  if (source->GetDepth() != m_nDepth || !RectsFit(rd, this, rs, source)) return 0;
  const int layout = m_nDepth == 16 ? Layout16() : PIXEL16_OTHER;
  if (m_nDepth != 24 && m_nDepth != 32 && !(m_nDepth == 16 && layout != PIXEL16_OTHER)) return 0;
  Locked l;
  if (!l.Lock(this, source)) return 0;

  // a1 weights the destination and a2 the source. With alpha 64, a destination byte of 200 over a
  // source byte of 0 gives (200 * 65 + 0) >> 8 = 50.
  const unsigned a1 = unsigned(alpha) + 1, a2 = 255u - unsigned(alpha);
  const int w = rd.right - rd.left, bpp = m_nMemPixelWidth, row = w * bpp;
  const bool bKeyed = source->IsTransparent() != 0;
  const DWORD key = source->GetSrcColorKey();
  std::vector<BYTE> lines(size_t(row) * 2 + 1);
  BYTE* dl = lines.data();
  BYTE* sl = dl + row;
  // Equal pointers mean the source is this surface. The 32-bit path then copies the source row
  // first so that written pixels are not read back.
  const bool bSameBits = l.pDestBits == l.pSourceBits;
  for (int y = 0; y < rd.bottom - rd.top; y++) {
    BYTE* d = l.pDestBits + (ptrdiff_t)(rd.top + y) * l.nDestPitch + rd.left * bpp;
    const BYTE* s = l.pSourceBits + (ptrdiff_t)(rs.top + y) * l.nSourcePitch + rs.left * bpp;
    if (m_nDepth == 32) {
      if (bSameBits) {
        std::memcpy(sl, s, size_t(row));
        s = sl;
      }
      // A transparent destination pixel counts as four zero bytes.
      PixelRow_Mix(d, s, w, a1, bKeyed, BYTE(key >> 24), BYTE(key >> 16), BYTE(key >> 8));
      continue;
    }
    // The 24 and 16-bit paths always blend from copies of both rows.
    std::memcpy(dl, d, size_t(row));
    std::memcpy(sl, s, size_t(row));
    if (m_nDepth == 24) {
      for (int x = 0; x < w; x++) {
        const BYTE* sp = sl + x * 3;
        const BYTE* dp = dl + x * 3;
        // Keyed source pixels are skipped, leaving the destination pixel unchanged.
        if (bKeyed && Keyed24(sp, key)) continue;
        for (int c = 0; c < 3; c++) d[x * 3 + c] = BYTE((dp[c] * a1 + sp[c] * a2) >> 8);
      }
    } else {
      // The blend level comes from the destination weight. For example, alpha 64 gives 65 >> 3 =
      // 8.
      const unsigned level = a1 >> 3;
      const bool b555 = layout == PIXEL16_555;
      const WORD* dw = reinterpret_cast<const WORD*>(dl);
      const WORD* sw = reinterpret_cast<const WORD*>(sl);
      WORD* out = reinterpret_cast<WORD*>(d);
      for (int x = 0; x < w; x++) {
        // Only the key's low 16 bits are compared with the 16-bit pixel.
        if (bKeyed && sw[x] == WORD(key)) continue;
        out[x] = WORD(AlphaBlend16(level, dw[x], sw[x], b555));
      }
    }
  }
  l.Unlock();
  // The changed rectangle is carried after unlocking, since BltSysMemCopyToVid blits from the
  // copy.
  Carry(this, l, rd);
  return 1;
}

int CDirectSurf::BltAlphaMask(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, int alpha,
                              const CDirectSurfReColor* recolor) {
  if (!source) return 0;
  // A source without an alpha plane falls back to the constant-alpha blit.
  if (!source->GetAlphaMask()) return BltAlpha(destRect, source, sourceRect, alpha, nullptr);
  alpha = ClampAlpha(alpha);
  if (alpha == 255 || (m_nDepth == 16 && alpha > 247)) return 1;
  // The counter advances only for calls that are about to draw.
  g_nBltAlphaMaskCallCount++;
  // The scratch surfaces have no plane of their own: the source's is used.
  const BYTE* plane = source->GetAlphaMask();
  CDirectSurf* from = ApplyReColorChain(source, recolor);
  const RECT rd = destRect ? *destRect : m_rect;
  const RECT rs = sourceRect ? *sourceRect : source->GetRect();
  // The plane is indexed with the original source's width, so the recoloured surface must match
  // its size as well as the rectangle rules.
  if (from->GetDepth() != m_nDepth || from->GetWidth() != source->GetWidth() ||
      from->GetHeight() != source->GetHeight() || !RectsFit(rd, this, rs, from))
    return 0;
  // Onto a render target: drawn by GL from the source's plane texture.
  if (m_nDepth == 32 && !UsingSysMemCopy() && m_pSurface && m_pSurface->HasRenderFrame()) {
    LPDIRECTDRAWSURFACE3 src = from->SysMemCopy_GetSurface() ? from->SysMemCopy_GetSurface() : from->GetSurface();
    // The device draws the plane at opacity 255 - alpha. If it declines, the CPU path below runs.
    if (src && m_pSurface->BltAlphaPlane(rd, src, rs, plane, BYTE(255 - alpha))) return 1;
  }
  Locked l;
  // Passing rd lets a render target lock only the part being drawn.
  if (!l.Lock(this, from, &rd)) return 0;
  // The video kernels write through to the device surface as well.
  BYTE* video = nullptr;
  int videoPitch = 0;
  // The write-through kernels are used only at 32 bits with the flag set, and only when the
  // destination is on its copy.
  if (s_bUseMMXToVideoFor32Bit && m_nDepth == 32 && l.bDestCopy) {
    video = Internal_LockBytes(m_pSurface, nullptr);
    videoPitch = GetPitch();
  }
  const bool bFrame = !l.bDestCopy && m_pSurface && m_pSurface->HasRenderFrame();
  int ok = AlphaPlaneBlend(m_nDepth, l.pDestBits, l.nDestPitch, l.pSourceBits, l.nSourcePitch, plane,
                           source->GetWidth(), rd, rs, alpha, video, videoPitch, bFrame);
  if (video) Internal_Unlock(m_pSurface);
  l.Unlock();
  // When the video kernels already wrote the device surface, the carry is skipped.
  if (ok && !video) Carry(this, l, rd);
  return ok;
}

int CDirectSurf::Internal_BltAlphaMask(LPRECT destRect, LPDIRECTDRAWSURFACE3 destDevice, CDirectSurf* source,
                                       LPDIRECTDRAWSURFACE3 sourceDevice, LPRECT sourceRect, int alpha) {
  // This variant works on explicitly given device surfaces, with the same transparency and
  // rectangle rules. It fails without a source plane.
  if (!source || !source->GetAlphaMask()) return 0;
  alpha = ClampAlpha(alpha);
  if (alpha == 255 || (m_nDepth == 16 && alpha > 247)) return 1;
  g_nInternal_BltAlphaMaskCallCount++;
  const RECT rd = destRect ? *destRect : m_rect;
  const RECT rs = sourceRect ? *sourceRect : source->GetRect();
  if (source->GetDepth() != m_nDepth || !RectsFit(rd, this, rs, source)) return 0;
  // The device's plane blit is tried first; the CPU blend runs only if it declines.
  if (m_nDepth == 32 && destDevice && sourceDevice &&
      destDevice->BltAlphaPlane(rd, sourceDevice, rs, source->GetAlphaMask(), BYTE(255 - alpha)))
    return 1;
  BYTE* dest = Internal_LockBytes(destDevice, nullptr);
  if (!dest) return 0;
  const int destPitch = GetPitch();
  // If the source cannot be locked, the destination lock is released.
  BYTE* src = source->Internal_LockBytes(sourceDevice, nullptr);
  if (!src) {
    Internal_Unlock(destDevice);
    return 0;
  }
  const bool bFrame = destDevice && destDevice->HasRenderFrame();
  int ok = AlphaPlaneBlend(m_nDepth, dest, destPitch, src, source->GetPitch(), source->GetAlphaMask(),
                           source->GetWidth(), rd, rs, alpha, nullptr, 0, bFrame);
  source->Internal_Unlock(sourceDevice);
  Internal_Unlock(destDevice);
  return ok;
}

// ---------------------------------------------------------------------------
// Additive blits

int CDirectSurf::BltAdd(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect, const CDirectSurfReColor* recolor) {
  if (!source) return 0;
  source = ApplyReColorChain(source, recolor);
  const RECT rd = destRect ? *destRect : m_rect;
  RECT rs = sourceRect ? *sourceRect : source->GetRect();
  if (DrawsThroughFrame(this)) {
    RECT d = rd;
    // A render target adds through the device, with both alpha flags set and no effects structure.
    return Internal_Blt(&d, source, &rs, DDBLT_ALPHASRC | DDBLT_ALPHADEST, nullptr);
  }
  if (source->GetDepth() != m_nDepth || !RectsFit(rd, this, rs, source)) return 0;
  const int layout = m_nDepth == 16 ? Layout16() : PIXEL16_OTHER;
  if (m_nDepth != 24 && m_nDepth != 32 && !(m_nDepth == 16 && layout != PIXEL16_OTHER)) return 0;
  Locked l;
  if (!l.Lock(this, source)) return 0;
  const int w = rd.right - rd.left, bpp = m_nMemPixelWidth, row = w * bpp;
  std::vector<BYTE> line(size_t(row) + 1);
  for (int y = 0; y < rd.bottom - rd.top; y++) {
    BYTE* d = l.pDestBits + (ptrdiff_t)(rd.top + y) * l.nDestPitch + rd.left * bpp;
    const BYTE* s = l.pSourceBits + (ptrdiff_t)(rs.top + y) * l.nSourcePitch + rs.left * bpp;
    if (m_nDepth == 32) {
      // When source and destination share a buffer, the source row is copied first so that written
      // pixels are not read back.
      if (l.pDestBits == l.pSourceBits) {
        std::memcpy(line.data(), s, size_t(row));
        s = line.data();
      }
      PixelRow_Add(d, s, w);
      continue;
    }
    std::memcpy(line.data(), d, size_t(row));
    if (m_nDepth != 16) {
      for (int x = 0; x < w; x++)
        for (int c = 0; c < 3; c++) {
          // Sums saturate per byte. For example, 200 + 100 gives 255.
          const unsigned v = unsigned(line[x * bpp + c]) + s[x * bpp + c];
          d[x * bpp + c] = BYTE(v > 255 ? 255 : v);
        }
      continue;
    }
    const WORD* dw = reinterpret_cast<const WORD*>(line.data());
    const WORD* sw = reinterpret_cast<const WORD*>(s);
    WORD* out = reinterpret_cast<WORD*>(d);
    const bool b555 = layout == PIXEL16_555;
    // 5-6-5 green is six bits wide, so it saturates at 63. Red and blue saturate at 31: red 20 +
    // 15 becomes 31.
    const unsigned rShift = b555 ? 10 : 11, gMax = b555 ? 31 : 63, gMask = b555 ? 31 : 63;
    for (int x = 0; x < w; x++) {
      unsigned r = ((dw[x] >> rShift) & 31) + ((sw[x] >> rShift) & 31);
      unsigned g = ((dw[x] >> 5) & gMask) + ((sw[x] >> 5) & gMask);
      unsigned b = (dw[x] & 31) + (sw[x] & 31);
      if (r > 31) r = 31;
      if (g > gMax) g = gMax;
      if (b > 31) b = 31;
      out[x] = WORD(r << rShift | g << 5 | b);
    }
  }
  l.Unlock();
  Carry(this, l, rd);
  return 1;
}

// ---------------------------------------------------------------------------
// Alpha bytes

int CDirectSurf::BltCopyAlphaMask(LPRECT destRect, CDirectSurf* source, LPRECT sourceRect) {
  // Both surfaces need device surfaces, because the copy is done by the device.
  if (!source || !m_pSurface || !source->GetSurface()) return 0;
  const RECT rd = destRect ? *destRect : m_rect;
  const RECT rs = sourceRect ? *sourceRect : source->GetRect();
  if (!RectsFit(rd, this, rs, source)) return 0;
  // Colour and alpha bytes copied unblended: the device replaces the
  // destination with source alpha and no destination share.
  m_pSurface->Blt(destRect, source->GetSurface(), sourceRect, DDBLT_ALPHASRC, nullptr);
  return 1;
}

namespace {

void SetAlphaBytes(CDirectSurf* s, BYTE value) {
  // Only 32-bit surfaces have alpha bytes to set; other depths are left unchanged.
  if (s->GetDepth() != 32) return;
  BYTE* p = s->LockBytes(nullptr);
  if (!p) return;
  for (int y = 0; y < s->GetHeight(); y++) PixelRow_SetAlpha(p + (ptrdiff_t)y * s->GetPitch(), s->GetWidth(), value);
  s->Unlock();
}

}  // namespace

void CDirectSurf::CreateAlphaMask(BYTE value) {
  // Nothing happens when a plane already exists or the surface is empty.
  if (m_pAlphaMask || GetWidth() <= 0 || GetHeight() <= 0) return;
  if (DrawsThroughFrame(this)) {
    DDBLTFX fx;
    ClearFx(fx);
    // A render target is filled with zero colour bytes and the value in the alpha byte.
    fx.dwFillColor = DWORD(value) << 24;
    Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    return;
  }
  SetAlphaBytes(this, value);
}

void CDirectSurf::FillAlphaMask(BYTE value) {
  // Only a surface that has a plane is touched. Its pixels' alpha bytes are rewritten.
  if (!m_pAlphaMask || GetWidth() <= 0 || GetHeight() <= 0) return;
  SetAlphaBytes(this, value);
}

// ---------------------------------------------------------------------------
// Darkening

int CDirectSurf::SetBrightness(int percent, LPRECT rect) {
  if (percent < 0 || percent > 100) return 0;
  const RECT r = rect ? *rect : m_rect;
  // A given rectangle must lie inside the surface; without one the whole surface is used.
  if (rect && !Inside(r, this)) return 0;
  if (m_nDepth != 16 && m_nDepth != 24 && m_nDepth != 32) return 0;
  // The percentage maps to a level from 0 to 33. For example, 50 gives 16, 96 gives 31 and 97
  // gives 32.
  const int level = percent * 33 / 100;
  // Level 32 and up is full brightness: the picture stays as it is.
  if (level >= 32) return 1;
  if (m_nDepth != 16) {
    if (!m_pSurface) return 0;
    DDBLTFX fx;
    ClearFx(fx);
    // The top byte carries 256 - 8 * level. For example, level 16 gives 128, and level 0 gives
    // 256, which leaves the byte at 0.
    fx.dwFillColor = DWORD(256 - 8 * level) << 24;
    // Through the mirrored blit, so a system-memory copy darkens with the
    // device surface and a later carry cannot undo it.
    RECT fill = r;
    return Blt(&fill, nullptr, nullptr, DDBLT_COLORFILL, &fx) == DD_OK ? 1 : 0;
  }
  const int layout = Layout16();
  if (layout == PIXEL16_OTHER) return 0;
  // The 16-bit path blends each pixel against black at the level. It works on the copy when that
  // is in use and carries the rectangle afterwards.
  const bool bCopy = UsingSysMemCopy() != 0;
  BYTE* bits = bCopy ? SysMemCopy_LockBytes(nullptr) : LockBytes(nullptr);
  if (!bits) return 0;
  const int pitch = GetPitch(), w = r.right - r.left;
  std::vector<WORD> line(size_t(w) + 1);
  const bool b555 = layout == PIXEL16_555;
  for (int y = r.top; y < r.bottom; y++) {
    WORD* p = reinterpret_cast<WORD*>(bits + (ptrdiff_t)y * pitch) + r.left;
    // Each row is copied before it is rewritten, and the blend reads from the copy.
    std::memcpy(line.data(), p, size_t(w) * 2);
    for (int x = 0; x < w; x++) p[x] = WORD(AlphaBlend16(unsigned(level), line[x], 0, b555));
  }
  if (bCopy) {
    SysMemCopy_Unlock();
    RECT carry = r;
    BltSysMemCopyToVid(&carry);
  } else {
    Unlock();
  }
  return 1;
}
