// The plot tab's building menu in the real game on its window: a Bank of
// the player's on a campaign level opens, through the map and the bar, the
// building menu with its Demolish button, its money meter and its plate
// under the bar.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
#include "game/sim/House.h"
#include "game/sim/MapMgr.h"
#include "game/sim/PlotLogics.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
using gwtest::GameWindow;

class PlotMenuWindowTest : public ::testing::Test {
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
    PlayState_Register();
    Bar_RegisterPlayPart();
    BarMenuBuilding_Register();
    BarMenuOffer_Register();
  }
  void TearDown() override {
    g_GameApp.Term();
    for (int n = 1; n <= BARMENU_NUM_TYPES; n++) BarMenu_SetMaker(n, nullptr);
    Bar_UnregisterPlayPart();
    PlayState_Unregister();
    Screens_Unregister();
  }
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

TEST_F(PlotMenuWindowTest, APlayersBankOpensTheBuildingMenu) {
  Game_ReadStartupFile();
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  ASSERT_EQ(1, g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight));
  for (int i = 0; i < 4; i++) Frame();
  g_nStartLevel = 6;
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
  for (int i = 0; i < 8; i++) Frame();
  ASSERT_NE(nullptr, g_pPlayState);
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
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ(g_Bar.GetCurMenuType(), BARMENU_BUILDING);
  CZepGuiMgr* pGui = g_pPlayState->GetZepGui();
  ASSERT_NE(pGui, nullptr);
  ASSERT_NE(pGui->GetControlFromID(BARCMD_BUILDING_DEMOLISH), nullptr);
  EXPECT_NE(g_Trov.GetDynamicMgr()->GetSpriteFromID(BARMENU_MONEY_METER_FRAME_ID), nullptr);

  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/plotmenu-bank.ppm");
  // The header (the Bank's name in capitals) in white on the plate.
  int nLight = 0;
  for (int x = 20; x < 300; x++)
    for (int y = 651; y < 669; y++) {
      const Rgb c = shot.At(x, y);
      if (c[0] > 225 && c[1] > 225 && c[2] > 225) nLight++;
    }
  EXPECT_GT(nLight, 20) << "the plate's header";
  // The Demolish button at the middle of the row.
  const RECT rc = pGui->GetControlFromID(BARCMD_BUILDING_DEMOLISH)->GetRect();
  EXPECT_EQ((rc.left + rc.right + 1) / 2, 625);
  g_StateMgr.Term();
}

}  // namespace
