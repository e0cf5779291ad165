// The map's cover cut-outs in the real game on its window: the program's
// sprite set puts the crowns of the trees over the workers' road above
// anything driving on it.
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TipMgr.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/play/SpriteSet.h"
#include "game/play/TopBar.h"
#include "game/screens/BoxLinks.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/Screens.h"
#include "game/sim/GoalBase.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::GameWindow;

// The boxes and the cover sprites as the program wires them; the rest is
// not reached here.
class CCoverLinks : public CFrameLinks {
 public:
  void DoZifBox(int nBoxID, const char* sHeader, const char* sBodyKey, int nButton1, int nButton2) override {
    Boxes_DoZifBox(nBoxID, sHeader, sBodyKey, nButton1, nButton2);
  }
  void DoBox(int nBoxID, const char* sHeader, int nStringNumber, int nButton1, int nButton2) override {
    Boxes_DoBox(nBoxID, sHeader, nStringNumber, nButton1, nButton2);
  }
  int GetBoxButtonPressed() override { return Boxes_GetButtonPressed(); }
  void DoZifMessage(const char* sKey, bool bFlag, int nBoxID) override { Dlg_DoZifMessage(sKey, bFlag, nBoxID); }
  void DoAbout() override {}
  void DoOptions(bool) override {}
  void DoNetCheck(const char*) override {}
  void OnNetCheckExit(LPARAM) override {}
  void OnNoNetExit(LPARAM) override {}
  void DoEmailCapture() override {}
  void OnEmailCaptureExit(LPARAM) override {}
  void SetGlobeSelectLevel(bool) override {}
  BOOL PlayStateOnScreenChange(CZepGameState*) override { return 0; }
  BOOL TitleStateOnScreenChange(CZepGameState*) override { return 0; }
  void RestoreMessageBoxDrawStatics() override { Boxes_RestoreDrawStatics(); }
  void MessageBoxDrawStaticsOnScreenChange() override { Boxes_OnScreenChange(); }
  void SetAmbientVolume(int) override {}
  CCoverSpriteSet* MakeCoverSpriteSet() override { return SpriteSet_MakeCoverSet(); }
};

class CoverWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    m_Clock.SetAutoAdvance(1);
    setenv("GABLEWOOD2_RESOURCES", GW_GAME_DATA, 1);
    WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
    // The program's parts, as its entry installs them.
    Screens_Register();
    PlotLogics_Install();
    PersonLogics_Register();
    TipArrowLogic_Register();
    GoalLogics_Install();
    Bar_InstallLogics();
    Bar_RegisterPlayPart();
    PlayState_Register();
    PlayGoals_Install();
    PlayHints_Install();
    Events_RegisterPlayPart();
    TopBar_Install();
    g_pFrameLinks = &m_Links;
    gwtest::IgnoreRealPointerAndFocus(true);
  }
  void TearDown() override {
    g_GameApp.Term();
    g_pFrameLinks = nullptr;
    gwtest::IgnoreRealPointerAndFocus(false);
    TopBar_Uninstall();
    Events_UnregisterPlayPart();
    PlayHints_Uninstall();
    Bar_UnregisterPlayPart();
    PlayState_Unregister();
    PersonLogics_Unregister();
    TipArrowLogic_Unregister();
    Screens_Unregister();
  }
  void Start() {
    CGameMgr::ResetTermOnceForTests();
    ASSERT_EQ(1, gwtest::StartGame());
    ASSERT_NE(nullptr, GameWindow());
    for (int i = 0; i < 4; i++) Frame();
  }
  // One frame of the game's loop, then the window's events and the posted
  // messages as the loop hands them over.
  void Frame() {
    m_Clock.Advance(25);
    g_GameMgr.OnUpdate();
    SDL_Event e;
    while (SDL_PollEvent(&e)) CZepGameWnd::HandleNativeEvent(e);
    MSG m;
    while (TakePostedMessage(&m)) {
      if (m.message == WM_CLOSE) m_bClosed = true;
      CZepGameWnd::HandlePostedMessage(m);
    }
  }

  gwtest::ScopedGameFolders m_Folders;
  gwtest::FakeClock m_Clock{5000};
  CCoverLinks m_Links;
  bool m_bClosed = false;
};

// Level 1's map has two trees whose crowns hang over the workers' road: a
// truck under a crown is hidden by it, one on the open road is seen.
TEST_F(CoverWindowTest, ATruckUnderATreeIsHiddenByItsCrown) {
  Start();
  PostMessage(g_hWnd, WM_COMMAND, 40005, 0);  // new game: level 1
  for (int i = 0; i < 8; i++) Frame();
  ASSERT_NE(nullptr, g_pPlayState);
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  for (int i = 0; i < 40 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
  ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  ASSERT_EQ(2, pDyn->GetNumIDs(6401)) << "the map's two crowns";
  CSprite* pCrown = pDyn->GetSpriteFromID(6401);
  ASSERT_NE(nullptr, pCrown);
  const int cx = pCrown->GetX(), cy = pCrown->GetY();
  // The open road: the avenue below the crown, between the lots.
  const int ox = cx < 300 ? 190 : 510, oy = 548;
  for (int i = 0; i < 4; i++) Frame();
  gwtest::WindowShot before = gwtest::CaptureWindow(GameWindow());
  ASSERT_GT(before.w, 0);

  // Two trucks (the workers' truck picture at the truck's depth).
  for (const POINT& pt : {POINT{cx, cy}, POINT{ox, oy}}) {
    CSprite* pTruck = pDyn->AddSprite(5399, pt.x, pt.y, 1, "DoNothing", 0);
    ASSERT_NE(nullptr, pTruck);
    pTruck->SetImage("GAME_HOUSES_ICONS_DRIVE", 1);
    ASSERT_NE(nullptr, pTruck->GetImage());
  }
  for (int i = 0; i < 4; i++) Frame();
  gwtest::WindowShot after = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) {
    before.Save(std::string(sDir) + "/cover-before.ppm");
    after.Save(std::string(sDir) + "/cover-truck.ppm");
  }
  int nUnder = 0, nOpen = 0;
  for (int dy = -6; dy <= 6; dy += 3)
    for (int dx = -6; dx <= 6; dx += 3) {
      nUnder += gwtest::Distance(before.At(cx + dx, cy + dy), after.At(cx + dx, cy + dy)) > 24;
      nOpen += gwtest::Distance(before.At(ox + dx, oy + dy), after.At(ox + dx, oy + dy)) > 24;
    }
  EXPECT_EQ(0, nUnder) << "the crown hides the truck";
  EXPECT_GT(nOpen, 10) << "the truck on the open road is seen";
  Utils_RemoveSpriteID(5399, true);
  g_StateMgr.Term();
}

}  // namespace
