/*
 * Provides line, vector and collision geometry on doubles, keeping every slope finite through
 * ZEPGEO_VERTICAL_SLOPE. Most functions build on LineSlope, LineIntersectPoint and
 * FindOffsetPointOnLine. The circle-stopping functions find where the motion line meets an
 * obstacle and step back along it toward the start. The intersection tests combine segment
 * crossings, distance checks and a scan-line point-in-quad test. The helpers in the unnamed
 * namespace are visible only in this file, and kTolerance lets near misses of up to half a unit
 * count as contact.
 */
#include "lib/funcs/ZepGeoFuncs.h"

#include <cmath>

// The largest 32-bit signed int, used as the slope of vertical lines.
const double ZEPGEO_VERTICAL_SLOPE = 2147483647.0;

namespace {

const double kPi = 3.14159265;
const double kHalfPi = 1.570796325;
const double kThreeHalfPi = 3 * 1.570796325;
// How far a position may miss a limit and still count.
const double kTolerance = 0.5;

// The slope of the perpendicular of a line of slope m.
double PerpendicularSlope(double m) { return m == 0 ? ZEPGEO_VERTICAL_SLOPE : -1 / m; }

// The stopping point of a circle moving toward the line of an edge, and the
// slope of the edge and of its perpendicular for the segment check.
bool EdgeStop(double x1, double y1, double x2, double y2, double ex1, double ey1, double ex2, double ey2,
              double radius, double& px, double& py, double& m2, double& mp) {
  // A zero-length motion or edge, or no radius, gives no stop.
  if ((x1 == x2 && y1 == y2) || (ex1 == ex2 && ey1 == ey2) || radius <= 0) return false;
  double m1 = LineSlope(x1, y1, x2, y2);
  m2 = LineSlope(ex1, ey1, ex2, ey2);
  double ix, iy;
  // Motion parallel to the edge never meets it.
  if (!LineIntersectPoint(x1, y1, m1, ex1, ey1, m2, ix, iy)) return false;
  mp = PerpendicularSlope(m2);
  double d = radius;
  // When the motion is perpendicular to the edge, the stop lies exactly radius before the
  // crossing; a slanted approach needs a longer way back.
  if (m1 != mp) {
    // Similar triangles: the way back along the motion at which the centre
    // is radius away from the edge's line.
    double jx, jy;
    if (!LineIntersectPoint(x1, y1, m1, ex2, ey2, mp, jx, jy)) return false;
    double ej = LineSegmentLength(ex2, ey2, jx, jy);
    if (ej != 0) d = radius * LineSegmentLength(jx, jy, ix, iy) / ej;
  }
  // When the crossing is the start point itself there is nothing to step back toward, so the step
  // is taken away from (x2, y2).
  if (ix == x1 && iy == y1) return FindOffsetPointOnLine(ix, iy, x2, y2, -d, px, py);
  return FindOffsetPointOnLine(ix, iy, x1, y1, d, px, py);
}

}  // namespace

double ZepGeoFuncs_abs(double v) { return v < 0 ? -v : v; }
double ZepGeoFuncs_min(double a, double b) { return a < b ? a : b; }
double ZepGeoFuncs_max(double a, double b) { return a > b ? a : b; }

double LineSegmentLength(double x1, double y1, double x2, double y2) {
  return std::sqrt((y2 - y1) * (y2 - y1) + (x2 - x1) * (x2 - x1));
}

double LineSlope(double x1, double y1, double x2, double y2) {
  // Vertical lines get ZEPGEO_VERTICAL_SLOPE rather than a division by zero.
  if (x1 == x2) return ZEPGEO_VERTICAL_SLOPE;
  return (y2 - y1) / (x2 - x1);
}

double ComputeLineXFromY(double x1, double y1, double x2, double y2, double y) {
  // A horizontal line has no single x at height y, so ZEPGEO_VERTICAL_SLOPE is returned in its
  // place.
  if (y1 == y2) return ZEPGEO_VERTICAL_SLOPE;
  return (y - y1) * ((x2 - x1) / (y2 - y1)) + x1;
}

bool LineIntersectPoint(double x1, double y1, double m1, double x2, double y2, double m2, double& x, double& y) {
  if (m1 == m2) return false;
  // From m1 (x - x1) + y1 = m2 (x - x2) + y2: slopes 1 and -1 through (0, 0) and (2, 0) give x 1
  // and y 1.
  x = (m1 * x1 - y1 - m2 * x2 + y2) / (m1 - m2);
  y = (x - x1) * m1 + y1;
  return true;
}

bool LineIntersectPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                        double& x, double& y) {
  return LineIntersectPoint(x1, y1, LineSlope(x1, y1, x2, y2), x3, y3, LineSlope(x3, y3, x4, y4), x, y);
}

bool FindOffsetPointOnLine(double x1, double y1, double x2, double y2, double d, double& x, double& y) {
  // A zero-length direction gives no point.
  if (x1 == x2 && y1 == y2) return false;
  if (x1 == x2) {
    x = x1;
    y = y1 > y2 ? y1 - d : y1 + d;
    return true;
  }
  if (y1 == y2) {
    y = y1;
    x = x1 > x2 ? x1 - d : x1 + d;
    return true;
  }
  double m = LineSlope(x1, y1, x2, y2);
  // dx and dy are magnitudes split along the slope, and the direction supplies their signs. From
  // (0, 0) toward (3, 4) with d 5, m is 4/3, dx is 3 and dy is 4. In this branch only the
  // magnitude of d counts.
  double dx = std::fabs(std::sqrt(d * d / (1 + m * m)));
  double dy = std::fabs(m * dx);
  x = x2 > x1 ? x1 + dx : x1 - dx;
  y = y2 > y1 ? y1 + dy : y1 - dy;
  return true;
}

bool FindPointOnLinePerpendicularToPoint(double x1, double y1, double x2, double y2, double px, double py, double& x,
                                         double& y) {
  double m = LineSlope(x1, y1, x2, y2);
  // The perpendicular through (px, py) meets the line at the foot.
  return LineIntersectPoint(x1, y1, m, px, py, PerpendicularSlope(m), x, y);
}

void VecRectToPolar(double x, double y, double& angle, double& r) {
  r = std::sqrt(x * x + y * y);
  // Picks the quadrant by the signs and adds an arctangent within it, so (-1, 1) gives pi/2 +
  // atan(1) = 3 pi / 4; the zero vector gets pi/2.
  if (x < 0) {
    angle = y < 0 ? kPi + std::atan(y / x) : kHalfPi + std::atan(-x / y);
  } else if (x > 0) {
    angle = y < 0 ? kThreeHalfPi + std::atan(-x / y) : std::atan(y / x);
  } else {
    angle = y < 0 ? kThreeHalfPi : kHalfPi;
  }
}

void VecPolarToRect(double angle, double r, double& x, double& y) {
  x = std::cos(angle) * r;
  y = std::sin(angle) * r;
}

bool LimitCirclePositionByEdge(double x1, double y1, double x2, double y2, double ex1, double ey1, double ex2,
                               double ey2, double radius, double& x, double& y) {
  double m2, mp;
  // The same stop as the segment form, but against the edge's whole infinite line.
  return EdgeStop(x1, y1, x2, y2, ex1, ey1, ex2, ey2, radius, x, y, m2, mp);
}

bool LimitCirclePositionByEdgeSegment(double x1, double y1, double x2, double y2, double ex1, double ey1, double ex2,
                                      double ey2, double radius, double& x, double& y) {
  double px, py, m2, mp;
  if (!EdgeStop(x1, y1, x2, y2, ex1, ey1, ex2, ey2, radius, px, py, m2, mp)) return false;
  // The circle touches the segment only when the foot of its centre lies on it.
  double fx, fy;
  // The foot of the stopped centre on the edge's line, reached along the perpendicular slope mp.
  if (!LineIntersectPoint(px, py, mp, ex1, ey1, m2, fx, fy)) return false;
  // A bounding-box check with kTolerance slack, so a touch just past an end still counts.
  if (fx < ZepGeoFuncs_min(ex1, ex2) - kTolerance || fx > ZepGeoFuncs_max(ex1, ex2) + kTolerance) return false;
  if (fy < ZepGeoFuncs_min(ey1, ey2) - kTolerance || fy > ZepGeoFuncs_max(ey1, ey2) + kTolerance) return false;
  x = px;
  y = py;
  return true;
}

bool LimitCirclePositionByCircle(double x1, double y1, double x2, double y2, double radius, double cx, double cy,
                                 double cradius, double& x, double& y) {
  if ((x1 == x2 && y1 == y2) || radius <= 0 || cradius <= 0) return false;
  double fx, fy;
  // F is the point of the motion line closest to the fixed centre.
  if (!FindPointOnLinePerpendicularToPoint(x1, y1, x2, y2, cx, cy, fx, fy)) return false;
  double reach = radius + cradius;
  double s = LineSegmentLength(fx, fy, cx, cy);
  if (s > reach) {
    if (s - reach > kTolerance) return false;  // passes by
    s = reach;                                 // grazing counts
  }
  // Steps back from F toward the start until the centres are reach apart: reach 5 and s 3 give
  // back 4.
  double back = std::sqrt(reach * reach - s * s);
  return FindOffsetPointOnLine(fx, fy, x1, y1, back, x, y);
}

bool FindCirclesDividingLine(double x1, double y1, double r1, double x2, double y2, double r2, double& ax, double& ay,
                             double& bx, double& by) {
  if ((x1 == x2 && y1 == y2) || r1 <= 0 || r2 <= 0) return false;
  // P divides the centres in the ratio r1 : r2, so centres (0, 0) and (10, 0) with radii 1 and 4
  // give P (2, 0).
  double share = r1 / (r1 + r2);
  double px = x1 + share * (x2 - x1);
  double py = y1 + share * (y2 - y1);
  double g = PerpendicularSlope(LineSlope(x1, y1, x2, y2));
  double f = r1 + r2;
  // The across-slope g decides whether x or y is stepped by the full r1 + r2. In the example g is
  // ZEPGEO_VERTICAL_SLOPE, so the points are about (2, -5) and (2, 5).
  if (g < 1) {
    ax = px - f;
    ay = py - f * g;
    bx = px + f;
    by = py + f * g;
  } else {
    ax = px - f / g;
    ay = py - f;
    bx = px + f / g;
    by = py + f;
  }
  return true;
}

bool SegmentIntersectSegment(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             double& x, double& y) {
  double ix, iy;
  if (!LineIntersectPoint(x1, y1, x2, y2, x3, y3, x4, y4, ix, iy)) return false;
  // The crossing must lie within the bounding boxes of both segments, with no tolerance.
  if (ix < ZepGeoFuncs_min(x1, x2) || ix > ZepGeoFuncs_max(x1, x2) || iy < ZepGeoFuncs_min(y1, y2) ||
      iy > ZepGeoFuncs_max(y1, y2))
    return false;
  if (ix < ZepGeoFuncs_min(x3, x4) || ix > ZepGeoFuncs_max(x3, x4) || iy < ZepGeoFuncs_min(y3, y4) ||
      iy > ZepGeoFuncs_max(y3, y4))
    return false;
  x = ix;
  y = iy;
  return true;
}

bool CheckSegmentIntersectCircle(double x1, double y1, double x2, double y2, double cx, double cy, double radius) {
  double rr = radius * radius;
  // An end inside the circle already counts.
  if ((x1 - cx) * (x1 - cx) + (y1 - cy) * (y1 - cy) <= rr) return true;
  if ((x2 - cx) * (x2 - cx) + (y2 - cy) * (y2 - cy) <= rr) return true;
  double fx, fy;
  if (!FindPointOnLinePerpendicularToPoint(x1, y1, x2, y2, cx, cy, fx, fy)) return false;
  // Otherwise the nearest point is the foot, which counts only when the centre's x lies within the
  // segment's x span.
  if (cx < ZepGeoFuncs_min(x1, x2) || cx > ZepGeoFuncs_max(x1, x2)) return false;
  return (fx - cx) * (fx - cx) + (fy - cy) * (fy - cy) <= rr;
}

bool CheckCircleIntersectCircle(double x1, double y1, double r1, double x2, double y2, double r2) {
  // Compared squared, so touching counts and no root is taken.
  return (r1 + r2) * (r1 + r2) >= (x1 - x2) * (x1 - x2) + (y1 - y2) * (y1 - y2);
}

bool CheckPointIntersectQuad_CheckSegment(double x1, double y1, double x2, double y2, double px, double py,
                                          double& lo, double& hi) {
  // A horizontal edge answers only whether the point lies on it, and leaves [lo, hi] as it is.
  if (y1 == y2) return y1 == py && px >= ZepGeoFuncs_min(x1, x2) && px <= ZepGeoFuncs_max(x1, x2);
  bool meets;
  double cross;
  if (x1 == x2) {
    // A vertical edge meets the scan line only within its own height.
    meets = py >= ZepGeoFuncs_min(y1, y2) && py <= ZepGeoFuncs_max(y1, y2);
    cross = x1;
  } else {
    cross = ComputeLineXFromY(x1, y1, x2, y2, py);
    meets = cross >= ZepGeoFuncs_min(x1, x2) && cross <= ZepGeoFuncs_max(x1, x2);
  }
  if (meets) {
    lo = ZepGeoFuncs_min(lo, cross);
    hi = ZepGeoFuncs_max(hi, cross);
  }
  // True once crossings lie on both sides of px, or at px.
  return lo <= px && px <= hi;
}

bool CheckPointIntersectQuad(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3,
                             double x4, double y4) {
  // The empty start range [px + 1, px - 1] can hold px only after crossings on both sides. For the
  // square (0, 0), (10, 0), (10, 10), (0, 10) and the point (5, 5), the right edge makes the range
  // [6, 10] and the left edge makes it [0, 10], which holds 5.
  double lo = px + 1;
  double hi = px - 1;
  return CheckPointIntersectQuad_CheckSegment(x1, y1, x2, y2, px, py, lo, hi) ||
         CheckPointIntersectQuad_CheckSegment(x2, y2, x3, y3, px, py, lo, hi) ||
         CheckPointIntersectQuad_CheckSegment(x3, y3, x4, y4, px, py, lo, hi) ||
         CheckPointIntersectQuad_CheckSegment(x4, y4, x1, y1, px, py, lo, hi);
}

bool CheckQuadIntersectCircle(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double cx, double cy, double radius) {
  // A hit when the centre is inside the quad or any edge comes within radius of it.
  return CheckPointIntersectQuad(cx, cy, x1, y1, x2, y2, x3, y3, x4, y4) ||
         CheckSegmentIntersectCircle(x1, y1, x2, y2, cx, cy, radius) ||
         CheckSegmentIntersectCircle(x2, y2, x3, y3, cx, cy, radius) ||
         CheckSegmentIntersectCircle(x3, y3, x4, y4, cx, cy, radius) ||
         CheckSegmentIntersectCircle(x4, y4, x1, y1, cx, cy, radius);
}

bool CheckQuadIntersectQuad(double a1x, double a1y, double a2x, double a2y, double a3x, double a3y, double a4x,
                            double a4y, double b1x, double b1y, double b2x, double b2y, double b3x, double b3y,
                            double b4x, double b4y) {
  const double a[4][2] = {{a1x, a1y}, {a2x, a2y}, {a3x, a3y}, {a4x, a4y}};
  const double b[4][2] = {{b1x, b1y}, {b2x, b2y}, {b3x, b3y}, {b4x, b4y}};
  double x, y;
  for (int i = 0; i < 4; i++) {
    const double* a0 = a[i];
    const double* a1 = a[(i + 1) % 4];
    for (int j = 0; j < 4; j++) {
      const double* b0 = b[j];
      const double* b1 = b[(j + 1) % 4];
      // Checks all sixteen edge pairs, and the first crossing ends the search.
      if (SegmentIntersectSegment(a0[0], a0[1], a1[0], a1[1], b0[0], b0[1], b1[0], b1[1], x, y)) return true;
    }
  }
  // With no crossing, the quads overlap only when one lies wholly inside the other, so one corner
  // of each is tested against the other quad.
  if (CheckPointIntersectQuad(a1x, a1y, b1x, b1y, b2x, b2y, b3x, b3y, b4x, b4y)) return true;
  return CheckPointIntersectQuad(b1x, b1y, a1x, a1y, a2x, a2y, a3x, a3y, a4x, a4y);
}
