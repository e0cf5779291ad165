// The integer-family paths (projectile and bounce with their flipped forms)
// and the stand-alone simple projectile.
#include <gtest/gtest.h>

#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/funcs/ZepFuncSimpVerticalBounce.h"
#include "lib/funcs/ZepSimpleProjectile.h"

TEST(ZepFuncSimpProjectile, HoldsItsEndsAndEndsStrictlyAfterItsFlight) {
  CZepFuncSimpProjectile arc;
  int x = 7, y = 8;
  EXPECT_FALSE(arc.GetPos(0, x, y));
  EXPECT_EQ(x, 7);
  // From (0, 0) to (100, 0) in one second, peaking 50 px up.
  ASSERT_TRUE(arc.Init_g(1000, 0, 0, 100, 0, 1000, -50, 0, true, true));
  EXPECT_DOUBLE_EQ(arc.GetFlightTime(), 1.0);
  struct {
    int t, x, y;
  } const kCases[] = {{500, 0, 0}, {1000, 0, 0}, {1250, 25, 37}, {1500, 50, 50}, {2000, 100, 0}, {9000, 100, 0}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(arc.GetPos(c.t, x, y));
    EXPECT_EQ(x, c.x) << "t " << c.t;
    EXPECT_EQ(y, c.y) << "t " << c.t;
  }
  EXPECT_FALSE(arc.AtEnd(2000));
  EXPECT_TRUE(arc.AtEnd(2001));

  // Without the hold flags the parabola goes on both ways.
  CZepFuncSimpProjectile free;
  ASSERT_TRUE(free.Init_g(1000, 0, 0, 100, 0, 1000, 50, 0, false, false));
  ASSERT_TRUE(free.GetPos(500, x, y));
  EXPECT_EQ(x, -50);
  EXPECT_EQ(y, -150);
  ASSERT_TRUE(free.GetPos(2500, x, y));
  EXPECT_EQ(x, 150);
  EXPECT_EQ(y, -150);

  arc.Term();
  EXPECT_FALSE(arc.GetPos(1500, x, y));
}

TEST(ZepFuncSimpProjectile, FlippedArcRisesOnScreenAndLandsAtItsDuration) {
  CZepFuncSimpProjectileYFlip arc;
  ASSERT_TRUE(arc.Init_g(768, 0, 0, 500, 400, 500, 1000, 300, false, false));
  struct {
    int t, x, y;
  } const kCases[] = {{0, 0, 500}, {250, 100, 350}, {500, 200, 300}, {1000, 400, 500}};
  for (const auto& c : kCases) {
    int x = 0, y = 0;
    ASSERT_TRUE(arc.GetPos(c.t, x, y));
    EXPECT_EQ(x, c.x) << "t " << c.t;
    EXPECT_EQ(y, c.y) << "t " << c.t;
  }
  // Through the other forms of the interface too.
  double dx = 0, dy = 0;
  ASSERT_TRUE(arc.GetPos(500.9, dx, dy));
  EXPECT_EQ(dy, 300.0);

  // Joined part-way: at its start time the arc is at the entry x.
  CZepFuncSimpProjectileYFlip joined;
  ASSERT_TRUE(joined.Init_g(768, 2000, 0, 500, 400, 500, 1000, 300, 200, false, false));
  int x = 0, y = 0;
  ASSERT_TRUE(joined.GetPos(2000, x, y));
  EXPECT_EQ(x, 200);
  EXPECT_EQ(y, 300);

  // Uninitialised: no position, but y is still flipped about the base.
  CZepFuncSimpProjectileYFlip idle;
  x = 1;
  y = 0;
  EXPECT_FALSE(idle.GetPos(0, x, y));
  EXPECT_EQ(x, 1);
  EXPECT_EQ(y, 0);
}

TEST(ZepFuncSimpProjectile, GravityAndAngleForms) {
  // 1000 px/s^2 given in millionths; 125 px high: one second of flight.
  CZepFuncSimpProjectile byGravity;
  ASSERT_TRUE(byGravity.Init_T(0, 0, 0, 200, 0, 1000000000, 125, 0, false, false));
  EXPECT_DOUBLE_EQ(byGravity.GetFlightTime(), 1.0);
  int x, y;
  ASSERT_TRUE(byGravity.GetPos(500, x, y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 125);

  // 45 degrees at 100 px/s under 100 px/s^2 lands about 100 px away; the
  // start x is worked out from the landing point.
  CZepFuncSimpProjectile byAngle;
  ASSERT_TRUE(byAngle.Init(0, 0, 0, 500, 0, 45, 100, 100, false, true));
  EXPECT_NEAR(byAngle.GetFlightTime(), 1.41421356, 1e-6);
  ASSERT_TRUE(byAngle.GetPos(0, x, y));
  EXPECT_EQ(x, 0);  // at its start time it is at the entry x
  ASSERT_TRUE(byAngle.GetPos(static_cast<int>(byAngle.GetLaunchTime() * 1000) + 1400, x, y));
  EXPECT_EQ(x, 498);
  EXPECT_EQ(y, 1);
  ASSERT_TRUE(byAngle.GetPos(static_cast<int>(byAngle.GetLaunchTime() * 1000) + 1500, x, y));
  EXPECT_EQ(x, 500);  // held at the landing point
  EXPECT_EQ(y, 0);

  // Entry on the right: the flight goes left.
  CZepFuncSimpProjectile left;
  ASSERT_TRUE(left.Init(0, 0, 600, 500, 0, 45, 100, 100, false, false));
  int x0, x1;
  left.GetPos(0, x0, y);
  left.GetPos(100, x1, y);
  EXPECT_LT(x1, x0);

  // A straight-up flight (no horizontal way) still has a defined path.
  CZepFuncSimpProjectile up;
  ASSERT_TRUE(up.Init_g(0, 50, 0, 50, 0, 1000, 100, 50, false, false));
  ASSERT_TRUE(up.GetPos(500, x, y));
  EXPECT_EQ(x, 50);
  EXPECT_EQ(y, 100);
}

TEST(ZepFuncSimpVerticalBounce, FallsBouncesAndRests) {
  CZepFuncSimpVerticalBounce bounce;
  EXPECT_FALSE(bounce.Init(0, 0, 100, 0, 0, 0, -200000, 0, 1000, 250, 0));
  EXPECT_FALSE(bounce.Init(0, 0, 100, 0, 0, 0, -200000, 0, 0, 250, 1));
  EXPECT_EQ(bounce.GetSegment(5000), 0);
  EXPECT_FALSE(bounce.LastSegment(5000));
  // From 100 px under 200 px/s^2: floor after 1 s at 200 px/s; a quarter of
  // the energy kept sends it up at 100 px/s, back down after another second.
  ASSERT_TRUE(bounce.Init(0, 10, 100, 20000, 0, 0, -200000, 0, 1000, 250, 1));
  ASSERT_EQ(bounce.GetSegmentCount(), 3);
  const double kStarts[] = {0, 1, 2};
  for (int i = 0; i < 3; i++) EXPECT_NEAR(bounce.GetSegmentAt(i)->start, kStarts[i], 1e-12) << i;
  EXPECT_NEAR(bounce.GetSegmentAt(1)->vy, 100, 1e-9);
  EXPECT_EQ(bounce.GetSegmentAt(2)->vy, 0);

  struct {
    int t, segment, x, y;
    bool last;
  } const kCases[] = {{-1, 0, 10, 100, false}, {0, 1, 10, 100, false},  {500, 1, 20, 75, false},
                      {1000, 2, 30, 0, false},  {1500, 2, 40, 25, false}, {2000, 3, 50, 0, true},
                      {9000, 3, 50, 0, true}};
  for (const auto& c : kCases) {
    int x, y;
    EXPECT_EQ(bounce.GetSegment(c.t), c.segment) << "t " << c.t;
    EXPECT_EQ(bounce.LastSegment(c.t), c.last) << "t " << c.t;
    ASSERT_TRUE(bounce.GetPos(c.t, x, y));
    EXPECT_EQ(x, c.x) << "t " << c.t;
    EXPECT_EQ(y, c.y) << "t " << c.t;
  }
}

TEST(ZepFuncSimpVerticalBounce, FlippedBounceUsesScreenValues) {
  CZepFuncSimpVerticalBounceYFlip bounce;
  ASSERT_TRUE(bounce.Init(768, 0, 0, 668, 0, 0, 0, 200000, 768, 1000, 250, 2));
  EXPECT_EQ(bounce.GetSegmentCount(), 4);
  int x, y;
  ASSERT_TRUE(bounce.GetPos(500, x, y));
  EXPECT_EQ(y, 693);
  ASSERT_TRUE(bounce.GetPos(1500, x, y));
  EXPECT_EQ(y, 743);
  ASSERT_TRUE(bounce.GetPos(60000, x, y));
  EXPECT_EQ(y, 768);
}

TEST(ZepFuncSimpVerticalBounce, FindBounceTime) {
  struct {
    double v, a, y, floorY;
    bool found;
    double dt;
  } const kCases[] = {
      {0, -200, 100, 0, true, 1},     // falling from rest
      {100, -200, 0, 0, true, 1},     // leaving the floor upward
      {0, 200, 100, 0, false, 0},     // accelerating away
      {-50, 0, 100, 0, true, 2},      // steady fall
      {0, 0, 100, 0, false, 0},       // standing still
      {50, 0, 100, 0, false, 0},      // moving away
      {10, -1, 100, 200, false, 0},   // never reaches a floor above
  };
  for (const auto& c : kCases) {
    double dt = -1;
    EXPECT_EQ(CZepFuncSimpVerticalBounce::FindBounceTime(c.v, c.a, c.y, c.floorY, dt), c.found);
    if (c.found) {
      EXPECT_DOUBLE_EQ(dt, c.dt);
    }
  }
}

TEST(ZepSimpleProjectile, HoldsItsStartAndKeepsFalling) {
  CZepSimpleProjectile arc;
  int x = 3, y = 4;
  EXPECT_FALSE(arc.GetPos(0, x, y));
  // 50 px high, one second from (0, 0) to (100, 0), starting 1 s late.
  ASSERT_TRUE(arc.Init_g(1000, 0, 0, 100, 0, 1000, 50, 0));
  struct {
    unsigned long t;
    int x, y;
  } const kCases[] = {{0, 0, 0}, {999, 0, 0}, {1500, 50, 50}, {2000, 100, 0}, {4000, 300, -1200}};
  for (const auto& c : kCases) {
    ASSERT_TRUE(arc.GetPos(c.t, x, y));
    EXPECT_EQ(x, c.x) << "t " << c.t;
    EXPECT_EQ(y, c.y) << "t " << c.t;
  }
  ASSERT_TRUE(arc.Init_T(0, 0, 0, 200, 0, 1000000000, 125, 0));
  ASSERT_TRUE(arc.GetPos(500, x, y));
  EXPECT_EQ(x, 100);
  EXPECT_EQ(y, 125);
  // Launched from about x 400; joined at x 450 at its start time, and
  // before the launch (an entry short of the start) it waits at the start.
  ASSERT_TRUE(arc.Init(1000, 0, 450, 500, 0, 45, 100, 100));
  ASSERT_TRUE(arc.GetPos(1000, x, y));
  EXPECT_NEAR(x, 450, 1);
  ASSERT_TRUE(arc.Init(1000, 0, 0, 500, 0, 45, 100, 100));
  ASSERT_TRUE(arc.GetPos(1000, x, y));
  EXPECT_EQ(x, 400);
  EXPECT_EQ(y, 0);
  arc.Term();
  EXPECT_FALSE(arc.GetPos(0, x, y));
}
