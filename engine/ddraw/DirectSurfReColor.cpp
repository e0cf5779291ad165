/*
 * Applies one recolour step to a block of 32-bit pixels, 4 bytes each, changing only bytes 0 to 2
 * and leaving alpha as it is. Apply rejects an empty block, then picks the routine from m_nType
 * and reads the step as the matching derived record.
 */
#include "engine/ddraw/DirectSurfReColor.h"

namespace {

void ApplyRangeMap(const CDirectSurfReColorRangeMap& step, BYTE* pixels, int width, int height, int pitch) {
  const CDirectSurfReColorComplexRangeMapColor& m = step.m_Map;
  for (int y = 0; y < height; y++) {
    BYTE* p = pixels + (ptrdiff_t)y * pitch;
    for (int x = 0; x < width; x++, p += 4) {
      // A pixel changes only when all three channels lie inside their inclusive bounds; then each
      // channel is remapped through its own table.
      if (p[0] < m.m_abyLow[0] || p[0] > m.m_abyHigh[0]) continue;
      if (p[1] < m.m_abyLow[1] || p[1] > m.m_abyHigh[1]) continue;
      if (p[2] < m.m_abyLow[2] || p[2] > m.m_abyHigh[2]) continue;
      p[0] = m.m_abyMap[0][p[0]];
      p[1] = m.m_abyMap[1][p[1]];
      p[2] = m.m_abyMap[2][p[2]];
    }
  }
}

void ApplyRGBSelect(const CDirectSurfReColorRGBSelect& step, BYTE* pixels, int width, int height, int pitch) {
  const int nDivisor = step.m_wDivisor ? step.m_wDivisor : 1;
  for (int y = 0; y < height; y++) {
    BYTE* p = pixels + (ptrdiff_t)y * pitch;
    for (int x = 0; x < width; x++, p += 4) {
      // Black is always selected; otherwise a channel with weight 0 must be 0.
      if (p[0] || p[1] || p[2]) {
        bool bSkip = false;
        for (int c = 0; c < 3; c++)
          if (step.m_abyWeight[c] == 0 && p[c] != 0) bSkip = true;
        if (bSkip) continue;
      }
      // The weighted sum can reach 3 x 63 x 255, so it is kept in full
      // width and each channel clamped, rather than wrapped into 16 bits.
      int nGrey = (step.m_abyWeight[0] * p[0] + step.m_abyWeight[1] * p[1] + step.m_abyWeight[2] * p[2]) / nDivisor;
      // Weights 1, 1, 1, divisor 3 and pixel 90, 120, 150 give grey 120; with no add and target
      // 255, 0, 0 the pixel becomes 120, 0, 0.
      for (int c = 0; c < 3; c++) {
        int v = nGrey + step.m_anAdd[c];
        if (v < 0) v = 0;
        if (v > 255) v = 255;
        p[c] = (BYTE)(step.m_abyTarget[c] * v / 255);
      }
    }
  }
}

}  // namespace

void CDirectSurfReColor::Apply(BYTE* pixels, int width, int height, int pitch) const {
  if (!pixels || width <= 0 || height <= 0) return;
  if (m_nType == RECOLOR_TYPE_RANGEMAP)
    ApplyRangeMap(*static_cast<const CDirectSurfReColorRangeMap*>(this), pixels, width, height, pitch);
  else if (m_nType == RECOLOR_TYPE_RGBSELECT)
    ApplyRGBSelect(*static_cast<const CDirectSurfReColorRGBSelect*>(this), pixels, width, height, pitch);
}
