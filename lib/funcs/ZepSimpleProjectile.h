// A stand-alone ballistic arc: the projectile path's arithmetic without the
// path interface or hold flags. Times are unsigned ms; the arc's y axis
// grows upward and the arc is not stopped at its end.
#pragma once

#include "lib/funcs/ZepProjectileArc.h"

class CZepSimpleProjectile {
 public:
  // From gravity (millionths of px/s^2) and peak height.
  bool Init_T(unsigned long start, int x0, int y0, int x1, int y1, int gravity, int height, int entryX);
  // From the duration (ms) and peak height.
  bool Init_g(unsigned long start, int x0, int y0, int x1, int y1, int duration, int height, int entryX);
  // From a launch angle (degrees), speed (px/s) and gravity (px/s^2),
  // landing on (x1, y1).
  bool Init(unsigned long start, int y0, int entryX, int x1, int y1, int angle, int speed, int gravity);
  // Before the launch the start point; afterwards on the parabola.
  bool GetPos(unsigned long t, int& x, int& y) const;
  void Term() { m_bInit = false; }

 private:
  bool m_bInit = false;
  ZepProjectileArc m_Arc;
};
