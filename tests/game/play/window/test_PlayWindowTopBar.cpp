// The top bar and the plot tab's menus in the real game on its window:
// level 1 of a new game shows the neighbourhood's title and its goal line
// with a check box before each goal and no deadline or earnings (the
// tutorial levels); a later campaign level adds the deadline meter, the
// career earnings and the appeal, and each level keeps its own bar whatever
// road led to it (the globe, a restart, a continued saved game); a Bank of
// the player's opens, through the map and the bar, the building menu with
// its Demolish button, its money meter and its plate under the bar.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/play/SpriteNum.h"
#include "game/play/TopBar.h"
#include "game/screens/GlobeCity.h"
#include "game/screens/Screens.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
using gwtest::GameWindow;

class PlayPartsWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnCommands;
    Screens_Register();
    PlotLogics_Install();
    GoalLogics_Install();
    PlayState_Register();
    PlayGoals_Install();
    TopBar_Install();
    Bar_InstallLogics();
    Bar_RegisterPlayPart();
    BarMenuBuilding_Register();
    BarMenuOffer_Register();
  }
  void TearDown() override {
    g_GameApp.Term();
    TopBar_Uninstall();
    for (int n = 1; n <= BARMENU_NUM_TYPES; n++) BarMenu_SetMaker(n, nullptr);
    Bar_UnregisterPlayPart();
    g_PlayParts.pGoals = nullptr;
    PlayState_Unregister();
    Screens_Unregister();
  }
  // The game's window, past its first frames.
  void OpenWindow() {
    ASSERT_EQ(1, gwtest::StartGame());
    ASSERT_NE(nullptr, GameWindow());
    // The sprite buttons' logic joins an engine once per program; the
    // engine here is new for each test.
    ZepGui_AddSpriteButtonLogic(&g_Trov);
    for (int i = 0; i < 4; i++) Frame();
  }
  // Campaign level n as a new game.
  void EnterLevel(int n) {
    g_nStartLevel = n;
    g_bUseSaveGameData = false;  // not the image an earlier test left
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
    for (int i = 0; i < 12; i++) Frame();
    ASSERT_NE(nullptr, g_pPlayState);
    ASSERT_EQ(n, g_nLevel);
  }
  // Light (goal text) pixels in a band of the bar.
  static int Light(const gwtest::WindowShot& shot, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int x = x0; x < x1; x++)
      for (int y = y0; y < y1; y++) {
        const Rgb c = shot.At(x, y);
        if (c[0] > 215 && c[1] > 215 && c[2] > 190) n++;
      }
    return n;
  }
  static CDynamic* Sprite(DWORD dwID) { return g_Trov.GetDynamicMgr()->GetDynamicFromID(dwID); }
  // Posts a command, then runs the frames.
  void Command(int nID, LPARAM lParam, int nFrames) {
    PostMessage(g_hWnd, WM_COMMAND, nID, lParam);
    for (int i = 0; i < nFrames; i++) Frame();
  }
  // Level n from its start within the game being played.
  void RestartAt(int n) {
    g_nLevel = n;
    Command(PLAYCMD_SETSUBSTATE, PLAYSUB_RESET, 12);
  }
  // The level passed and on to the globe (level choice open).
  void PassToGlobe() {
    g_bGlobeSelectLevel = true;  // as the mode box's level choice leaves it
    Command(45244, 0, 12);
    ASSERT_EQ(GAMESTATE_GLOBE, g_StateMgr.GetCurStateID());
  }
  // Level n chosen on the globe.
  void ChooseOnGlobe(int n) {
    Command(GLOBE_ID_LEVEL + n, 0, 16);
    ASSERT_NE(nullptr, g_pPlayState);
    ASSERT_EQ(n, g_nLevel);
  }
  // The title screen, then Continue.
  void LeaveAndContinue() {
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
    for (int i = 0; i < 4; i++) Frame();
    ASSERT_TRUE(CSaveGame::ExistValidSaveFile(0)) << "leaving play wrote the saved game";
    Command(43042, 0, 12);
  }
};

TEST_F(PlayPartsWindowTest, LevelOneShowsItsGoals) {
  OpenWindow();
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
  for (int i = 0; i < 12; i++) Frame();
  ASSERT_NE(nullptr, g_pPlayState);
  ASSERT_EQ(1, g_nLevel);

  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/topbar-level1.ppm");
  ASSERT_EQ(1024, shot.w);
  // No deadline meter, earnings or appeal on the first tutorial level.
  for (DWORD dwID : {29501u, 29504u, 29505u, 29508u}) EXPECT_EQ(Sprite(dwID), nullptr) << dwID;
  // The goal line in white across the right of the bar, and a check box
  // placed before each shown goal.
  EXPECT_GT(Light(shot, 480, 1024, 17, 32), 40) << "the goal line";
  int nGoals = 0;
  for (int i = 0; i < 4; i++) {
    CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(i);
    if (!pGoal || pGoal->GetType() == 0 || pGoal->IsHidden()) continue;
    nGoals++;
    CSprite* pCheck = g_Trov.GetDynamicMgr()->GetSpriteFromBrand(g_TopBar.GetGoalCheckBrand(i));
    ASSERT_NE(pCheck, nullptr);
    EXPECT_GT(pCheck->GetX(), 470) << "slot " << i;
    EXPECT_FALSE(pCheck->IsDrawFlagSet(VISUAL_HIDDEN));
    const Rgb box = shot.At(pCheck->GetX(), pCheck->GetY());
    const Rgb left = shot.At(pCheck->GetX() - 14, pCheck->GetY() + 10);
    EXPECT_GT(gwtest::Distance(box, left), 40) << "the check box shows at slot " << i;
  }
  EXPECT_GT(nGoals, 0);
  g_StateMgr.Term();
}

TEST_F(PlayPartsWindowTest, ALaterLevelShowsTheDeadlineEarningsAndAppeal) {
  OpenWindow();

  // A later campaign level: the deadline meter with its bar and notch, the
  // career earnings and the appeal with its smiley.
  EnterLevel(6);
  for (DWORD dwID : {29501u, 29502u, 29503u, 29504u, 29505u, 29508u}) EXPECT_NE(Sprite(dwID), nullptr) << dwID;
  ASSERT_NE(g_TopBar.GetEarningsNum(), nullptr);
  gwtest::WindowShot later = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) later.Save(std::string(sDir) + "/topbar-level6.ppm");
  CSprite* pBar = g_Trov.GetDynamicMgr()->GetSpriteFromID(29502);
  ASSERT_NE(pBar, nullptr);
  EXPECT_FALSE(pBar->IsDrawFlagSet(VISUAL_HIDDEN)) << "time is left";
  EXPECT_EQ(2, pBar->GetImageNum());
  // The earnings digits stand where the number is.
  EXPECT_GT(Light(later, 220, 310, 14, 32), 10) << "the earnings";
  // Each heading over its plate reads at a glance: light, warm letters on
  // the dark wood, as tall as a small line of text.
  struct Heading {
    const char* sName;
    int x0, x1;
  };
  for (const Heading& h : {Heading{"deadline", 12, 132}, Heading{"earnings", 202, 322}, Heading{"appeal", 365, 445},
                           Heading{"neighborhood goals", 474, 1034}}) {
    int nLetters = 0, nTop = 99, nBottom = -1;
    for (int y = 0; y < 18; y++)
      for (int x = h.x0; x < h.x1; x++) {
        const Rgb c = later.At(x, y);
        if (c[0] > 215 && c[1] > 190 && c[0] >= c[2] + 30) {
          nLetters++;
          nTop = std::min(nTop, y);
          nBottom = std::max(nBottom, y);
        }
      }
    EXPECT_GT(nLetters, 40) << "the " << h.sName << " heading in light letters";
    EXPECT_GE(nBottom - nTop, 7) << "the " << h.sName << " heading's letters are tall enough to read";
  }
  g_StateMgr.Term();
}

// Which of the bar's own sprites stand (removed ones not counted), by id.
std::string BarSprites() {
  std::string s;
  for (DWORD dwID = TOPBAR_ID_METER; dwID <= TOPBAR_ID_SMILEY; dwID++) {
    if (dwID == TOPBAR_ID_GOAL_CHECK) continue;
    int n = 0;
    CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
    for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite())
      if (p->GetID() == dwID && !p->IsFlagSet(DYN_REMOVE)) n++;
    if (n) s += std::to_string(dwID) + (n > 1 ? "x" + std::to_string(n) : std::string()) + " ";
  }
  return s;
}

// A level's bar as it stands in a new game of that level.
const char* const kTutorialBar = "";
const char* const kLevel4Bar = "29501 29502 29503 29504 ";
const char* const kFullBar = "29501 29502 29503 29504 29505 29508 ";

// The roads a player takes from one level to another: each level's bar
// shows only what that level shows, whatever level came before.
TEST_F(PlayPartsWindowTest, TheBarFollowsTheLevelOnEveryRoad) {
  OpenWindow();
  for (int n = 1; n <= 24; n++) g_User.SetLevelStatusIfBetter(n, LEVEL_PASSED);
  EnterLevel(25);
  ASSERT_EQ(kFullBar, BarSprites());

  // Level 25 passed and on to the globe; there level 1, then level 4.
  struct Pick {
    int nLevel;
    const char* sBar;
  };
  for (const Pick& pick : {Pick{1, kTutorialBar}, Pick{4, kLevel4Bar}, Pick{7, kFullBar}}) {
    SCOPED_TRACE(pick.nLevel);
    ASSERT_NO_FATAL_FAILURE(PassToGlobe());
    ASSERT_NO_FATAL_FAILURE(ChooseOnGlobe(pick.nLevel));
    EXPECT_EQ(pick.sBar, BarSprites());
    if (pick.nLevel == 1) {
      gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
      if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/topbar-level1-from-globe.ppm");
    }
  }

  // The level again from its start, then the city's previous level.
  RestartAt(7);
  EXPECT_EQ(kFullBar, BarSprites()) << "restarted";
  RestartAt(3);
  EXPECT_EQ(kTutorialBar, BarSprites()) << "level 3";
  g_StateMgr.Term();
}

// The bar's heading and goal line as the bar draws them: a star-upgrade
// goal reads as words ("2 two-star ..."), never as two numbers in a row,
// and a heading over two goals says goals, in either play mode.
TEST_F(PlayPartsWindowTest, TheHeadingAndGoalLineReadAsWords) {
  OpenWindow();
  struct Case {
    int nMode, nLevel;
    const char *sHeading, *sGoalWord;
  };
  for (const Case& c : {Case{0, 19, "Neighborhood Goals ", "two-star"}, Case{1, 1, "Neighborhood Goals ", "Bank"}}) {
    SCOPED_TRACE((c.nMode ? "casual map " : "campaign level ") + std::to_string(c.nLevel));
    g_nPlayMode = c.nMode;
    ASSERT_NO_FATAL_FAILURE(EnterLevel(c.nLevel));
    ASSERT_EQ(c.nMode, g_nPlayMode);
    for (int i = 0; i < 4; i++) Frame();
    const std::string sHeading = g_TopBar.GetDrawnHeading(), sLine = g_TopBar.GetDrawnGoalLine();
    EXPECT_EQ(std::string(c.sHeading) + g_LevelMgr.GetLevelTitle(), sHeading);
    EXPECT_NE(sLine.find(c.sGoalWord), std::string::npos) << sLine;
    EXPECT_FALSE(std::regex_search(sLine, std::regex("(^|[^$\\d,])\\d+[ -]+\\$?\\d"))) << sLine;
    int nShown = 0;
    for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) nShown += g_GoalMgr.GetGoalAtIndex(i)->IsHidden() ? 0 : 1;
    EXPECT_GE(nShown, 2);
    EXPECT_EQ(nShown, (int)std::count(sLine.begin(), sLine.end(), '#')) << sLine;
    gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
    EXPECT_GT(Light(shot, 480, 1024, 17, 32), 40) << "the goal line is drawn";
    if (const char* sDir = std::getenv("GW_SHOTS"))
      shot.Save(std::string(sDir) + "/topbar-words-" + std::to_string(c.nMode) + "-" + std::to_string(c.nLevel) + ".ppm");
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
    for (int i = 0; i < 4; i++) Frame();
  }
  g_nPlayMode = 0;
  g_StateMgr.Term();
}

// A saved tutorial level continued by a player far past it: the bar is that
// of the saved level, not of the player's furthest one.
TEST_F(PlayPartsWindowTest, AContinuedLevelKeepsItsOwnBar) {
  OpenWindow();
  for (int n = 1; n <= 24; n++) g_User.SetLevelStatusIfBetter(n, LEVEL_PASSED);
  g_User.SetLevelStatusIfBetter(25, LEVEL_UNLOCKED);
  EnterLevel(2);
  ASSERT_EQ(kTutorialBar, BarSprites());
  // Leaving play writes the saved game; Continue reads it back.
  ASSERT_NO_FATAL_FAILURE(LeaveAndContinue());
  ASSERT_NE(nullptr, g_pPlayState);
  ASSERT_EQ(2, g_nLevel);
  EXPECT_EQ(kTutorialBar, BarSprites());

  // Then a later level, and through the globe back to level 1.
  RestartAt(24);
  EXPECT_EQ(kFullBar, BarSprites());
  ASSERT_NO_FATAL_FAILURE(PassToGlobe());
  ASSERT_NO_FATAL_FAILURE(ChooseOnGlobe(1));
  EXPECT_EQ(kTutorialBar, BarSprites());

  // A game saved on its way to the globe continues there; level 1 again.
  RestartAt(24);
  ASSERT_NO_FATAL_FAILURE(PassToGlobe());
  ASSERT_NO_FATAL_FAILURE(LeaveAndContinue());
  ASSERT_EQ(GAMESTATE_GLOBE, g_StateMgr.GetCurStateID());
  ASSERT_NO_FATAL_FAILURE(ChooseOnGlobe(1));
  EXPECT_EQ(kTutorialBar, BarSprites());
  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/topbar-level1-continued.ppm");
  g_StateMgr.Term();
}

TEST_F(PlayPartsWindowTest, APlayersBankOpensTheBuildingMenu) {
  OpenWindow();
  EnterLevel(6);
  ASSERT_TRUE(g_Bar.IsInitialised());

  // The player's Bank on the first empty lot of the town.
  CMapPlot* pPlot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pPlot; i++)
    if (g_MapMgr.GetPlotAtIndex(i)->GetHouseModel() == 0) pPlot = g_MapMgr.GetPlotAtIndex(i);
  ASSERT_NE(pPlot, nullptr);
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(pPlot, 7, 1));
  g_MapMgr.SetSelectedPlot(pPlot);
  // At once: the deferred command's route through the play state's command
  // table is not part of this build.
  ASSERT_TRUE(g_MapMgr.SetBarMenuForPlot(pPlot, false));
  ASSERT_EQ(g_Bar.GetCurMenuType(), BARMENU_BUILDING);
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ(g_Bar.GetCurMenuType(), BARMENU_BUILDING);
  CZepGuiMgr* pGui = g_pPlayState->GetZepGui();
  ASSERT_NE(pGui, nullptr);
  ASSERT_NE(pGui->GetControlFromID(BARCMD_BUILDING_DEMOLISH), nullptr);
  EXPECT_NE(g_Trov.GetDynamicMgr()->GetSpriteFromID(BARMENU_MONEY_METER_FRAME_ID), nullptr);

  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/plotmenu-bank.ppm");
  // The header (the Bank's name in capitals) in white on the plate.
  EXPECT_GT(Light(shot, 20, 300, 651, 669), 20) << "the plate's texts";
  // The Demolish button at the middle of the row.
  const RECT rc = pGui->GetControlFromID(BARCMD_BUILDING_DEMOLISH)->GetRect();
  EXPECT_EQ((rc.left + rc.right + 1) / 2, 625);
  g_StateMgr.Term();
}

}  // namespace
