// A path through timed points, straight from one to the next. Before its
// first time it holds the first point; after the last it either holds the
// last point (and reports Done) or loops back to the first.
#pragma once

#include "lib/funcs/ZepFuncBaseTXY.h"

class CZepFuncPointList : public CZepFuncBaseTXYDouble {
 public:
  CZepFuncPointList() = default;
  ~CZepFuncPointList() override;
  CZepFuncPointList(const CZepFuncPointList&) = delete;
  CZepFuncPointList& operator=(const CZepFuncPointList&) = delete;

  // Point times are stored relative to timeBase; the path runs from start.
  bool Init(double start, double timeBase, bool loop, int capacity);
  bool AddPoint(double t, double x, double y);
  // Relative to the last point: in time, in position, or both.
  bool AddPointTRel(double dt, double x, double y);
  bool AddPointRel(double t, double dx, double dy);
  bool AddPointRelTRel(double dt, double dx, double dy);
  // Timed so that the way from the last point takes distance / speed.
  bool AddPointVel(double speed, double x, double y);
  bool AddPointRelVel(double speed, double dx, double dy);
  // Stays at the last point for dt.
  bool AddPause(double dt);
  bool Done() const { return m_bDone; }
  void Term();

  using CZepFuncBaseTXYDouble::GetPos;
  bool GetPos(double t, double& x, double& y) override;

  int GetCount() const { return m_nCount; }
  double GetLoopOffset() const { return m_dLoopOffset; }
  // The stored point i (time relative to the time base); false out of range.
  bool GetPoint(int i, double& t, double& x, double& y) const;

 private:
  struct Point {
    double t;
    double x;
    double y;
  };
  bool CanAddRelative() const { return m_bInit && m_nCount > 0 && m_nCount < m_nCapacity; }
  const Point& Last() const { return m_pPoints[m_nCount - 1]; }

  bool m_bInit = false;
  double m_dStart = 0;
  double m_dTimeBase = 0;
  bool m_bLoop = false;
  bool m_bDone = false;
  double m_dLoopOffset = 0;
  int m_nCapacity = 0;
  int m_nCount = 0;
  Point* m_pPoints = nullptr;
  int m_nCursor = 0;
};
