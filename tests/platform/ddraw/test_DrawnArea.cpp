// The drawn area of a surface: clipping, joining what overlaps, staying
// within its rectangle count, and the whole surface when unknown.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/DrawnArea.h"

namespace {

CDrawnArea Fresh() {
  CDrawnArea a;
  a.SetSize(1024, 768);
  a.Reset();
  return a;
}

TEST(DrawnArea, ANewOrResizedAreaIsTheWholeSurfaceUntilReset) {
  CDrawnArea a;
  EXPECT_TRUE(a.IsAll());
  a.SetSize(1024, 768);
  EXPECT_TRUE(a.IsAll());
  EXPECT_EQ(a.GetPixelCount(), 1024 * 768);
  a.Add(RECT{0, 0, 10, 10});  // nothing to add to the whole
  EXPECT_TRUE(a.IsAll());
  a.Reset();
  EXPECT_TRUE(a.IsEmpty());
  EXPECT_EQ(a.GetPixelCount(), 0);
}

TEST(DrawnArea, RectanglesAreClippedJoinedWhenTheyOverlapAndKeptApartOtherwise) {
  const struct {
    const char* sCase;
    std::vector<RECT> added;
    int nCount;
    long long nPixels;
    bool bAll;
  } cases[] = {
      {"apart", {{0, 0, 10, 10}, {20, 20, 30, 30}}, 2, 200, false},
      {"touching edges stay apart", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 2, 200, false},
      {"overlap joins", {{0, 0, 10, 10}, {5, 5, 15, 15}}, 1, 225, false},
      {"contained", {{0, 0, 100, 100}, {10, 10, 20, 20}}, 1, 10000, false},
      {"a join that reaches a third joins it too", {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 0, 35, 5}}, 1, 400, false},
      {"clipped to the surface", {{-50, -50, 10, 10}, {1020, 760, 2000, 2000}}, 2, 100 + 32, false},
      {"empty and inverted are nothing", {{5, 5, 5, 50}, {30, 30, 20, 40}, {2000, 0, 3000, 10}}, 0, 0, false},
      {"the whole page", {{-1, -1, 1025, 769}}, 0, 1024 * 768, true},
  };
  for (const auto& c : cases) {
    CDrawnArea a = Fresh();
    for (const RECT& rc : c.added) a.Add(rc);
    EXPECT_EQ(a.IsAll(), c.bAll) << c.sCase;
    EXPECT_EQ(a.GetCount(), c.nCount) << c.sCase;
    EXPECT_EQ(a.GetPixelCount(), c.nPixels) << c.sCase;
  }
}

TEST(DrawnArea, ManySmallRectanglesStayWithinTheCountAndCoverAllThatWasDrawn) {
  CDrawnArea a = Fresh();
  std::vector<RECT> added;
  for (int i = 0; i < 60; i++) {
    RECT rc = {LONG((i * 97) % 1000), LONG((i * 53) % 740), 0, 0};
    rc.right = rc.left + 12;
    rc.bottom = rc.top + 9;
    a.Add(rc);
    added.push_back(rc);
  }
  ASSERT_FALSE(a.IsAll());
  EXPECT_LE(a.GetCount(), int(CDrawnArea::MAX_RECTS));
  // No two kept rectangles overlap, and every drawn pixel lies in one.
  for (int i = 0; i < a.GetCount(); i++)
    for (int j = i + 1; j < a.GetCount(); j++) {
      const RECT &p = a.GetRect(i), &q = a.GetRect(j);
      EXPECT_FALSE(p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom) << i << " " << j;
    }
  for (const RECT& rc : added) {
    bool bInside = false;
    for (int i = 0; i < a.GetCount(); i++) {
      const RECT& k = a.GetRect(i);
      bInside |= k.left <= rc.left && k.top <= rc.top && k.right >= rc.right && k.bottom >= rc.bottom;
    }
    EXPECT_TRUE(bInside) << rc.left << "," << rc.top;
  }
  CDrawnArea b = Fresh();
  b.Add(a);
  EXPECT_EQ(b.GetPixelCount(), a.GetPixelCount());
  CDrawnArea whole;
  whole.SetSize(1024, 768);
  b.Add(whole);
  EXPECT_TRUE(b.IsAll());
}

}  // namespace
