/*
 * Checks CRect construction and size, IntersectRect, UnionRect, and offsetting a rectangle by a
 * CPoint. Edges are stored exactly as given, even when a rectangle is inverted or empty.
 */
#include <gtest/gtest.h>

#include "platform/Geometry.h"

namespace {

void ExpectRect(const CRect& r, int l, int t, int rr, int b) {
  EXPECT_EQ(r.left, l);
  EXPECT_EQ(r.top, t);
  EXPECT_EQ(r.right, rr);
  EXPECT_EQ(r.bottom, b);
}

TEST(Geometry, ConstructionAndSize) {
  ExpectRect(CRect(), 0, 0, 0, 0);
  // The edges are kept unsorted, so Width is 5-10 = -5 and Height is 5-20 = -15.
  CRect inverted(10, 20, 5, 5);
  EXPECT_EQ(inverted.Width(), -5);
  EXPECT_EQ(inverted.Height(), -15);
  ExpectRect(inverted, 10, 20, 5, 5);
  tagRECT raw;
  SetRect(&raw, 1, 2, 3, 4);
  ExpectRect(CRect(&raw), 1, 2, 3, 4);
}

struct IntersectCase {
  CRect a, b;
  bool result;
  CRect expect;
};

TEST(Geometry, IntersectKeepsClippedValues) {
  // The clipped edges are written even when the result is false: the rectangles that are apart
  // give left 11 and right 10.
  const IntersectCase cases[] = {
      {CRect(0, 0, 10, 10), CRect(10, 0, 20, 10), true, CRect(10, 0, 10, 10)},   // touching
      {CRect(0, 0, 10, 10), CRect(11, 0, 20, 10), false, CRect(11, 0, 10, 10)},  // apart
      {CRect(3, 4, 3, 9), CRect(3, 4, 3, 9), true, CRect(3, 4, 3, 9)},           // zero width, self
      {CRect(-5, -5, 5, 5), CRect(0, 0, 20, 20), true, CRect(0, 0, 5, 5)},
  };
  for (const auto& c : cases) {
    CRect r;
    EXPECT_EQ(r.IntersectRect(c.a, c.b), c.result);
    ExpectRect(r, c.expect.left, c.expect.top, c.expect.right, c.expect.bottom);
  }
}

TEST(Geometry, UnionTakesEmptyRectanglesToo) {
  CRect r;
  // An empty rectangle still takes part in the union, so the result starts at 0,0.
  r.UnionRect(CRect(0, 0, 0, 0), CRect(5, 5, 10, 10));
  ExpectRect(r, 0, 0, 10, 10);
}

TEST(Geometry, PointOffsetsRectangle) {
  CRect base(1, 2, 3, 4);
  // Every edge is shifted: (1+10, 2+20, 3+10, 4+20), and subtraction shifts each edge the other
  // way.
  ExpectRect(CPoint(10, 20) + static_cast<const tagRECT*>(base), 11, 22, 13, 24);
  ExpectRect(CPoint(1, 1) - static_cast<const tagRECT*>(base), 0, 1, 2, 3);
}

}  // namespace
