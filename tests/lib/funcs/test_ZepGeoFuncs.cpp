// The geometry functions: the worked examples and the edge cases (parallel
// and collinear lines, zero lengths, points on edges) in one table.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "lib/funcs/ZepFuncRotate.h"
#include "lib/funcs/ZepGeoFuncs.h"

namespace {

// Sentinel placed in both outputs before each call; where a row expects it, the loop compares for
// exact equality, so a function that writes x or y while refusing fails that row.
const double kUnset = -12345;

// One call: whether it answers, and the point it writes (kUnset when it must
// not write one).
struct GeoCase {
  // Streamed into every failure message so a failing row can be found by its label rather than its
  // position in the table.
  const char* name;
  // Adapts each geometry call to one shape: the lambda's return is taken as the call's answer, and
  // calls that only test for intersection ignore both references, which leaves them at the
  // sentinel the row must then expect.
  std::function<bool(double& x, double& y)> run;
  // Expected return of the wrapped call; a refusing row also expects both coordinates untouched.
  bool answer;
  // Expected outputs, or kUnset for an output that must stay unwritten; x and y are judged
  // separately.
  double x, y;
  // Bound for the near comparison; zero demands an exact result, as in the axis-aligned offsets
  // and the vertical-slope value.
  double tolerance;
};

}  // namespace

// Runs every row through one check, so adding an edge case needs only a new row.
TEST(ZepGeoFuncs, EdgeCaseTable) {
  // Rows are grouped by function; a vertical slope and the x of a horizontal line both come back
  // as 2147483647.0, the int maximum, and the polar angles are built from the short constants the
  // functions return plus exact fractions of M_PI, which keeps their tolerances tight.
  const GeoCase kCases[] = {
      // Lines and slopes.
      {"vertical slope", [](double& x, double&) { x = LineSlope(3, 0, 3, 9); return true; }, true, 2147483647.0,
       kUnset, 0},
      {"x of a horizontal line", [](double& x, double&) { x = ComputeLineXFromY(0, 5, 9, 5, 5); return true; },
       true, 2147483647.0, kUnset, 0},
      {"x from y", [](double& x, double&) { x = ComputeLineXFromY(0, 0, 10, 20, 5); return true; }, true, 2.5,
       kUnset, 0},
      {"crossing lines", [](double& x, double& y) { return LineIntersectPoint(0, 0, 10, 10, 0, 10, 10, 0, x, y); },
       true, 5, 5, 1e-12},
      {"parallel lines", [](double& x, double& y) { return LineIntersectPoint(0, 0, 10, 10, 0, 5, 10, 15, x, y); },
       false, kUnset, kUnset, 0},
      {"collinear lines", [](double& x, double& y) { return LineIntersectPoint(0, 0, 1, 1, 2, 2, 3, 3, x, y); },
       false, kUnset, kUnset, 0},
      {"two vertical lines", [](double& x, double& y) { return LineIntersectPoint(0, 0, 0, 1, 5, 0, 5, 1, x, y); },
       false, kUnset, kUnset, 0},
      // Offsets along a line.
      {"offset up a vertical line",
       [](double& x, double& y) { return FindOffsetPointOnLine(0, 10, 0, 20, 5, x, y); }, true, 0, 15, 0},
      {"offset down a vertical line",
       [](double& x, double& y) { return FindOffsetPointOnLine(0, 10, 0, 0, 5, x, y); }, true, 0, 5, 0},
      {"offset on a sloped line", [](double& x, double& y) { return FindOffsetPointOnLine(0, 0, 3, 4, 5, x, y); },
       true, 3, 4, 1e-12},
      {"negative offset on a sloped line",
       [](double& x, double& y) { return FindOffsetPointOnLine(0, 0, -3, -4, -5, x, y); }, true, -3, -4, 1e-12},
      {"negative offset on a horizontal line",
       [](double& x, double& y) { return FindOffsetPointOnLine(0, 0, 10, 0, -5, x, y); }, true, -5, 0, 0},
      {"offset along a zero-length line",
       [](double& x, double& y) { return FindOffsetPointOnLine(4, 4, 4, 4, 5, x, y); }, false, kUnset, kUnset, 0},
      {"foot of a perpendicular",
       [](double& x, double& y) { return FindPointOnLinePerpendicularToPoint(0, 0, 10, 10, 0, 10, x, y); }, true, 5,
       5, 1e-9},
      {"foot on a horizontal line",
       [](double& x, double& y) { return FindPointOnLinePerpendicularToPoint(0, 2, 10, 2, 7, 30, x, y); }, true, 7,
       2, 1e-6},
      // Vectors.
      {"polar of the origin", [](double& x, double& y) { VecRectToPolar(0, 0, x, y); return true; }, true,
       1.570796325, 0, 0},
      {"polar of (-1, 0)", [](double& x, double& y) { VecRectToPolar(-1, 0, x, y); return true; }, true,
       1.570796325 + M_PI / 2, 1, 1e-15},
      {"polar of (0, -2)", [](double& x, double& y) { VecRectToPolar(0, -2, x, y); return true; }, true,
       4.7123889750000005, 2, 0},
      {"polar of (1, -1)", [](double& x, double& y) { Rotate_VecRectToPolar(1, -1, x, y); return true; }, true,
       4.7123889750000005 + M_PI / 4, std::sqrt(2.0), 1e-12},
      {"polar of (-1, -1)", [](double& x, double& y) { VecRectToPolar(-1, -1, x, y); return true; }, true,
       3.14159265 + M_PI / 4, std::sqrt(2.0), 1e-12},
      {"rect of a quarter turn", [](double& x, double& y) { VecPolarToRect(M_PI / 2, 2, x, y); return true; },
       true, 0, 2, 1e-12},
      // A circle stopping in front of an edge.
      {"circle against a vertical edge",
       [](double& x, double& y) { return LimitCirclePositionByEdge(0, 0, 100, 0, 50, -100, 50, 100, 10, x, y); },
       true, 40, 0, 1e-6},
      {"circle against a sloped edge",
       [](double& x, double& y) { return LimitCirclePositionByEdge(0, 0, 100, 0, 40, -10, 60, 10, 10, x, y); },
       true, 50 - 10 * std::sqrt(2.0), 0, 1e-9},
      {"circle starting on the edge line",
       [](double& x, double& y) { return LimitCirclePositionByEdge(50, 0, 100, 0, 50, -100, 50, 100, 10, x, y); },
       true, 40, 0, 1e-6},
      {"circle moving along its edge",
       [](double& x, double& y) { return LimitCirclePositionByEdge(0, 0, 100, 0, 0, 10, 100, 10, 10, x, y); },
       false, kUnset, kUnset, 0},
      {"circle with no motion",
       [](double& x, double& y) { return LimitCirclePositionByEdge(5, 5, 5, 5, 50, -100, 50, 100, 10, x, y); },
       false, kUnset, kUnset, 0},
      {"circle against a zero-length edge",
       [](double& x, double& y) { return LimitCirclePositionByEdge(0, 0, 100, 0, 50, 0, 50, 0, 10, x, y); }, false,
       kUnset, kUnset, 0},
      {"circle of no radius",
       [](double& x, double& y) { return LimitCirclePositionByEdge(0, 0, 100, 0, 50, -100, 50, 100, 0, x, y); },
       false, kUnset, kUnset, 0},
      {"circle against an edge segment it meets",
       [](double& x, double& y) {
         // The circle of radius 10 moves from (0, 0) to (100, 0) into the edge x = 50 and stops
         // with its rim on the edge, at 50 - 10 = 40.
         return LimitCirclePositionByEdgeSegment(0, 0, 100, 0, 50, -100, 50, 100, 10, x, y);
       },
       true, 40, 0, 1e-6},
      {"circle passing an edge segment's end",
       [](double& x, double& y) {
         // The segment starts at y = 1, so the path along y = 0 passes one unit beyond its end and
         // nothing stops the circle.
         return LimitCirclePositionByEdgeSegment(0, 0, 100, 0, 50, 1, 50, 100, 10, x, y);
       },
       false, kUnset, kUnset, 0},
      {"circle at an edge segment's end within the tolerance",
       [](double& x, double& y) {
         // With the end only 0.4 short of the path the segment still stops the circle; together
         // with the previous row this places the end tolerance between 0.4 and 1.
         return LimitCirclePositionByEdgeSegment(0, 0, 100, 0, 50, 0.4, 50, 100, 10, x, y);
       },
       true, 40, 0, 1e-6},
      // A circle stopping in front of another circle.
      {"circles meeting head on",
       [](double& x, double& y) { return LimitCirclePositionByCircle(0, 0, 100, 0, 10, 50, 0, 10, x, y); }, true,
       30, 0, 1e-6},
      {"circles grazing 0.4 apart",
       [](double& x, double& y) { return LimitCirclePositionByCircle(0, 0, 100, 0, 10, 50, 20.4, 10, x, y); }, true,
       50, 0, 1e-6},
      {"circles passing 0.6 apart",
       [](double& x, double& y) { return LimitCirclePositionByCircle(0, 0, 100, 0, 10, 50, 20.6, 10, x, y); },
       false, kUnset, kUnset, 0},
      {"circle with no motion before a circle",
       [](double& x, double& y) { return LimitCirclePositionByCircle(0, 0, 0, 0, 10, 50, 0, 10, x, y); }, false,
       kUnset, kUnset, 0},
      // The line between two circles.
      {"dividing line of side-by-side circles",
       [](double& x, double& y) {
         // Second point of the dividing line; the table holds one point per row, so its checks are
         // folded into the lambda's return.
         double bx, by;
         // Centres 10 apart with radii 1 and 4: the line crosses the centre line at 10 * 1 / (1 +
         // 4) = 2, and the expected points sit 5 either side of it at (2, -5) and about (2, 5).
         return FindCirclesDividingLine(0, 0, 1, 10, 0, 4, x, y, bx, by) && bx > 2 && by == 5;
       },
       true, 2, -5, 1e-6},
      {"dividing line of stacked circles",
       [](double& x, double& y) {
         // Centres (0, 0) and (0, 10) with radii 3 and 2: 10 * 3 / (3 + 2) = 6, so the line is y =
         // 6 with points 5 either side of the centre line.
         double bx, by;
         // The vertical centre line's stand-in slope tilts the result a little.
         return FindCirclesDividingLine(0, 0, 3, 0, 10, 2, x, y, bx, by) && std::fabs(bx - 5) < 1e-6 &&
                std::fabs(by - 6) < 1e-6;
       },
       true, -5, 6, 1e-6},
      {"dividing line of concentric circles",
       [](double& x, double& y) {
         // Never inspected: the call is expected to refuse.
         double bx, by;
         // Both centres are (1, 1), so there is no direction between them; the call refuses and
         // must leave x and y at the sentinel.
         return FindCirclesDividingLine(1, 1, 3, 1, 1, 2, x, y, bx, by);
       },
       false, kUnset, kUnset, 0},
      // Intersection tests.
      {"crossing segments",
       [](double& x, double& y) { return SegmentIntersectSegment(0, 0, 10, 10, 0, 10, 10, 0, x, y); }, true, 5, 5,
       1e-12},
      {"segments sharing an end point",
       [](double& x, double& y) { return SegmentIntersectSegment(0, 0, 10, 10, 10, 10, 20, 0, x, y); }, true, 10,
       10, 1e-12},
      {"segments whose lines cross outside them",
       [](double& x, double& y) { return SegmentIntersectSegment(0, 0, 4, 4, 0, 10, 10, 0, x, y); }, false, kUnset,
       kUnset, 0},
      {"overlapping collinear segments",
       [](double& x, double& y) { return SegmentIntersectSegment(0, 0, 10, 10, 5, 5, 15, 15, x, y); }, false,
       kUnset, kUnset, 0},
      {"segment crossing a circle near its middle",
       [](double&, double&) { return CheckSegmentIntersectCircle(-20, 1, 20, 1, 0, 0, 5); }, true, kUnset, kUnset,
       0},
      {"segment ending in a circle",
       [](double&, double&) { return CheckSegmentIntersectCircle(-20, 1, 0, 3, 0, 0, 5); }, true, kUnset, kUnset, 0},
      {"segment short of a circle",
       [](double&, double&) { return CheckSegmentIntersectCircle(-20, 1, -10, 1, 0, 0, 5); }, false, kUnset, kUnset,
       0},
      {"segment passing a circle",
       [](double&, double&) { return CheckSegmentIntersectCircle(-20, 6, 20, 6, 0, 0, 5); }, false, kUnset, kUnset,
       0},
      {"circles just touching", [](double&, double&) { return CheckCircleIntersectCircle(0, 0, 3, 0, 5, 2); }, true,
       kUnset, kUnset, 0},
      {"circles apart", [](double&, double&) { return CheckCircleIntersectCircle(0, 0, 3, 0, 5.01, 2); }, false,
       kUnset, kUnset, 0},
      // Points and quadrilaterals: a diamond and an axis-aligned square.
      {"point inside a diamond",
       [](double&, double&) { return CheckPointIntersectQuad(1, 1, 0, -5, 5, 0, 0, 5, -5, 0); }, true, kUnset,
       kUnset, 0},
      {"point on a diamond's edge",
       [](double&, double&) { return CheckPointIntersectQuad(2.5, 2.5, 0, -5, 5, 0, 0, 5, -5, 0); }, true, kUnset,
       kUnset, 0},
      {"point on a diamond's corner",
       [](double&, double&) { return CheckPointIntersectQuad(5, 0, 0, -5, 5, 0, 0, 5, -5, 0); }, true, kUnset,
       kUnset, 0},
      {"point outside a diamond",
       [](double&, double&) { return CheckPointIntersectQuad(4, 4, 0, -5, 5, 0, 0, 5, -5, 0); }, false, kUnset,
       kUnset, 0},
      {"point inside a square",
       [](double&, double&) { return CheckPointIntersectQuad(5, 5, 0, 0, 10, 0, 10, 10, 0, 10); }, true, kUnset,
       kUnset, 0},
      {"point on a square's top edge",
       [](double&, double&) { return CheckPointIntersectQuad(5, 0, 0, 0, 10, 0, 10, 10, 0, 10); }, true, kUnset,
       kUnset, 0},
      {"point on a square's side",
       [](double&, double&) { return CheckPointIntersectQuad(10, 5, 0, 0, 10, 0, 10, 10, 0, 10); }, true, kUnset,
       kUnset, 0},
      {"point above a square, within its width",
       [](double&, double&) { return CheckPointIntersectQuad(5, -20, 0, 0, 10, 0, 10, 10, 0, 10); }, false, kUnset,
       kUnset, 0},
      {"point beside a square",
       [](double&, double&) { return CheckPointIntersectQuad(15, 5, 0, 0, 10, 0, 10, 10, 0, 10); }, false, kUnset,
       kUnset, 0},
      {"circle centred in a square",
       [](double&, double&) { return CheckQuadIntersectCircle(0, 0, 10, 0, 10, 10, 0, 10, 5, 5, 1); }, true, kUnset,
       kUnset, 0},
      {"circle over a square's edge",
       [](double&, double&) { return CheckQuadIntersectCircle(0, -1, 10, 1, 10, 10, 0, 10, 5, -3, 3.5); }, true,
       kUnset, kUnset, 0},
      {"circle away from a square",
       [](double&, double&) { return CheckQuadIntersectCircle(0, -1, 10, 1, 10, 10, 0, 10, 5, -30, 3); }, false,
       kUnset, kUnset, 0},
      {"overlapping diamonds",
       [](double&, double&) {
         // The second diamond is the first moved 3 to the right, so their edges cross.
         return CheckQuadIntersectQuad(0, -5, 5, 0, 0, 5, -5, 0, 3, -5, 8, 0, 3, 5, -2, 0);
       },
       true, kUnset, kUnset, 0},
      {"diamond inside a diamond",
       [](double&, double&) {
         // The small diamond lies wholly inside the large one; no edges cross, yet the pair counts
         // as intersecting.
         return CheckQuadIntersectQuad(0, -1, 1, 0, 0, 1, -1, 0, 0, -5, 5, 0, 0, 5, -5, 0);
       },
       true, kUnset, kUnset, 0},
      {"diamond around a diamond",
       [](double&, double&) {
         // The same pair with the arguments swapped, so containment is detected whichever quad is
         // given first.
         return CheckQuadIntersectQuad(0, -5, 5, 0, 0, 5, -5, 0, 0, -1, 1, 0, 0, 1, -1, 0);
       },
       true, kUnset, kUnset, 0},
      {"diamonds apart",
       [](double&, double&) {
         // The second diamond is moved 20 to the right; the nearest corners, (5, 0) and (15, 0),
         // are 10 apart.
         return CheckQuadIntersectQuad(0, -5, 5, 0, 0, 5, -5, 0, 20, -5, 25, 0, 20, 5, 15, 0);
       },
       false, kUnset, kUnset, 0},
  };
  // Uses EXPECT rather than ASSERT so one failing row does not hide the rows after it.
  for (const GeoCase& c : kCases) {
    // Reset for every row, so a value written by an earlier row cannot make an untouched output
    // look written.
    double x = kUnset, y = kUnset;
    // The answer is checked before the coordinates; a row expecting refusal still goes on to
    // demand untouched outputs.
    EXPECT_EQ(c.run(x, y), c.answer) << c.name;
    // A sentinel expectation means exact equality with kUnset; any other value is compared within
    // the row's tolerance.
    if (c.x == kUnset)
      EXPECT_EQ(x, kUnset) << c.name;
    else
      EXPECT_NEAR(x, c.x, c.tolerance) << c.name;
    // Judged apart from x, so a row such as the slope checks can expect x written and y left at
    // the sentinel.
    if (c.y == kUnset)
      EXPECT_EQ(y, kUnset) << c.name;
    else
      EXPECT_NEAR(y, c.y, c.tolerance) << c.name;
  }
}

// Small helpers with single exact results, kept out of the table.
TEST(ZepGeoFuncs, BasicHelpers) {
  // A value exactly representable in binary, so plain equality holds.
  EXPECT_EQ(ZepGeoFuncs_abs(-2.5), 2.5);
  // Mixed signs show min and max pick by value, not by magnitude.
  EXPECT_EQ(ZepGeoFuncs_min(1, -1), -1);
  EXPECT_EQ(ZepGeoFuncs_max(1, -1), 1);
  // Differences 3 and 4 give a 3-4-5 triangle, so the length is exactly 5.
  EXPECT_EQ(LineSegmentLength(1, 1, 4, 5), 5);
  double x, y;
  // Angle 0 with length 3: cos 0 = 1 and sin 0 = 0 are exact, so the result is exactly (3, 0).
  Rotate_VecPolarToRect(0, 3, x, y);
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 0);
}
