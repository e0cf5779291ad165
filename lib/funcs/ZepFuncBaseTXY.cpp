/*
 * Bridges each path family to the other GetPos forms through its native one. Double-family forms
 * seed the doubles with the caller's position, because those paths may transform it.
 * Integer-family forms start from zeros and truncate the time to an int, so t = 1.9f reads as 1.
 */
#include "lib/funcs/ZepFuncBaseTXY.h"

bool CZepFuncBaseTXYDouble::GetPos(int t, int& x, int& y) {
  double dx = x, dy = y;
  if (!GetPos(static_cast<double>(t), dx, dy)) return false;
  x = ZepFunc_TruncToInt(dx);
  y = ZepFunc_TruncToInt(dy);
  return true;
}

bool CZepFuncBaseTXYDouble::GetPos(long t, long& x, long& y) {
  double dx = static_cast<double>(x), dy = static_cast<double>(y);
  if (!GetPos(static_cast<double>(t), dx, dy)) return false;
  x = ZepFunc_TruncToLong(dx);
  y = ZepFunc_TruncToLong(dy);
  return true;
}

bool CZepFuncBaseTXYDouble::GetPos(float t, float& x, float& y) {
  double dx = x, dy = y;
  if (!GetPos(static_cast<double>(t), dx, dy)) return false;
  x = static_cast<float>(dx);
  y = static_cast<float>(dy);
  return true;
}

bool CZepFuncBaseTXYInt::GetPos(long t, long& x, long& y) {
  int ix = 0, iy = 0;
  // The long goes through double so the clamp in ZepFunc_TruncToInt applies, and a time past
  // INT_MAX reads as INT_MAX.
  if (!GetPos(ZepFunc_TruncToInt(static_cast<double>(t)), ix, iy)) return false;
  x = ix;
  y = iy;
  return true;
}

bool CZepFuncBaseTXYInt::GetPos(float t, float& x, float& y) {
  int ix = 0, iy = 0;
  if (!GetPos(ZepFunc_TruncToInt(t), ix, iy)) return false;
  x = static_cast<float>(ix);
  y = static_cast<float>(iy);
  return true;
}

bool CZepFuncBaseTXYInt::GetPos(double t, double& x, double& y) {
  int ix = 0, iy = 0;
  if (!GetPos(ZepFunc_TruncToInt(t), ix, iy)) return false;
  x = ix;
  y = iy;
  return true;
}
