/*
 * Traces a figure eight from a running angle c that covers pi per period. GetPos turns elapsed
 * time into c, either directly or, with constant speed, through a table of cumulative arc lengths
 * built by Init. PosFromAngle maps c to the curve, and FindAngleFromLen searches forward or back
 * from a cursor kept between calls.
 */
#include "lib/funcs/ZepFuncLemniscate.h"

#include <cmath>
#include <new>

namespace {

const double kPi = 3.1415926535;
const double kTwoPi = 6.283185307;
const double kHalfPi = 1.57079632675;
const double kQuarterPi = 0.785398163375;
const double kThreeHalfPi = 4.71238898025;

}  // namespace

CZepFuncLemniscate::~CZepFuncLemniscate() {
  if (m_bInit) Term();
}

bool CZepFuncLemniscate::Init(double start, double cx, double cy, double size, double period, double startAngle,
                              bool reverse, bool mirror, bool constantSpeed, int tableSize) {
  if (period <= 0 || tableSize <= 0 || size == 0) return false;
  Term();
  // The polar start angle is halved into the running-angle scale, then brought into [0, 2pi).
  double phase = startAngle / 2;
  if (phase >= kTwoPi) {
    phase = std::fmod(phase, kTwoPi);
  } else if (phase < 0) {
    phase = kTwoPi - std::fmod(-phase, kTwoPi);
  }
  if (mirror) phase = kTwoPi - phase;
  m_dPhase = phase;
  m_bMirror = mirror;
  // Mirroring reflects the phase and also reverses the direction, so reverse and mirror set
  // together cancel.
  m_bDecreasing = reverse != mirror;
  m_bConstantSpeed = constantSpeed;
  m_dStart = start;
  m_dCenterX = cx;
  m_dCenterY = cy;
  m_dPeriod = period;
  m_dSize = size;
  m_dSizeSq = size * size;
  m_nTableSize = tableSize;
  m_nTableCursor = 0;
  if (constantSpeed && !MakeAngleToLenTable()) return false;
  m_bInit = true;
  return true;
}

bool CZepFuncLemniscate::Init(double start, double cx, double cy, double size, double period, double px, double py,
                              bool reverse, bool mirror, bool constantSpeed, int tableSize) {
  double dx = px - cx;
  double dy = py - cy;
  double angle;
  // Builds the polar angle in [0, 2pi) quadrant by quadrant: dx = 0 with dy < 0 gives 3pi/2, and a
  // point on the centre gives 0.
  if (dx > 0) {
    if (dy > 0)
      angle = std::atan(dy / dx);
    else if (dy < 0)
      angle = kThreeHalfPi + std::atan(dx / -dy);
    else
      angle = 0;
  } else if (dx < 0) {
    if (dy > 0)
      angle = kHalfPi + std::atan(-dx / dy);
    else if (dy < 0)
      angle = kPi + std::atan(dy / dx);
    else
      angle = kPi;
  } else {
    angle = dy > 0 ? kHalfPi : (dy < 0 ? kThreeHalfPi : 0);
  }
  return Init(start, cx, cy, size, period, angle, reverse, mirror, constantSpeed, tableSize);
}

void CZepFuncLemniscate::Term() {
  m_bInit = false;
  delete[] m_pTable;
  m_pTable = nullptr;
}

void CZepFuncLemniscate::PosFromAngle(double c, double& x, double& y) const {
  double a = std::fmod(c, kPi);
  if (a < 0) a += kPi;
  // a now lies in [-pi/2, pi/2); the parts beyond pi/4 are folded back by pi/2 with s = -1 to draw
  // the other lobe. Running angle pi/2 gives a = 0 and r = size, the right tip; running angle 0
  // gives a = -pi/2, folded to 0 with s = -1, the left tip.
  a -= kHalfPi;
  double s = 1;
  if (a >= kQuarterPi) {
    a -= kHalfPi;
    s = -1;
  } else if (a <= -kQuarterPi) {
    a += kHalfPi;
    s = -1;
  }
  double r = std::sqrt(m_dSizeSq * std::cos(2 * a));
  x = std::cos(a) * r * s + m_dCenterX;
  y = std::sin(a) * r + m_dCenterY;
}

bool CZepFuncLemniscate::MakeAngleToLenTable() {
  delete[] m_pTable;
  m_pTable = new (std::nothrow) double[m_nTableSize];
  if (!m_pTable) return false;
  // One whole figure spans running angle pi, split into tableSize steps. Each entry is the sum of
  // chord lengths up to its sample, starting from 0.
  double step = (m_bDecreasing ? -kPi : kPi) / m_nTableSize;
  double sum = 0, lastX = 0, lastY = 0;
  for (int i = 0; i < m_nTableSize; i++) {
    double x, y;
    PosFromAngle(m_dPhase + i * step, x, y);
    if (i > 0) sum += std::sqrt((x - lastX) * (x - lastX) + (y - lastY) * (y - lastY));
    m_pTable[i] = sum;
    lastX = x;
    lastY = y;
  }
  return true;
}

double CZepFuncLemniscate::FindAngleFromLen(double length) {
  if (!m_pTable) return 0;
  int i = m_nTableCursor;
  if (length > m_pTable[i]) {
    while (i < m_nTableSize && m_pTable[i] < length) i++;
    m_nTableCursor = i >= m_nTableSize ? 0 : i;
  } else {
    while (i >= 0 && m_pTable[i] > length) i--;
    m_nTableCursor = i < 0 ? m_nTableSize - 1 : i;
  }
  // Index i stands for running angle i * pi / tableSize, so index 2 of 4 is pi/2.
  return i * kPi / m_nTableSize;
}

bool CZepFuncLemniscate::GetPos(double t, double& x, double& y) {
  if (!m_bInit) return false;
  if (t < m_dStart) t = m_dStart;
  double e = t - m_dStart;
  double c;
  if (m_bConstantSpeed) {
    // The time elapsed within the current period, taken as a share of the table's last length.
    double length = m_pTable[m_nTableSize - 1] * (std::fmod(e, m_dPeriod) / m_dPeriod);
    double a = FindAngleFromLen(length);
    c = m_bDecreasing ? m_dPhase - a : m_dPhase + a;
  } else {
    c = m_dPhase + e / m_dPeriod * (m_bDecreasing ? -kPi : kPi);
  }
  PosFromAngle(c, x, y);
  return true;
}
