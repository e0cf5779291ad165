/*
 * Clamps integers and maps a value from one range onto another by linear interpolation, in signed,
 * floating-point, unsigned and colour forms. Every scaler returns an end of the target range for a
 * value at or outside the source range. In the integer forms a division therefore only happens
 * when from0 < value < from1, where the span is positive. The int form goes through the 64-bit
 * form, and the colour form runs the unsigned form once per channel.
 */
#include "lib/std/ZepMath.h"

int CZepMath::Clamp(int value, int min, int max) {
  // min is tested first, so with min > max a value below min gives min and any other value gives
  // max.
  if (value < min) return min;
  if (value > max) return max;
  return value;
}

// The products are formed in a wider type, so no range of the value type can
// overflow; the results are those of exact arithmetic, truncated.
int CZepMath::ScaleToRangeInt(int from0, int from1, int to0, int to1, int value) {
  return (int)ScaleToRangeInt64(from0, from1, to0, to1, value);
}

int64_t CZepMath::ScaleToRangeInt64(int64_t from0, int64_t from1, int64_t to0, int64_t to1, int64_t value) {
  if (value <= from0) return to0;
  if (value >= from1) return to1;
  __int128 d = (__int128)value - from0;
  __int128 span = (__int128)from1 - from0;
  // (0, 10, 0, 100, 3) gives 30, and (0, 3, 0, 10, 1) gives 10 / 3 = 3.
  if (to1 > to0) return (int64_t)(to0 + d * ((__int128)to1 - to0) / span);
  // Subtracting a truncated positive quotient also rounds towards to0: (0, 3, 10, 0, 1) gives 10 -
  // 10 / 3 = 7, not 6.
  return (int64_t)(to0 - ((__int128)to0 - to1) * d / span);
}

float CZepMath::ScaleToRangeFloat(float from0, float from1, float to0, float to1, float value) {
  if (value <= from0) return to0;
  if (value >= from1) return to1;
  float d = value - from0;
  float span = from1 - from0;
  if (to1 > to0) return to0 + d * (to1 - to0) / span;
  return to0 - (to0 - to1) * d / span;
}

double CZepMath::ScaleToRangeDouble(double from0, double from1, double to0, double to1, double value) {
  if (value <= from0) return to0;
  if (value >= from1) return to1;
  double d = value - from0;
  double span = from1 - from0;
  if (to1 > to0) return to0 + d * (to1 - to0) / span;
  return to0 - (to0 - to1) * d / span;
}

DWORD CZepMath::ScaleToRangeDWORD(DWORD from0, DWORD from1, DWORD to0, DWORD to1, DWORD value) {
  if (value <= from0) return to0;
  if (value >= from1) return to1;
  uint64_t d = value - from0;
  uint64_t span = from1 - from0;
  if (to1 > to0) return (DWORD)(to0 + d * (to1 - to0) / span);
  return (DWORD)(to0 - (uint64_t)(to0 - to1) * d / span);
}

COLORREF CZepMath::ScaleToRangeCOLORREF(DWORD from0, DWORD from1, COLORREF to0, COLORREF to1, DWORD value) {
  if (value <= from0) return to0;
  if (value >= from1) return to1;
  COLORREF nResult = 0;
  // Shifts 0, 8 and 16 take red, green and blue, and the top byte stays zero. With from0 = 0,
  // from1 = 2 and value 1, going from 0x0000FF to 0x00FF00 gives red 255 - 255 / 2 = 0x80 and
  // green 0x7F, so 0x007F80.
  for (int nShift = 0; nShift <= 16; nShift += 8) {
    DWORD c0 = (to0 >> nShift) & 0xFF;
    DWORD c1 = (to1 >> nShift) & 0xFF;
    nResult |= (ScaleToRangeDWORD(from0, from1, c0, c1, value) & 0xFF) << nShift;
  }
  return nResult;
}
