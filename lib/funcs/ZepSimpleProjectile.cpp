/*
 * Wraps one ZepProjectileArc. Each Init fills the arc in its own way and then sets the launch time
 * from entryX, and GetPos reads the arc.
 */
#include "lib/funcs/ZepSimpleProjectile.h"

#include "lib/funcs/ZepFuncBaseTXY.h"

bool CZepSimpleProjectile::Init_T(unsigned long start, int x0, int y0, int x1, int y1, int gravity, int height,
                                  int entryX) {
  // Gravity arrives in millionths and the start time in ms.
  ZepArc_FromGravity(m_Arc, gravity / 1000000.0, height, x0, y0, x1, y1);
  ZepArc_SetEntry(m_Arc, start / 1000.0, entryX, x1);
  m_bInit = true;
  return true;
}

bool CZepSimpleProjectile::Init_g(unsigned long start, int x0, int y0, int x1, int y1, int duration, int height,
                                  int entryX) {
  double T = duration / 1000.0;
  double h = height;
  m_Arc.T = T;
  // The relation ZepArc_FromGravity solves for T, solved here for g instead: h 100, equal ends and
  // T 2 give g 200.
  m_Arc.g = 4 * (2 * h + y0 - y1) / (T * T);
  m_Arc.x0 = x0;
  m_Arc.y0 = y0;
  ZepArc_SetApexSpeed(m_Arc, h, y0, y1);
  m_Arc.vx = (static_cast<double>(x1) - x0) / T;
  ZepArc_SetEntry(m_Arc, start / 1000.0, entryX, x1);
  m_bInit = true;
  return true;
}

bool CZepSimpleProjectile::Init(unsigned long start, int y0, int entryX, int x1, int y1, int angle, int speed,
                                int gravity) {
  ZepArc_FromAngle(m_Arc, y0, entryX, x1, y1, angle, speed, gravity);
  ZepArc_SetEntry(m_Arc, start / 1000.0, entryX, x1);
  m_bInit = true;
  return true;
}

bool CZepSimpleProjectile::GetPos(unsigned long t, int& x, int& y) const {
  if (!m_bInit) return false;
  double d = t / 1000.0 - m_Arc.launch;
  double px = m_Arc.x0, py = m_Arc.y0;
  // Before the launch d is negative, and the start point is reported.
  if (!(d < 0)) ZepArc_Pos(m_Arc, d, px, py);
  x = ZepFunc_TruncToInt(px);
  y = ZepFunc_TruncToInt(py);
  return true;
}
