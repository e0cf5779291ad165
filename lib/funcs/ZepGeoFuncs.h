// Free geometry functions on doubles for collision and placement work:
// vectors, lines, where a moving circle must stop, and intersection tests.
//
// Slopes are dy / dx; a vertical line gets the slope 2147483647.0 instead of
// an infinite one (as does the perpendicular of a horizontal line), so every
// line has a finite slope and results on vertical lines are close
// approximations. Results come back through the reference parameters; the
// bool answers whether a result was made or the test holds.
#pragma once

// The slope that stands for a vertical line.
extern const double ZEPGEO_VERTICAL_SLOPE;

double ZepGeoFuncs_abs(double v);
double ZepGeoFuncs_min(double a, double b);
double ZepGeoFuncs_max(double a, double b);

double LineSegmentLength(double x1, double y1, double x2, double y2);
double LineSlope(double x1, double y1, double x2, double y2);
// The x of the line through the two points at height y.
double ComputeLineXFromY(double x1, double y1, double x2, double y2, double y);

// Crossing of two lines, each through a point with a slope; false (nothing
// written) for equal slopes.
bool LineIntersectPoint(double x1, double y1, double m1, double x2, double y2, double m2, double& x, double& y);
// The same for the line through points 1 and 2 and the one through 3 and 4.
bool LineIntersectPoint(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                        double& x, double& y);

// The point d away from (x1, y1) along the line toward (x2, y2).
bool FindOffsetPointOnLine(double x1, double y1, double x2, double y2, double d, double& x, double& y);
// The foot of the perpendicular from (px, py) on the line through the two points.
bool FindPointOnLinePerpendicularToPoint(double x1, double y1, double x2, double y2, double px, double py, double& x,
                                         double& y);

// Angle in [0, 2 pi) and length of a vector, and back.
void VecRectToPolar(double x, double y, double& angle, double& r);
void VecPolarToRect(double angle, double r, double& x, double& y);

// Where a circle moving from (x1, y1) toward (x2, y2) stops in front of the
// infinite line through the edge, of the edge segment itself, or of a fixed
// circle.
bool LimitCirclePositionByEdge(double x1, double y1, double x2, double y2, double ex1, double ey1, double ex2,
                               double ey2, double radius, double& x, double& y);
bool LimitCirclePositionByEdgeSegment(double x1, double y1, double x2, double y2, double ex1, double ey1, double ex2,
                                      double ey2, double radius, double& x, double& y);
bool LimitCirclePositionByCircle(double x1, double y1, double x2, double y2, double radius, double cx, double cy,
                                 double cradius, double& x, double& y);
// Two points of the line that divides two circles (across the line of the
// centres, at the point dividing it in the ratio of the radii).
bool FindCirclesDividingLine(double x1, double y1, double r1, double x2, double y2, double r2, double& ax, double& ay,
                             double& bx, double& by);

bool SegmentIntersectSegment(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                             double& x, double& y);
bool CheckSegmentIntersectCircle(double x1, double y1, double x2, double y2, double cx, double cy, double radius);
bool CheckCircleIntersectCircle(double x1, double y1, double r1, double x2, double y2, double r2);
// Point in a convex quadrilateral (corners in order), by a scan line through
// the point.
bool CheckPointIntersectQuad(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3,
                             double x4, double y4);
// One edge of that scan: widens [lo, hi] by where the scan line meets the
// edge, and answers whether px now lies within it.
bool CheckPointIntersectQuad_CheckSegment(double x1, double y1, double x2, double y2, double px, double py,
                                          double& lo, double& hi);
bool CheckQuadIntersectCircle(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4,
                              double cx, double cy, double radius);
bool CheckQuadIntersectQuad(double a1x, double a1y, double a2x, double a2y, double a3x, double a3y, double a4x,
                            double a4y, double b1x, double b1y, double b2x, double b2y, double b3x, double b3y,
                            double b4x, double b4y);
