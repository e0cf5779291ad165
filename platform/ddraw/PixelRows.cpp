/*
 * Blends, copies and fills rows of 4-byte pixels whose first three bytes are colour and whose
 * fourth is alpha. Each row function runs an SSE2 loop over groups of four pixels when the build
 * targets SSE2. It then hands the remaining pixels, or all of them without SSE2, to a tail
 * function that does the same arithmetic one pixel at a time. Weights are in 256ths, so every
 * blend is (d x (256 - w) + s x w) >> 8 per byte. Rows are read and written without any alignment
 * needed.
 */
#include "platform/ddraw/PixelRows.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define PIXELROWS_SSE2 1
#endif

namespace {

// ---- One pixel at a time (machines without SSE2, and the row ends) ----

inline void BlendBytes(BYTE* d, const BYTE* s, unsigned w, int nBytes) {
  // For example, d 100, s 200 and w 128 give (100 x 128 + 200 x 128) >> 8 = 150; w 256 gives s
  // exactly and w 0 gives d.
  for (int k = 0; k < nBytes; k++) d[k] = BYTE((d[k] * (256 - w) + s[k] * w) >> 8);
}

inline bool RgbIs(const BYTE* s, BYTE kr, BYTE kg, BYTE kb) { return s[0] == kr && s[1] == kg && s[2] == kb; }

// Source alpha is used as the weight out of 256, so alpha 255 is copied whole rather than weighted
// 255/256.
void OverTail(BYTE* d, const BYTE* s, int n) {
  for (int i = 0; i < n; i++, d += 4, s += 4) {
    const unsigned a = s[3];
    if (a == 0) continue;
    if (a == 255)
      std::memcpy(d, s, 4);
    else
      BlendBytes(d, s, a, 4);
  }
}

// Skips pixels that match the colour key or have alpha 0, and never writes the destination's alpha
// byte.
void OverKeyedTail(BYTE* d, const BYTE* s, int n, BYTE kr, BYTE kg, BYTE kb) {
  for (int i = 0; i < n; i++, d += 4, s += 4) {
    const unsigned a = s[3];
    if (a == 0 || RgbIs(s, kr, kg, kb)) continue;
    if (a == 255)
      std::memcpy(d, s, 3);
    else
      BlendBytes(d, s, a, 3);
  }
}

// pWeights holds one byte per pixel, scaled by byOpacity/255. Weights 0 and 1 leave the pixel
// alone, and every drawn pixel gets alpha 255.
void PlaneTail(BYTE* d, const BYTE* s, const BYTE* w, int n, BYTE byOpacity) {
  for (int i = 0; i < n; i++, d += 4, s += 4) {
    unsigned weight = w[i];
    if (byOpacity != 255) weight = weight * byOpacity / 255;
    if (weight <= 1) continue;
    BlendBytes(d, s, weight, 3);
    d[3] = 255;
  }
}

// nDestShare is the destination's part in 256ths and the source gets the rest. A destination pixel
// with alpha 0 counts as all zeros before the blend.
void MixTail(BYTE* d, const BYTE* s, int n, unsigned nDestShare, bool bKeyed, BYTE kr, BYTE kg, BYTE kb) {
  for (int i = 0; i < n; i++, d += 4, s += 4) {
    if (bKeyed && RgbIs(s, kr, kg, kb)) continue;
    if (d[3] == 0) std::memset(d, 0, 4);
    BlendBytes(d, s, 256 - nDestShare, 4);
  }
}

// Saturating add of the colour bytes only; the destination's alpha is left as it was.
void AddTail(BYTE* d, const BYTE* s, int n) {
  for (int i = 0; i < n; i++, d += 4, s += 4)
    for (int c = 0; c < 3; c++) {
      const unsigned v = unsigned(d[c]) + s[c];
      d[c] = BYTE(v > 255 ? 255 : v);
    }
}

#if PIXELROWS_SSE2

inline __m128i Load(const BYTE* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void Store(BYTE* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
// m ? a : b, lane by lane (m all ones or all zeros).
inline __m128i Select(__m128i m, __m128i a, __m128i b) { return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b)); }
inline bool All(__m128i m) { return _mm_movemask_epi8(m) == 0xFFFF; }
inline bool None(__m128i m) { return _mm_movemask_epi8(m) == 0; }

// Four pixels: every byte (d x (256 - w) + s x w) >> 8, w the pixel's
// weight (0..256) in its 32-bit lane. The sum never passes 255 x 256, so
// 16-bit lanes hold it.
inline __m128i Blend4(__m128i d, __m128i s, __m128i w32) {
  const __m128i zero = _mm_setzero_si128(), k256 = _mm_set1_epi16(256);
  // The top half of each lane is zero for weights up to 256, so this copies the weight into both
  // 16-bit halves. The unpacks then give one weight for each byte of the two pixels that each byte
  // unpack widens.
  const __m128i w16 = _mm_or_si128(w32, _mm_slli_epi32(w32, 16));
  const __m128i wLo = _mm_unpacklo_epi32(w16, w16), wHi = _mm_unpackhi_epi32(w16, w16);
  const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(k256, wLo)),
                                   _mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), wLo));
  const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(k256, wHi)),
                                   _mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), wHi));
  // Each sum is at most 255 x 256 and falls under 256 after the shift, so the saturating pack
  // loses nothing.
  return _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
}

// Every alpha byte of the row is 255.
bool RowIsOpaque(const BYTE* pSrc, int nPixels) {
  __m128i all = _mm_set1_epi32(-1);
  int i = 0;
  // ANDing all groups leaves an alpha byte at 255 only if it was 255 in every pixel. The mask
  // 0x8888 picks the alpha bytes at positions 3, 7, 11 and 15.
  for (; i + 4 <= nPixels; i += 4) all = _mm_and_si128(all, Load(pSrc + i * 4));
  if ((_mm_movemask_epi8(_mm_cmpeq_epi8(all, _mm_set1_epi32(-1))) & 0x8888) != 0x8888) return false;
  for (; i < nPixels; i++)
    if (pSrc[i * 4 + 3] != 255) return false;
  return true;
}

// The key bytes in pixel byte order with alpha 0, to be compared with a pixel ANDed with kRgbMask.
inline __m128i KeyOf(BYTE kr, BYTE kg, BYTE kb) { return _mm_set1_epi32(int(kr | (kg << 8) | (kb << 16))); }

const int kRgbMask = 0x00FFFFFF;

#endif

}  // namespace

void PixelRow_Over(BYTE* pDest, const BYTE* pSrc, int nPixels) {
  if (nPixels <= 0) return;
  int i = 0;
#if PIXELROWS_SSE2
  // A wholly opaque row (the usual case) is a plain copy.
  if (RowIsOpaque(pSrc, nPixels)) {
    // memmove keeps the result defined even when the two rows overlap.
    std::memmove(pDest, pSrc, size_t(nPixels) * 4);
    return;
  }
  const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi32(255);
  for (; i + 4 <= nPixels; i += 4) {
    const __m128i s = Load(pSrc + i * 4);
    // Alpha is each lane's top byte, so the shift gives it as a weight from 0 to 255 with the top
    // half zero, as Blend4 needs.
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i opaque = _mm_cmpeq_epi32(a, k255);
    if (All(opaque)) {
      Store(pDest + i * 4, s);
      continue;
    }
    const __m128i clear = _mm_cmpeq_epi32(a, zero);
    if (All(clear)) continue;
    const __m128i d = Load(pDest + i * 4);
    // Opaque and clear pixels only (sprites with holes): no mixing needed.
    const __m128i r = All(_mm_or_si128(opaque, clear)) ? s : Blend4(d, s, a);
    // Opaque lanes take the source, clear lanes keep the destination and the rest take the blend.
    // For example, alphas 255, 0, 128 and 0 give s, d, blend and d.
    Store(pDest + i * 4, Select(opaque, s, Select(clear, d, r)));
  }
#endif
  OverTail(pDest + i * 4, pSrc + i * 4, nPixels - i);
}

void PixelRow_OverKeyed(BYTE* pDest, const BYTE* pSrc, int nPixels, BYTE kr, BYTE kg, BYTE kb) {
  int i = 0;
#if PIXELROWS_SSE2
  const __m128i zero = _mm_setzero_si128(), k255 = _mm_set1_epi32(255), rgb = _mm_set1_epi32(kRgbMask);
  const __m128i key = KeyOf(kr, kg, kb), alpha = _mm_set1_epi32(int(0xFF000000u));
  if (RowIsOpaque(pSrc, nPixels)) {
    // Every pixel opaque (the usual keyed sprite): key pixels keep the
    // destination, the others take the source's colour bytes.
    for (; i + 4 <= nPixels; i += 4) {
      const __m128i s = Load(pSrc + i * 4);
      // A lane is kept where its colour matches the key, and every lane's alpha byte is kept too,
      // so the destination's alpha survives as in OverKeyedTail.
      const __m128i keep = _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(s, rgb), key), alpha);
      Store(pDest + i * 4, Select(keep, Load(pDest + i * 4), s));
    }
    OverKeyedTail(pDest + i * 4, pSrc + i * 4, nPixels - i, kr, kg, kb);
    return;
  }
  for (; i + 4 <= nPixels; i += 4) {
    const __m128i s = Load(pSrc + i * 4);
    const __m128i a = _mm_srli_epi32(s, 24);
    const __m128i skip = _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(s, rgb), key), _mm_cmpeq_epi32(a, zero));
    if (All(skip)) continue;
    const __m128i d = Load(pDest + i * 4);
    const __m128i opaque = _mm_cmpeq_epi32(a, k255);
    // The destination's bytes where a pixel is left out and in every alpha
    // byte; opaque and left-out pixels only (the usual keyed sprite) need
    // no mixing.
    const __m128i keep = _mm_or_si128(skip, alpha);
    // Semi-transparent lanes blend with their own alpha as weight. The keep mask then restores the
    // destination in skipped lanes and in every alpha byte.
    const __m128i r = All(_mm_or_si128(opaque, skip)) ? s : Select(opaque, s, Blend4(d, s, a));
    Store(pDest + i * 4, Select(keep, d, r));
  }
#endif
  OverKeyedTail(pDest + i * 4, pSrc + i * 4, nPixels - i, kr, kg, kb);
}

void PixelRow_Plane(BYTE* pDest, const BYTE* pSrc, const BYTE* pWeights, int nPixels, BYTE byOpacity) {
  int i = 0;
#if PIXELROWS_SSE2
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi32(1), opaque = _mm_set1_epi32(int(0xFF000000u));
  const __m128i one16 = _mm_set1_epi16(1), opacity = _mm_set1_epi16(byOpacity);
  for (; i + 4 <= nPixels; i += 4) {
    int nPacked;
    std::memcpy(&nPacked, pWeights + i, 4);
    __m128i w16 = _mm_unpacklo_epi8(_mm_cvtsi32_si128(nPacked), zero);
    // At full opacity the weights pass unchanged and the division is skipped.
    if (byOpacity != 255) {
      // x / 255 rounded down is (x + 1 + (x >> 8)) >> 8 for x up to 255 x 255.
      const __m128i x = _mm_mullo_epi16(w16, opacity);
      // For example, weight 200 and opacity 128 give x = 25600, and (25600 + 1 + 100) >> 8 = 100,
      // matching 25600 / 255 = 100.4 rounded down.
      w16 = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one16), _mm_srli_epi16(x, 8)), 8);
    }
    const __m128i w = _mm_unpacklo_epi16(w16, zero);
    // Lanes with weight 0 or 1 keep the destination, as in PlaneTail; a group where none is drawn
    // is skipped without reading pDest.
    const __m128i draw = _mm_cmpgt_epi32(w, one);
    if (None(draw)) continue;
    const __m128i d = Load(pDest + i * 4);
    // Every drawn pixel's alpha is forced to 255.
    const __m128i r = _mm_or_si128(Blend4(d, Load(pSrc + i * 4), w), opaque);
    Store(pDest + i * 4, Select(draw, r, d));
  }
#endif
  PlaneTail(pDest + i * 4, pSrc + i * 4, pWeights + i, nPixels - i, byOpacity);
}

void PixelRow_Mix(BYTE* pDest, const BYTE* pSrc, int nPixels, unsigned nDestShare, bool bKeyed, BYTE kr, BYTE kg,
                  BYTE kb) {
  int i = 0;
#if PIXELROWS_SSE2
  const __m128i zero = _mm_setzero_si128(), rgb = _mm_set1_epi32(kRgbMask), key = KeyOf(kr, kg, kb);
  const __m128i w = _mm_set1_epi32(int(256 - nDestShare));
  for (; i + 4 <= nPixels; i += 4) {
    const __m128i s = Load(pSrc + i * 4);
    // Without a key nothing is skipped; with one, a group whose pixels all have the key colour is
    // passed over.
    const __m128i skip = bKeyed ? _mm_cmpeq_epi32(_mm_and_si128(s, rgb), key) : zero;
    if (bKeyed && All(skip)) continue;
    const __m128i d = Load(pDest + i * 4);
    // A destination lane with alpha 0 is zeroed before mixing, as the memset in MixTail does.
    const __m128i dz = _mm_andnot_si128(_mm_cmpeq_epi32(_mm_srli_epi32(d, 24), zero), d);
    Store(pDest + i * 4, Select(skip, d, Blend4(dz, s, w)));
  }
#endif
  MixTail(pDest + i * 4, pSrc + i * 4, nPixels - i, nDestShare, bKeyed, kr, kg, kb);
}

void PixelRow_Add(BYTE* pDest, const BYTE* pSrc, int nPixels) {
  int i = 0;
#if PIXELROWS_SSE2
  const __m128i rgb = _mm_set1_epi32(kRgbMask);
  for (; i + 4 <= nPixels; i += 4)
    Store(pDest + i * 4, _mm_adds_epu8(Load(pDest + i * 4), _mm_and_si128(Load(pSrc + i * 4), rgb)));
#endif
  AddTail(pDest + i * 4, pSrc + i * 4, nPixels - i);
}

void PixelRow_Fill(BYTE* pDest, int nPixels, BYTE b0, BYTE b1, BYTE b2, BYTE b3) {
  const BYTE px[4] = {b0, b1, b2, b3};
  uint32_t v;
  // The bytes are stored in the order given: b0 first and b3 (alpha) last.
  std::memcpy(&v, px, 4);
  int i = 0;
#if PIXELROWS_SSE2
  const __m128i all = _mm_set1_epi32(int(v));
  for (; i + 4 <= nPixels; i += 4) Store(pDest + i * 4, all);
#endif
  for (; i < nPixels; i++) std::memcpy(pDest + i * 4, &v, 4);
}

void PixelRow_SetAlpha(BYTE* pDest, int nPixels, BYTE byAlpha) {
  int i = 0;
#if PIXELROWS_SSE2
  const __m128i rgb = _mm_set1_epi32(kRgbMask), a = _mm_set1_epi32(int(uint32_t(byAlpha) << 24));
  // Each lane keeps its colour bytes and has its alpha byte replaced.
  for (; i + 4 <= nPixels; i += 4) Store(pDest + i * 4, _mm_or_si128(_mm_and_si128(Load(pDest + i * 4), rgb), a));
#endif
  for (; i < nPixels; i++) pDest[i * 4 + 3] = byAlpha;
}
