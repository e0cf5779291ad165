// The play screen in the real game: a new game of a fresh profile (start
// level 1) enters state 4 by the new-game command, as the title's button
// will send it, and the window shows level 1 with its town.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/LogicLinks.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/PlayRegister.h"
#include "game/play/RadiusPart.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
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
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;

SDL_Window* GameWindow() {
  CZepGameWnd* pWnd = CZepGameWnd::GetGameWnd();
  return pWnd ? pWnd->GetNativeWindow() : nullptr;
}

int Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// What the engine's logics ask of the play screen, answered as the game's
// own links answer it (the play state's sub-state).
class CPlayLogicLinks : public CLogicLinks {
 public:
  bool IsLeftClick() override { return PlayState_IsLeftClick(); }
  bool IsRightClick() override { return PlayState_IsRightClick(); }
  bool IsKeyDown() override { return PlayState_IsKeyDown(); }
  bool IsGuiButtonClick() override { return PlayState_IsGuiButtonClick(); }
  int GetPlaySubState() override { return PlayState_GetPlaySubState(); }
  void GetCursor(int& x, int& y) override { x = y = 0; }
  void GetMouse(int& x, int& y) override { x = y = 0; }
  HWND GetGameWindow() override { return g_hWnd; }
  CMapPlot* GetRandomPlotEx(int, int, int) override { return nullptr; }
  bool GetDemolishJobResources(CMapPlot*, int&, int&) override { return false; }
  bool StartDemolishJob(CMapPlot*) override { return false; }
  int GetNumAvailableWorkers() override { return 0; }
  void AddWorkers(int) override {}
  bool IsWorkerTalking() override { return false; }
  bool IsWorkerAppear() override { return false; }
  void SetNumber(CPatNum*, int, bool) override {}
};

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
  // One frame of the game's loop: the frame, then the posted commands.
  void Frame() {
    m_Clock.Advance(25);
    g_GameMgr.OnUpdate();
    MSG m;
    while (TakePostedMessage(&m))
      if (m.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)m.wParam, m.lParam);
  }

  // Starts the game and a new game of level 1, and lets the player in.
  void StartLevelOne() {
    Game_ReadStartupFile();
    DWORD dwFlags = 0;
    int nWidth = 0, nHeight = 0;
    Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
    ASSERT_EQ(1, g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight));
    for (int i = 0; i < 4; i++) Frame();
    PostMessage(g_hWnd, WM_COMMAND, 40005, 0);  // new game
    for (int i = 0; i < 8; i++) Frame();
    ASSERT_NE(nullptr, g_pPlayState);
  }
  void Save(const gwtest::WindowShot& shot, const char* sName) {
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName);
  }

  CPlayLogicLinks m_Logic;
  gwtest::ScopedGameFolders m_Folders;
  gwtest::FakeClock m_Clock{5000};
};

TEST_F(PlayWindowTest, ANewGameShowsLevelOneWithItsTown) {
  Game_ReadStartupFile();
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  ASSERT_EQ(1, g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight));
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

// The area of a rectangle where two captures differ by more than a little.
int Changed(const gwtest::WindowShot& a, const gwtest::WindowShot& b, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; y++)
    for (int x = x0; x < x1; x++)
      if (Distance(a.At(x, y), b.At(x, y)) > 40) n++;
  return n;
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
    pTruck = Utils_GetSpriteWithIDAndLogicState(PLOT_TRUCK_SPRITE_ID, 38006);
  }
  ASSERT_NE(nullptr, pTruck);
  for (int i = 0; i < 8; i++) Frame();
  const int xTruck = pTruck->GetX(), yTruck = pTruck->GetY();
  const gwtest::WindowShot driving = gwtest::CaptureWindow(GameWindow());
  Save(driving, "house-truck.ppm");
  EXPECT_GT(Changed(before, driving, xTruck - 12, yTruck - 12, xTruck + 12, yTruck + 12), 40) << "the truck shows";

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
  EXPECT_GT(Changed(before, building, pMeter->GetX() - 10, pMeter->GetY() - 10, pMeter->GetX() + 10,
                    pMeter->GetY() + 10),
            60)
      << "the job meter shows";
  const int x = pLot->GetMapX(), y = pLot->GetMapY();
  EXPECT_GT(Changed(before, building, x - 30, y - 30, x + 30, y + 25), 600) << "the frames show";

  // Finished: the house stands on the lot, the meter is gone.
  for (int i = 0; i < 2000 && pLot->GetJobType() != JOBTYPE_NONE; i++) Frame();
  ASSERT_EQ(nModel, pLot->GetHouseModel());
  for (int i = 0; i < 40; i++) Frame();
  const gwtest::WindowShot built = gwtest::CaptureWindow(GameWindow());
  Save(built, "house-built.ppm");
  EXPECT_TRUE(pMeter->IsDrawFlagSet(VISUAL_HIDDEN));
  EXPECT_GT(Changed(before, built, x - 30, y - 30, x + 30, y + 25), 600) << "the house shows";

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
  EXPECT_GT(Changed(built, reach, xc - 170, yc - 5, xc - 150, yc + 5), 20) << "the ring reaches 170 px";
  g_StateMgr.Term();
}

}  // namespace
