// The town of a level drawn by the real game on its window from the content
// pack: the map's picture becomes the screen's background, the starting
// buildings stand on their lots, and a building that changes is repainted
// on the screen at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/screens/Screens.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
using gwtest::Distance;
using gwtest::GameWindow;

class MapWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnNothing;
    Screens_Register();
    CStateMgr::SetStateMaker(GAMESTATE_LOGO, gwtest::MakeBlankState);
  }
  void TearDown() override {
    g_MapMgr.Term();
    g_LevelMgr.Clear();
    g_GameApp.Term();
    CStateMgr::SetStateMaker(GAMESTATE_LOGO, nullptr);
    Screens_Unregister();
  }
};

TEST_F(MapWindowTest, TheTownOfALevelStandsOnItsMap) {
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_NE(nullptr, GameWindow());

  g_LevelMgr.SetLevel(33, 0);
  ASSERT_TRUE(g_MapMgr.Init(g_LevelMgr.GetMapThemeString(), g_LevelMgr.GetMapImageRezString(),
                            g_LevelMgr.GetMapPlotRezString(), g_LevelMgr.GetMapLayoutRezString()));
  ASSERT_TRUE(g_MapMgr.GetDisplay().DrawPlots(&g_MapMgr));
  ASSERT_TRUE(g_MapMgr.GetDisplay().DrawToScreen());
  Frame();
  Frame();
  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/town.ppm");
  ASSERT_EQ(1024, shot.w);
  ASSERT_EQ(768, shot.h);

  // Where a building stands, the screen shows the building, not the lot of
  // the bare map; an empty plot shows its lot.
  CImage* pBare = g_MapMgr.GetDisplay().GetBackground();
  ASSERT_NE(nullptr, pBare);
  int nBuilt = 0, nEmpty = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    const int x = p->GetMapX(), y = p->GetMapY() + 10;
    const Rgb on = shot.At(x, y);
    const Rgb lot = shot.At(x - 50, p->GetMapY() - 36);  // a corner of the lot, outside most buildings
    if (p->GetHouseModel() != 0) {
      nBuilt++;
      EXPECT_GT(Distance(on, lot), 30) << "plot " << i + 1 << " model " << p->GetHouseModel();
    } else {
      nEmpty++;
    }
  }
  EXPECT_GT(nBuilt, 5);
  EXPECT_GT(nEmpty, 0);

  // A building that changes is repainted on the screen by itself.
  CMapPlot* pPlot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pPlot; i++)
    if (g_MapMgr.GetPlotAtIndex(i)->GetHouseModel() == 0) pPlot = g_MapMgr.GetPlotAtIndex(i);
  ASSERT_NE(nullptr, pPlot);
  const Rgb before = shot.At(pPlot->GetMapX(), pPlot->GetMapY() + 10);
  ASSERT_TRUE(g_MapMgr.InitPlotHouse(pPlot, 6, 1));
  ASSERT_TRUE(g_MapMgr.DrawPlotToScreen(pPlot));
  Frame();
  gwtest::WindowShot after = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) after.Save(std::string(sDir) + "/town-palace.ppm");
  EXPECT_GT(Distance(before, after.At(pPlot->GetMapX(), pPlot->GetMapY() + 10)), 30) << "the Palace shows";
}

}  // namespace
