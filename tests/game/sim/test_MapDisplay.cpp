// The picture of the town on the engine's surfaces: the background loaded
// from the archive, buildings painted with their owner's picture, paint only
// on the player's, landscaping on any, nothing under construction, plots
// erased back to the background, and the map's saved record.
#include <cstring>

#include "MapTestEnv.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/HouseJob.h"

using namespace maptest;

namespace {

// The background picture is 400 x 300; SetUp uses it for both the dummy map set and the PNG, so
// the whole picture is known pixel by pixel.
const int kW = 400, kH = 300;
// Packs the low byte of x into red and of y into green, over a fixed blue, so any spot of the
// background has one exact colour to compare against; (37, 201) gives 0x25C940.
uint32_t Background(int x, int y) { return (uint32_t(x & 0xFF) << 16) | (uint32_t(y & 0xFF) << 8) | 0x40; }
// Four distinct colours, so a pixel tells which picture covered it: the town owner's house (index
// 0), the player's (index 1), paint (index 2) and landscaping (index 2).
const uint32_t kTown = 0x0000AA, kPlayer = 0x00AA00, kPaint = 0xAA0000, kLand = 0xAAAA00;

// Save and Load are checked against exactly this many bytes, and the bad-record offsets below are
// counted inside it.
static_assert(MAP_RECORD_BYTES == 11512, "the map's record is 11,512 bytes");

class MapDisplayTest : public MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    MakeSet("GAME_DUMMY_MAPS", {0, 1}, kW, kH);
    MakeSet("GAME_MAP_TITLE", {0, 1}, 8, 8);
    Solid("GAME_HOUSES_MODELS_NORMAL_HOUSE1", 0, 20, kTown);
    Solid("GAME_HOUSES_MODELS_NORMAL_HOUSE1", 1, 20, kPlayer);
    Solid("GAME_HOUSES_MODELS_NORMAL_HOUSE1_PAINT", 2, 10, kPaint);
    // Index 1 gets a colour that no check expects: the checks at plot 1 see kLand, so the
    // landscaping drawn is the index 2 picture.
    Solid("GAME_HOUSES_MODELS_NORMAL_HOUSE1_LANDSCAPE", 1, 4, 0x123456);
    Solid("GAME_HOUSES_MODELS_NORMAL_HOUSE1_LANDSCAPE", 2, 4, kLand);
    Files({{"MAPS/PLOTS/T.ZIF", PlotFile({{100, 100, 0, {}}, {250, 100, 0, {}}, {100, 220, 0, {}}})},
           {"MAPS/LAYOUTS/T.ZIF", "[Plot 1]\nModel=1\n[Plot 2]\nModel=1\nOwner=1\n[Plot 3]\nModel=1\n"},
           {"MAPS/IMAGES/BKGNDS/BG.PNG", MakePng(kW, kH, Background)},
           {"MAPS/IMAGES/BKGNDS/BG.JPG", "not a picture"},
           {"MAPS/IMAGES/BKGNDS/ONLYJPG.JPG", "not a picture"}});
  }
  // Adds one nSize-square picture at index n of the named set and fills it; ASSERT_NE only returns
  // from this helper, so a failed add still lets the test run on.
  void Solid(const char* sSet, int n, int nSize, uint32_t rgb) {
    CImage* p = m_Trov.GetImageMgr()->AddImage(nSize, nSize, sSet, n, 1);
    ASSERT_NE(nullptr, p);
    FillImage(p, rgb);
  }
  CImage* Picture() { return g_MapMgr.GetDisplay().GetPicture(); }
};

// For (500, 300) nothing is cut: x - 73 to x + 73, y - 74 to y + 75. At (60, 50) the left edge is
// cut to 0 and the top to 35. At (1000, 600) the erase rectangle's right edge stops at 1023 while
// the screen's stops at 1024, and only the screen's bottom is cut, to 632.
TEST(MapDisplayRects, EraseAndShowRectanglesAreClippedToTheMapAndAboveTheBar) {
  struct Case {
    int x, y;
    RECT erase, screen;
  } cases[] = {
      {60, 50, {0, 35, 133, 125}, {0, 35, 133, 125}},
      {1000, 600, {927, 526, 1023, 675}, {927, 526, 1024, 632}},
      {500, 300, {427, 226, 573, 375}, {427, 226, 573, 375}},
  };
  for (const Case& c : cases) {
    const RECT e = CMapDisplay::GetPlotEraseRect(c.x, c.y), s = CMapDisplay::GetPlotScreenRect(c.x, c.y);
    EXPECT_EQ(c.erase.left, e.left);
    EXPECT_EQ(c.erase.top, e.top);
    EXPECT_EQ(c.erase.right, e.right);
    EXPECT_EQ(c.erase.bottom, e.bottom);
    EXPECT_EQ(c.screen.left, s.left);
    EXPECT_EQ(c.screen.top, s.top);
    EXPECT_EQ(c.screen.right, s.right);
    EXPECT_EQ(c.screen.bottom, s.bottom) << c.x << "," << c.y;
  }
}

TEST_F(MapDisplayTest, BuildingsPaintAndLandscapingOnTheRealSurfaces) {
  // BG.JPG is not a picture, so this passes only if BG.PNG is the one read.
  ASSERT_TRUE(g_MapMgr.Init("Normal", "BG", "T", "T")) << "the PNG is taken before the JPG";
  EXPECT_STREQ("GAME_HOUSES_MODELS_NORMAL", g_MapMgr.GetHouseImageSet());
  EXPECT_STREQ("GAME_IMAGES_HOUSES_MODELS_NORMAL", g_MapMgr.GetDisplay().GetHouseImageFolder());
  EXPECT_TRUE(Utils_ExistSpriteID(MAP_SELECTION_SPRITE_ID));
  EXPECT_TRUE(Utils_ExistSpriteID(MAP_HOVER_SPRITE_ID));
  // 0x25C940, read from the background surface kept apart from the composed picture.
  EXPECT_EQ(Background(37, 201), PixelAt(g_MapMgr.GetDisplay().GetBackground(), 37, 201));
  // Plot 1 the town's, painted and landscaped; plot 2 the player's, painted;
  // plot 3 under construction.
  Plot(0)->GetHouse()->SetPaintColor(2);
  Plot(0)->GetHouse()->SetLandscaped(true);
  Plot(1)->GetHouse()->SetPaintColor(2);
  Plot(2)->GetJob()->Init(2, JOBTYPE_CONSTRUCT, 1, 1000, 1, false);
  ASSERT_TRUE(g_MapMgr.Draw(true));
  // The 4 px landscaping covers (100, 100), and 104 lies outside it but inside the 20 px house.
  EXPECT_EQ(kLand, PixelAt(Picture(), 100, 100)) << "landscaping on any owner's building";
  EXPECT_EQ(kTown, PixelAt(Picture(), 104, 100)) << "no paint on the town's house";
  // The 10 px paint covers 250, but not 258, which still shows the player's 20 px house.
  EXPECT_EQ(kPaint, PixelAt(Picture(), 250, 100));
  EXPECT_EQ(kPlayer, PixelAt(Picture(), 258, 100));
  EXPECT_EQ(Background(100, 220), PixelAt(Picture(), 100, 220)) << "only background under construction";
  EXPECT_EQ(1, m_Map.nTopBarDirty) << "plot 1 at x 100 lies under the top bar's corner, plot 2 at 250 not";
  EXPECT_GE(g_Trov.GetFixedMgr()->GetNumQueued(), 1) << "the picture is queued as the screen's background";
  EXPECT_EQ(1, m_Map.nTopBarDraws);
  // Erasing a plot brings the background back around it, and only there.
  ASSERT_TRUE(g_MapMgr.GetDisplay().ErasePlot(Plot(1)));
  EXPECT_EQ(Background(250, 100), PixelAt(Picture(), 250, 100));
  EXPECT_EQ(kLand, PixelAt(Picture(), 100, 100));
  Plot(2)->GetJob()->Term();
}

TEST_F(MapDisplayTest, MissingPicturesAndLongThemesFailTheMap) {
  EXPECT_FALSE(g_MapMgr.Init("Normal", "ONLYJPG", "T", "T")) << "a JPG that does not decode";
  EXPECT_FALSE(g_MapMgr.Init("Normal", "ABSENT", "T", "T"));
  EXPECT_FALSE(g_MapMgr.Init(std::string(38, 'N').c_str(), "BG", "T", "T")) << "a theme of 38 characters";
  EXPECT_TRUE(g_MapMgr.Init(std::string(37, 'N').c_str(), "BG", "T", "T"));
  // "GAME_IMAGES_HOUSES_MODELS_" is 26 characters, and 26 + 37 = 63; the 38-character theme above,
  // which would make 64, fails the init.
  EXPECT_EQ(63u, strlen(g_MapMgr.GetDisplay().GetHouseImageFolder()));
}

TEST_F(MapDisplayTest, RecordRoundTripsAndBadRecordsFailTheLoad) {
  ASSERT_TRUE(g_MapMgr.Init("Normal", "BG", "T", "T"));
  g_MapMgr.SetSelectedPlot(Plot(1));
  g_MapMgr.SetHoverPlot(Plot(2));
  g_MapMgr.SetIgnoreMouseEvents();
  // Eight spare bytes of 0xEE let the returned end show that Save writes exactly MAP_RECORD_BYTES
  // and no more.
  std::vector<BYTE> rec(MAP_RECORD_BYTES + 8, 0xEE);
  BYTE* pEnd = g_MapMgr.Save(rec.data(), rec.data() + rec.size());
  ASSERT_EQ(rec.data() + MAP_RECORD_BYTES, pEnd);
  EXPECT_EQ(nullptr, g_MapMgr.Save(rec.data(), rec.data() + MAP_RECORD_BYTES - 1));

  // Term removes the selection and hover markers, so their return after Load comes from the
  // record.
  g_MapMgr.Term();
  EXPECT_FALSE(Utils_ExistSpriteID(MAP_SELECTION_SPRITE_ID));
  ASSERT_EQ(rec.data() + MAP_RECORD_BYTES, g_MapMgr.Load(rec.data(), rec.data() + rec.size()));
  EXPECT_EQ(3, g_MapMgr.GetNumPlots());
  EXPECT_EQ(Plot(1), g_MapMgr.GetSelectedPlot());
  EXPECT_EQ(Plot(2), g_MapMgr.GetHoverPlot());
  EXPECT_TRUE(g_MapMgr.IsIgnoreMouseEvents());
  EXPECT_EQ(PLAYER_OWNER_ID, Plot(1)->GetOwner());
  EXPECT_TRUE(Utils_ExistSpriteID(MAP_SELECTION_SPRITE_ID)) << "the markers come back";
  EXPECT_TRUE(Utils_ExistSpriteID(MAP_HOVER_SPRITE_ID));
  std::vector<BYTE> again(MAP_RECORD_BYTES, 0);
  ASSERT_NE(nullptr, g_MapMgr.Save(again.data()));
  // A second save that matches byte for byte shows that Load restored every saved field.
  EXPECT_EQ(0, memcmp(rec.data(), again.data(), MAP_RECORD_BYTES));

  // Each bad value fails the load and leaves an empty map.
  const int kAfterPlots = 4 + MAP_MAX_PLOTS * PLOT_RECORD_SIZE;
  struct Case {
    const char* sWhat;
    int nOffset;
    int32_t nValue;
  } cases[] = {
      {"25 plots", 0, 25},
      {"a negative count", 0, -1},
      {"the cursor past the plots", kAfterPlots, 4},
      {"the selected plot past the plots", kAfterPlots + 4, 3},
      {"the hover plot below -1", kAfterPlots + 8, -2},
      {"a plot twice in the order", kAfterPlots + 12 + 4, -7},
      {"a plot index out of place", 4 + PLOT_RECORD_SIZE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sWhat);
    std::vector<BYTE> bad(rec.begin(), rec.begin() + MAP_RECORD_BYTES);
    int32_t v = c.nValue;
    // -7 is only a marker: entry 0's value is written into entry 1, so the same plot appears twice
    // in the order.
    if (c.nValue == -7) memcpy(&v, &bad[kAfterPlots + 12], 4);  // entry 1 := entry 0
    memcpy(&bad[c.nOffset], &v, 4);
    EXPECT_EQ(nullptr, g_MapMgr.Load(bad.data(), bad.data() + bad.size()));
    EXPECT_EQ(0, g_MapMgr.GetNumPlots());
    EXPECT_EQ(nullptr, g_MapMgr.GetSelectedPlot());
  }
  // The intact record, one byte short, is refused as well.
  EXPECT_EQ(nullptr, g_MapMgr.Load(rec.data(), rec.data() + MAP_RECORD_BYTES - 1)) << "a short record";
}

}  // namespace
