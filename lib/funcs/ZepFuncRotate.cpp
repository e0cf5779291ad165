/*
 * Turns the incoming position about the centre. GetPos converts the offset from the centre to
 * polar form, adds the start angle plus 2pi per period of time since start, and converts back.
 */
#include "lib/funcs/ZepFuncRotate.h"

#include "lib/funcs/ZepGeoFuncs.h"

void Rotate_VecRectToPolar(double x, double y, double& angle, double& r) { VecRectToPolar(x, y, angle, r); }

void Rotate_VecPolarToRect(double angle, double r, double& x, double& y) { VecPolarToRect(angle, r, x, y); }

bool CZepFuncRotate::Init(double cx, double cy, double period, double start, double startAngle, bool direction) {
  if (period <= 0) return false;
  m_dCenterX = cx;
  m_dCenterY = cy;
  m_dPeriod = period;
  m_dStart = start;
  m_dStartAngle = startAngle;
  m_bDirection = direction;
  m_bInit = true;
  return true;
}

bool CZepFuncRotate::GetPos(double t, double& x, double& y) {
  if (!m_bInit) return false;
  double angle, r;
  Rotate_VecRectToPolar(x - m_dCenterX, y - m_dCenterY, angle, r);
  // With period 2 and one unit past start, the angle moves by pi, half a turn; times before start
  // turn the other way.
  angle += m_dStartAngle + (t - m_dStart) / m_dPeriod * 2 * (m_bDirection ? 3.14159265 : -3.14159265);
  Rotate_VecPolarToRect(angle, r, x, y);
  x += m_dCenterX;
  y += m_dCenterY;
  return true;
}
