// The ballistic arc shared by the projectile path and the simple projectile.
// The arc's y axis grows upward; times are in seconds, positions in pixels.
#pragma once

struct ZepProjectileArc {
  double T = 0;       // flight time
  double g = 0;       // gravity, px/s^2
  double launch = 0;  // time at which the arc leaves its start point
  double x0 = 0;
  double y0 = 0;
  double vx = 0;  // signed
  double vy = 0;  // upward launch speed
};

// Flight from gravity and peak height h above the start (the start and end
// heights may differ; then the arc need not end at y1).
void ZepArc_FromGravity(ZepProjectileArc& arc, double g, double h, double x0, double y0, double x1, double y1);
// Flight from its duration and peak height, with the given gravity already
// worked out: the vertical speed that reaches the apex at the right time.
void ZepArc_SetApexSpeed(ZepProjectileArc& arc, double h, double y0, double y1);
// Flight from a launch angle (degrees), speed and gravity landing on
// (x1, y1); the start x is worked out from the side entryX lies on.
void ZepArc_FromAngle(ZepProjectileArc& arc, double y0, double entryX, double x1, double y1, int angle, double speed,
                      double g);
// Joins the flight part-way: at time t0 the arc is at x = entryX.
void ZepArc_SetEntry(ZepProjectileArc& arc, double t0, double entryX, double x1);
// The position d seconds after the launch.
void ZepArc_Pos(const ZepProjectileArc& arc, double d, double& x, double& y);
