// The bottom bar drawn by the real game on its window from the content
// pack, under level 1's town: the bar with the plot tab in front, the five
// tab headers with the player's resources written into them, a header
// that lights up under the pointer, the shops and progress menus, and the
// plot menu after a click on a lot.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/LogicLinks.h"
#include "game/app/StateMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuProgress.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "game/app/User.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
using gwtest::Distance;
using gwtest::GameWindow;

// The pointer as the play screen would see it.
class CPointer : public CLogicLinks {
 public:
  bool IsLeftClick() override { return false; }
  bool IsRightClick() override { return false; }
  bool IsKeyDown() override { return false; }
  bool IsGuiButtonClick() override { return false; }
  int GetPlaySubState() override { return 2; }
  void GetCursor(int& px, int& py) override { px = x, py = y; }
  void GetMouse(int& px, int& py) override { px = x, py = y; }
  HWND GetGameWindow() override { return nullptr; }
  CMapPlot* GetRandomPlotEx(int, int, int) override { return nullptr; }
  bool GetDemolishJobResources(CMapPlot*, int&, int&) override { return false; }
  bool StartDemolishJob(CMapPlot*) override { return false; }
  int GetNumAvailableWorkers() override { return 0; }
  void AddWorkers(int) override {}
  bool IsWorkerTalking() override { return false; }
  bool IsWorkerAppear() override { return false; }
  void SetNumber(CPatNum*, int, bool) override {}
  int x = 900, y = 300;
};

class BarWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnNothing;
    Screens_Register();
    Bar_InstallLogics();
    CStateMgr::SetStateMaker(GAMESTATE_LOGO, gwtest::MakeBlankState);
    g_pLogicLinks = &m_Pointer;
  }
  void TearDown() override {
    g_Bar.Term();
    g_MapMgr.Term();
    g_LevelMgr.Clear();
    g_GameApp.Term();
    g_pLogicLinks = nullptr;
    CStateMgr::SetStateMaker(GAMESTATE_LOGO, nullptr);
    Screens_Unregister();
  }

  CPointer m_Pointer;
};

TEST_F(BarWindowTest, LevelOnesBarShowsItsTabsAndResources) {
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_NE(nullptr, GameWindow());

  g_LevelMgr.SetLevel(1, 0);
  ASSERT_TRUE(g_MapMgr.Init(g_LevelMgr.GetMapThemeString(), g_LevelMgr.GetMapImageRezString(),
                            g_LevelMgr.GetMapPlotRezString(), g_LevelMgr.GetMapLayoutRezString()));
  ASSERT_TRUE(g_MapMgr.GetDisplay().DrawPlots(&g_MapMgr));
  ASSERT_TRUE(g_MapMgr.GetDisplay().DrawToScreen());
  g_Player.Clear();
  g_Player.AddMoney(25000, false);
  g_Player.AddWorkers(6);
  g_Player.AddMaterials(1500);

  ASSERT_TRUE(g_Bar.Init(1, 1));
  for (int n = 1; n <= 5; n++) ASSERT_NE(g_Bar.GetTab(n)->GetImage(1), nullptr) << n;
  g_Bar.Update();  // dirty: the whole bar is drawn
  Frame();
  Frame();
  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/bar.ppm");
  ASSERT_EQ(1024, shot.w);
  ASSERT_EQ(768, shot.h);

  // The bar's dark inset where menus write, and its wooden rim.
  CImage* pBar = g_Bar.GetTab(5)->GetImage(1);
  ASSERT_NE(nullptr, pBar);
  const Rgb inset = shot.At(512, 720);
  EXPECT_LT(inset[0] + inset[1] + inset[2], 3 * 130) << "dark inset";
  EXPECT_GT(inset[0], inset[2]) << "warm wood, not the map";
  // Each header's text: light pixels in its value line.
  for (int n = 1; n <= 4; n++) {
    const CBarTab* pTab = g_Bar.GetTab(n);
    int nLight = 0;
    for (int x = pTab->GetHeaderX() - 32; x < pTab->GetHeaderX() + 70; x++)
      for (int y = pTab->GetHeaderY() + 8; y < pTab->GetHeaderY() + 22; y++) {
        const Rgb c = shot.At(x, y);
        if (c[0] > 220 && c[1] > 220 && c[2] > 220) nLight++;
      }
    EXPECT_GT(nLight, 10) << "tab " << n << " shows its value";
  }

  // The pointer on the workers' header raises it.
  const Rgb rest = shot.At(245 + 60, 618 - 16);
  m_Pointer.x = 245 + 40;
  m_Pointer.y = 618;
  Frame();
  Frame();
  gwtest::WindowShot hover = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) hover.Save(std::string(sDir) + "/bar-hover.ppm");
  EXPECT_GT(Distance(rest, hover.At(245 + 60, 618 - 16)), 30) << "the header rises and brightens";
}

// The real game from its start: a new game opens level 1 in the play
// state, which sets up the bar through its bar part.
class BarPlayWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnCommands;
    Screens_Register();
    PlotLogics_Install();
    Bar_InstallLogics();
    PlayState_Register();
    Bar_RegisterPlayPart();
  }
  void TearDown() override {
    g_GameApp.Term();
    Bar_UnregisterPlayPart();
    PlayState_Unregister();
    Screens_Unregister();
  }
  // Level 1 as a new game in play, the tutorial's hold on the map let go as
  // skipping it would, with the plot menus and a pointer.
  void PlayLevelOneWithPlotMenus() {
    BarMenu_RegisterPlotMenus();
    g_pLogicLinks = &m_Pointer;
    ASSERT_EQ(1, gwtest::StartGame());
    for (int i = 0; i < 4; i++) Frame();
    PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
    for (int i = 0; i < 8; i++) Frame();
    ASSERT_NE(nullptr, g_pPlayState);
    PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    for (int i = 0; i < 200 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
    ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
    g_MapMgr.ClearIgnoreMouseEvents();
    g_MapMgr.ClearNoSelectOnAllPlots();
  }
  CPointer m_Pointer;
};

TEST_F(BarPlayWindowTest, LevelOneInThePlayStateShowsTheBar) {
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_NE(nullptr, GameWindow());
  for (int i = 0; i < 4; i++) Frame();
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
  for (int i = 0; i < 8; i++) Frame();
  ASSERT_NE(nullptr, g_pPlayState);
  EXPECT_EQ(1, g_nLevel);
  ASSERT_TRUE(g_Bar.IsInitialised());

  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/play-bar.ppm");
  ASSERT_EQ(768, shot.h);
  const Rgb inset = shot.At(512, 720);
  EXPECT_LT(inset[0] + inset[1] + inset[2], 3 * 130) << "the bar's inset";
  int nLight = 0;
  for (int x = 84 - 32; x < 84 + 70; x++)
    for (int y = 618 + 8; y < 618 + 22; y++) {
      const Rgb c = shot.At(x, y);
      if (c[0] > 220 && c[1] > 220 && c[2] > 220) nLight++;
    }
  EXPECT_GT(nLight, 10) << "the money header shows the player's money";
  g_StateMgr.Term();
}

// The shops and progress menus of the real game, with a pointer the test
// places: level 1's house blueprints with the pointer on a locked one, then
// two workers being hired with the meter part way.
class ShopsWindowTest : public BarPlayWindowTest {
 protected:
  void SetUp() override {
    BarPlayWindowTest::SetUp();
    if (IsSkipped()) return;
    BarMenuRes_Register();
    g_pLogicLinks = &m_Pointer;
  }
  void TearDown() override {
    BarPlayWindowTest::TearDown();
    g_pLogicLinks = nullptr;
    for (int n = 1; n <= BARMENU_NUM_TYPES; n++) BarMenu_SetMaker(n, nullptr);
  }
  gwtest::WindowShot Shot(const char* sName) {
    gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName);
    return shot;
  }
  CPointer m_Pointer;
};

int Brightness(const Rgb& c) { return c[0] + c[1] + c[2]; }

TEST_F(ShopsWindowTest, LevelOneBlueprintsAndAHiringInProgress) {
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_NE(nullptr, GameWindow());
  for (int i = 0; i < 4; i++) Frame();
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game: level 1
  for (int i = 0; i < 8; i++) Frame();
  ASSERT_NE(nullptr, g_pPlayState);
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  for (int i = 0; i < 200 && g_nPlaySubState != PLAYSUB_PLAY; i++) Frame();
  ASSERT_EQ(PLAYSUB_PLAY, g_nPlaySubState);
  g_Player.AddMoney(200000, false);

  // The house blueprints, the pointer on the locked Farmhouse.
  m_Pointer.x = 482;
  m_Pointer.y = 704;
  ASSERT_TRUE(g_Bar.SetMenu(BARMENU_BLUEPRINTSHOUSES, false));
  for (int i = 0; i < 3; i++) Frame();
  ASSERT_EQ(3102, g_Bar.GetMenuMouseID());
  gwtest::WindowShot shot = Shot("bar-blueprints.ppm");
  ASSERT_EQ(768, shot.h);
  // The locked button is grey, the owned Bungalow green, the Back button
  // warm; the plate's header is written in white.
  const Rgb locked = shot.At(452, 700), owned = shot.At(370, 700), back = shot.At(892, 695);
  EXPECT_LT(std::abs(locked[0] - locked[2]), 40) << "grey";
  EXPECT_GT(owned[1], owned[0] + 20) << "green";
  EXPECT_GT(back[0], back[2] + 60) << "warm";
  int nLight = 0;
  for (int x = 20; x < 400; x++)
    for (int y = 650; y < 670; y++)
      if (Brightness(shot.At(x, y)) > 3 * 220) nLight++;
  EXPECT_GT(nLight, 40) << "the header names the blueprint";

  // Two workers hired: the progress menu with its meter part way.
  m_Pointer.x = 900;
  m_Pointer.y = 300;
  ASSERT_TRUE(g_Bar.SetMenu(BARMENU_WORKERS, false));
  ASSERT_TRUE(g_Bar.OnCommand(3005));
  ASSERT_TRUE(g_Player.IsGettingWorkers());
  // The shop has posted 45223 with 6; the play screen's command table
  // opens that menu.
  ASSERT_TRUE(g_Bar.SetMenu(BARMENU_WORKERSHIRE, false));
  for (int i = 0; i < 400 && g_Player.GetWorkersResGet()->GetPercentComplete() < 40; i++) Frame();
  Frame();
  gwtest::WindowShot hiring = Shot("bar-hiring.ppm");
  const int nPercent = g_Player.GetWorkersResGet()->GetPercentComplete();
  ASSERT_GE(nPercent, 40);
  ASSERT_LT(nPercent, 70);
  // Left of the meter's middle the blue fill, right of it the dark trough.
  const Rgb filled = hiring.At(635 - 80, 715), empty = hiring.At(635 + 80, 715);
  EXPECT_GT(filled[2], filled[0] + 40) << "blue fill";
  EXPECT_LT(Brightness(empty), Brightness(filled) - 100) << "dark trough";
  g_StateMgr.Term();
}

// Level 1 in the real game: a click on one of the player's lots opens the
// plot menu in the bar, its buttons drawn from the pack in their row, and
// the pointer on a button lights it.
TEST_F(BarPlayWindowTest, ClickOnALotShowsThePlotMenu) {
  ASSERT_NO_FATAL_FAILURE(PlayLevelOneWithPlotMenus());
  CMapPlot* pLot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pLot; i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() == 0 && p->GetOwner() == PLAYER_OWNER_ID) pLot = p;
  }
  ASSERT_NE(nullptr, pLot);
  m_Pointer.x = pLot->GetMapX();
  m_Pointer.y = pLot->GetMapY();
  g_GameMgr.OnLButtonDown(0, m_Pointer.x, m_Pointer.y);
  g_GameMgr.OnLButtonUp(0, m_Pointer.x, m_Pointer.y);
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ(BARMENU_PLOT, g_Bar.GetCurMenuType());
  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/plot-menu.ppm");
  // The five buttons: the orange faces of their row, and dark wood between.
  for (int x : {414, 517, 635, 753, 871}) {
    const Rgb c = shot.At(x - 28, 700);
    EXPECT_GT(c[0], 200) << x;
    EXPECT_GT(c[0], c[2] + 80) << x << ": a warm button face";
  }
  EXPECT_LT(shot.At(466, 704)[0], 140) << "between Sell and House";

  // The pointer on the House button: it lights up.
  const Rgb rest = shot.At(517 - 30, 704);
  m_Pointer.x = 517;
  m_Pointer.y = 704;
  g_GameMgr.OnMouseMove(0, m_Pointer.x, m_Pointer.y);
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(BARPLOT_CONSTRUCTHOUSE, g_Bar.GetMenuMouseID());
  gwtest::WindowShot hover = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) hover.Save(std::string(sDir) + "/plot-menu-hover.ppm");
  EXPECT_GT(Distance(rest, hover.At(517 - 30, 704)), 20) << "the House button is lit";

  // A click on House opens the house construct menu; with the pointer on
  // the Bungalow its plate tells the rent, value and needs.
  g_GameMgr.OnLButtonDown(0, m_Pointer.x, m_Pointer.y);
  g_GameMgr.OnLButtonUp(0, m_Pointer.x, m_Pointer.y);
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ(BARMENU_CONSTRUCTHOUSE, g_Bar.GetCurMenuType());
  m_Pointer.x = 400;
  g_GameMgr.OnMouseMove(0, m_Pointer.x, m_Pointer.y);
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(3061, g_Bar.GetMenuMouseID());
  gwtest::WindowShot build = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) build.Save(std::string(sDir) + "/construct-menu.ppm");
  int nText = 0;  // light text on the plate's line items
  for (int x = 160; x < 360; x++)
    for (int y = 660; y < 760; y++) {
      const Rgb c = build.At(x, y);
      if (c[0] > 200 && c[1] > 200 && c[2] > 180) nText++;
    }
  EXPECT_GT(nText, 200) << "the plate's lines";
  g_StateMgr.Term();
  g_pLogicLinks = nullptr;
  BarMenu_UnregisterPlotMenus();
}

// Level 1: the marker of a lot in the lowest row, clicked, stays on the
// town: the tab headers in front of the lot's lower edge are drawn over
// it, as over the lot itself.
TEST_F(BarPlayWindowTest, ALowLotsMarkerStaysBehindTheTabHeaders) {
  ASSERT_NO_FATAL_FAILURE(PlayLevelOneWithPlotMenus());
  const int kTabsTop = 601;
  CMapPlot* pLot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetMapX() > 100 && p->GetMapX() < 560 && (!pLot || p->GetMapY() > pLot->GetMapY())) pLot = p;
  }
  ASSERT_NE(nullptr, pLot);
  m_Pointer.x = pLot->GetMapX();
  m_Pointer.y = pLot->GetMapY();
  for (int i = 0; i < 4; i++) Frame();
  const gwtest::WindowShot before = gwtest::CaptureWindow(GameWindow());
  g_GameMgr.OnLButtonDown(0, m_Pointer.x, m_Pointer.y);
  g_GameMgr.OnLButtonUp(0, m_Pointer.x, m_Pointer.y);
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ(pLot, g_MapMgr.GetSelectedPlot());
  const gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/low-lot-marker.ppm");
  EXPECT_GT(gwtest::Changed(before, shot, m_Pointer.x - 80, m_Pointer.y - 80, m_Pointer.x + 80, kTabsTop), 100)
      << "the marker shows around the lot at " << m_Pointer.x << "," << m_Pointer.y;
  EXPECT_EQ(0, gwtest::Changed(before, shot, m_Pointer.x - 80, kTabsTop, m_Pointer.x + 80, kTabsTop + 38))
      << "the marker is drawn over the tab headers";
  g_StateMgr.Term();
  g_pLogicLinks = nullptr;
  BarMenu_UnregisterPlotMenus();
}

}  // namespace
