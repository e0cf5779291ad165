/*
 * Tests for a tile-map layer: how it derives its pixel size and bit shifts from the tile sizes,
 * how it reads and writes tiles out of range, and how it clamps or wraps its position into a
 * 200-pixel view window. Further tests cover parallax planes that follow the main plane through
 * the world manager, loading set names from a world built with the world writer, validating tiles,
 * and archiving to a file and back. Drawing is checked through RecordingPlane, which overrides
 * DrawTile to log each tile instead of blitting it.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Archiver.h"
#include "engine/core/Page.h"
#include "engine/world/Plane.h"
#include "tests/support/TestEnv.h"
#include "tools/worldwriter/BareTrov.h"
#include "tools/worldwriter/WorldWriter.h"

namespace {

// A plane that records its tile draws instead of blitting.
class RecordingPlane : public CPlane {
 public:
  explicit RecordingPlane(CTrov* pTrov) : CPlane(pTrov, 0, 0) {}
  struct TileDraw {
    DWORD dwValue;
    int x, y, srcLeft, srcTop, width, height;
  };
  std::vector<TileDraw> m_aDraws;

 protected:
  // Each draw is stored as its value, its destination, and a source rectangle turned into a width
  // and a height.
  void DrawTile(CVirtPage*, DWORD dwValue, int x, int y, const RECT& src) override {
    m_aDraws.push_back({dwValue, x, y, int(src.left), int(src.top), int(src.right - src.left),
                        int(src.bottom - src.top)});
  }
};

// Edges are inclusive, so this view is 200 x 100 pixels.
const tagRECT kView200 = {0, 0, 199, 99};

TEST(Plane, SizesAndShifts) {
  CBareTrov trov;
  CPlane plane(&trov, 0, 0);
  ASSERT_TRUE(plane.Init(20, 4, 32, 32, 100, 100, &kView200, "p"));
  EXPECT_EQ(plane.GetWidth(), 640);
  // With 32-pixel tiles, 32 = 1 << 5; so XToCol(639) = 639 >> 5 = 19 and ColToX(3) = 3 << 5 = 96.
  EXPECT_EQ(plane.GetColShift(), 5);
  EXPECT_EQ(plane.XToCol(639), 19);
  EXPECT_EQ(plane.ColToX(3), 96);
  CPlane tall(&trov, 0, 0);
  ASSERT_TRUE(tall.Init(2, 2, 16, 32, 100, 100, &kView200, "t"));
  EXPECT_EQ(tall.GetColShift(), 4);
  EXPECT_EQ(tall.GetRowShift(), 5);
  // Outside the map a tile reads empty instead of out of bounds.
  EXPECT_EQ(tall.GetValue(0, 0), PLANE_TILE_EMPTY);
  EXPECT_TRUE(tall.SetValue(1, 1, 0x5));
  EXPECT_EQ(tall.GetValue(1, 1), 0x5u);
  // These cells lie past both edges of the 2 x 2 map; the last one has a large negative row.
  for (auto cell : {std::make_pair(2, 0), std::make_pair(0, 2), std::make_pair(-1, 0), std::make_pair(0, -70000)})
    EXPECT_EQ(tall.GetValue(cell.first, cell.second), PLANE_TILE_EMPTY);
  EXPECT_FALSE(tall.SetValue(2, 0, 1));
}

TEST(Plane, PositionClampsOrWraps) {
  CBareTrov trov;
  CPlane plane(&trov, 0, 0);
  ASSERT_TRUE(plane.Init(20, 4, 32, 32, 100, 100, &kView200, "p"));
  plane.SetFlag(PLANE_FLAG_MAIN);
  // Not wrapping: the window stops at the edge, the position stays.
  plane.SetPosition(630, 0);
  // The window is centred on the position: 630 - 100 = 530 would end at 729, past 639, so it is
  // pushed back to 440..639.
  EXPECT_EQ(plane.GetMapRect().left, 440);
  EXPECT_EQ(plane.GetMapRect().right, 639);
  EXPECT_EQ(plane.GetPositionX(), 630);
  plane.SetPosition(-50, 0);
  // Clamping applies to the position itself as well: -50 becomes 0 and 5000 becomes 639.
  EXPECT_EQ(plane.GetPositionX(), 0);
  EXPECT_EQ(plane.GetMapRect().left, 0);
  plane.SetPosition(5000, 0);
  EXPECT_EQ(plane.GetPositionX(), 639);
  // Wrapping: -10 is 630 and the window crosses the seam.
  plane.SetFlag(PLANE_FLAG_WRAPX);
  plane.SetPosition(-10, 0);
  EXPECT_EQ(plane.GetPositionX(), 630);
  EXPECT_EQ(plane.GetMapRect().left, 530);
  EXPECT_EQ(plane.GetMapRect().right, 729);
  // Plane to page across the seam: x 5 lies right of the seam.
  int x = 5, y = 10;
  plane.WorldToLocal(&x, &y);
  EXPECT_EQ(x, 645 - 530);
  x = 600;
  plane.WorldToLocal(&x, &y);
  // Inside the window, with no seam crossing, this is 600 - 530 = 70.
  EXPECT_EQ(x, 70);
  x = -20;  // one width to the left is the same place
  plane.WorldToLocal(&x, &y);
  EXPECT_EQ(x, 620 - 530);
  // A far-away position wraps without looping.
  plane.SetPosition(640.0f * 100000 + 3, 0);
  EXPECT_GE(plane.GetPositionX(), 0);
  // Only the range is checked, because 64,000,003 cannot be held exactly in a float.
  EXPECT_LT(plane.GetPositionX(), 640);
}

TEST(Plane, ParallaxPlanesFollowTheMainPlane) {
  CBareTrov trov(200, 100);
  CWorldMgr* pWorld = trov.GetWorldMgr();
  CPlane* pBack = pWorld->AddPlane(40, 4, 32, 32, 50, 100, "back");
  CPlane* pMain = pWorld->AddPlane(40, 4, 32, 32, 100, 100, "main");
  ASSERT_TRUE(pBack && pMain);
  EXPECT_FALSE(pMain->IsMain());
  pWorld->SetMainPlane(1);
  EXPECT_TRUE(pMain->IsMain());
  pWorld->SetPosition(400, 50);
  EXPECT_EQ(pMain->GetPositionX(), 400);
  // The back plane was added with 50 where the main plane has 100, so it moves at half rate: 400 *
  // 50 / 100 = 200.
  EXPECT_EQ(pBack->GetPositionX(), 200);
  pWorld->ClearMainPlane();
  EXPECT_EQ(pWorld->GetMainPlane(), nullptr);
  EXPECT_FALSE(pMain->IsMain());
}

TEST(Plane, WrappedDrawingRepeatsTheMap) {
  CBareTrov trov;
  RecordingPlane plane(&trov);
  ASSERT_TRUE(plane.Init(20, 1, 32, 32, 100, 100, &kView200, "p"));
  for (int col = 0; col < 20; col++) plane.SetValue(col, 0, DWORD(col));
  plane.SetFlag(PLANE_FLAG_MAIN | PLANE_FLAG_WRAPX | PLANE_FLAG_WRAPY);
  plane.SetPosition(-10, 0);
  CVirtPage page(&trov, 0, 0);
  plane.Draw(&page);
  // Columns 16..19 then 0..2, in the first row; the view is 100 high, so
  // the one-tile map repeats downwards.
  std::vector<DWORD> aCols;
  int nWidth = 0;
  for (const RecordingPlane::TileDraw& d : plane.m_aDraws) {
    if (d.y != 0) continue;
    aCols.push_back(d.dwValue);
    nWidth += d.width;
  }
  EXPECT_EQ(aCols, (std::vector<DWORD>{16, 17, 18, 19, 0, 1, 2}));
  EXPECT_EQ(nWidth, 200);
  ASSERT_FALSE(plane.m_aDraws.empty());
  // Window 530..729: column 16 starts at 512, so it draws from 18 with width 14; columns 17 to 19
  // and 0 to 1 add 5 * 32; column 2 adds 26, for 14 + 160 + 26 = 200.
  EXPECT_EQ(plane.m_aDraws[0].srcLeft, 530 - 16 * 32);
  EXPECT_EQ(plane.m_aDraws[0].x, 0);
  // A hidden plane draws nothing.
  plane.m_aDraws.clear();
  plane.SetFlag(PLANE_FLAG_HIDDEN);
  plane.Draw(&page);
  EXPECT_TRUE(plane.m_aDraws.empty());
}

TEST(Plane, SetNamesFillSlotsInOrder) {
  CBareTrov trov;
  CWorldWriter w;
  WorldWriterPlane& main = w.AddPlane("main", 2, 2, 32, 32);
  main.dwFlags = PLANE_FLAG_MAIN;
  main.sSetNames = "ONE,TWO  THREE";
  main.dwNumSetNames = 3;
  // Names stop at the NUL; the plane finds no sets until the image manager
  // has them, but the text is walked whole without error.
  ASSERT_TRUE(trov.GetWorldMgr()->Load(w.Build().data(), DWORD(w.Build().size())));
  CPlane* pPlane = trov.GetWorldMgr()->GetMainPlane();
  ASSERT_NE(pPlane, nullptr);
  // Slots out of range, 128 and -1, also return null.
  EXPECT_EQ(pPlane->GetImageSet(0), nullptr);
  EXPECT_EQ(pPlane->GetImageSet(128), nullptr);
  EXPECT_EQ(pPlane->GetImageSet(-1), nullptr);
  // A tile whose slot holds no set fails validation with a report line.
  pPlane->SetValue(1, 0, 0x00020004);
  // The buffer starts out non-empty, so a pass shows that the report was reset to an empty string.
  char report[512] = "x";
  EXPECT_FALSE(trov.GetWorldMgr()->ValidateMapTiles(report));
  // The report names set 2 for the value 0x00020004, so the set slot comes from the upper 16 bits.
  EXPECT_STREQ(report, "Plane main: Bad map image set value (2) at 1,0\n");
  pPlane->SetValue(1, 0, PLANE_TILE_FILLER);
  EXPECT_TRUE(trov.GetWorldMgr()->ValidateMapTiles(report));
  EXPECT_STREQ(report, "");
}

TEST(Plane, ArchiveRoundTripAndAnotherMapSizeFails) {
  CBareTrov trov;
  gwtest::TempDir dir;
  CPlane plane(&trov, 0, 0);
  ASSERT_TRUE(plane.Init(8, 4, 32, 32, 100, 100, &kView200, "stored"));
  plane.SetFlag(PLANE_FLAG_MAIN);
  plane.SetValue(3, 2, 0x00010002);
  plane.SetPosition(150, 20);
  CFileArchiver out;
  out.Init(dir.File("plane").c_str(), 0, 0);
  ASSERT_TRUE(out.Open());
  EXPECT_EQ(plane.Archive(&out, 4, 0, 0), 1);
  EXPECT_EQ(plane.Archive(&out, 9, 0, 0), 1);
  out.Close();
  // Within this size, 8 * 4 * 4 matches 8 columns by 4 rows of 4-byte tile values.
  EXPECT_EQ(out.GetSize(), 4u * 4 + 16 + 5 * 4 + 4 + 8 * 4 * 4 + 128);

  CPlane same(&trov, 0, 0);
  ASSERT_TRUE(same.Init(8, 4, 32, 32, 100, 100, &kView200, "other"));
  CFileArchiver in;
  // Opened with 1 where the writer used 0, this archiver reads the file back.
  in.Init(dir.File("plane").c_str(), 1, 0);
  ASSERT_TRUE(in.Open());
  EXPECT_EQ(same.Archive(&in, 7, 0, 0), 1);
  in.Close();
  EXPECT_STREQ(same.GetName(), "stored");
  EXPECT_EQ(same.GetValue(3, 2), 0x00010002u);
  EXPECT_EQ(same.GetPositionX(), 150);

  CPlane other(&trov, 0, 0);
  ASSERT_TRUE(other.Init(4, 4, 32, 32, 100, 100, &kView200, "small"));
  other.SetValue(0, 0, 7);
  CFileArchiver in2;
  in2.Init(dir.File("plane").c_str(), 1, 0);
  ASSERT_TRUE(in2.Open());
  // Reading a map stored at 8 x 4 into a 4 x 4 plane fails and leaves the plane's tile and name as
  // they were.
  EXPECT_EQ(other.Archive(&in2, 7, 0, 0), 0);
  in2.Close();
  EXPECT_EQ(other.GetValue(0, 0), 7u);
  EXPECT_STREQ(other.GetName(), "small");
  EXPECT_EQ(other.Archive(nullptr, 7, 0, 0), 0);
}

}  // namespace
