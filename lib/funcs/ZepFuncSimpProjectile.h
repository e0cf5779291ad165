// A ballistic arc between two points, as a motion path of the integer
// family (times in ms, positions in px, truncated toward zero).
//
// The arc's own y axis grows upward; the YFlip form takes and answers screen
// values (y down) about a base y.
#pragma once

#include "lib/funcs/ZepFuncBaseTXY.h"
#include "lib/funcs/ZepProjectileArc.h"

class CZepFuncSimpProjectile : public CZepFuncBaseTXYInt {
 public:
  CZepFuncSimpProjectile() = default;
  ~CZepFuncSimpProjectile() override;

  // From gravity (in millionths of px/s^2) and peak height.
  bool Init_T(int start, int x0, int y0, int x1, int y1, int gravity, int height, int entryX, bool holdAtStart,
              bool holdAtEnd);
  // From the duration (ms) and peak height (its absolute value).
  bool Init_g(int start, int x0, int y0, int x1, int y1, int duration, int height, int entryX, bool holdAtStart,
              bool holdAtEnd);
  // From a launch angle (degrees), speed (px/s) and gravity (px/s^2),
  // landing on (x1, y1).
  bool Init(int start, int y0, int entryX, int x1, int y1, int angle, int speed, int gravity, bool holdAtStart,
            bool holdAtEnd);
  void Term() { m_bInit = false; }

  using CZepFuncBaseTXYInt::GetPos;
  bool GetPos(int t, int& x, int& y) override;
  // Strictly past the end of the flight.
  bool AtEnd(int t) const;

  double GetFlightTime() const { return m_Arc.T; }
  double GetLaunchTime() const { return m_Arc.launch; }

 private:
  void Finish(int start, int x1, int y1, int entryX, bool holdAtStart, bool holdAtEnd);

  bool m_bInit = false;
  bool m_bHoldAtStart = false;
  bool m_bHoldAtEnd = false;
  ZepProjectileArc m_Arc;
  double m_dX1 = 0;
  double m_dY1 = 0;
};

class CZepFuncSimpProjectileYFlip : public CZepFuncSimpProjectile {
 public:
  // Screen values; apexY is the screen y of the top of the arc.
  bool Init_g(int baseY, int start, int x0, int y0, int x1, int y1, int duration, int apexY, int entryX,
              bool holdAtStart, bool holdAtEnd);
  // The flight starts at its start point at the start time.
  bool Init_g(int baseY, int start, int x0, int y0, int x1, int y1, int duration, int apexY, bool holdAtStart,
              bool holdAtEnd);

  using CZepFuncSimpProjectile::GetPos;
  // Flips y about the base also when no position was made.
  bool GetPos(int t, int& x, int& y) override;

 private:
  int m_nBaseY = 0;
};
