#include "lib/funcs/ZepProjectileArc.h"

#include <cmath>

void ZepArc_FromGravity(ZepProjectileArc& arc, double g, double h, double x0, double y0, double x1, double y1) {
  arc.g = g;
  arc.x0 = x0;
  arc.y0 = y0;
  arc.T = std::sqrt(4 * (2 * h + y0 - y1) / g);
  ZepArc_SetApexSpeed(arc, h, y0, y1);
  arc.vx = (x1 - x0) / arc.T;
}

void ZepArc_SetApexSpeed(ZepProjectileArc& arc, double h, double y0, double y1) {
  // w2 is twice the time to the apex.
  double w2 = y0 == y1 ? arc.T : std::sqrt(8 * h * arc.T * arc.T / (4 * (2 * h + y0 - y1)));
  arc.vy = arc.g * w2 / 2;
}

void ZepArc_FromAngle(ZepProjectileArc& arc, double y0, double entryX, double x1, double y1, int angle, double speed,
                      double g) {
  double a = angle * 6.2831853 / 360;
  double speedX = std::cos(a) * speed;
  arc.g = g;
  arc.y0 = y0;
  arc.vy = std::sin(a) * speed;
  // Apex height above the lower end, then rise plus fall to y1.
  double h = arc.vy * arc.vy / (2 * g) + (y0 > y1 ? y0 - y1 : 0);
  arc.T = arc.vy / g + std::sqrt(2 * (h - (y1 > y0 ? y1 - y0 : 0)) / g);
  double range = arc.T * speedX;
  if (entryX < x1) {
    arc.x0 = x1 - range;
    arc.vx = speedX;
  } else {
    arc.x0 = x1 + range;
    arc.vx = -speedX;
  }
}

void ZepArc_SetEntry(ZepProjectileArc& arc, double t0, double entryX, double x1) {
  double way = entryX < x1 ? entryX - arc.x0 : arc.x0 - entryX;
  // No way to go means launching now, also on a straight-up flight.
  arc.launch = way == 0 ? t0 : t0 - way / std::fabs(arc.vx);
}

void ZepArc_Pos(const ZepProjectileArc& arc, double d, double& x, double& y) {
  x = arc.x0 + arc.vx * d;
  y = arc.y0 + arc.vy * d - arc.g * d * d / 2;
}
