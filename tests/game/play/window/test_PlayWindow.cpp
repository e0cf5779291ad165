// The play screen in the real game: a new game of a fresh profile (start
// level 1) enters state 4 by the new-game command, as the title's button
// will send it, and the window shows level 1 with its town; once the level
// begins, the mayor comes on and greets the player in his bubble.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TipMgr.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;

using gwtest::Distance;
using gwtest::GameWindow;

class PlayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    m_Clock.SetAutoAdvance(1);
    setenv("GABLEWOOD2_RESOURCES", GW_GAME_DATA, 1);
    CGameMgr::ResetTermOnceForTests();
    WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
    Screens_Register();
    PlotLogics_Install();
    PlayState_Register();
  }
  void TearDown() override {
    g_GameApp.Term();
    PlayState_Unregister();
    Screens_Unregister();
  }
  // One frame of the game's loop: the frame, then the posted commands.
  void Frame() {
    m_Clock.Advance(25);
    g_GameMgr.OnUpdate();
    MSG m;
    while (TakePostedMessage(&m))
      if (m.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)m.wParam, m.lParam);
  }

  gwtest::ScopedGameFolders m_Folders;
  gwtest::FakeClock m_Clock{5000};
};

TEST_F(PlayWindowTest, ANewGameShowsLevelOneWithItsTown) {
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_NE(nullptr, GameWindow());
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_TRUE(g_User.IsValid()) << "start-up made the first profile";
  ASSERT_EQ(1, g_User.GetHighestUnlockedLevel());

  PostMessage(g_hWnd, WM_COMMAND, 40005, 0);  // new game
  for (int i = 0; i < 8; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  ASSERT_NE(nullptr, g_pPlayState);
  EXPECT_EQ(PLAYSUB_INTRO_LEVEL, g_pPlayState->GetSubState());
  EXPECT_EQ(1, g_nLevel);
  EXPECT_EQ(1, g_LevelMgr.GetLevel());
  ASSERT_GT(g_MapMgr.GetNumPlots(), 0);

  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/play-level1.ppm");
  ASSERT_EQ(1024, shot.w);
  ASSERT_EQ(768, shot.h);

  // The town's buildings stand on their lots on the screen.
  int nBuilt = 0, nShown = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() == 0) continue;
    nBuilt++;
    const Rgb on = shot.At(p->GetMapX(), p->GetMapY() + 10);
    const Rgb lot = shot.At(p->GetMapX() - 50, p->GetMapY() - 36);
    if (Distance(on, lot) > 30) nShown++;
  }
  EXPECT_GT(nBuilt, 0);
  EXPECT_EQ(nBuilt, nShown);
  // The play screen's menu button at the bottom right.
  const Rgb menu = shot.At(880, 653);
  const Rgb below = shot.At(880, 600);
  EXPECT_GT(Distance(menu, below), 30) << "the menu button shows";

  // Leaving ends the play state cleanly.
  g_StateMgr.Term();
  EXPECT_EQ(nullptr, g_pPlayState);
}

// The game as the program puts it together, with the people, their talk
// and the tips playing in the play screen.
class PlayGreetingTest : public PlayWindowTest {
 protected:
  void SetUp() override {
    PlayWindowTest::SetUp();
    if (IsSkipped()) return;
    PersonLogics_Register();
    TipArrowLogic_Register();
    PlayHints_Install();
  }
  void TearDown() override {
    PlayWindowTest::TearDown();
    PlayHints_Uninstall();
    TipArrowLogic_Unregister();
    PersonLogics_Unregister();
  }
};

TEST_F(PlayGreetingTest, TheMayorGreetsThePlayerWhenLevelOneBegins) {
  ASSERT_EQ(1, gwtest::StartGame());
  for (int i = 0; i < 4; i++) Frame();
  PostMessage(g_hWnd, WM_COMMAND, 40005, 0);  // new game
  for (int i = 0; i < 8; i++) Frame();
  ASSERT_NE(nullptr, g_pPlayState);
  ASSERT_EQ(PLAYSUB_INTRO_LEVEL, g_pPlayState->GetSubState());

  // The intro sign's Continue, as the sign will send it, begins the level.
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  for (int i = 0; i < 100 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
  ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
  EXPECT_FALSE(g_Person.IsTalking());
  const gwtest::WindowShot bare = gwtest::CaptureWindow(GameWindow());
  ASSERT_EQ(1024, bare.w);

  // The tips give the greeting once the mayor has been quiet a while; the
  // mayor of the first city stands at (960, 112), his large bubble opens to
  // his left.
  for (int i = 0; i < 400 && !Utils_GetSpriteWithIDAndLogicState(5703, 15); i++) Frame();
  ASSERT_NE(nullptr, Utils_GetSpriteWithIDAndLogicState(5703, 15)) << "the bubble is open";
  EXPECT_STREQ("Intro2", g_Person.GetTopicName());
  EXPECT_TRUE(g_Person.IsReallyTalking());
  const gwtest::WindowShot greeting = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) greeting.Save(std::string(sDir) + "/play-level1-greeting.ppm");
  EXPECT_GT(gwtest::Changed(bare, greeting, 900, 20, 1024, 210), 6000) << "the mayor";
  EXPECT_GT(gwtest::Changed(bare, greeting, 490, 45, 880, 185), 20000) << "the bubble";
  EXPECT_GT(gwtest::BubbleTextPixels(greeting, 500, 50, 870, 180), 400) << "the bubble's text";
  EXPECT_EQ(0, gwtest::BubbleTextPixels(bare, 500, 50, 870, 180));

  g_StateMgr.Term();
  EXPECT_EQ(nullptr, g_pPlayState);
}

}  // namespace
