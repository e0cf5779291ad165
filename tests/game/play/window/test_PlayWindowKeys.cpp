// Keys and commands of the play screen in the real game on its window:
// Esc typed on level 1 goes through the window's key handling to the play
// state, which opens the in-game menu over the town; a click on its Resume
// button gives play back. Its Save & Quit button opens the quit box, which
// Esc cancels and Quit to Title asks for the title screen; its Options button opens the options box, which Esc closes;
// its Help button opens the help pages, leafed through with Next.
// The menu's End Game answer then puts the real end-game
// question over the town, and its Yes fails the level.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/CommandIds.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/BoxLinks.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/Screens.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/FrameLinksStub.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::Distance;
using gwtest::GameWindow;
typedef gwtest::Rgb Rgb;

// The boxes as the program wires them; the rest is not reached here.
class CBoxLinks : public gwtest::FrameLinksStub {
 public:
  void DoZifBox(int nBoxID, const char* sHeader, const char* sBodyKey, int nButton1, int nButton2) override {
    Boxes_DoZifBox(nBoxID, sHeader, sBodyKey, nButton1, nButton2);
  }
  int GetBoxButtonPressed() override { return Boxes_GetButtonPressed(); }
  int GetQuitAnswer() override { return Boxes_GetQuitAnswer(); }
  void DoOptions(bool bDarken) override { Boxes_DoOptions(bDarken); }
  void RestoreMessageBoxDrawStatics() override { Boxes_RestoreDrawStatics(); }
  void MessageBoxDrawStaticsOnScreenChange() override { Boxes_OnScreenChange(); }
  BOOL PlayStateOnScreenChange(CZepGameState* pState) override { return PlayState_OnScreenChange(pState); }
};

class PlayWindowKeysTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    WritePrivateProfileString("Internal", "EnableLogging", "1", nullptr);
    Screens_Register();
    PlotLogics_Install();
    PlayState_Register();
    g_pFrameLinks = &m_Links;
    gwtest::IgnoreRealPointerAndFocus(true);
  }
  void TearDown() override {
    g_GameApp.Term();
    g_pFrameLinks = nullptr;
    gwtest::IgnoreRealPointerAndFocus(false);
    PlayState_Unregister();
    Screens_Unregister();
  }
  // The game started and a new game of level 1 brought into play.
  void StartPlay() {
    ASSERT_EQ(1, gwtest::StartGame());
    ASSERT_NE(nullptr, GameWindow());
    for (int i = 0; i < 4; i++) Frame();
    PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
    for (int i = 0; i < 8; i++) Frame();
    ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
    ASSERT_NE(nullptr, g_pPlayState);
    PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
    for (int i = 0; i < 40 && g_pPlayState->GetSubState() != PLAYSUB_PLAY; i++) Frame();
    ASSERT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
  }
  std::string Log() const {
    std::ifstream in(m_Folders.DataHome() + "/GABLEWOOD2/GABLEWOOD2.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  CBoxLinks m_Links;
};

TEST_F(PlayWindowKeysTest, EscOnLevelOneOpensTheMenuAndItsButtonsWork) {
  // The title is left out, so that after Quit to Title (refused and logged)
  // play goes on and the menu's other buttons can be tried.
  CStateMgr::SetStateMaker(GAMESTATE_TITLE, nullptr);
  StartPlay();
  if (HasFatalFailure()) return;

  // Esc, typed on the window: the menu over the town.
  gwtest::WindowShot town = gwtest::CaptureWindow(GameWindow());
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  Frame();
  Frame();
  ASSERT_EQ((DWORD)GAMESTATE_MENU, g_StateMgr.GetCurStateID()) << Log();
  Frame();
  gwtest::WindowShot menu = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) menu.Save(std::string(sDir) + "/play-menu-box.ppm");
  ASSERT_EQ(1024, menu.w);
  // The box (400 x 440) in the middle, its five buttons down its centre
  // line; the town around it unchanged.
  EXPECT_GT(gwtest::Changed(town, menu, 312, 164, 712, 604), 400 * 440 / 2);
  EXPECT_EQ(0, gwtest::Changed(town, menu, 0, 150, 300, 600));

  // A click on Resume (box top 164 + 120): play goes on, the box is gone.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 284));
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_PLAY; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  EXPECT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState()) << "play goes on";
  Frame();
  Frame();
  gwtest::WindowShot back = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) back.Save(std::string(sDir) + "/play-menu-resumed.ppm");
  EXPECT_LT(gwtest::Changed(town, back, 312, 164, 712, 604), 400 * 440 / 10) << "the box is gone";

  // Save & Quit (top + 163): the quit question; Esc cancels it and play
  // goes on.
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_MENU; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_MENU, g_StateMgr.GetCurStateID());
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 327));
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_QUIT; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_QUIT, g_StateMgr.GetCurStateID());
  Frame();
  gwtest::WindowShot quit = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) quit.Save(std::string(sDir) + "/play-quit-box.ppm");
  EXPECT_GT(gwtest::Changed(town, quit, 272, 234, 752, 534), 480 * 300 / 2);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_PLAY; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  EXPECT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());

  // Quit to Title (80 left of the box centre, + 55): play asks for the
  // title screen, which this program does not have, so the refusal is
  // logged and play stays.
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_MENU; i++) Frame();
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 327));
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_QUIT; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_QUIT, g_StateMgr.GetCurStateID());
  Frame();
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512 - 80, 384 + 55));
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_NE(std::string::npos, Log().find("for state TITLE is not built in")) << Log();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());

  // Options (top + 249): the options box over the town; Esc is Cancel.
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_MENU; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_MENU, g_StateMgr.GetCurStateID());
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 413));
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_OPTIONS; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_OPTIONS, g_StateMgr.GetCurStateID());
  Frame();
  gwtest::WindowShot options = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) options.Save(std::string(sDir) + "/play-options-box.ppm");
  EXPECT_GT(gwtest::Changed(town, options, 272, 164, 752, 604), 480 * 440 / 2);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_PLAY; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());

  // Help (top + 292): the first help page; Next (page centre + 155, 36
  // above the bottom of the 620 x 460 page) turns to the second; Esc resumes.
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_MENU; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_MENU, g_StateMgr.GetCurStateID());
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 456));
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_GAMEPLAY; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_GAMEPLAY, g_StateMgr.GetCurStateID());
  Frame();
  gwtest::WindowShot page1 = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) page1.Save(std::string(sDir) + "/play-help-page1.ppm");
  EXPECT_GT(gwtest::Changed(town, page1, 202, 79, 822, 539), 620 * 460 / 2);
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512 + 155, 79 + 460 - 36));
  Frame();
  Frame();
  gwtest::WindowShot page2 = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) page2.Save(std::string(sDir) + "/play-help-page2.ppm");
  EXPECT_GT(gwtest::Changed(page1, page2, 202, 79, 822, 539), 2000) << "another page";
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_PLAY; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());

  // The menu's End Game button: the question over the town.
  gwtest::WindowShot before = gwtest::CaptureWindow(GameWindow());
  PostMessage(g_hWnd, WM_COMMAND, 42053, 42048);
  Frame();
  ASSERT_EQ((DWORD)GAMESTATE_MESSAGEBOX, g_StateMgr.GetCurStateID());
  EXPECT_EQ(42058, CMessageBoxState::m_nID);
  Frame();
  Frame();
  gwtest::WindowShot shot = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/play-endgame-box.ppm");
  ASSERT_EQ(1024, shot.w);
  // The box in the middle over the town, the town around it.
  EXPECT_GT(Distance(before.At(512, 384), shot.At(512, 384)), 30);
  EXPECT_EQ(before.At(100, 300), shot.At(100, 300));

  // Yes, clicked on the box: the level fails half a second later.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 439, 493));
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_PLAY; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  EXPECT_EQ(PLAYSUB_PLAY, g_pPlayState->GetSubState());
  for (int i = 0; i < 40 && g_pPlayState->GetSubState() == PLAYSUB_PLAY; i++) Frame();
  EXPECT_EQ(PLAYSUB_LEVEL_FAIL, g_pPlayState->GetSubState());
}

// The screen mode switched while the menu is over the town: when the menu
// goes, the town comes back as it was (the paused play screen rebuilt its
// pictures with the switch, not only the state's own sets).
TEST_F(PlayWindowKeysTest, ASwitchOfTheScreenModeUnderTheMenuLeavesTheTownWhole) {
  StartPlay();
  if (HasFatalFailure()) return;
  Frame();
  gwtest::WindowShot town = gwtest::CaptureWindow(GameWindow());

  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_MENU; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_MENU, g_StateMgr.GetCurStateID());
  // Full screen and back, as Alt+Enter twice does.
  for (int n = 0; n < 2; n++) {
    PostMessage(g_hWnd, WM_COMMAND, 40009, 0);
    Frame();
    Frame();
  }
  ASSERT_FALSE(g_pTrov->IsFullScreen());
  ASSERT_EQ((DWORD)GAMESTATE_MENU, g_StateMgr.GetCurStateID());

  // Resume (box top 164 + 120).
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 284));
  for (int i = 0; i < 10 && g_StateMgr.GetCurStateID() != (DWORD)GAMESTATE_PLAY; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  Frame();
  Frame();
  gwtest::WindowShot back = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) back.Save(std::string(sDir) + "/play-after-screen-switch.ppm");
  ASSERT_EQ(town.w, back.w);
  // The town above the bar, as before the switch (the people and trucks
  // move a little).
  EXPECT_LT(gwtest::Changed(town, back, 0, 80, 1024, 630), 1024 * 550 / 50);
}

// Full screen shows the play screen's minimise and close buttons in its
// top-right corner, whole and side by side.
TEST_F(PlayWindowKeysTest, FullScreenShowsTheWindowButtonsWholeInTheCorner) {
  StartPlay();
  if (HasFatalFailure()) return;
  CZepGuiMgr* pGui = g_pPlayState->GetZepGui();
  ASSERT_NE(nullptr, pGui);
  PostMessage(g_hWnd, WM_COMMAND, 40009, 0);
  Frame();
  Frame();
  ASSERT_TRUE(g_pTrov->IsFullScreen());
  gwtest::WindowShot full = gwtest::CaptureWindow(GameWindow());
  if (const char* sDir = std::getenv("GW_SHOTS")) full.Save(std::string(sDir) + "/play-full-screen.ppm");
  RECT rc[2];
  for (int i = 0; i < 2; i++) {
    CZepGuiCtrl* pCtrl = pGui->GetControlFromID(PLAYCTRL_MINIMIZE + i);
    ASSERT_NE(nullptr, pCtrl) << PLAYCTRL_MINIMIZE + i;
    EXPECT_FALSE(pCtrl->IsDisabled()) << PLAYCTRL_MINIMIZE + i;
    rc[i] = pCtrl->GetRect();
    EXPECT_GE(rc[i].left, 990) << PLAYCTRL_MINIMIZE + i;
    EXPECT_GE(rc[i].top, 0) << PLAYCTRL_MINIMIZE + i;
    EXPECT_LE(rc[i].right, 1024) << PLAYCTRL_MINIMIZE + i;
    EXPECT_LE(rc[i].bottom, 20) << PLAYCTRL_MINIMIZE + i;
  }
  EXPECT_LT(rc[0].right, rc[1].left) << "side by side";
  // Each red sign (the bar, the cross) lies within its button with two clear
  // rows and columns all round: none of it is cut off by the picture's edge
  // or runs into the button's rim (the scaling may blur it by a pixel).
  // The game's picture fills the screen whole, centred.
  const double dScale = std::min(full.w / 1024.0, full.h / 768.0);
  const double xOff = (full.w - 1024 * dScale) / 2, yOff = (full.h - 768 * dScale) / 2;
  for (int i = 0; i < 2; i++) {
    SCOPED_TRACE(2802 + i);
    int l = full.w, t = full.h, r = -1, b = -1;
    for (int y = int(yOff + rc[i].top * dScale); y < int(yOff + rc[i].bottom * dScale); y++)
      for (int x = int(xOff + rc[i].left * dScale); x < int(xOff + rc[i].right * dScale); x++) {
        const gwtest::Rgb p = full.At(x, y);
        if (p[0] > 170 && p[1] < 110 && p[2] < 110) {
          l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
      }
    ASSERT_GE(r, 0) << "no red sign";
    EXPECT_GE(t, yOff + (rc[i].top + 2) * dScale - dScale) << "cut at the top";
    EXPECT_LE(b, yOff + (rc[i].bottom - 2) * dScale) << "cut at the bottom";
    EXPECT_GE(l, xOff + (rc[i].left + 2) * dScale - dScale) << "cut at the left";
    EXPECT_LE(r, xOff + (rc[i].right - 2) * dScale) << "cut at the right";
  }
  PostMessage(g_hWnd, WM_COMMAND, 40009, 0);
  Frame();
  ASSERT_FALSE(g_pTrov->IsFullScreen());
  EXPECT_TRUE(pGui->GetControlFromID(PLAYCTRL_CLOSE)->IsDisabled()) << "a window has its own buttons";
}

}  // namespace
