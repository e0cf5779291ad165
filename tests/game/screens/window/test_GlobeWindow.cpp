// The globe in the real game on its window: level 3 won (the profile holds
// levels 1-3 passed) and its last sign's Continue sends the game to the
// globe, which introduces the second city; level 4's button lights, and a
// real click on it starts level 4. Each city stands on an island of its
// own outline.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/TipMgr.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlaySigns.h"
#include "game/play/PlayState.h"
#include "game/screens/GlobeLogics.h"
#include "game/screens/GlobeMgr.h"
#include "game/screens/GlobeState.h"
#include "game/screens/Screens.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/PlotLogics.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::GameWindow;

class GlobeWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnCommands;
    Screens_Register();
    PlotLogics_Install();
    PlayState_Register();
    PersonLogics_Register();
    TipArrowLogic_Register();
    SignLogics_Register();
    PlayHints_Install();
    PlaySigns_Install();
  }
  void TearDown() override {
    g_GameApp.Term();
    // The next test's engine is new: its first sprite button registers the
    // buttons' logic again, as in a program of its own.
    CZepGuiTrov32SpriteButtonCtrl::bOneShot = true;
    PlaySigns_Uninstall();
    PlayHints_Uninstall();
    SignLogics_Unregister();
    TipArrowLogic_Unregister();
    PersonLogics_Unregister();
    PlayState_Unregister();
    Screens_Unregister();
    g_bGlobeSelectLevel = false;
  }
  bool FramesUntil(bool (*test)(), int n) {
    for (int i = 0; i < n; i++) {
      if (test()) return true;
      Frame();
    }
    return test();
  }
  static void Save(const gwtest::WindowShot& shot, const char* sName) {
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName);
  }
};

TEST_F(GlobeWindowTest, AfterLevelThreeTheNextLevelLightsAndAClickStartsIt) {
  ASSERT_EQ(1, gwtest::StartGame());
  for (int i = 0; i < 4; i++) Frame();
  // The profile of a player who has won levels 1 to 3.
  for (int n = 1; n <= 3; n++) g_User.SetLevelStatus(n, LEVEL_PASSED);
  g_nStartLevel = 3;
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // level 3
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState != nullptr && g_LevelMgr.GetLevel() == 3; }, 100));
  for (int i = 0; i < 10; i++) Frame();
  // Level 3 is the first city's last: its rating sign's Continue.
  PostMessage(g_hWnd, WM_COMMAND, 45238, 0);
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_GLOBE; }, 400));
  EXPECT_EQ(GLOBESUB_NEWCITY, CGlobeState::GetSubState());
  for (int i = 0; i < 4; i++) Frame();
  const gwtest::WindowShot arrived = gwtest::CaptureWindow(GameWindow());
  Save(arrived, "globe-arrived.ppm");
  ASSERT_EQ(1024, arrived.w);

  // The second city's introduction: its buttons come, then level 4 is the
  // one to play.
  ASSERT_TRUE(FramesUntil(
      [] {
        return !g_GlobeMgr.IsDoingIntro() && g_GlobeMgr.GetCurLevel() == 4 &&
               CGlobeState::GetGui()->GetControlFromID(GLOBE_ID_LEVEL + 4) != nullptr;
      },
      1200));
  for (int i = 0; i < 40; i++) Frame();
  EXPECT_EQ(LEVEL_UNLOCKED, g_User.GetLevelStatus(4));
  CSprite* pGlow = Utils_GetSpriteWithIDAndLogicState(GLOBE_SPRITE_GLOW, GLOBELOGIC_SHOWN);
  ASSERT_NE(nullptr, pGlow);
  EXPECT_EQ(334, pGlow->GetX());
  const gwtest::WindowShot lit = gwtest::CaptureWindow(GameWindow());
  Save(lit, "globe-level4-lit.ppm");
  EXPECT_GT(gwtest::Changed(arrived, lit, 300, 380, 370, 450), 1500) << "level 4's button and its glow";
  EXPECT_GT(gwtest::Changed(arrived, lit, 330, 390, 490, 440), 3000) << "the second city's buttons";

  // A real click on it: level 4 begins.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 334, 414));
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState != nullptr && g_LevelMgr.GetLevel() == 4; }, 200));
  EXPECT_EQ(4, g_nLevel);
  for (int i = 0; i < 20; i++) Frame();
  const gwtest::WindowShot playing = gwtest::CaptureWindow(GameWindow());
  Save(playing, "globe-level4-play.ppm");
  EXPECT_GT(gwtest::Changed(lit, playing, 0, 0, 1024, 768), 200000) << "the town of level 4";
  g_StateMgr.Term();
}

// The globe of a player who may choose any level: each city's island, as
// the window shows it, has an outline of its own. An island is what is not
// sea in the box around its city (from 100 above the city's name to 170
// below it, 125 either side); any two cities' boxes differ in a fair share
// of their sea and land, where one island drawn eight times in a grid
// differed only by its wobble and width.
TEST_F(GlobeWindowTest, EachCityStandsOnAnIslandOfItsOwnShape) {
  ASSERT_EQ(1, gwtest::StartGame());
  for (int i = 0; i < 4; i++) Frame();
  for (int n = 1; n <= 35; n++) g_User.SetLevelStatus(n, LEVEL_PASSED);
  g_bGlobeSelectLevel = true;
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GAMESTATE_GLOBE);
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_GLOBE; }, 400));
  for (int i = 0; i < 60; i++) Frame();
  const gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  Save(shot, "globe-islands.ppm");
  ASSERT_EQ(1024, shot.w);
  ASSERT_EQ(768, shot.h);
  const int aryCity[8][2] = {{137, 278}, {387, 278}, {637, 278}, {887, 278},
                             {137, 561}, {387, 561}, {637, 560}, {887, 563}};
  std::vector<std::vector<bool>> land(8);
  for (int c = 0; c < 8; c++)
    for (int y = aryCity[c][1] - 100; y < aryCity[c][1] + 170; y += 2)
      for (int x = aryCity[c][0] - 125; x < aryCity[c][0] + 125; x += 2) {
        const gwtest::Rgb p = shot.At(std::min(std::max(x, 0), shot.w - 1), y);
        land[size_t(c)].push_back(!(p[2] > p[0] + 40 && p[2] >= p[1]));
      }
  double dMin = 1;
  for (int a = 0; a < 8; a++)
    for (int b = a + 1; b < 8; b++) {
      size_t nDiffer = 0;
      for (size_t i = 0; i < land[size_t(a)].size(); i++) nDiffer += land[size_t(a)][i] != land[size_t(b)][i];
      const double d = double(nDiffer) / double(land[size_t(a)].size());
      dMin = std::min(dMin, d);
      EXPECT_GT(d, 0.05) << "the islands of cities " << a + 1 << " and " << b + 1 << " are one outline";
    }
  printf("globe: the closest two islands differ in %.1f %% of their boxes\n", dMin * 100);
  g_StateMgr.Term();
}

}  // namespace
