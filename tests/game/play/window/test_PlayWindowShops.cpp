// The bar's shops and progress menus drawn by the real game on its window
// from the content pack: level 1's house blueprints with the pointer on a
// locked one, then two workers being hired with the meter part way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Sprite.h"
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
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
using gwtest::GameWindow;

// The play screen's input flags and sub-state, with a pointer the test
// places.
class CPointer : public CLogicLinks {
 public:
  bool IsLeftClick() override { return PlayState_IsLeftClick(); }
  bool IsRightClick() override { return PlayState_IsRightClick(); }
  bool IsKeyDown() override { return PlayState_IsKeyDown(); }
  bool IsGuiButtonClick() override { return PlayState_IsGuiButtonClick(); }
  int GetPlaySubState() override { return PlayState_GetPlaySubState(); }
  void GetCursor(int& px, int& py) override { px = x, py = y; }
  void GetMouse(int& px, int& py) override { px = x, py = y; }
  HWND GetGameWindow() override { return g_hWnd; }
  CMapPlot* GetRandomPlotEx(int, int, int) override { return nullptr; }
  bool GetDemolishJobResources(CMapPlot*, int&, int&) override { return false; }
  bool StartDemolishJob(CMapPlot*) override { return false; }
  int GetNumAvailableWorkers() override { return g_Player.GetNumAvailableWorkers(); }
  void AddWorkers(int n) override { g_Player.AddWorkers(n); }
  bool IsWorkerTalking() override { return false; }
  bool IsWorkerAppear() override { return false; }
  void SetNumber(CPatNum*, int, bool) override {}
  int x = 900, y = 300;
};

class ShopsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    m_Clock.SetAutoAdvance(1);
    setenv("GABLEWOOD2_RESOURCES", GW_GAME_DATA, 1);
    CGameMgr::ResetTermOnceForTests();
    WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
    Screens_Register();
    PlotLogics_Install();
    Bar_InstallLogics();
    BarMenu_RegisterPlotMenus();
    BarMenuRes_Register();
    PlayState_Register();
    Bar_RegisterPlayPart();
    g_pLogicLinks = &m_Pointer;
  }
  void TearDown() override {
    g_GameApp.Term();
    g_pLogicLinks = nullptr;
    for (int n = 1; n <= BARMENU_NUM_TYPES; n++) BarMenu_SetMaker(n, nullptr);
    Bar_UnregisterPlayPart();
    PlayState_Unregister();
    Screens_Unregister();
  }
  // One frame, then the posted commands.
  void Frame() {
    m_Clock.Advance(25);
    g_GameMgr.OnUpdate();
    MSG m;
    while (TakePostedMessage(&m))
      if (m.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)m.wParam, m.lParam);
  }
  gwtest::WindowShot Shot(const char* sName) {
    gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName);
    return shot;
  }

  gwtest::ScopedGameFolders m_Folders;
  gwtest::FakeClock m_Clock{5000};
  CPointer m_Pointer;
};

int Brightness(const Rgb& c) { return c[0] + c[1] + c[2]; }

TEST_F(ShopsWindowTest, LevelOneBlueprintsAndAHiringInProgress) {
  Game_ReadStartupFile();
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  ASSERT_EQ(1, g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight));
  ASSERT_NE(nullptr, GameWindow());
  for (int i = 0; i < 4; i++) Frame();
  PostMessage(g_hWnd, WM_COMMAND, 40005, 0);  // new game: level 1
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

}  // namespace
