// Motion paths: a path maps a time to a position. The caller asks GetPos
// each frame and moves its sprite to the answer.
//
// Two families share one interface. The double family computes in doubles
// and may read (and transform) the position it is given; the integer family
// computes from a time in milliseconds and always writes an absolute
// position. Each family answers the other forms by converting through its
// native one, and writes the caller's values only when a position was made.
#pragma once

#include <climits>
#include <cmath>

// Truncation toward zero that stays defined for every double: values past
// the range of the type stop at its ends, NaN gives 0.
inline int ZepFunc_TruncToInt(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

inline long ZepFunc_TruncToLong(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 9223372036854775807.0) return LONG_MAX;
  if (v <= -9223372036854775808.0) return LONG_MIN;
  return static_cast<long>(v);
}

// base - y for the flipped paths, kept within the int range.
inline int ZepFunc_FlipY(int base, int y) {
  long long v = static_cast<long long>(base) - y;
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}

// Milliseconds to seconds, as every integer-family path reads its times.
inline double ZepFunc_ConvTime(int t) { return t / 1000.0; }

class CZepFuncBaseTXY {
 public:
  virtual ~CZepFuncBaseTXY() = default;
  virtual bool GetPos(int t, int& x, int& y) = 0;
  virtual bool GetPos(long t, long& x, long& y) = 0;
  virtual bool GetPos(float t, float& x, float& y) = 0;
  virtual bool GetPos(double t, double& x, double& y) = 0;
};

// The double family: int and long results truncate toward zero, float
// results round to single precision.
class CZepFuncBaseTXYDouble : public CZepFuncBaseTXY {
 public:
  bool GetPos(int t, int& x, int& y) override;
  bool GetPos(long t, long& x, long& y) override;
  bool GetPos(float t, float& x, float& y) override;
  bool GetPos(double t, double& x, double& y) override = 0;
};

// The integer family: the time is truncated toward zero to an int and the
// incoming position is not passed on.
class CZepFuncBaseTXYInt : public CZepFuncBaseTXY {
 public:
  bool GetPos(int t, int& x, int& y) override = 0;
  bool GetPos(long t, long& x, long& y) override;
  bool GetPos(float t, float& x, float& y) override;
  bool GetPos(double t, double& x, double& y) override;
};
