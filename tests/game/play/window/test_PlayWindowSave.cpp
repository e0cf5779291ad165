// The real game on its window, quit during level 1 with Ctrl+Q and started
// again: continuing the saved game (the game manager's load command, as the
// title's Continue sends it) brings back the town, the money and the house
// going up as they were when the player quit.
//
// Level 1's trees hide a truck under their crowns (the map's cover
// cut-outs, as the program makes them).
//
// (Level 1's tutorial holds the job's clock here, so the house itself is not
// waited for: the headless body tests see a resumed job finish.)
#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/CommandIds.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SaveGame.h"
#include "game/app/SpriteUtils.h"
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
class CSaveBoxLinks : public CFrameLinks {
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

class PlayWindowSaveTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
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
  void OnPosted(const MSG& m) override {
    if (m.message == WM_CLOSE) m_bClosed = true;
  }

  CSaveBoxLinks m_Links;
  bool m_bClosed = false;
};

TEST_F(PlayWindowSaveTest, QuitDuringLevelOneAndContinueWhereThePlayerLeft) {
  Start();
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
  for (int i = 0; i < 8; i++) Frame();
  ASSERT_NE(nullptr, g_pPlayState);
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  for (int i = 0; i < 40 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
  ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());

  // A house going up on the first free lot.
  g_MapMgr.ClearIgnoreMouseEvents();
  g_MapMgr.ClearNoSelectOnAllPlots();
  CMapPlot* pLot = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots() && !pLot; i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetHouseModel() == 0 && p->GetOwner() == PLAYER_OWNER_ID && p->GetState() == 0) pLot = p;
  }
  ASSERT_NE(nullptr, pLot);
  int nModel = 1;
  while (nModel <= 6 && !pLot->CanStartConstructJob(nModel)) nModel++;
  ASSERT_EQ(1, pLot->StartConstructJob(nModel));
  for (int i = 0; i < 120; i++) Frame();
  for (int i = 0; i < 1200 && !pLot->IsJobStarted(); i++) Frame();
  ASSERT_TRUE(pLot->IsJobStarted()) << "the workers arrived";
  const int nLot = g_MapMgr.GetIndexForPlot(pLot);
  ASSERT_EQ(JOBTYPE_CONSTRUCT, pLot->GetJobType());
  const int nMoney = g_Player.GetMoney();
  const int nPercent = pLot->GetJobCompletionPercent();
  ASSERT_EQ(nModel, pLot->GetJobData());
  std::vector<int> town;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) town.push_back(g_MapMgr.GetPlotAtIndex(i)->GetHouseModel());

  // Ctrl+Q: the quit question; Yes closes the game.
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_Q, true, KMOD_LCTRL);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_Q, false, KMOD_LCTRL);
  for (int i = 0; i < 4 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_MESSAGEBOX; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_MESSAGEBOX, g_StateMgr.GetCurStateID());
  Frame();
  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/play-quit-box.ppm");
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 439, 493));
  for (int i = 0; i < 10 && !m_bClosed; i++) Frame();
  ASSERT_TRUE(m_bClosed) << "Yes closes the game";
  g_GameApp.Term();

  // Started again: Continue.
  g_dwSaveDataSize = 0;
  Start();
  ASSERT_TRUE(CSaveGame::ExistValidSaveFile(0)) << "leaving play wrote the saved game";
  PostMessage(g_hWnd, WM_COMMAND, 43042, 0);
  for (int i = 0; i < 8; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  ASSERT_NE(nullptr, g_pPlayState);
  EXPECT_EQ(1, g_nLevel);
  EXPECT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
  EXPECT_EQ(nMoney, g_Player.GetMoney());
  ASSERT_EQ(town.size(), (size_t)g_MapMgr.GetNumPlots());
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) EXPECT_EQ(town[i], g_MapMgr.GetPlotAtIndex(i)->GetHouseModel()) << i;
  CMapPlot* pAgain = g_MapMgr.GetPlotAtIndex(nLot);
  EXPECT_EQ(JOBTYPE_CONSTRUCT, pAgain->GetJobType());
  EXPECT_TRUE(pAgain->IsJobStarted());
  EXPECT_EQ(nModel, pAgain->GetJobData());
  EXPECT_GE(pAgain->GetJobCompletionPercent(), nPercent);
  Frame();
  gwtest::WindowShot after = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) after.Save(std::string(sDir) + "/play-continued.ppm");
  g_StateMgr.Term();
}

// Level 1's map has two trees whose crowns hang over the workers' road: a
// truck under a crown is hidden by it, one on the open road is seen.
TEST_F(PlayWindowSaveTest, ATruckUnderATreeIsHiddenByItsCrown) {
  Start();
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game: level 1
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
