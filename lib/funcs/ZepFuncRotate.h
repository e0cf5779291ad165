// Turns the position it is given about a centre, one whole turn a period.
#pragma once

#include "lib/funcs/ZepFuncBaseTXY.h"

class CZepFuncRotate : public CZepFuncBaseTXYDouble {
 public:
  CZepFuncRotate() = default;

  // direction true turns the angle up, false down.
  bool Init(double cx, double cy, double period, double start, double startAngle, bool direction);
  void Term() { m_bInit = false; }

  using CZepFuncBaseTXYDouble::GetPos;
  bool GetPos(double t, double& x, double& y) override;

 private:
  double m_dStart = 0;
  double m_dCenterX = 0;
  double m_dCenterY = 0;
  double m_dStartAngle = 0;
  double m_dPeriod = 0;
  bool m_bInit = false;
  bool m_bDirection = false;
};

// The vector conversions of the geometry functions, under the names this
// path has always used.
void Rotate_VecRectToPolar(double x, double y, double& angle, double& r);
void Rotate_VecPolarToRect(double angle, double r, double& x, double& y);
