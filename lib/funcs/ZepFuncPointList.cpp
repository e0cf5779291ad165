/*
 * Holds points sorted by time, stored relative to the time base, and interpolates straight between
 * them. Every Add form ends in AddPoint, which keeps the order and refuses a time already present;
 * the relative forms work from the last stored point. GetPos walks a cursor from its last
 * position, so steadily advancing times cost little, and for looping paths it adds whole spans to
 * m_dLoopOffset.
 */
#include "lib/funcs/ZepFuncPointList.h"

#include <cmath>
#include <new>

CZepFuncPointList::~CZepFuncPointList() {
  if (m_bInit) Term();
}

bool CZepFuncPointList::Init(double start, double timeBase, bool loop, int capacity) {
  if (m_bInit) Term();
  if (capacity <= 0) return false;
  m_pPoints = new (std::nothrow) Point[capacity];
  if (!m_pPoints) return false;
  m_dStart = start;
  m_dTimeBase = timeBase;
  m_bLoop = loop;
  m_nCapacity = capacity;
  m_nCount = 0;
  m_nCursor = 0;
  m_dLoopOffset = 0;
  m_bDone = false;
  m_bInit = true;
  return true;
}

bool CZepFuncPointList::AddPoint(double t, double x, double y) {
  if (!m_bInit || m_nCount >= m_nCapacity) return false;
  double st = t - m_dTimeBase;
  int at = m_nCount;
  // Finds the first later point to insert before: with points at 0 and 10, adding 5 goes at index
  // 1 and shifts 10 up.
  for (int i = 0; i < m_nCount; i++) {
    if (m_pPoints[i].t == st) return false;
    if (m_pPoints[i].t > st) {
      at = i;
      break;
    }
  }
  for (int i = m_nCount; i > at; i--) m_pPoints[i] = m_pPoints[i - 1];
  m_pPoints[at] = {st, x, y};
  m_nCount++;
  return true;
}

bool CZepFuncPointList::AddPointTRel(double dt, double x, double y) {
  if (!CanAddRelative()) return false;
  return AddPoint(Last().t + dt, x, y);
}

bool CZepFuncPointList::AddPointRel(double t, double dx, double dy) {
  if (!CanAddRelative()) return false;
  return AddPoint(t, Last().x + dx, Last().y + dy);
}

bool CZepFuncPointList::AddPointRelTRel(double dt, double dx, double dy) {
  if (!CanAddRelative()) return false;
  return AddPoint(Last().t + dt, Last().x + dx, Last().y + dy);
}

bool CZepFuncPointList::AddPointVel(double speed, double x, double y) {
  if (!CanAddRelative() || speed <= 0) return false;
  double dx = x - Last().x;
  double dy = y - Last().y;
  double distance = std::sqrt(dx * dx + dy * dy);
  if (distance == 0) return false;
  return AddPoint(Last().t + distance / speed, x, y);
}

bool CZepFuncPointList::AddPointRelVel(double speed, double dx, double dy) {
  if (!CanAddRelative()) return false;
  return AddPointVel(speed, Last().x + dx, Last().y + dy);
}

bool CZepFuncPointList::AddPause(double dt) {
  if (!CanAddRelative() || dt <= 0) return false;
  return AddPoint(Last().t + dt, Last().x, Last().y);
}

void CZepFuncPointList::Term() {
  delete[] m_pPoints;
  m_pPoints = nullptr;
  m_nCount = 0;
  m_nCapacity = 0;
  m_bInit = false;
}

bool CZepFuncPointList::GetPoint(int i, double& t, double& x, double& y) const {
  if (i < 0 || i >= m_nCount) return false;
  t = m_pPoints[i].t;
  x = m_pPoints[i].x;
  y = m_pPoints[i].y;
  return true;
}

bool CZepFuncPointList::GetPos(double t, double& x, double& y) {
  if (!m_bInit || m_nCount <= 0) return false;
  const Point* p = m_pPoints;
  const int n = m_nCount;
  for (;;) {
    // q is the time within the current loop, on the scale of the stored point times.
    double q = t - (m_dStart + m_dLoopOffset);
    int i = m_nCursor;
    if (q > p[i].t) {
      while (i < n && p[i].t < q) i++;
      if (i >= n) {
        if (!m_bLoop) {
          m_nCursor = n - 1;
          m_bDone = true;
          x = p[n - 1].x;
          y = p[n - 1].y;
          return true;
        }
        // Wrap by whole loops and look again. A time many loops ahead skips
        // them in one step instead of one call per loop.
        double span = p[n - 1].t - p[0].t;
        // With points at 0 to 10 (span 10) and q = 35, loops = 2 moves the offset by 20 and q
        // becomes 15. That is still past the end, so the next pass adds one loop more and q = 5
        // falls between the points.
        double loops = std::floor((q - p[n - 1].t) / span);
        // At least one loop, also when the division gives NaN.
        if (!(loops > 1)) loops = 1;
        double offset = m_dLoopOffset + loops * span;
        if (!(span > 0) || offset == m_dLoopOffset) {
          // One point, or a time too far ahead to move by: hold the last point.
          m_nCursor = n - 1;
          x = p[n - 1].x;
          y = p[n - 1].y;
          return true;
        }
        m_nCursor = 0;
        m_dLoopOffset = offset;
        continue;
      }
    } else if (q < p[i].t) {
      while (i > 0 && p[i - 1].t > q) i--;
    }
    m_nCursor = i;
    // i is the first point at or after q; reaching index 0 means q is on or before the first
    // point, which is held.
    if (p[i].t == q || i == 0) {
      x = p[i].x;
      y = p[i].y;
    } else {
      // Straight between the neighbours: points at t 0 (x 0) and t 10 (x 100) with q = 4 give f =
      // 0.4 and x = 40.
      double f = (q - p[i - 1].t) / (p[i].t - p[i - 1].t);
      x = p[i - 1].x + (p[i].x - p[i - 1].x) * f;
      y = p[i - 1].y + (p[i].y - p[i - 1].y) * f;
    }
    return true;
  }
}
