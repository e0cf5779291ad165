// The profile list, the mode box and the casual map select in the real game
// on its window, driven by clicks and keys sent to the window: a new profile
// typed from the title's profile list is in the list after a restart; the
// title's casual button leads through the mode box to the map select, a
// locked map explains itself and an open map starts a casual game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "engine/core/Trov.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/EndlessState.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/Screens.h"
#include "game/screens/TitleState.h"
#include "game/screens/UserListState.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
typedef gwtest::WindowShot Shot;
using gwtest::GameWindow;

const auto Keep = gwtest::KeepShot;

// The profile list (460 x 460) centred on the window.
const int kListTop = 384 - 230;

class CasualWindowTest : public gwtest::TitleTownWindowTest {
 protected:
  void TearDown() override {
    TitleTownWindowTest::TearDown();
    // The next test's engine is new: its first sprite button registers the
    // buttons' logic again, as in a program of its own.
    CZepGuiTrov32SpriteButtonCtrl::bOneShot = true;
    // A casual game leaves its mode and map behind.
    g_nPlayMode = 0;
    g_nStartLevel = 1;
    g_nLevel = 1;
  }
  DWORD Cur() { return g_StateMgr.GetCurStateID(); }
  // Frames until the state is current (at most two seconds of them).
  bool FramesUntil(DWORD dwState) {
    for (int i = 0; i < 80 && Cur() != dwState; i++) Frame();
    return Cur() == dwState;
  }
  // Starts the game and goes from the logo to the title as the game
  // manager's state command does.
  void StartToTitle() {
    ASSERT_EQ(1, gwtest::StartGame());
    g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
    ASSERT_NE(nullptr, GameWindow());
    // The sprite buttons' logic joins an engine once per program; the
    // engine here is new for each start.
    ZepGui_AddSpriteButtonLogic(&g_Trov);
    g_GameMgr.ResetTime();
    PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GAMESTATE_TITLE);
    ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE));
    for (int i = 0; i < 8; i++) Frame();
  }
  void Click(int x, int y) {
    gwtest::InjectMouseMove(GameWindow(), x, y, 0, 0);
    Frame();
    gwtest::InjectClick(GameWindow(), x, y);
    Frame();
  }
  void Key(SDL_Scancode code) {
    gwtest::InjectKey(GameWindow(), code, true);
    gwtest::InjectKey(GameWindow(), code, false);
    Pump();
  }
};

TEST_F(CasualWindowTest, ANewProfileTypedFromTheTitleIsInTheListAfterARestart) {
  StartToTitle();
  const int nBefore = g_UserMgr.GetNumUsers();
  ASSERT_GE(nBefore, 1);
  // The title's Change Player button opens the list, whose New opens the
  // name box.
  Click(512, 700);
  ASSERT_TRUE(FramesUntil(GAMESTATE_USERLIST));
  Frame();
  Keep(gwtest::CaptureWindow(GameWindow()), "profile_list_first");
  Click(512 - 112, kListTop + 400);
  ASSERT_TRUE(FramesUntil(GAMESTATE_USERNAME));
  Frame();
  ASSERT_TRUE(gwtest::InjectText(GameWindow(), "Hazel Brook"));
  Pump();
  Key(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE));
  EXPECT_STREQ(g_User.GetName(), "Hazel Brook");
  EXPECT_EQ(g_UserMgr.GetNumUsers(), nBefore + 1);

  // The game starts again and the list shows the new profile, lit as the
  // current one.
  g_GameApp.Term();
  CGameMgr::ResetTermOnceForTests();
  StartToTitle();
  EXPECT_STREQ(g_User.GetName(), "Hazel Brook");
  Click(512, 700);
  ASSERT_TRUE(FramesUntil(GAMESTATE_USERLIST));
  for (int i = 0; i < 3; i++) Frame();
  auto* pList = dynamic_cast<CUserListState*>(g_StateMgr.GetCurState());
  ASSERT_NE(pList, nullptr);
  int nHazel = -1;
  for (int i = 0; i < g_UserMgr.GetNumUsers(); i++)
    if (std::string(g_UserMgr.GetUserAt(i)->GetName()) == "Hazel Brook") nHazel = i;
  ASSERT_GE(nHazel, 0);
  ASSERT_NE(pList->GetGuiMgr().GetControlFromID(USERLISTCMD_FIRSTUSER + nHazel), nullptr);
  const Shot list = gwtest::CaptureWindow(GameWindow());
  Keep(list, "profile_list_after_restart");
  ASSERT_EQ(list.w, 1024);
  // Her bar is written in white (the current profile), the other's not.
  const int yHazel = kListTop + 190 + (nHazel > 0 ? 41 + (nHazel - 1) * 40 : 0);
  const int yOther = kListTop + 190 + (nHazel == 0 ? 41 : 0);
  EXPECT_GT(list.Whites(400, yHazel - 14, 620, yHazel + 14), 150) << "the current name in white";
  EXPECT_LT(list.Whites(400, yOther - 14, 620, yOther + 14), 30);

  // A click on the other profile makes it current; Esc keeps it.
  const std::string sOther = g_UserMgr.GetUserAt(nHazel == 0 ? 1 : 0)->GetName();
  Click(512, yOther);
  EXPECT_EQ(sOther, g_User.GetName());
  for (int i = 0; i < 20; i++) Frame();
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE));
  EXPECT_EQ(sOther, g_User.GetName());
}

TEST_F(CasualWindowTest, TheTitleLeadsThroughTheModeBoxToTheMapSelectWhereAMapStarts) {
  StartToTitle();
  // Three career levels behind the player open the casual game; the title
  // sees it when the profile list closes.
  for (int l = 2; l <= 4; l++) g_User.SetLevelStatus(l, LEVEL_UNLOCKED);
  Click(512, 700);
  ASSERT_TRUE(FramesUntil(GAMESTATE_USERLIST));
  Frame();
  Key(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE));
  ASSERT_NE(CTitleState::GetGui().GetControlFromID(TITLECMD_CASUAL), nullptr);

  m_Clock.SetAutoAdvance(1);
  // With progress the career button opens the mode box (Select level
  // alone, no save yet); Esc closes it.
  Click(287, 711);
  ASSERT_TRUE(FramesUntil(GAMESTATE_MODE));
  EXPECT_EQ(g_nPlayMode, 0);
  Key(SDL_SCANCODE_ESCAPE);
  ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE));
  for (int i = 0; i < 4; i++) Frame();
  Click(730, 711);
  ASSERT_TRUE(FramesUntil(GAMESTATE_MODE));
  Frame();
  const Shot mode = gwtest::CaptureWindow(GameWindow());
  Keep(mode, "mode_box_casual");
  // Backspace closes the box with nothing chosen; the casual button opens
  // it again.
  Key(SDL_SCANCODE_BACKSPACE);
  ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE));
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(Cur(), (DWORD)GAMESTATE_TITLE);
  Click(730, 711);
  ASSERT_TRUE(FramesUntil(GAMESTATE_MODE));
  Frame();
  // New game (left of the centre) goes to the map select.
  Click(512 - 79, 384 + 30);
  ASSERT_TRUE(FramesUntil(GAMESTATE_ENDLESS));
  for (int i = 0; i < 4; i++) Frame();
  const Shot select = gwtest::CaptureWindow(GameWindow());
  Keep(select, "casual_select");
  ASSERT_EQ(select.w, 1024);
  // Map 1 open (green band), map 2 locked (its card washed grey).
  // (The band's left end, clear of its writing.)
  const Rgb band1 = select.At(384 - 104, 270 - 62), band2 = select.At(900 - 104, 270 - 62);
  EXPECT_GT(band1[1], band1[0] + 30) << "green band of map 1";
  EXPECT_LT(std::abs(band2[1] - band2[0]), band1[1] - band1[0]) << "map 2 greyed";
  EXPECT_NE(CEndlessState::GetGui().GetControlFromID(201), nullptr);
  EXPECT_NE(CEndlessState::GetGui().GetControlFromID(302), nullptr);

  // The locked map explains itself in a box that Enter closes.
  Click(900, 270);
  ASSERT_TRUE(FramesUntil(GAMESTATE_MESSAGEBOX));
  Frame();
  Keep(gwtest::CaptureWindow(GameWindow()), "casual_locked_box");
  EXPECT_NE(std::string(CMessageBoxState::m_sBodyText).find("locked"), std::string::npos)
      << CMessageBoxState::m_sBodyText;
  Key(SDL_SCANCODE_RETURN);
  ASSERT_TRUE(FramesUntil(GAMESTATE_ENDLESS));

  // The first map starts a casual game on it.
  Click(384, 270);
  ASSERT_TRUE(FramesUntil(GAMESTATE_PLAY));
  EXPECT_EQ(g_nPlayMode, 1);
  EXPECT_EQ(g_nStartLevel, 1);
  for (int i = 0; i < 8; i++) Frame();
  Keep(gwtest::CaptureWindow(GameWindow()), "casual_play");
}

}  // namespace
