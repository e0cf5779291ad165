// Clamping and linear scaling between ranges.
#pragma once

#include <cstdint>

#include "platform/WinTypes.h"

class CZepMath {
 public:
  static int Clamp(int value, int min, int max);

  // value at or below from0 gives to0, at or above from1 gives to1, and in
  // between the linear interpolation (integers truncate towards to0).
  static int ScaleToRangeInt(int from0, int from1, int to0, int to1, int value);
  static int64_t ScaleToRangeInt64(int64_t from0, int64_t from1, int64_t to0, int64_t to1, int64_t value);
  static float ScaleToRangeFloat(float from0, float from1, float to0, float to1, float value);
  static double ScaleToRangeDouble(double from0, double from1, double to0, double to1, double value);
  static DWORD ScaleToRangeDWORD(DWORD from0, DWORD from1, DWORD to0, DWORD to1, DWORD value);
  // Scales red, green and blue of 0x00BBGGRR colours separately.
  static COLORREF ScaleToRangeCOLORREF(DWORD from0, DWORD from1, COLORREF to0, COLORREF to1, DWORD value);

  static int ScaleToRange(int from0, int from1, int to0, int to1, int value) {
    return ScaleToRangeInt(from0, from1, to0, to1, value);
  }
  static int64_t ScaleToRange(int64_t from0, int64_t from1, int64_t to0, int64_t to1, int64_t value) {
    return ScaleToRangeInt64(from0, from1, to0, to1, value);
  }
  static float ScaleToRange(float from0, float from1, float to0, float to1, float value) {
    return ScaleToRangeFloat(from0, from1, to0, to1, value);
  }
  static double ScaleToRange(double from0, double from1, double to0, double to1, double value) {
    return ScaleToRangeDouble(from0, from1, to0, to1, value);
  }
  static DWORD ScaleToRange(DWORD from0, DWORD from1, DWORD to0, DWORD to1, DWORD value) {
    return ScaleToRangeDWORD(from0, from1, to0, to1, value);
  }
};

// Exchanges the two integers.
inline void Zep_SwapInt(int& a, int& b) {
  int t = a;
  a = b;
  b = t;
}
