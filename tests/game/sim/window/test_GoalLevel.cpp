// The first campaign level won by playing it on the real game with the
// content pack: the level's goals come from its record and file, the player
// picks empty lots on the map with the mouse and orders houses on them, the
// workers' trucks drive out and build them, and the goals tick off until the
// level's goals are all met.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/LogicLinks.h"
#include "game/app/StateMgr.h"
#include "game/screens/Screens.h"
#include "game/sim/GameStats.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "tests/game/app/GenericLogicsTestEnv.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

SDL_Window* GameWindow() {
  CZepGameWnd* pWnd = CZepGameWnd::GetGameWnd();
  return pWnd ? pWnd->GetNativeWindow() : nullptr;
}

// Nothing of its own on the screen, so the town is all there is; the play
// screen's frame (map, goals) is run by the test.
class CBlankState : public CBaseState {};
CZepGameState* MakeBlank() { return new CBlankState; }

class GoalLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    m_Clock.SetAutoAdvance(1);
    setenv("GABLEWOOD2_RESOURCES", GW_GAME_DATA, 1);
    CGameMgr::ResetTermOnceForTests();
    WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
    Screens_Register();
    PlotLogics_Install();
    GoalLogics_Install();
    CStateMgr::SetStateMaker(GAMESTATE_LOGO, MakeBlank);
    g_pLogicLinks = &m_Links;
    m_Links.nSubState = 2;
  }
  void TearDown() override {
    g_GoalMgr.Term();
    g_MapMgr.Term();
    g_Player.Term();
    g_LevelStats.Clear();
    g_GameStats.Clear();
    g_LevelMgr.Clear();
    g_pLogicLinks = nullptr;
    g_GameApp.Term();
    CStateMgr::SetStateMaker(GAMESTATE_LOGO, nullptr);
    Screens_Unregister();
  }
  // One frame of play: the town, then the goals, then the engine's sprites
  // (the trucks) as the game manager runs them. Frames of the longest step
  // the game manager takes keep the test short.
  void Frame() {
    m_Clock.Advance(100);
    g_MapMgr.Update();
    g_GoalMgr.Update();
    g_GameMgr.OnUpdate();
  }
  // Sets level 1 up as the play screen does: the level, its town, the
  // player's start, the goals.
  void StartLevel1() {
    g_nPlayMode = 0;
    g_nLevel = 1;
    ASSERT_TRUE(g_LevelMgr.Init(1, 0));
    ASSERT_TRUE(g_MapMgr.Init(g_LevelMgr.GetMapThemeString(), g_LevelMgr.GetMapImageRezString(),
                              g_LevelMgr.GetMapPlotRezString(), g_LevelMgr.GetMapLayoutRezString()));
    g_Player.Init();
    g_Player.AddMoney(g_LevelMgr.GetPlayerStartMoney(), false);
    g_Player.AddWorkers(g_LevelMgr.GetPlayerStartWorkers());
    g_Player.AddMaterials(g_LevelMgr.GetPlayerStartMaterials());
    for (int nModel = 1; nModel <= 30; nModel++)
      if (RD_IsBlueprintOwnedAtLevelStart(nModel, 1, 0)) g_Player.SetBlueprintOwned(nModel);
    g_LevelStats.Clear();
    ASSERT_TRUE(g_GoalMgr.Init());
    for (int i = 0; i < 4; i++) {
      int t, d1, d2;
      ASSERT_TRUE(g_LevelMgr.GetPlayerGoalInfo(i, t, d1, d2));
      g_GoalMgr.AddGoalFromRawData(t, d1, d2);
    }
    g_GoalMgr.ReadHiddenGoals();
    g_GoalMgr.UpdateMiniGoalSpriteText();
  }
  // Clicks an empty lot of the player's and orders the first house whose
  // blueprint the player holds, as the construct button does; false when
  // none can be built.
  bool OrderHouse() {
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (p->GetHouseModel() != 0 || p->GetOwner() != PLAYER_OWNER_ID || p->GetState() != 0) continue;
      g_MapMgr.OnLButtonDown(0, p->GetMapX(), p->GetMapY());
      g_MapMgr.OnLButtonUp(0, p->GetMapX(), p->GetMapY());
      if (g_MapMgr.GetSelectedPlot() != p) continue;
      for (int nModel = 1; nModel <= 6; nModel++)
        if (p->CanStartConstructJob(nModel)) return p->StartConstructJob(nModel) == 1;
    }
    return false;
  }

  gwtest::ScopedGameFolders m_Folders;
  gwtest::FakeClock m_Clock{5000};
  logictest::FakeLinks m_Links;
};

TEST_F(GoalLevelTest, TheFirstLevelIsWonByBuildingItsHouses) {
  Game_ReadStartupFile();
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  ASSERT_EQ(1, g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight));
  HD_Setup();
  StartLevel1();
  ASSERT_GT(g_GoalMgr.GetNumGoals(), 0);
  EXPECT_FALSE(g_GoalMgr.AreAllGoalsMet());
  char sLine[256];
  ASSERT_TRUE(g_GoalMgr.FillBarGoalText(sLine));
  std::printf("goal line at the start: \"%s\"\n", sLine);
  EXPECT_EQ(' ', sLine[0]);
  EXPECT_EQ('#', sLine[1]);

  // Build until the goals are met (each house: a click, the order, the
  // trucks' drive and the job), within the level's time.
  const DWORD dwLimit = g_LevelMgr.GetLevelTimer();
  const DWORD dwStart = g_dwGameTime;
  int nOrders = 0;
  while (!g_GoalMgr.AreAllGoalsMet() && g_dwGameTime - dwStart < dwLimit) {
    if (g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0) {
      ASSERT_TRUE(OrderHouse()) << "no house can be ordered after " << nOrders;
      nOrders++;
    }
    Frame();
  }
  EXPECT_TRUE(g_GoalMgr.AreAllGoalsMet());
  EXPECT_EQ(g_GoalMgr.GetNumGoals(), g_GoalMgr.GetNumGoalsMet());
  EXPECT_LT(g_dwGameTime - dwStart, dwLimit);
  EXPECT_EQ(nOrders, g_LevelStats.GetNumConstructs());
  EXPECT_TRUE(g_GoalMgr.AreAllGoalsMetExceptRent());
  std::printf("level 1 won after %u ms of play with %i houses\n", (unsigned)(g_dwGameTime - dwStart), nOrders);

  // The town shows the new houses.
  ASSERT_TRUE(g_MapMgr.GetDisplay().DrawPlots(&g_MapMgr));
  ASSERT_TRUE(g_MapMgr.GetDisplay().DrawToScreen());
  Frame();
  Frame();
  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/level1-won.ppm");
  EXPECT_EQ(1024, shot.w);
}

}  // namespace
