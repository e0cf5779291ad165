// The drawn area of a surface: clipping, joining what is cheaper joined,
// staying within its rectangle count, and the whole surface when unknown.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ddraw/DrawnArea.h"

namespace {

// Reset is needed because setting the size leaves the area covering the whole surface rather than
// empty.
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
  // GetPixelCount sums the kept rectangles rather than their union: in the corner case the two
  // 10x10 rectangles share 4 pixels yet count 200, kept apart because their 18x18 join (324) would
  // be larger. Clipping turns (1020,760)-(2000,2000) into 4x8, 32 pixels.
  const struct {
    const char* sCase;
    std::vector<RECT> added;
    int nCount;
    long long nPixels;
    bool bAll;
  } cases[] = {
      {"apart", {{0, 0, 10, 10}, {20, 20, 30, 30}}, 2, 200, false},
      {"side by side join", {{0, 0, 10, 10}, {10, 0, 20, 10}}, 1, 200, false},
      {"a large overlap joins", {{0, 0, 10, 10}, {2, 2, 12, 12}}, 1, 144, false},
      {"a corner overlap that would grow the join stays apart", {{0, 0, 10, 10}, {8, 8, 18, 18}}, 2, 200, false},
      {"rows of one band join", {{0, 0, 100, 10}, {0, 10, 100, 20}}, 1, 2000, false},
      {"contained", {{0, 0, 100, 100}, {10, 10, 20, 20}}, 1, 10000, false},
      {"a join that reaches a third joins it too", {{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 20, 10, 30}}, 1, 300, false},
      {"sprites far apart stay apart", {{0, 0, 20, 20}, {900, 700, 920, 720}}, 2, 800, false},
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
  for (int i = 0; i < 200; i++) {
    // Positions stay within 999 and 739, so each 12x9 rectangle ends by (1011, 748) inside the
    // page and is never clipped, which lets the check below compare against the rectangles as
    // added.
    RECT rc = {LONG((i * 97) % 1000), LONG((i * 53) % 740), 0, 0};  // spread over the page
    rc.right = rc.left + 12;
    rc.bottom = rc.top + 9;
    a.Add(rc);
    added.push_back(rc);
  }
  ASSERT_FALSE(a.IsAll());
  EXPECT_LE(a.GetCount(), int(CDrawnArea::MAX_RECTS));
  // Every drawn pixel lies in a kept rectangle.
  for (const RECT& rc : added) {
    bool bInside = false;
    for (int i = 0; i < a.GetCount(); i++) {
      const RECT& k = a.GetRect(i);
      bInside |= k.left <= rc.left && k.top <= rc.top && k.right >= rc.right && k.bottom >= rc.bottom;
    }
    EXPECT_TRUE(bInside) << rc.left << "," << rc.top;
  }
  CDrawnArea b = Fresh();
  // b ends with the same pixel count as a.
  b.Add(a);
  EXPECT_EQ(b.GetPixelCount(), a.GetPixelCount());
  CDrawnArea whole;
  whole.SetSize(1024, 768);
  // whole was sized but never reset, so it covers everything, and adding it makes b cover the
  // whole surface.
  b.Add(whole);
  EXPECT_TRUE(b.IsAll());
}

}  // namespace
