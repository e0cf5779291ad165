/*
 * Blends a clipped rectangle of a source onto a destination, row by row, weighting each pixel by
 * one mask byte from the source's alpha plane and, in the With_Alpha forms, by an overall opacity.
 * Three templates, one per pixel depth, do the work, and the public kernels only choose their
 * template flags. Each kernel keeps the alpha pointer in step with the pixels: one byte per pixel
 * across the row, then the plane skip. In the 32-bit forms, the memory form hands whole rows to
 * PixelRow_Plane, and the video form blends byte by byte and mirrors each change into the video
 * surface. The 24- and 16-bit video forms forward to their memory forms.
 */
#include "engine/ddraw/DirectSurfLowFuncs.h"

#include <cstring>

#include "engine/ddraw/Pixel32.h"
#include "platform/ddraw/PixelRows.h"

namespace {

// Pixels per row, never more than the row bytes the scratch lines hold.
int RowPixels(int nLeft, int nRight, int nBytesPerRow, int nBytesPerPixel) {
  // Caps the count at what the scratch lines hold: nLeft 10, nRight 110, 256 bytes per row and 4
  // bytes per pixel cut 100 down to 64. A right edge left of the left edge gives 0, so every row
  // loop does nothing.
  int n = nRight - nLeft;
  if (n > nBytesPerRow / nBytesPerPixel) n = nBytesPerRow / nBytesPerPixel;
  return n < 0 ? 0 : n;
}

// 32 bits: weight w = m (or m x opacity / 255); w <= 1 leaves the pixel;
// otherwise the colour bytes blend by w / 256. The memory form sets alpha to
// 255; the video form writes only changed colour bytes, to both surfaces.
// The memory form works a row at a time (PixelRow_Plane); a source row of
// the destination's own pixels is copied to the source line first.
template <bool kOpacity, bool kVideo>
void Blend32(int nDestXOffset, int nSrcXOffset, int nSrcTop, int nLeft, int nDestTop, int nRight, int nDestBottom,
             BYTE* pDest, const BYTE* pSrc, BYTE* pSrcLine, BYTE byOpacity, int nBytesPerRow, const BYTE* pAlpha,
             int nAlphaSkip, int nDestPitch, int nSrcPitch, BYTE* pVideo, int nVideoPitch) {
  const int nPixels = RowPixels(nLeft, nRight, nBytesPerRow, 4);
  int nSrcRow = nSrcTop;
  for (int y = nDestTop; y < nDestBottom; y++, nSrcRow++) {
    // The x offsets are already in bytes, and the source row counts from nSrcTop on its own, so
    // the source rectangle may start on a different row from the destination.
    BYTE* d = pDest + (ptrdiff_t)y * nDestPitch + nDestXOffset;
    const BYTE* s = pSrc + (ptrdiff_t)nSrcRow * nSrcPitch + nSrcXOffset;
    if (!kVideo) {
      // Copying first means writing the destination row cannot change source bytes of the same row
      // that have not been read yet.
      if (pSrc == pDest && pSrcLine) {
        std::memcpy(pSrcLine, s, (size_t)nPixels * 4);
        s = pSrcLine;
      }
      PixelRow_Plane(d, s, pAlpha, nPixels, kOpacity ? byOpacity : 255);
      // The row call does not move pAlpha here, so the row's nPixels mask bytes are stepped past
      // along with the skip.
      pAlpha += nPixels + nAlphaSkip;
      continue;
    }
    // The video row uses the destination's byte offset but its own pitch.
    BYTE* v = pVideo + (ptrdiff_t)y * nVideoPitch + nDestXOffset;
    for (int x = 0; x < nPixels; x++, d += 4, s += 4, pAlpha++) {
      unsigned w = *pAlpha;
      // Mask 255 with opacity 128 gives w = 255 * 128 / 255 = 128.
      if (kOpacity) w = w * byOpacity / 255;
      if (w <= 1) continue;
      for (int c = 0; c < 3; c++) {
        // Dividing by 256 means a full weight does not copy exactly: w 255, destination 0 and
        // source 200 give 51000 >> 8 = 199, and w 128 gives 25600 >> 8 = 100.
        BYTE n = (BYTE)((d[c] * (256 - w) + s[c] * w) >> 8);
        // Byte 3 of each pixel is never touched, and an unchanged colour byte is written to
        // neither surface.
        if (n != d[c]) {
          d[c] = n;
          v[x * 4 + c] = n;
        }
      }
    }
    // The pixel loop already moved pAlpha once per pixel, so only the skip remains.
    pAlpha += nAlphaSkip;
  }
}

// 24 bits, read from row copies: w = 0 leaves the pixel, 255 copies the
// source, otherwise each byte blends by w / 255.
template <bool kOpacity>
void Blend24(int nDestXOffset, int nSrcXOffset, int nSrcTop, int nLeft, int nDestTop, int nRight, int nDestBottom,
             BYTE* pDest, const BYTE* pSrc, BYTE* pDestLine, BYTE* pSrcLine, BYTE byOpacity, int nBytesPerRow,
             const BYTE* pAlpha, int nAlphaSkip, int nDestPitch, int nSrcPitch) {
  const int nPixels = RowPixels(nLeft, nRight, nBytesPerRow, 3);
  int nSrcRow = nSrcTop;
  for (int y = nDestTop; y < nDestBottom; y++, nSrcRow++) {
    BYTE* d = pDest + (ptrdiff_t)y * nDestPitch + nDestXOffset;
    const BYTE* s = pSrc + (ptrdiff_t)nSrcRow * nSrcPitch + nSrcXOffset;
    // Both rows are read from the copies, so the blend sees the rows as they were before this row
    // was written, even when source and destination share memory.
    std::memcpy(pDestLine, d, (size_t)nPixels * 3);
    std::memcpy(pSrcLine, s, (size_t)nPixels * 3);
    const BYTE* dl = pDestLine;
    const BYTE* sl = pSrcLine;
    for (int x = 0; x < nPixels; x++, d += 3, dl += 3, sl += 3, pAlpha++) {
      unsigned w = *pAlpha;
      // Mask 200 at opacity 128 gives 200 * 128 / 255 = 100.
      if (kOpacity) w = w * byOpacity / 255;
      if (w == 0) continue;
      // Only a full 255 copies the source exactly; the division below would also give it, but this
      // skips the arithmetic.
      if (w == 255) {
        d[0] = sl[0];
        d[1] = sl[1];
        d[2] = sl[2];
        continue;
      }
      // w 128, destination 0 and source 255 give 255 * 128 / 255 = 128.
      for (int c = 0; c < 3; c++) d[c] = (BYTE)((dl[c] * (255 - w) + sl[c] * w) / 255);
    }
    pAlpha += nAlphaSkip;
  }
}

// 16 bits through the blend tables: transparency t = 255 - m (or
// 255 - m x o / 255 with o the opacity minus 1 in a byte); 255 leaves the
// pixel, 0 copies the source, otherwise level t >> 3 of the tables.
template <bool kOpacity, bool k555>
void Blend16(WORD* pDest, const WORD* pSrc, WORD* pDestLine, BYTE byOpacity, const BYTE* pAlpha, int nAlphaSkip,
             int nDestSkip, int nSrcSkip, int nWidth, int nHeight, const WORD* pRed, const WORD* pGreen,
             const WORD* pBlue) {
  // Returns before any pointer moves, even when nHeight is positive.
  if (nWidth <= 0) return;
  // byOpacity 255 gives o 254, so mask 255 makes t = 255 - 254 = 1 and the exact-copy branch is
  // never taken. byOpacity 1 gives o 0, so t is 255 and every pixel is left.
  const unsigned o = (BYTE)(byOpacity - 1);
  for (int y = 0; y < nHeight; y++) {
    // The destination row is saved before any pixel of it is written, and the blend reads
    // destination fields from this copy.
    std::memcpy(pDestLine, pDest, (size_t)nWidth * 2);
    for (int x = 0; x < nWidth; x++, pDest++, pSrc++, pAlpha++) {
      // Mask 255 at opacity 128 gives o 127 and t = 255 - 127 = 128; without opacity, mask 200
      // gives t 55.
      unsigned t = kOpacity ? 255 - *pAlpha * o / 255 : 255u - *pAlpha;
      if (t == 255) continue;
      if (t == 0) {
        *pDest = *pSrc;
        continue;
      }
      const unsigned d = pDestLine[x], s = *pSrc;
      // Red is masked to five bits so a stray top bit of a 5-5-5 pixel
      // cannot index past the tables.
      unsigned dr, sr, dg, sg;
      if (k555) {
        dr = (d >> 10) & 31;
        sr = (s >> 10) & 31;
        dg = (d >> 5) & 31;
        sg = (s >> 5) & 31;
      } else {
        // In 5-6-5, red is the top five bits, and green takes bits 6 to 10, which drops the lowest
        // of its six bits so that it fits the 32-entry table axis.
        dr = d >> 11;
        sr = s >> 11;
        dg = (d >> 6) & 31;
        sg = (s >> 6) & 31;
      }
      // t runs 1 to 254 here, so the level runs 0 to 31 and level 32 is never indexed. For
      // example, t 128 gives level 16 and base 16384, the same index as LookupIndex(16, 0, 0).
      const int nBase = (int)(t >> 3) * 1024;
      *pDest = (WORD)(pRed[nBase + dr * 32 + sr] | pGreen[nBase + dg * 32 + sg] |
                      pBlue[nBase + (d & 31) * 32 + (s & 31)]);
    }
    // The pointers already moved nWidth pixels across the row, so each skip covers only the
    // distance to the next row.
    pDest += nDestSkip;
    pSrc += nSrcSkip;
    pAlpha += nAlphaSkip;
  }
}

}  // namespace

// ---------------------------------------------------------------------------
// 32 bits

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_32_With_Alpha(LOWFUNCS_ARGS_32, BYTE byOpacity, LOWFUNCS_ARGS_32_TAIL) {
  (void)pDestLine;
  // The 32-bit memory path blends the destination row in place, so the destination scratch is not
  // needed.
  Blend32<true, false>(nDestXOffset, nSrcXOffset, nSrcTop, nLeft, nDestTop, nRight, nDestBottom, pDest, pSrc,
                       pSrcLine, byOpacity, nBytesPerRow, pAlpha, nAlphaSkip, nDestPitch, nSrcPitch, nullptr, 0);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_32_No_Alpha(LOWFUNCS_ARGS_32, LOWFUNCS_ARGS_32_TAIL) {
  (void)pDestLine;
  // 255 only fills the opacity slot; with kOpacity false, Blend32 passes 255 to the row call
  // anyway.
  Blend32<false, false>(nDestXOffset, nSrcXOffset, nSrcTop, nLeft, nDestTop, nRight, nDestBottom, pDest, pSrc,
                        pSrcLine, 255, nBytesPerRow, pAlpha, nAlphaSkip, nDestPitch, nSrcPitch, nullptr, 0);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_32_With_Alpha_Video(LOWFUNCS_ARGS_32, BYTE byOpacity,
                                                                  LOWFUNCS_ARGS_32_TAIL, BYTE* pVideo,
                                                                  int nVideoPitch) {
  (void)pDestLine;
  (void)pSrcLine;
  // No source scratch is passed because the video path reads the source in place and never copies
  // it.
  Blend32<true, true>(nDestXOffset, nSrcXOffset, nSrcTop, nLeft, nDestTop, nRight, nDestBottom, pDest, pSrc,
                      nullptr, byOpacity, nBytesPerRow, pAlpha, nAlphaSkip, nDestPitch, nSrcPitch, pVideo, nVideoPitch);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_32_No_Alpha_Video(LOWFUNCS_ARGS_32, LOWFUNCS_ARGS_32_TAIL,
                                                                BYTE* pVideo, int nVideoPitch) {
  (void)pDestLine;
  (void)pSrcLine;
  Blend32<false, true>(nDestXOffset, nSrcXOffset, nSrcTop, nLeft, nDestTop, nRight, nDestBottom, pDest, pSrc,
                       nullptr, 255, nBytesPerRow, pAlpha, nAlphaSkip, nDestPitch, nSrcPitch, pVideo, nVideoPitch);
}

// ---------------------------------------------------------------------------
// 24 bits (the video forms draw as the memory forms)

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_24_With_Alpha(LOWFUNCS_ARGS_32, BYTE byOpacity, LOWFUNCS_ARGS_32_TAIL) {
  Blend24<true>(nDestXOffset, nSrcXOffset, nSrcTop, nLeft, nDestTop, nRight, nDestBottom, pDest, pSrc, pDestLine,
                pSrcLine, byOpacity, nBytesPerRow, pAlpha, nAlphaSkip, nDestPitch, nSrcPitch);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_24_No_Alpha(LOWFUNCS_ARGS_32, LOWFUNCS_ARGS_32_TAIL) {
  Blend24<false>(nDestXOffset, nSrcXOffset, nSrcTop, nLeft, nDestTop, nRight, nDestBottom, pDest, pSrc, pDestLine,
                 pSrcLine, 255, nBytesPerRow, pAlpha, nAlphaSkip, nDestPitch, nSrcPitch);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_24_With_Alpha_Video(LOWFUNCS_ARGS_32, BYTE byOpacity,
                                                                  LOWFUNCS_ARGS_32_TAIL, BYTE*, int) {
  // The video pointer and pitch are dropped, so only pDest receives the blend.
  BltAlphaMask_DoBlit_24_With_Alpha(nDestXOffset, nSrcXOffset, nSrcTop, nLeft, nDestTop, nRight, nDestBottom, pDest,
                                    pSrc, pDestLine, pSrcLine, byOpacity, nBytesPerRow, pAlpha, nAlphaSkip,
                                    nDestPitch, nSrcPitch);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_24_No_Alpha_Video(LOWFUNCS_ARGS_32, LOWFUNCS_ARGS_32_TAIL, BYTE*,
                                                                int) {
  BltAlphaMask_DoBlit_24_No_Alpha(nDestXOffset, nSrcXOffset, nSrcTop, nLeft, nDestTop, nRight, nDestBottom, pDest,
                                  pSrc, pDestLine, pSrcLine, nBytesPerRow, pAlpha, nAlphaSkip, nDestPitch,
                                  nSrcPitch);
}

// ---------------------------------------------------------------------------
// 16 bits (the video forms draw as the memory forms)

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_555_With_Alpha(LOWFUNCS_ARGS_16, BYTE byOpacity,
                                                                LOWFUNCS_ARGS_16_TAIL) {
  Blend16<true, true>(pDest, pSrc, pDestLine, byOpacity, pAlpha, nAlphaSkip, nDestSkip, nSrcSkip, nWidth, nHeight,
                      pRed, pGreen, pBlue);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_555_No_Alpha(LOWFUNCS_ARGS_16, LOWFUNCS_ARGS_16_TAIL) {
  // 0 only fills the opacity slot, which the template never reads when kOpacity is false.
  Blend16<false, true>(pDest, pSrc, pDestLine, 0, pAlpha, nAlphaSkip, nDestSkip, nSrcSkip, nWidth, nHeight, pRed,
                       pGreen, pBlue);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_565_With_Alpha(LOWFUNCS_ARGS_16, BYTE byOpacity,
                                                                LOWFUNCS_ARGS_16_TAIL) {
  Blend16<true, false>(pDest, pSrc, pDestLine, byOpacity, pAlpha, nAlphaSkip, nDestSkip, nSrcSkip, nWidth, nHeight,
                       pRed, pGreen, pBlue);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_565_No_Alpha(LOWFUNCS_ARGS_16, LOWFUNCS_ARGS_16_TAIL) {
  Blend16<false, false>(pDest, pSrc, pDestLine, 0, pAlpha, nAlphaSkip, nDestSkip, nSrcSkip, nWidth, nHeight, pRed,
                        pGreen, pBlue);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_555_With_Alpha_Video(LOWFUNCS_ARGS_16, BYTE byOpacity,
                                                                      LOWFUNCS_ARGS_16_TAIL, WORD*, int) {
  // Zeros fill the four unnamed leading integers, and the video pointer is dropped.
  BltAlphaMask_DoBlit_16_555_With_Alpha(0, 0, 0, 0, pDest, pSrc, pDestLine, byOpacity, pAlpha, nAlphaSkip,
                                        nDestSkip, nSrcSkip, nWidth, nHeight, pRed, pGreen, pBlue);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_555_No_Alpha_Video(LOWFUNCS_ARGS_16, LOWFUNCS_ARGS_16_TAIL, WORD*,
                                                                    int) {
  BltAlphaMask_DoBlit_16_555_No_Alpha(0, 0, 0, 0, pDest, pSrc, pDestLine, pAlpha, nAlphaSkip, nDestSkip, nSrcSkip,
                                      nWidth, nHeight, pRed, pGreen, pBlue);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_565_With_Alpha_Video(LOWFUNCS_ARGS_16, BYTE byOpacity,
                                                                      LOWFUNCS_ARGS_16_TAIL, WORD*, int) {
  BltAlphaMask_DoBlit_16_565_With_Alpha(0, 0, 0, 0, pDest, pSrc, pDestLine, byOpacity, pAlpha, nAlphaSkip,
                                        nDestSkip, nSrcSkip, nWidth, nHeight, pRed, pGreen, pBlue);
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_565_No_Alpha_Video(LOWFUNCS_ARGS_16, LOWFUNCS_ARGS_16_TAIL, WORD*,
                                                                    int) {
  BltAlphaMask_DoBlit_16_565_No_Alpha(0, 0, 0, 0, pDest, pSrc, pDestLine, pAlpha, nAlphaSkip, nDestSkip, nSrcSkip,
                                      nWidth, nHeight, pRed, pGreen, pBlue);
}

// ---------------------------------------------------------------------------
// 16-bit layouts

int CDirectSurfLowFuncs::Get16BitLayout(DWORD redRight, DWORD greenRight, DWORD blueRight, DWORD redLeft,
                                        DWORD greenLeft) {
  // The shifts must match exactly: a right shift of 3 turns an 8-bit channel into 5 bits, and red
  // and green are then placed at bits 10 and 5.
  if (redRight == 3 && greenRight == 3 && blueRight == 3 && redLeft == 10 && greenLeft == 5) return PIXEL16_555;
  // Green's right shift of 2 keeps six bits at bit 5, with red moved up to bit 11.
  if (redRight == 3 && greenRight == 2 && blueRight == 3 && redLeft == 11 && greenLeft == 5) return PIXEL16_565;
  // Any other combination, including one that differs only in the blue shift, is reported as
  // other.
  return PIXEL16_OTHER;
}
