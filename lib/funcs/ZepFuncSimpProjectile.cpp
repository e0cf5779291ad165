/*
 * Sets up a ZepProjectileArc in one of three ways and reads positions from it. Each Init fills the
 * arc and ends in Finish, which keeps the end point and hold flags, sets the arc's entry and marks
 * the path ready. GetPos measures seconds since the arc's launch, holds the start or end point
 * when asked, and otherwise asks ZepArc_Pos. The YFlip form turns screen y into arc y about a
 * base.
 */
#include "lib/funcs/ZepFuncSimpProjectile.h"

#include <cmath>

CZepFuncSimpProjectile::~CZepFuncSimpProjectile() {
  if (m_bInit) Term();
}

void CZepFuncSimpProjectile::Finish(int start, int x1, int y1, int entryX, bool holdAtStart, bool holdAtEnd) {
  m_dX1 = x1;
  m_dY1 = y1;
  m_bHoldAtStart = holdAtStart;
  m_bHoldAtEnd = holdAtEnd;
  ZepArc_SetEntry(m_Arc, ZepFunc_ConvTime(start), entryX, x1);
  m_bInit = true;
}

bool CZepFuncSimpProjectile::Init_T(int start, int x0, int y0, int x1, int y1, int gravity, int height, int entryX,
                                    bool holdAtStart, bool holdAtEnd) {
  ZepArc_FromGravity(m_Arc, gravity / 1000000.0, height, x0, y0, x1, y1);
  Finish(start, x1, y1, entryX, holdAtStart, holdAtEnd);
  return true;
}

bool CZepFuncSimpProjectile::Init_g(int start, int x0, int y0, int x1, int y1, int duration, int height, int entryX,
                                    bool holdAtStart, bool holdAtEnd) {
  // Solves the arc from duration and apex height. Rising h takes time w, with h = g w^2 / 2, and
  // the fall from the apex to y1 takes the rest, so (T - w) / w = sqrt(fall / h). For y0 == y1, T
  // = 2 s and h = 100, this gives w = 1, g = 200 and vy = 200.
  double T = duration / 1000.0;
  double h = std::fabs(static_cast<double>(height));
  double fall = std::fabs(y0 + h - y1);  // from the apex to the end height
  double w;                              // time to the apex
  if (y0 == y1)
    w = T / 2;
  else if (fall > 0)
    w = T / (std::sqrt(fall / h) + 1);
  else
    w = T;
  m_Arc.T = T;
  m_Arc.g = 2 * h / (w * w);
  m_Arc.vy = m_Arc.g * w;
  m_Arc.x0 = x0;
  m_Arc.y0 = y0;
  m_Arc.vx = (static_cast<double>(x1) - x0) / T;
  Finish(start, x1, y1, entryX, holdAtStart, holdAtEnd);
  return true;
}

bool CZepFuncSimpProjectile::Init(int start, int y0, int entryX, int x1, int y1, int angle, int speed, int gravity,
                                  bool holdAtStart, bool holdAtEnd) {
  ZepArc_FromAngle(m_Arc, y0, entryX, x1, y1, angle, speed, gravity);
  Finish(start, x1, y1, entryX, holdAtStart, holdAtEnd);
  return true;
}

bool CZepFuncSimpProjectile::GetPos(int t, int& x, int& y) {
  if (!m_bInit) return false;
  double d = ZepFunc_ConvTime(t) - m_Arc.launch;
  double px, py;
  if (d < 0 && m_bHoldAtStart) {
    px = m_Arc.x0;
    py = m_Arc.y0;
  } else if (d >= m_Arc.T && m_bHoldAtEnd) {
    px = m_dX1;
    py = m_dY1;
  } else {
    ZepArc_Pos(m_Arc, d, px, py);
  }
  x = ZepFunc_TruncToInt(px);
  y = ZepFunc_TruncToInt(py);
  return true;
}

bool CZepFuncSimpProjectile::AtEnd(int t) const { return ZepFunc_ConvTime(t) - m_Arc.launch > m_Arc.T; }

bool CZepFuncSimpProjectileYFlip::Init_g(int baseY, int start, int x0, int y0, int x1, int y1, int duration,
                                         int apexY, int entryX, bool holdAtStart, bool holdAtEnd) {
  m_nBaseY = baseY;
  // The apex height is measured in screen units; the y values are then flipped about baseY into
  // the arc's upward axis.
  int height = ZepFunc_TruncToInt(std::fabs(static_cast<double>(y0) - apexY));
  return CZepFuncSimpProjectile::Init_g(start, x0, ZepFunc_FlipY(baseY, y0), x1, ZepFunc_FlipY(baseY, y1), duration,
                                        height, entryX, holdAtStart, holdAtEnd);
}

bool CZepFuncSimpProjectileYFlip::Init_g(int baseY, int start, int x0, int y0, int x1, int y1, int duration,
                                         int apexY, bool holdAtStart, bool holdAtEnd) {
  // Passes x0 as the entry x.
  return Init_g(baseY, start, x0, y0, x1, y1, duration, apexY, x0, holdAtStart, holdAtEnd);
}

bool CZepFuncSimpProjectileYFlip::GetPos(int t, int& x, int& y) {
  bool made = CZepFuncSimpProjectile::GetPos(t, x, y);
  y = ZepFunc_FlipY(m_nBaseY, y);
  return made;
}
