// The play screen in the real game: a new game of a fresh profile (start
// level 1) enters state 4 by the new-game command, as the title's button
// will send it, and the window shows level 1 with its town; once the level
// begins, the mayor comes on and greets the player in his bubble.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/LogicLinks.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TipMgr.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayRegister.h"
#include "game/play/RadiusPart.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/BaseState.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/HouseSprites.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "game/sim/RadiusMgr.h"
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

typedef gwtest::CPlayLogicLinks CPlayLogicLinks;

class PlayWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnCommands;
    Screens_Register();
    PlotLogics_Install();
    PlayState_Register();
    RadiusPart_Install();
    g_pLogicLinks = &m_Logic;
  }
  void TearDown() override {
    g_GameApp.Term();
    RadiusPart_Uninstall();
    g_pLogicLinks = nullptr;
    PlayState_Unregister();
    Screens_Unregister();
  }

  // Starts the game and a new game of level 1, and lets the player in.
  void StartLevelOne() {
    ASSERT_EQ(1, gwtest::StartGame());
    for (int i = 0; i < 4; i++) Frame();
    PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
    for (int i = 0; i < 8; i++) Frame();
    ASSERT_NE(nullptr, g_pPlayState);
  }
  void Save(const gwtest::WindowShot& shot, const char* sName) {
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName);
  }

  CPlayLogicLinks m_Logic;
};

TEST_F(PlayWindowTest, ANewGameShowsLevelOneWithItsTown) {
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_NE(nullptr, GameWindow());
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_TRUE(g_User.IsValid()) << "start-up made the first profile";
  ASSERT_EQ(1, g_User.GetHighestUnlockedLevel());

  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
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

TEST_F(PlayWindowTest, AConstructionOnLevelOneShowsTheTruckTheMeterTheFramesAndThenTheHouse) {
  StartLevelOne();
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  for (int i = 0; i < 80 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
  ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
  // Level 1's tutorial hands the lots over; it is not built yet, so the
  // test lets go of the map as skipping it would.
  g_MapMgr.ClearIgnoreMouseEvents();
  g_MapMgr.ClearNoSelectOnAllPlots();
  CMapPlot* pLot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pLot; i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() == 0 && p->IsOwnedByPlayer() && p->GetState() == 0) pLot = p;
  }
  ASSERT_NE(nullptr, pLot);
  for (int i = 0; i < 4; i++) Frame();
  const gwtest::WindowShot before = gwtest::CaptureWindow(GameWindow());
  int nModel = 1;
  while (nModel <= 6 && !pLot->CanStartConstructJob(nModel)) nModel++;
  ASSERT_LE(nModel, 6);
  ASSERT_EQ(1, pLot->StartConstructJob(nModel));

  // The truck on its way.
  CSprite* pTruck = nullptr;
  for (int i = 0; i < 40 && !pTruck; i++) {
    Frame();
    pTruck = Utils_GetSpriteWithIDAndLogicState(PLOT_TRUCK_SPRITE_ID, PLOT_TRUCK_STATE_DRIVE);
  }
  ASSERT_NE(nullptr, pTruck);
  for (int i = 0; i < 8; i++) Frame();
  const int xTruck = pTruck->GetX(), yTruck = pTruck->GetY();
  const gwtest::WindowShot driving = gwtest::CaptureWindow(GameWindow());
  Save(driving, "house-truck.ppm");
  EXPECT_GT(gwtest::Changed(before, driving, xTruck - 12, yTruck - 12, xTruck + 12, yTruck + 12), 40) << "the truck shows";

  // Half built: the construction frames over the lot and the job meter
  // above it.
  for (int i = 0; i < 2000 && (!pLot->IsJobStarted() || pLot->GetJobCompletionPercent() < 50); i++) Frame();
  ASSERT_GE(pLot->GetJobCompletionPercent(), 50);
  for (int i = 0; i < 4; i++) Frame();
  const gwtest::WindowShot building = gwtest::CaptureWindow(GameWindow());
  Save(building, "house-building.ppm");
  CSprite* pMeter = g_Trov.GetDynamicMgr()->GetSpriteFromBrand(pLot->GetSprites().GetBrand(CHouseSprites::JOB));
  ASSERT_NE(nullptr, pMeter);
  EXPECT_FALSE(pMeter->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_GT(gwtest::Changed(before, building, pMeter->GetX() - 10, pMeter->GetY() - 10, pMeter->GetX() + 10,
                    pMeter->GetY() + 10),
            60)
      << "the job meter shows";
  const int x = pLot->GetMapX(), y = pLot->GetMapY();
  EXPECT_GT(gwtest::Changed(before, building, x - 30, y - 30, x + 30, y + 25), 600) << "the frames show";

  // Finished: the house stands on the lot, the meter is gone.
  for (int i = 0; i < 2000 && pLot->GetJobType() != JOBTYPE_NONE; i++) Frame();
  ASSERT_EQ(nModel, pLot->GetHouseModel());
  for (int i = 0; i < 40; i++) Frame();
  const gwtest::WindowShot built = gwtest::CaptureWindow(GameWindow());
  Save(built, "house-built.ppm");
  EXPECT_TRUE(pMeter->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_GT(gwtest::Changed(before, built, x - 30, y - 30, x + 30, y + 25), 600) << "the house shows";

  // Selecting the new house shows no radius; a Zen Park on another lot
  // shows its reach as a green ring around its appeal centre.
  g_MapMgr.SetSelectedPlot(pLot);
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_FALSE(g_RadiusMgr.IsActivated());
  CMapPlot* pPark = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pPark; i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p != pLot && p->GetHouseModel() == 0) pPark = p;
  }
  ASSERT_NE(nullptr, pPark);
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(pPark, HOUSE_MODEL_ZENPARK, PLAYER_OWNER_ID));
  g_nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
  g_MapMgr.DrawPlotToScreen(pPark);
  g_MapMgr.SetSelectedPlot(pPark);
  for (int i = 0; i < 24; i++) Frame();
  ASSERT_EQ(RADIUS_SELECTED, g_RadiusMgr.GetRadiusType());
  const gwtest::WindowShot reach = gwtest::CaptureWindow(GameWindow());
  Save(reach, "house-radius.ppm");
  const int xc = pPark->GetMapX(), yc = pPark->GetMapY() + 32;
  const Rgb rim = reach.At(xc, yc + 45);
  EXPECT_GT(rim[1], rim[0]) << "the ring below the park is green";
  EXPECT_GT(gwtest::Changed(built, reach, xc - 170, yc - 5, xc - 150, yc + 5), 20) << "the ring reaches 170 px";
  g_StateMgr.Term();
}

// The play screen as the program puts it together: the bar, the goals, the
// people, their talk and the tips.
class PlayGreetingTest : public PlayWindowTest {
 protected:
  void SetUp() override {
    PlayWindowTest::SetUp();
    if (IsSkipped()) return;
    PersonLogics_Register();
    TipArrowLogic_Register();
    GoalLogics_Install();
    Bar_InstallLogics();
    Bar_RegisterPlayPart();
    PlayGoals_Install();
    PlayHints_Install();
  }
  void TearDown() override {
    PlayWindowTest::TearDown();
    PlayHints_Uninstall();
    Bar_UnregisterPlayPart();
    g_PlayParts.pGoals = nullptr;
    g_pGoalLinks = nullptr;
    TipArrowLogic_Unregister();
    PersonLogics_Unregister();
  }
};

TEST_F(PlayGreetingTest, TheMayorGreetsThePlayerWhenLevelOneBegins) {
  ASSERT_EQ(1, gwtest::StartGame());
  for (int i = 0; i < 4; i++) Frame();
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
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
  for (int i = 0; i < 400 && !Utils_GetSpriteWithIDAndLogicState(PLAYSPRITE_MAYOR_BUBBLE, PLAYLOGIC_SHOWN); i++)
    Frame();
  ASSERT_NE(nullptr, Utils_GetSpriteWithIDAndLogicState(PLAYSPRITE_MAYOR_BUBBLE, PLAYLOGIC_SHOWN))
      << "the bubble is open";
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
