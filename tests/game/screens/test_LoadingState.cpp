// The loading screen: the bar's geometry and colour as items load, its
// repaint rate on the replaceable clock, swallowed commands and the callback
// that ends with the screen.
#include <gtest/gtest.h>

#include "ScreensTest.h"
#include "game/app/CommandIds.h"
#include "game/screens/LoadingState.h"

using namespace screenstest;

namespace {

typedef std::array<int, 3> Rgb;
const Rgb kBar = {15, 220, 0};
const Rgb kBlack = {0, 0, 0};

class LoadingTest : public ScreensTest {
 protected:
  CDirectSurf& Work() { return *m_Trov.Pages()->m_pWork; }
  Rgb At(int x, int y) { return Pixel(Work(), x, y); }
  // Loads n more items, far enough apart for each to repaint.
  void LoadItems(int n) {
    for (int i = 0; i < n; i++) {
      m_Clock.Advance(50);
      CLoadingState::LoadProgress(&m_Trov);
    }
  }
};

TEST_F(LoadingTest, BarGrowsWithTheItemsAndFillsItsRectangleAt680) {
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOADING));
  LoadItems(340);
  EXPECT_EQ(CLoadingState::GetPercent(), 50);
  // Left edge 330, right edge 330 + 182 + 1 (exclusive), rows 708..720.
  EXPECT_EQ(At(330, 708), kBar);
  EXPECT_EQ(At(512, 720), kBar);
  EXPECT_EQ(At(329, 714), kBlack);
  EXPECT_EQ(At(513, 714), kBlack);
  EXPECT_EQ(At(400, 707), kBlack);
  EXPECT_EQ(At(400, 721), kBlack);

  LoadItems(339);
  EXPECT_EQ(CLoadingState::GetPercent(), 99);
  EXPECT_EQ(At(330 + 360, 714), kBar);  // (int)(0.99 * 364) = 360
  EXPECT_EQ(At(330 + 361, 714), kBlack);

  LoadItems(1);
  EXPECT_EQ(CLoadingState::GetPercent(), 100);
  EXPECT_EQ(At(693, 720), kBar);
  EXPECT_EQ(At(694, 714), kBlack);
  EXPECT_EQ(At(693, 721), kBlack);

  // More items leave it full.
  LoadItems(50);
  EXPECT_EQ(CLoadingState::GetItemCount(), 730);
  EXPECT_EQ(At(693, 708), kBar);
  EXPECT_EQ(At(694, 708), kBlack);
}

TEST_F(LoadingTest, BarRectangleForPercentages) {
  struct Case {
    int nPercent, nRight;
  };
  const Case aryCases[] = {{-5, 331}, {0, 331}, {1, 334}, {50, 513}, {99, 691}, {100, 694}, {250, 694}};
  for (const Case& c : aryCases) {
    RECT rc;
    CLoadingState::GetProgressBarRect(c.nPercent, &rc);
    EXPECT_EQ(rc.left, 330) << c.nPercent;
    EXPECT_EQ(rc.top, 708) << c.nPercent;
    EXPECT_EQ(rc.bottom, 721) << c.nPercent;
    EXPECT_EQ(rc.right, c.nRight) << c.nPercent;
  }
  EXPECT_EQ(CLoadingState::GetProgressBarColor(32), 0xFF00DC0Fu);
  EXPECT_EQ(CLoadingState::GetProgressBarColor(24), 0xFF00DC0Fu);
  EXPECT_EQ(CLoadingState::GetProgressBarColor(8), 100u);
}

TEST_F(LoadingTest, CallbacksWithin50msRepaintOnce) {
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOADING));
  m_Clock.Advance(1000);
  EXPECT_EQ(CLoadingState::LoadProgress(&m_Trov), 1);
  EXPECT_EQ(At(330, 714), kBar);

  FillSurface(Work(), 0);
  m_Clock.Advance(30);
  CLoadingState::LoadProgress(&m_Trov);
  m_Clock.Advance(19);
  CLoadingState::LoadProgress(&m_Trov);
  EXPECT_EQ(At(330, 714), kBlack);  // 49 ms: not yet
  EXPECT_EQ(CLoadingState::GetItemCount(), 3);

  m_Clock.Advance(1);
  CLoadingState::LoadProgress(&m_Trov);
  EXPECT_EQ(At(330, 714), kBar);
  // The engine's loaders call it through the engine.
  FillSurface(Work(), 0);
  m_Clock.Advance(50);
  EXPECT_EQ(m_Trov.UpdateLoadProgressFunc(), 1);
  EXPECT_EQ(At(330, 714), kBar);
  EXPECT_EQ(CLoadingState::GetItemCount(), 5);
}

TEST_F(LoadingTest, CommandsPostedWhileLoadingAreSwallowed) {
  CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeTitleStandIn);
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOADING));
  struct Cmd {
    UINT nID;
    LPARAM lParam;
  };
  // Move to the title, quit, open the menu, back to the title, options.
  const Cmd aryCmds[] = {
      {GAMECMD_SETSTATE, GAMESTATE_TITLE}, {GAMECMD_QUIT, 0},   {GAMECMD_MENU, 0}, {GAMECMD_TITLE, 0},
      {GAMECMD_OPTIONSSTATE, 0},           {GAMECMD_NEWGAME, 0}};
  for (const Cmd& c : aryCmds) {
    EXPECT_EQ(g_GameMgr.OnCommand(0, c.nID, c.lParam), 1) << c.nID;
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_LOADING) << c.nID;
  }
  EXPECT_EQ(CountPostedMessages(), 0);
  EXPECT_EQ(CTitleStandIn::Entered(), 0);
}

TEST_F(LoadingTest, TheCallbackEndsWithTheLoadingScreen) {
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOADING));
  LoadItems(10);
  EXPECT_EQ(CLoadingState::GetItemCount(), 10);
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOGO));
  EXPECT_EQ(CLoadingState::GetItemCount(), 0);
  EXPECT_EQ(m_Trov.UpdateLoadProgressFunc(), 0);
  EXPECT_EQ(CLoadingState::GetItemCount(), 0);
  // Called anyway while another screen is current: counted, nothing drawn.
  FillSurface(Work(), 0);
  m_Clock.Advance(100);
  EXPECT_EQ(CLoadingState::LoadProgress(&m_Trov), 0);
  EXPECT_EQ(At(330, 714), kBlack);
  // A new loading screen counts from 0.
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOADING));
  EXPECT_EQ(CLoadingState::GetItemCount(), 0);
  LoadItems(1);
  EXPECT_EQ(CLoadingState::GetItemCount(), 1);
}

TEST_F(LoadingTest, RepaintRedrawsTheBarAtItsPercentage) {
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_LOADING));
  LoadItems(340);
  FillSurface(Work(), 0);
  EXPECT_EQ(Cur()->OnRePaint(true), 1);
  EXPECT_EQ(At(512, 714), kBar);
  EXPECT_EQ(At(513, 714), kBlack);
}

}  // namespace
