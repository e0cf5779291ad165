// The tell-a-friend form on the real game's window, typed into through the
// window's keys, and its exchange with the score server binary: Tab and
// Shift-Tab, the 62-character fields, a paste cut to 61, Enter to send; the
// working box while the check and the form go out; the count of mails the
// title hears of; the rows the server stored. Then the form again, now with
// no address of the player's: it closes with the bad-values flag.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/StateMgr.h"
#include "game/screens/AddEmailState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/Screens.h"
#include "game/screens/TellFriendState.h"
#include "game/screens/TitleLinks.h"
#include "game/screens/TitleState.h"
// (A window test before this file in its batch may have included X's
// headers, whose Success macro would rename the net headers' members.)
#pragma push_macro("Success")
#undef Success
#include "game/screens/WorkingTellAFriendState.h"
#pragma pop_macro("Success")
#include "lib/framework/ZepGameWnd.h"
#include "lib/net/ZepHTTPPost.h"
#include "platform/WinMisc.h"
#include "platform/WinMessages.h"
#include "tests/support/FrameLinksStub.h"
#include "tests/support/GameWindow.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::WindowShot Shot;
typedef gwtest::Rgb Rgb;
using gwtest::GameWindow;

using gwtest::KeepShot;

// The title's tell-a-friend links as the program installs them; the rest
// of the title goes without its town, music and birds.
class CFormLinks : public CTitleLinks {
 public:
  bool InitTown() override { return false; }
  void TermTown() override {}
  void UpdateTown() override {}
  void DrawTown(bool) override {}
  void TownOnScreenChange() override {}
  void TownOnRestore() override {}
  bool PlayTitleMusic() override { return false; }
  void StopMusicTrack(int) override {}
  void PlayAmbientTrack(int, int) override {}
  void UpdateAmbient() override {}
  void TermAmbient() override {}
  bool TellFriendBadParams() override { return g_bTellFriendBadParams; }
  bool TellFriendReadyToSend() override { return g_bTellFriendReadyToSend; }
  int TellFriendMailsSent() override { return CWorkingTellAFriendState::m_nNumEMailsSent; }
  bool TellFriendCanceled() override { return CWorkingTellAFriendState::GetCanceled(); }
};

class NetBoxesWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_Dir.Path() + "/scores.db")) << m_server.Output();
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
    Screens_Register();
    gwtest::IgnoreRealPointerAndFocus(true);
    g_pTitleLinks = &m_Links;
  }
  void TearDown() override {
    g_GameApp.Term();
    g_pTitleLinks = nullptr;
    gwtest::IgnoreRealPointerAndFocus(false);
    Screens_Unregister();
    CZepHTTPPost::SetServerAddress(nullptr);
  }
  // The commands the window's loop hands on are noted.
  void OnPosted(const MSG& msg) override {
    if (msg.message == WM_COMMAND) {
      m_Commands.push_back((int)msg.wParam);
      m_Params.push_back(msg.lParam);
    }
  }
  void Key(SDL_Scancode key, Uint16 mod = KMOD_NONE) {
    // Shift is held down around the key, as a player does.
    if (mod & KMOD_LSHIFT) gwtest::InjectKey(GameWindow(), SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    gwtest::InjectKey(GameWindow(), key, true, mod);
    gwtest::InjectKey(GameWindow(), key, false, mod);
    if (mod & KMOD_LSHIFT) gwtest::InjectKey(GameWindow(), SDL_SCANCODE_LSHIFT, false);
    Pump();
  }
  void Type(const std::string& text) {
    for (size_t at = 0; at < text.size(); at += 20) gwtest::InjectText(GameWindow(), text.substr(at, 20));
    Pump();
  }
  // The game started on its window and brought to the title.
  void StartToTitle() {
    ASSERT_EQ(1, gwtest::StartGame());
    g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
    ASSERT_NE(nullptr, GameWindow());
    g_StateMgr.SetState(GAMESTATE_TITLE);
    for (int i = 0; i < 20; i++) Frame();
    ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  }
  // The parameter of the last nCommand seen; -1 when none was.
  LPARAM ParamOf(int nCommand) const {
    for (size_t i = m_Commands.size(); i-- > 0;)
      if (m_Commands[i] == nCommand) return m_Params[i];
    return -1;
  }
  bool Saw(int nCommand) const {
    for (int n : m_Commands)
      if (n == nCommand) return true;
    return false;
  }
  CTellFriendState* Form() { return dynamic_cast<CTellFriendState*>(g_StateMgr.GetCurState()); }
  std::vector<std::string> Rows(const char* sql) {
    return gwtest::DatabaseRows(m_Dir.Path() + "/scores.db", sql);
  }

  gwtest::TempDir m_Dir;
  CScoreServerProcess m_server;
  CFormLinks m_Links;
  std::vector<int> m_Commands;
  std::vector<LPARAM> m_Params;  // of each command
};

TEST_F(NetBoxesWindowTest, TheFormTypedOnTheWindowReachesTheServerAndTheTitleHearsTheCount) {
  StartToTitle();
  if (HasFatalFailure()) return;

  // The title's tell-a-friend command opens the form, the name field first.
  PostMessage(g_hWnd, WM_COMMAND, TITLECMD_TELLFRIEND, 0);
  Frame();
  ASSERT_NE(Form(), nullptr);
  EXPECT_EQ(Form()->GetActiveEditControlIndex(), 0);
  Type("Ann Lee");
  Key(SDL_SCANCODE_TAB);
  Type("ann@example.org");
  // Shift-Tab from the name wraps to the last friend; Tab from there to the
  // name again.
  Key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
  EXPECT_EQ(Form()->GetActiveEditControlIndex(), 0);
  Key(SDL_SCANCODE_TAB, KMOD_LSHIFT);
  EXPECT_EQ(Form()->GetActiveEditControlIndex(), 5);
  Type("cy@example.org");
  Key(SDL_SCANCODE_TAB);
  EXPECT_EQ(Form()->GetActiveEditControlIndex(), 0);
  // Friend 1: 63 characters typed, 62 kept (no "@": sent along, not mailed).
  Key(SDL_SCANCODE_TAB);
  Key(SDL_SCANCODE_TAB);
  Type(std::string(63, 'b'));
  EXPECT_EQ(std::string(Form()->GetField(2).GetText()), std::string(62, 'b'));
  // Friend 2: a paste replaces the field, cut to 61 characters.
  Key(SDL_SCANCODE_TAB);
  ASSERT_EQ(SDL_SetClipboardText(("dee@" + std::string(76, 'x')).c_str()), 0);
  PostMessage(g_hWnd, WM_COMMAND, TELLFRIENDCMD_PASTE, 0);
  Frame();
  EXPECT_EQ(std::string(Form()->GetField(3).GetText()), "dee@" + std::string(57, 'x'));
  Frame();
  const Shot form = gwtest::CaptureWindow(GameWindow());
  KeepShot(form, "tellfriend_form");
  ASSERT_EQ(form.w, 1024);
  // Dark ink in the name field (centred 194, 197 in the 760 x 470 box).
  int nInk = 0;
  for (int y = 384 - 235 + 197 - 10; y < 384 - 235 + 197 + 10; y++)
    for (int x = 512 - 380 + 194 - 150; x < 512 - 380 + 194; x++) {
      const Rgb p = form.At(x, y);
      if (p[0] < 110 && p[1] < 110 && p[2] < 110) nInk++;
    }
  EXPECT_GT(nInk, 40) << "the name in its field";

  // Enter sends: the game manager opens the working box, which closes when
  // the server has answered; the title hears of two mails.
  Key(SDL_SCANCODE_RETURN);
  EXPECT_TRUE(g_bTellFriendReadyToSend);
  EXPECT_TRUE(Saw(GAMECMD_TELLFRIEND));
  EXPECT_TRUE(Saw(TELLFRIENDCMD_CLOSED));
  ASSERT_EQ((DWORD)GAMESTATE_WORKINGTELLAFRIEND, g_StateMgr.GetCurStateID());
  Frame();
  const Shot working = gwtest::CaptureWindow(GameWindow());
  KeepShot(working, "tellfriend_working");
  for (int i = 0; i < 600 && g_StateMgr.GetCurStateID() == GAMESTATE_WORKINGTELLAFRIEND; i++) {
    Frame();
    SDL_Delay(20);
  }
  ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  EXPECT_EQ(CWorkingTellAFriendState::m_nNumEMailsSent, 2);
  Frame();
  EXPECT_TRUE(Saw(45175)) << "the title's success";
  EXPECT_FALSE(Saw(45177));
  EXPECT_EQ(Rows("SELECT name || '|' || fromemail || '|' || toemails FROM tellfriend"),
            std::vector<std::string>{"Ann Lee|ann@example.org|dee@" + std::string(57, 'x') + " cy@example.org"});

  // Opened again: the name and address stay, the friends are empty; without
  // the player's "@" the form closes with the bad-values flag, and nothing
  // is sent.
  m_Commands.clear();
  m_Params.clear();
  PostMessage(g_hWnd, WM_COMMAND, TITLECMD_TELLFRIEND, 0);
  Frame();
  ASSERT_NE(Form(), nullptr);
  EXPECT_STREQ(Form()->GetField(0).GetText(), "Ann Lee");
  EXPECT_STREQ(Form()->GetField(1).GetText(), "ann@example.org");
  EXPECT_STREQ(Form()->GetField(2).GetText(), "");
  Key(SDL_SCANCODE_TAB);
  for (int i = 0; i < 15; i++) Key(SDL_SCANCODE_BACKSPACE);
  Type("ann.example.org");
  Key(SDL_SCANCODE_TAB);
  Type("eve@example.org");
  Key(SDL_SCANCODE_RETURN);
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_TRUE(g_bTellFriendBadParams);
  EXPECT_FALSE(Saw(GAMECMD_TELLFRIEND));
  EXPECT_TRUE(Saw(45176)) << "the title's bad-values box";
  EXPECT_EQ(Rows("SELECT name FROM tellfriend").size(), 1u);
  const Shot bad = gwtest::CaptureWindow(GameWindow());
  KeepShot(bad, "tellfriend_bad");
}

// The frame's links to the net-check boxes, as the program installs them.
class CNetLinks : public gwtest::FrameLinksStub {
 public:
  void DoNetCheck(const char* sUrl) override { Dlg_DoNetCheck(sUrl); }
  void OnNetCheckExit(LPARAM nResult) override { Dlg_OnNetCheckExit(nResult); }
  void OnNoNetExit(LPARAM nResult) override { Dlg_OnNoNetExit(nResult); }
};

int s_nOpened = 0;
BOOL CountLaunch(const char*) {
  s_nOpened++;
  return TRUE;
}

// The more-games link while the server is away: the check box shows its
// picture, Esc after 750 ms ends it, the no-net box asks, and its check box
// and Enter open the page anyway.
TEST_F(NetBoxesWindowTest, ALinkWithoutTheInternetAsksBeforeItOpens) {
  m_server.Stop();
  ASSERT_EQ(1, gwtest::StartGame());
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  g_StateMgr.SetState(GAMESTATE_TITLE);
  for (int i = 0; i < 10; i++) Frame();
  SetURLLauncher(CountLaunch);
  s_nOpened = 0;
  g_bAlwaysNetConnected = g_bAlreadyCheckedAndPassed = false;
  CNetLinks links;
  CFrameLinks* pOldLinks = g_pFrameLinks;
  g_pFrameLinks = &links;
  // The title's more-games command.
  snprintf(g_sMoreGamesURL, sizeof(g_sMoreGamesURL), "%s", "http://games.vantorr.example/moregames");
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_MOREGAMES, 0);
  Pump();
  ASSERT_EQ((DWORD)GAMESTATE_NETCHECK, g_StateMgr.GetCurStateID());
  Frame();
  const Shot check = gwtest::CaptureWindow(GameWindow());
  KeepShot(check, "netcheck");
  SDL_Delay(800);
  Key(SDL_SCANCODE_ESCAPE);
  for (int i = 0; i < 4; i++) Frame();
  ASSERT_EQ((DWORD)GAMESTATE_NONET, g_StateMgr.GetCurStateID());
  const Shot nonet = gwtest::CaptureWindow(GameWindow());
  KeepShot(nonet, "nonet");
  EXPECT_GT(gwtest::Changed(check, nonet, 0, 0, 1024, 768), 20000) << "the no-net box replaced the check";
  // The check box beside "always connected", clicked on the window.
  gwtest::InjectClick(GameWindow(), 512 - 230 + 45, 384 - 200 + 262);
  Pump();
  Frame();
  EXPECT_TRUE(g_bAlwaysNetConnected);
  Key(SDL_SCANCODE_RETURN);
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  EXPECT_EQ(s_nOpened, 1);
  SetURLLauncher(nullptr);
  g_pFrameLinks = pOldLinks;
  g_sMoreGamesURL[0] = 0;
  g_bAlwaysNetConnected = g_bAlreadyCheckedAndPassed = false;
}

// The add-e-mail box on the window: typed into with the keys, a paste with
// Ctrl+V that stops at the field's 48 characters, Backspace, then OK keeps
// the address and tells the screen below; Esc on a second box keeps nothing.
TEST_F(NetBoxesWindowTest, TheAddEmailBoxTakesTypedAndPastedTextUpToItsMaximum) {
  StartToTitle();
  if (HasFatalFailure()) return;
  const Shot title = gwtest::CaptureWindow(GameWindow());
  g_sAddEmail[0] = 0;

  CAddEmailState::Do(true);
  Frame();
  CAddEmailState* pBox = dynamic_cast<CAddEmailState*>(g_StateMgr.GetCurState());
  ASSERT_NE(pBox, nullptr);
  Type("pat@example.orgg");
  Key(SDL_SCANCODE_BACKSPACE);
  EXPECT_STREQ(pBox->GetEdit().GetText(), "pat@example.org");
  Frame();
  const Shot typed = gwtest::CaptureWindow(GameWindow());
  KeepShot(typed, "addemail_box");
  ASSERT_EQ(typed.w, 1024);
  // The box (450 x 320) in the middle over the title, light letters in its
  // dark field (centred 225, 183 in the box), on the left where they start.
  EXPECT_GT(gwtest::Changed(title, typed, 287, 224, 737, 544), 450 * 320 / 2);
  const int cx = 512, cy = 224 + 183;
  int nLetters = 0;
  for (int y = cy - 12; y < cy + 12; y++)
    for (int x = cx - 186; x < cx; x++) {
      const Rgb p = typed.At(x, y);
      if (p[0] > 200 && p[1] > 200 && p[2] > 200) nLetters++;
    }
  EXPECT_GT(nLetters, 60) << "the address in its field";

  // A long paste fills the field to its 48 characters and no further.
  ASSERT_EQ(SDL_SetClipboardText(std::string(60, 'x').c_str()), 0);
  Key(SDL_SCANCODE_V, KMOD_LCTRL);
  Frame();
  EXPECT_EQ(std::string(pBox->GetEdit().GetText()), "pat@example.org" + std::string(48 - 15, 'x'));
  Type("y");
  EXPECT_EQ(pBox->GetEdit().GetLength(), 48);
  for (int i = 0; i < 48 - 15; i++) Key(SDL_SCANCODE_BACKSPACE);

  // Enter is OK: the address is kept and the screen below hears of it.
  m_Commands.clear();
  m_Params.clear();
  Key(SDL_SCANCODE_RETURN);
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  EXPECT_STREQ(g_sAddEmail, "pat@example.org");
  EXPECT_EQ(ParamOf(ADDEMAILCMD_CLOSED), (LPARAM)ADDEMAILCMD_OK);

  // Esc is Cancel: the address kept before stays as it was.
  CAddEmailState::Do(true);
  Frame();
  ASSERT_NE(dynamic_cast<CAddEmailState*>(g_StateMgr.GetCurState()), nullptr);
  Type("other@example.org");
  m_Commands.clear();
  m_Params.clear();
  Key(SDL_SCANCODE_ESCAPE);
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  EXPECT_STREQ(g_sAddEmail, "pat@example.org");
  EXPECT_EQ(ParamOf(ADDEMAILCMD_CLOSED), (LPARAM)MBCMD_CANCEL);
}

}  // namespace
