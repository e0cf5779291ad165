// A figure eight (a lemniscate) traced about a centre: size is the distance
// from the centre to each tip, period the time of one whole figure.
//
// With constant speed the path walks a table of arc lengths so that it moves
// evenly; otherwise its running angle moves evenly, which slows it near the
// centre.
#pragma once

#include "lib/funcs/ZepFuncBaseTXY.h"

class CZepFuncLemniscate : public CZepFuncBaseTXYDouble {
 public:
  CZepFuncLemniscate() = default;
  ~CZepFuncLemniscate() override;
  CZepFuncLemniscate(const CZepFuncLemniscate&) = delete;
  CZepFuncLemniscate& operator=(const CZepFuncLemniscate&) = delete;

  bool Init(double start, double cx, double cy, double size, double period, double startAngle, bool reverse,
            bool mirror, bool constantSpeed, int tableSize);
  // Starts at the polar angle of (px, py) about the centre.
  bool Init(double start, double cx, double cy, double size, double period, double px, double py, bool reverse,
            bool mirror, bool constantSpeed, int tableSize);
  void Term();

  using CZepFuncBaseTXYDouble::GetPos;
  bool GetPos(double t, double& x, double& y) override;

  bool IsInit() const { return m_bInit; }
  double GetPhase() const { return m_dPhase; }
  bool IsDecreasing() const { return m_bDecreasing; }
  // The arc-length table (null without constant speed) and its size.
  const double* GetTable() const { return m_pTable; }
  int GetTableSize() const { return m_nTableSize; }

  // The position on the figure for a running angle.
  void PosFromAngle(double c, double& x, double& y) const;
  // The running angle (from the phase) at which the arc length is reached.
  double FindAngleFromLen(double length);

 private:
  bool MakeAngleToLenTable();

  bool m_bInit = false;
  double m_dStart = 0;
  double m_dCenterX = 0;
  double m_dCenterY = 0;
  double m_dPeriod = 0;
  double m_dPhase = 0;
  bool m_bMirror = false;
  bool m_bDecreasing = false;
  bool m_bConstantSpeed = false;
  int m_nTableSize = 0;
  double m_dSize = 0;
  double m_dSizeSq = 0;
  double* m_pTable = nullptr;
  int m_nTableCursor = 0;
};
