// A path that falls (or flies) under constant acceleration, bounces on a
// floor a number of times, losing energy at each bounce, and comes to rest.
// Integer family: times in ms, positions in px, truncated toward zero.
//
// The path's own y axis grows upward (gravity negative); the YFlip form
// takes and answers screen values (y down, gravity positive) about a base y.
#pragma once

#include "lib/funcs/ZepFuncBaseTXY.h"

class CZepFuncSimpVerticalBounce : public CZepFuncBaseTXYInt {
 public:
  // One stretch of motion between floor contacts.
  struct Segment {
    double x;
    double y;
    double vx;
    double vy;
    double ax;
    double ay;
    double mass;
    double start;  // s
  };

  CZepFuncSimpVerticalBounce() = default;
  ~CZepFuncSimpVerticalBounce() override;
  CZepFuncSimpVerticalBounce(const CZepFuncSimpVerticalBounce&) = delete;
  CZepFuncSimpVerticalBounce& operator=(const CZepFuncSimpVerticalBounce&) = delete;

  // Speeds, accelerations, mass and keep in thousandths (keep / 1000 is the
  // share of the kinetic energy kept at each bounce); start in ms; floorY in px.
  bool Init(int start, int x, int y, int vx, int vy, int ax, int ay, int floorY, int mass, int keep, int maxBounces);
  void Term();

  using CZepFuncBaseTXYInt::GetPos;
  bool GetPos(int t, int& x, int& y) override;
  // How many segments have begun by t (start time <= t).
  int GetSegment(int t) const;
  // Whether the last segment has begun.
  bool LastSegment(int t) const;
  int GetSegmentCount() const { return m_nSegments; }
  const Segment* GetSegmentAt(int i) const { return i >= 0 && i < m_nSegments ? &m_pSegments[i] : nullptr; }

  // The time dt > 0 after which y + v dt + a dt^2 / 2 reaches floorY.
  static bool FindBounceTime(double v, double a, double y, double floorY, double& dt);

 private:
  bool m_bInit = false;
  int m_nSegments = 0;
  Segment* m_pSegments = nullptr;
};

class CZepFuncSimpVerticalBounceYFlip : public CZepFuncSimpVerticalBounce {
 public:
  bool Init(int baseY, int start, int x, int y, int vx, int vy, int ax, int ay, int floorY, int mass, int keep,
            int maxBounces);

  using CZepFuncSimpVerticalBounce::GetPos;
  // Flips y about the base also when no position was made.
  bool GetPos(int t, int& x, int& y) override;

 private:
  int m_nBaseY = 0;
};
