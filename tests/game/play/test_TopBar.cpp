// The top bar on the real engine core: which sprites each level and mode
// shows, the deadline bar's picture and length by the time left, the appeal
// number's sign and smiley, the goal checks placed by the font hook, the
// goal line's size and the bar's saved word.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/play/PlayState.h"
#include "game/play/SpriteNum.h"
#include "game/play/TopBar.h"
#include "game/sim/LevelMgr.h"
#include "tests/game/sim/MapTestEnv.h"

namespace {

// Fixture on the map test environment. SetUp fills the three image sets the bar draws from: meter
// pictures 1 to 5 at 100 px wide, number pictures 0 to 15 and icons 1 to 7. It zeroes the appeal
// and level timer so every case starts from the same values. TearDown ends the bar before
// uninstalling its logics, then restores level 1 and zeroes both values again.
class TopBarTest : public maptest::MapTest {
 protected:
  void SetUp() override {
    TopBar_Install();  // the bar's logics join the game's list first
    MapTest::SetUp();
    // The meter's 100 px width is why the deadline test expects a right clip edge of x - 50 +
    // percent: the left end lies half the width left of the sprite's x.
    for (int n = 1; n <= 5; n++) ASSERT_NE(m_Trov.GetImageMgr()->AddImage(100, 12, "GAME_BAR_OPP_METER", n, 1), nullptr);
    for (int n = 0; n <= 15; n++) ASSERT_NE(m_Trov.GetImageMgr()->AddImage(10, 16, "GAME_TOPBAR_NUMBERS", n, 1), nullptr);
    for (int n = 1; n <= 7; n++) ASSERT_NE(m_Trov.GetImageMgr()->AddImage(16, 16, "GAME_TOPBAR_ICONS", n, 1), nullptr);
    g_nAppeal = 0;
    g_dwLevelTimer = 0;
  }
  void TearDown() override {
    g_TopBar.Term();
    TopBar_Uninstall();
    g_nLevel = 1;
    g_nAppeal = 0;
    g_dwLevelTimer = 0;
    MapTest::TearDown();
  }
  // Keeps the level globals and the level manager in step; every test calls it before
  // g_TopBar.Init.
  void Level(int nLevel, int nMode = 0) {
    g_nLevel = nLevel;
    g_nPlayMode = nMode;
    g_LevelMgr.SetLevel(nLevel, nMode);
  }
  static void Pass() { g_Trov.GetDynamicMgr()->Update(0); }
  // Looks the sprite up by id in the engine. A sprite removed by Term still counts until the next
  // Pass, so each Term below is followed by Pass before checking.
  static bool Has(DWORD dwID) { return g_Trov.GetDynamicMgr()->GetDynamicFromID(dwID) != nullptr; }
  static CSprite* Get(DWORD dwID) { return g_Trov.GetDynamicMgr()->GetSpriteFromID(dwID); }
};

// The meter, deadline bar and notch come together from level 4, with earnings. The appeal number
// and smiley are added from level 5. Mode 1 on level 1 shows only the appeal, smiley and time.
TEST_F(TopBarTest, SpritesByLevelAndMode) {
  struct Case {
    int nLevel, nMode;
    bool bMeter, bEarnings, bAppeal, bTime;
  } cases[] = {
      {1, 0, false, false, false, false}, {3, 0, false, false, false, false}, {4, 0, true, true, false, false},
      {5, 0, true, true, true, false},    {18, 0, true, true, true, false},   {1, 1, false, false, true, true},
  };
  for (const Case& c : cases) {
    Level(c.nLevel, c.nMode);
    ASSERT_TRUE(g_TopBar.Init(c.nMode)) << c.nLevel;
    Pass();
    const std::string sWhat = "level " + std::to_string(c.nLevel) + " mode " + std::to_string(c.nMode);
    EXPECT_EQ(Has(TOPBAR_ID_METER), c.bMeter) << sWhat;
    EXPECT_EQ(Has(TOPBAR_ID_DEADLINE_BAR), c.bMeter) << sWhat;
    EXPECT_EQ(Has(TOPBAR_ID_NOTCH), c.bMeter) << sWhat;
    EXPECT_EQ(g_TopBar.GetEarningsNum() != nullptr, c.bEarnings) << sWhat;
    EXPECT_EQ(g_TopBar.GetAppealNum() != nullptr, c.bAppeal) << sWhat;
    EXPECT_EQ(Has(TOPBAR_ID_SMILEY), c.bAppeal) << sWhat;
    EXPECT_EQ(g_TopBar.GetTimeNum() != nullptr, c.bTime) << sWhat;
    for (int i = 0; i < TOPBAR_NUM_GOAL_SLOTS; i++) EXPECT_NE(g_TopBar.GetGoalCheckBrand(i), 0u) << sWhat;
    g_TopBar.Term();
    Pass();
    // The loop checks every id from TOPBAR_ID_METER through TOPBAR_ID_SMILEY, so these ids are
    // expected to be consecutive.
    for (DWORD dwID = TOPBAR_ID_METER; dwID <= TOPBAR_ID_SMILEY; dwID++) EXPECT_FALSE(Has(dwID)) << sWhat;
  }
  EXPECT_FALSE(g_TopBar.Init(2)) << "no layout for another mode";
}

TEST_F(TopBarTest, DeadlineBarByTimeLeft) {
  Level(12);
  ASSERT_TRUE(g_TopBar.Init(0));
  Pass();
  CSprite* pBar = Get(TOPBAR_ID_DEADLINE_BAR);
  ASSERT_NE(pBar, nullptr);
  const DWORD dwLimit = g_LevelMgr.GetLevelTimer();
  ASSERT_GT(dwLimit, 0u);
  struct Case {
    int nPercent;
    int nImage;
  } cases[] = {{100, 2}, {25, 2}, {24, 4}, {10, 4}, {9, 5}, {1, 5}};
  for (const Case& c : cases) {
    // The 64-bit product keeps limit times percent from wrapping before the division by 100.
    g_dwLevelTimer = DWORD(uint64_t(dwLimit) * c.nPercent / 100);
    Pass();
    EXPECT_EQ(pBar->GetImageNum(), c.nImage) << c.nPercent << "%";
    EXPECT_FALSE(pBar->IsDrawFlagSet(VISUAL_HIDDEN)) << c.nPercent << "%";
    // The bar's right edge: its left end plus the share of its width.
    EXPECT_EQ(pBar->GetClipRect().right, pBar->GetX() - 50 + c.nPercent) << c.nPercent << "%";
  }
  g_dwLevelTimer = 0;
  Pass();
  EXPECT_TRUE(pBar->IsDrawFlagSet(VISUAL_HIDDEN)) << "nothing left at 0 ms";
  // A timer whose hundredfold passes 32 bits still gives its share.
  g_dwLevelTimer = dwLimit + 50000000u;
  Pass();
  EXPECT_EQ(pBar->GetImageNum(), 2);
  EXPECT_EQ(pBar->GetClipRect().right, pBar->GetX() + 50);
}

// Each case gives appeal, prefix picture and smiley: -35 shows prefix 15 and smiley 4; 0 shows no
// prefix, the text "0" and smiley 3; 12 shows prefix 14 and smiley 2. The text holds only the
// magnitude after "P".
TEST_F(TopBarTest, AppealSignSmileyAndSplash) {
  Level(6);
  ASSERT_TRUE(g_TopBar.Init(0));
  Pass();
  CSpriteNum* pAppeal = g_TopBar.GetAppealNum();
  ASSERT_NE(pAppeal, nullptr);
  struct Case {
    int nAppeal, nPrefix, nSmiley;
  } cases[] = {{-35, 15, 4}, {0, -1, 3}, {12, 14, 2}};
  for (const Case& c : cases) {
    g_nAppeal = c.nAppeal;
    // Update copies g_nAppeal into the number and Pass lays it out, so the first sprite's picture
    // is read only after both.
    g_TopBar.Update();
    Pass();
    EXPECT_EQ(pAppeal->GetNumber(), c.nAppeal);
    char sText[64];
    pAppeal->FormatText(sText);
    if (c.nPrefix < 0) {
      EXPECT_FALSE(pAppeal->IsFlagSet(SPRITENUM_FLAG_PREFIX));
      EXPECT_STREQ(sText, "0");
    } else {
      EXPECT_TRUE(pAppeal->IsFlagSet(SPRITENUM_FLAG_PREFIX));
      EXPECT_EQ(pAppeal->GetFirstSprite()->GetImageNum(), c.nPrefix) << c.nAppeal;
      EXPECT_EQ(std::string(sText), "P" + std::to_string(c.nAppeal < 0 ? -c.nAppeal : c.nAppeal));
    }
    EXPECT_EQ(Get(TOPBAR_ID_SMILEY)->GetImageNum(), c.nSmiley) << c.nAppeal;
  }
}

TEST_F(TopBarTest, FontHookPlacesChecksOnTheTextPass) {
  Level(6);
  ASSERT_TRUE(g_TopBar.Init(0));
  for (int i = 0; i < TOPBAR_NUM_GOAL_SLOTS; i++) ASSERT_TRUE(g_TopBar.SetGoalCheckSpriteX(i, -100));
  CTopBarCharHandler hook;
  hook.Init(&g_TopBar);
  // Feeds one character at x pixels, passed in 1/64 units, with the given alpha. It returns
  // whether the hook asked the font to skip the glyph.
  auto Char = [&](unsigned long ch, int x, BYTE alpha) {
    int index = 0, x64 = x * 64, y64 = 0;
    hook.m_nAlpha = alpha;
    hook.m_bSkipNextGlyph = 0;
    EXPECT_FALSE(hook.Draw(ch, index, x64, y64)) << "the font goes on with the character";
    return hook.m_bSkipNextGlyph != 0;
  };
  auto X = [](int nSlot) { return g_Trov.GetDynamicMgr()->GetSpriteFromBrand(g_TopBar.GetGoalCheckBrand(nSlot))->GetX(); };
  // Alpha 128 counts as the shadow pass: the glyph is skipped, but no check moves.
  EXPECT_TRUE(Char('#', 501, 128)) << "the shadow pass skips the glyph";
  EXPECT_EQ(X(0), -100) << "and places nothing";
  EXPECT_TRUE(Char('#', 500, 255));
  EXPECT_FALSE(Char('B', 510, 255));
  EXPECT_TRUE(Char('#', 700, 255));
  // A '#' drawn at 500 puts slot 0's check at 506, six pixels right; the one at 700 gives 706. 'B'
  // is drawn normally and takes no slot.
  EXPECT_EQ(X(0), 506);
  EXPECT_EQ(X(1), 706);
  EXPECT_EQ(X(2), -100);
  // Two '#' marks were placed, so the hook stands at slot 2 and slot 2 is still at -100.
  EXPECT_EQ(hook.GetSlot(), 2);
  EXPECT_FALSE(g_TopBar.SetGoalCheckSpriteX(4, 10));
  EXPECT_FALSE(g_TopBar.SetGoalCheckSpriteX(-1, 10));
}

TEST_F(TopBarTest, GoalLineSizeByLength) {
  // Lengths 0 to 86 give size 800, 87 to 112 give 775, and 113 or more give 725.
  const std::pair<size_t, int> cases[] = {{0, 800}, {86, 800}, {87, 775}, {112, 775}, {113, 725}, {250, 725}};
  for (auto& c : cases) EXPECT_EQ(CTopBar::GetGoalTextSize(c.first), c.second) << c.first;
}

TEST_F(TopBarTest, SavedWordRebuildsTheLayout) {
  Level(1, 1);
  ASSERT_TRUE(g_TopBar.Init(1));
  unsigned char rec[8] = {};
  // The bar's record is one 4-byte word; loading it alone brings back mode 1 and its time number.
  ASSERT_EQ(g_TopBar.Save(rec), rec + 4);
  g_TopBar.Term();
  Pass();
  EXPECT_EQ(g_TopBar.GetTimeNum(), nullptr);
  ASSERT_EQ(g_TopBar.Load(rec), rec + 4);
  EXPECT_EQ(g_TopBar.GetMode(), 1);
  EXPECT_NE(g_TopBar.GetTimeNum(), nullptr);
  // 65000 ms is one minute five seconds, which the time number writes as "01:05".
  g_dwLevelTime = 65000;
  g_TopBar.Update();
  char sText[64];
  g_TopBar.GetTimeNum()->FormatText(sText);
  EXPECT_STREQ(sText, "01:05");
  EXPECT_EQ(g_TopBar.Save(nullptr), nullptr);
  EXPECT_EQ(g_TopBar.Load(nullptr), nullptr);
  g_dwLevelTime = 0;
}

}  // namespace
