// CDirectSurfLowFuncs: the table of alpha-plane blend kernels the surfaces
// share (one kernel set exists here). Each kernel blends a rectangle of a
// source onto a destination through the source's alpha plane (one byte per
// source pixel), optionally scaled by an overall opacity. The caller clips
// and locks and hands over raw pointers; the kernels only do the per-pixel
// arithmetic.
//
// 32/24-bit arguments: destination x offset in bytes, source x offset in
// bytes, first source row, first column, first destination row, end column,
// end destination row (both exclusive), destination pixels, source pixels,
// destination and source line scratch (bytesPerRow each), the opacity
// (With_Alpha only), bytes per row, the alpha-plane pointer at the first
// pixel, the plane skip added after each row, destination pitch, source
// pitch, and for the _Video kernels the video pixels and pitch.
//
// 16-bit arguments: four unused integers, destination and source pointers
// at the first pixel, destination line scratch (width words), the opacity
// (With_Alpha only), the alpha-plane pointer and skip, destination and
// source skips after each row in pixels, pixels per row, rows, and the red,
// green and blue blend tables (CDirectSurf::s_wAlpha*Lookup: 33 levels of
// 32 destination x 32 source fields, level 0 the source, 32 the
// destination, see LookupIndex); the _Video
// kernels take a video pointer and pitch they do not use.
#pragma once

#include "platform/WinTypes.h"

// The 16-bit blend tables: 33 levels x 32 destination x 32 source fields.
enum {
  ALPHA_LOOKUP_LEVELS = 33,
  ALPHA_LOOKUP_SIZE = 33 * 32 * 32
};

// The 16-bit pixel layouts the blends support.
enum {
  PIXEL16_OTHER = 0,
  PIXEL16_555 = 555,
  PIXEL16_565 = 565
};

#define LOWFUNCS_ARGS_32                                                                                  \
  int nDestXOffset, int nSrcXOffset, int nSrcTop, int nLeft, int nDestTop, int nRight, int nDestBottom, \
      BYTE *pDest, const BYTE *pSrc, BYTE *pDestLine, BYTE *pSrcLine
#define LOWFUNCS_ARGS_32_TAIL int nBytesPerRow, const BYTE *pAlpha, int nAlphaSkip, int nDestPitch, int nSrcPitch
#define LOWFUNCS_ARGS_16 int, int, int, int, WORD *pDest, const WORD *pSrc, WORD *pDestLine
#define LOWFUNCS_ARGS_16_TAIL                                                                                 \
  const BYTE *pAlpha, int nAlphaSkip, int nDestSkip, int nSrcSkip, int nWidth, int nHeight, const WORD *pRed, \
      const WORD *pGreen, const WORD *pBlue

class CDirectSurfLowFuncs {
 public:
  CDirectSurfLowFuncs() {}
  virtual ~CDirectSurfLowFuncs() {}

  // Whether the 32-bit kernels also write to the device surface when a
  // system-memory copy exists: never with this kernel set.
  virtual BOOL UseMMXToVideoForBitDepth(int) { return 0; }

  virtual void BltAlphaMask_DoBlit_32_With_Alpha(LOWFUNCS_ARGS_32, BYTE byOpacity, LOWFUNCS_ARGS_32_TAIL);
  virtual void BltAlphaMask_DoBlit_32_No_Alpha(LOWFUNCS_ARGS_32, LOWFUNCS_ARGS_32_TAIL);
  virtual void BltAlphaMask_DoBlit_24_With_Alpha(LOWFUNCS_ARGS_32, BYTE byOpacity, LOWFUNCS_ARGS_32_TAIL);
  virtual void BltAlphaMask_DoBlit_24_No_Alpha(LOWFUNCS_ARGS_32, LOWFUNCS_ARGS_32_TAIL);
  virtual void BltAlphaMask_DoBlit_16_555_With_Alpha(LOWFUNCS_ARGS_16, BYTE byOpacity, LOWFUNCS_ARGS_16_TAIL);
  virtual void BltAlphaMask_DoBlit_16_555_No_Alpha(LOWFUNCS_ARGS_16, LOWFUNCS_ARGS_16_TAIL);
  virtual void BltAlphaMask_DoBlit_16_565_With_Alpha(LOWFUNCS_ARGS_16, BYTE byOpacity, LOWFUNCS_ARGS_16_TAIL);
  virtual void BltAlphaMask_DoBlit_16_565_No_Alpha(LOWFUNCS_ARGS_16, LOWFUNCS_ARGS_16_TAIL);

  // The _Video forms: the 32-bit ones write changed colour bytes to both
  // the system-memory copy and the video surface; the others draw as the
  // memory forms.
  virtual void BltAlphaMask_DoBlit_32_With_Alpha_Video(LOWFUNCS_ARGS_32, BYTE byOpacity, LOWFUNCS_ARGS_32_TAIL,
                                                       BYTE *pVideo, int nVideoPitch);
  virtual void BltAlphaMask_DoBlit_32_No_Alpha_Video(LOWFUNCS_ARGS_32, LOWFUNCS_ARGS_32_TAIL, BYTE *pVideo,
                                                     int nVideoPitch);
  virtual void BltAlphaMask_DoBlit_24_With_Alpha_Video(LOWFUNCS_ARGS_32, BYTE byOpacity, LOWFUNCS_ARGS_32_TAIL,
                                                       BYTE *pVideo, int nVideoPitch);
  virtual void BltAlphaMask_DoBlit_24_No_Alpha_Video(LOWFUNCS_ARGS_32, LOWFUNCS_ARGS_32_TAIL, BYTE *pVideo,
                                                     int nVideoPitch);
  virtual void BltAlphaMask_DoBlit_16_555_With_Alpha_Video(LOWFUNCS_ARGS_16, BYTE byOpacity, LOWFUNCS_ARGS_16_TAIL,
                                                           WORD *pVideo, int nVideoPitch);
  virtual void BltAlphaMask_DoBlit_16_555_No_Alpha_Video(LOWFUNCS_ARGS_16, LOWFUNCS_ARGS_16_TAIL, WORD *pVideo,
                                                         int nVideoPitch);
  virtual void BltAlphaMask_DoBlit_16_565_With_Alpha_Video(LOWFUNCS_ARGS_16, BYTE byOpacity, LOWFUNCS_ARGS_16_TAIL,
                                                           WORD *pVideo, int nVideoPitch);
  virtual void BltAlphaMask_DoBlit_16_565_No_Alpha_Video(LOWFUNCS_ARGS_16, LOWFUNCS_ARGS_16_TAIL, WORD *pVideo,
                                                         int nVideoPitch);

  // The 16-bit layout named by the class-wide shifts: 5-5-5 (right shifts
  // 3, 3, 3, red and green left shifts 10, 5), 5-6-5 (3, 2, 3; 11, 5) or other.
  static int Get16BitLayout(DWORD redRight, DWORD greenRight, DWORD blueRight, DWORD redLeft, DWORD greenLeft);

  // The index of entry [level][dest][src] of the blend tables.
  static int LookupIndex(int level, int dest, int src) { return level * 1024 + dest * 32 + src; }

 private:
  CDirectSurfLowFuncs(const CDirectSurfLowFuncs &) = delete;
  CDirectSurfLowFuncs &operator=(const CDirectSurfLowFuncs &) = delete;
};
