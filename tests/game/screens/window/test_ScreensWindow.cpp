// The real game started in this process on a window, with the content pack
// the build makes: the loading screen with its bar part-way, a click and a
// key made while loading that the logo never sees, then the logo's frames
// (driven on the replaceable clock) with the ball and the star where they
// belong and their sounds started; the About box opened by its command key
// over the logo, and closed by a click on its OK button.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/screens/LoadingState.h"
#include "game/screens/LogoLogics.h"
#include "game/screens/LogoState.h"
#include "game/screens/BoxLinks.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/Screens.h"
#include "game/screens/UserNameState.h"
#include "game/app/UserMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/host/HostMenuKeys.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
typedef gwtest::WindowShot Shot;

SDL_Window* ScreensSdlWindow() {
  CZepGameWnd* pWnd = CZepGameWnd::GetGameWnd();
  return pWnd ? pWnd->GetNativeWindow() : nullptr;
}

// What the game's window shows, asked of the X server.
Shot Capture() { return gwtest::CaptureWindow(ScreensSdlWindow()); }

// With GW_SHOTS set, the shots are written there as PPM files to look at.
void KeepScreensShot(const Shot& shot, const char* sName) {
  const char* sDir = std::getenv("GW_SHOTS");
  if (!sDir || shot.w == 0) return;
  shot.Save(std::string(sDir) + "/" + sName + ".ppm");
}

// The bounding box of the pixels that differ (by more than a little) between
// two shots, and their number.
struct Change {
  int l = 1 << 30, t = 1 << 30, r = -1, b = -1, n = 0;
  int CentreX() const { return (l + r) / 2; }
  int CentreY() const { return (t + b) / 2; }
};
Change Diff(const Shot& a, const Shot& b) {
  Change c;
  for (int y = 0; y < std::min(a.h, b.h); y++)
    for (int x = 0; x < std::min(a.w, b.w); x++) {
      const Rgb p = a.At(x, y), q = b.At(x, y);
      if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) <= 24) continue;
      c.n++;
      c.l = std::min(c.l, x);
      c.t = std::min(c.t, y);
      c.r = std::max(c.r, x);
      c.b = std::max(c.b, y);
    }
  return c;
}

bool IsBarGreen(const Rgb& p) { return p == Rgb{15, 220, 0}; }

gwtest::FakeClock* s_pClock = nullptr;

// The loading screen of the game, watched: at the item chosen it repaints,
// takes a shot of the window and makes a click and an Escape that the next
// screen must not see.
class CWatchedLoadingState : public CLoadingState {
 public:
  static constexpr int kShotAt = 100;
  static Shot s_Shot;
  static int s_nShotPercent;
  static int s_nMaxItems;
  BOOL OnUpdate() override {
    s_nMaxItems = std::max(s_nMaxItems, GetItemCount());
    if (GetItemCount() == kShotAt) {
      s_pClock->Advance(1000);
      CLoadingState::OnUpdate();
      s_Shot = Capture();
      s_nShotPercent = GetPercent();
      SDL_Window* pWindow = ScreensSdlWindow();
      gwtest::InjectClick(pWindow, 500, 400);
      gwtest::InjectKey(pWindow, SDL_SCANCODE_ESCAPE, true);
      gwtest::InjectKey(pWindow, SDL_SCANCODE_ESCAPE, false);
      return 1;
    }
    return CLoadingState::OnUpdate();
  }
};
Shot CWatchedLoadingState::s_Shot;
int CWatchedLoadingState::s_nShotPercent = -1;
int CWatchedLoadingState::s_nMaxItems = 0;

CZepGameState* MakeWatchedLoading() { return new CWatchedLoadingState; }

int s_nTitleEntered = 0;
class CTitleStandIn : public CZepGameState {
 public:
  BOOL OnEnter(DWORD dwPrev) override {
    s_nTitleEntered++;
    return CZepGameState::OnEnter(dwPrev);
  }
};
CZepGameState* MakeTitleStandIn() { return new CTitleStandIn; }

// The frame's links to the boxes, as the program wires them; what these
// tests do not reach is refused.
class CBoxLinks : public CFrameLinks {
 public:
  void DoZifBox(int nBoxID, const char* sHeader, const char* sBodyKey, int nButton1, int nButton2) override {
    Boxes_DoZifBox(nBoxID, sHeader, sBodyKey, nButton1, nButton2);
  }
  void DoBox(int nBoxID, const char* sHeader, int nStringNumber, int nButton1, int nButton2) override {
    Boxes_DoBox(nBoxID, sHeader, nStringNumber, nButton1, nButton2);
  }
  int GetBoxButtonPressed() override { return Boxes_GetButtonPressed(); }
  void DoZifMessage(const char* sKey, bool bFlag, int nBoxID) override { Dlg_DoZifMessage(sKey, bFlag, nBoxID); }
  void DoAbout() override { Dlg_DoAbout(); }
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
  CCoverSpriteSet* MakeCoverSpriteSet() override { return nullptr; }
};

// Hands the queued window events and posted messages to the game.
void PumpEvents() {
  for (int i = 0; i < 5; i++) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) CZepGameWnd::HandleNativeEvent(e);
    MSG msg;
    while (TakePostedMessage(&msg)) CZepGameWnd::HandlePostedMessage(msg);
  }
}

class ScreensWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnNothing;
    s_pClock = &m_Clock;
    Screens_Register();
    CStateMgr::SetStateMaker(GAMESTATE_LOADING, MakeWatchedLoading);
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeTitleStandIn);
    gwtest::IgnoreRealPointerAndFocus(true);
  }
  void TearDown() override {
    g_pFrameLinks = nullptr;
    g_GameApp.Term();
    gwtest::IgnoreRealPointerAndFocus(false);
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, nullptr);
    Screens_Unregister();
    s_pClock = nullptr;
  }
  BOOL StartGame() {
    Game_ReadStartupFile();
    DWORD dwFlags = 0;
    int nWidth = 0, nHeight = 0;
    Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
    const BOOL bStarted = g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight);
    g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
    return bStarted;
  }
  DWORD LastStart(const char* sSound) {
    CSound* pSound = g_Trov.GetSoundMgr() ? g_Trov.GetSoundMgr()->GetSound(sSound) : nullptr;
    return pSound ? pSound->GetLastStartTime() : 0;
  }
};

TEST_F(ScreensWindowTest, LoadingBarThenTheAnimatedLogoWithItsSounds) {
  ASSERT_EQ(StartGame(), 1);
  ASSERT_NE(ScreensSdlWindow(), nullptr);
  ASSERT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_LOGO);

  // Loading: the picture, and the bar up to its percentage.
  ASSERT_GE(CWatchedLoadingState::s_nMaxItems, CWatchedLoadingState::kShotAt);
  const Shot& load = CWatchedLoadingState::s_Shot;
  KeepScreensShot(load, "loading");
  ASSERT_EQ(load.w, 1024);
  ASSERT_EQ(load.h, 768);
  const int nPercent = CWatchedLoadingState::s_nShotPercent;
  EXPECT_EQ(nPercent, 14);
  const int nRight = 330 + (int)(nPercent / 100.0f * 364) + 1;  // exclusive
  for (int y : {708, 714, 720}) {
    EXPECT_TRUE(IsBarGreen(load.At(330, y))) << y;
    EXPECT_TRUE(IsBarGreen(load.At(nRight - 1, y))) << y;
    EXPECT_FALSE(IsBarGreen(load.At(nRight, y))) << y;
    EXPECT_FALSE(IsBarGreen(load.At(600, y))) << y;
  }
  EXPECT_FALSE(IsBarGreen(load.At(400, 707)));
  EXPECT_FALSE(IsBarGreen(load.At(400, 721)));
  const Rgb sky = load.At(60, 40), grass = load.At(60, 520);
  EXPECT_GT(sky[2], sky[0] + 40) << "sky";
  EXPECT_GT(grass[1], grass[0] + 40) << "grass";
  EXPECT_GT(grass[1], grass[2] + 40) << "grass";

  // The click and the key made while loading are gone.
  PumpEvents();
  EXPECT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_LOGO);
  EXPECT_EQ(s_nTitleEntered, 0);

  // The logo on the replaceable clock.
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();
  Frame(25);
  Shot bare = Capture();
  KeepScreensShot(bare, "logo");
  const Rgb corner = bare.At(20, 20);
  EXPECT_GT(corner[0], corner[2] + 20) << "warm background";
  EXPECT_EQ(LastStart("LOGO_DRUMS"), 0u);
  int t = 0;
  while (t < 1500) Frame(25), t += 25;
  const Shot ball = Capture();
  KeepScreensShot(ball, "logo_ball");
  EXPECT_NE(LastStart("LOGO_DRUMS"), 0u);
  const Change cb = Diff(bare, ball);
  EXPECT_GT(cb.n, 2000);
  EXPECT_NEAR(cb.CentreX(), 609, 12);
  EXPECT_NEAR(cb.CentreY(), 398, 12);
  EXPECT_LE(cb.r - cb.l, 130);
  EXPECT_LE(cb.b - cb.t, 130);

  while (t < 2800) Frame(25), t += 25;
  const Shot gone = Capture();
  EXPECT_LT(Diff(bare, gone).n, 50) << "the ball is gone";
  EXPECT_EQ(LastStart("LOGO_SYMBAL"), 0u);
  Frame(25), t += 25;
  Frame(25), t += 25;
  const Shot star = Capture();
  KeepScreensShot(star, "logo_star");
  EXPECT_NE(LastStart("LOGO_SYMBAL"), 0u);
  const Change cs = Diff(gone, star);
  EXPECT_GT(cs.n, 100);
  EXPECT_NEAR(cs.CentreX(), 392, 16);
  EXPECT_NEAR(cs.CentreY(), 285, 16);
  EXPECT_LE(cs.r - cs.l, 100);
  EXPECT_LE(cs.b - cs.t, 100);

  // A click now reaches the logo, which moves on.
  gwtest::InjectClick(ScreensSdlWindow(), 500, 400);
  PumpEvents();
  EXPECT_EQ(s_nTitleEntered, 1);
}

// The box: walnut panel, a light plaque, white text and an orange button.
bool IsWalnut(const Rgb& p) { return p[0] > p[2] + 15 && p[0] < 130 && p[1] < 100; }
bool IsScreensButtonFace(const Rgb& p) { return p[0] > 200 && p[1] > 130 && p[1] < 215 && p[2] < 120; }

TEST_F(ScreensWindowTest, AboutBoxOpensOverTheLogoAndClosesOnItsOKButton) {
  CBoxLinks links;
  ASSERT_EQ(StartGame(), 1);
  ASSERT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_LOGO);
  g_pFrameLinks = &links;
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();
  Frame(25);
  const Shot before = Capture();

  // Its command key: Ctrl+I.
  gwtest::InjectKey(ScreensSdlWindow(), SDL_SCANCODE_I, true, KMOD_LCTRL);
  gwtest::InjectKey(ScreensSdlWindow(), SDL_SCANCODE_I, false, KMOD_LCTRL);
  PumpEvents();
  ASSERT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_MESSAGEBOX);
  EXPECT_EQ(CMessageBoxState::m_nID, 42064);
  EXPECT_NE(LastStart("GAME_DIALOGPOPUP"), 0u);
  // The version as the player reads it, not the text the servers compare.
  EXPECT_NE(std::string(CMessageBoxState::m_sBodyText).find("Version 1.2\n"), std::string::npos)
      << CMessageBoxState::m_sBodyText;
  Frame(25);
  Frame(25);
  const Shot box = Capture();
  KeepScreensShot(box, "about_box");
  ASSERT_EQ(box.w, 1024);

  // The frame (480 x 300, centred: 272..752 x 234..534) on the logo.
  const int l = 272, t = 234;
  EXPECT_TRUE(IsWalnut(box.At(l + 40, t + 150))) << "panel";
  EXPECT_TRUE(IsWalnut(box.At(l + 440, t + 200))) << "panel";
  EXPECT_EQ(box.At(100, 100), before.At(100, 100)) << "the logo around it";
  // The header plaque at the top, centred near box top + 66 - 30.
  const Rgb plaque = box.At(512 - 150, t + 30);
  EXPECT_GT(plaque[0], 170) << "light wood";
  EXPECT_GT(plaque[0], plaque[2] + 60);
  // White text in the body.
  int nWhite = 0;
  for (int y = t + 60; y < t + 200; y++)
    for (int x = l + 24; x < l + 456; x++) {
      const Rgb p = box.At(x, y);
      if (p[0] > 235 && p[1] > 235 && p[2] > 235) nWhite++;
    }
  EXPECT_GT(nWhite, 300) << "body text";
  // The OK button on the box's row of buttons, at the box centre.
  const int yRow = t + 300 - CMessageBoxState::kButtonRowAboveFoot;
  EXPECT_TRUE(IsScreensButtonFace(box.At(512 - 30, yRow + 4))) << box.At(512 - 30, yRow + 4)[0];

  // Under the pointer the button lights up; a click on it closes the box.
  gwtest::InjectMouseMove(ScreensSdlWindow(), 512, yRow, 0, 0);
  PumpEvents();
  Frame(25);
  const Shot lit = Capture();
  KeepScreensShot(lit, "about_box_lit");
  const Rgb face = box.At(512 - 30, yRow + 4), litFace = lit.At(512 - 30, yRow + 4);
  EXPECT_GT(litFace[0] + litFace[1] + litFace[2], face[0] + face[1] + face[2]) << "lit";
  gwtest::InjectClick(ScreensSdlWindow(), 512, yRow);
  PumpEvents();
  EXPECT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_LOGO);
  EXPECT_EQ(CMessageBoxState::m_nButtonPressed, MBCMD_OK);
  EXPECT_EQ(Boxes_GetButtonPressed(), MBCMD_OK);
  Frame(25);
  Frame(25);
  const Shot after = Capture();
  KeepScreensShot(after, "about_closed");
  EXPECT_FALSE(IsWalnut(after.At(l + 40, t + 150))) << "the box is gone";
  EXPECT_LT(Diff(before, after).n, 3000);
}

TEST_F(ScreensWindowTest, ANameTypedInTheProfileBoxIsANewProfileAfterARestart) {
  ASSERT_EQ(StartGame(), 1);
  ASSERT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_LOGO);
  const int nBefore = g_UserMgr.GetNumUsers();
  ASSERT_LT(nBefore, USER_MGR_MAX_USERS);
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();
  CUserNameState::Do(true);
  ASSERT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_USERNAME);
  Frame(25);
  // Typed on the window: a name, a slip taken back with Backspace.
  ASSERT_TRUE(gwtest::InjectText(ScreensSdlWindow(), "Hazel Brookx"));
  gwtest::InjectKey(ScreensSdlWindow(), SDL_SCANCODE_BACKSPACE, true);
  gwtest::InjectKey(ScreensSdlWindow(), SDL_SCANCODE_BACKSPACE, false);
  PumpEvents();
  Frame(25);
  auto* pBox = dynamic_cast<CUserNameState*>(g_StateMgr.GetCurState());
  ASSERT_NE(pBox, nullptr);
  EXPECT_STREQ(pBox->GetEdit().GetText(), "Hazel Brook");
  const Shot shot = Capture();
  KeepScreensShot(shot, "profile_name_box");
  ASSERT_EQ(shot.w, 1024);
  // Dark ink on the field (centred 225, 183 in the 460 x 260 box).
  int nInk = 0;
  for (int y = 384 - 130 + 183 - 12; y < 384 - 130 + 183 + 12; y++)
    for (int x = 512 - 230 + 225 - 140; x < 512 - 230 + 225 + 140; x++) {
      const Rgb p = shot.At(x, y);
      if (p[0] < 100 && p[1] < 80 && p[2] < 60) nInk++;
    }
  EXPECT_GT(nInk, 100) << "the name in the field";

  gwtest::InjectKey(ScreensSdlWindow(), SDL_SCANCODE_RETURN, true);
  gwtest::InjectKey(ScreensSdlWindow(), SDL_SCANCODE_RETURN, false);
  PumpEvents();
  EXPECT_EQ(g_StateMgr.GetCurStateID(), (DWORD)GAMESTATE_LOGO);
  EXPECT_STREQ(g_User.GetName(), "Hazel Brook");

  // The next start of the game knows the profile, and makes no second one
  // when the name is typed again in other capitals.
  g_GameApp.Term();
  CGameMgr::ResetTermOnceForTests();
  ASSERT_EQ(StartGame(), 1);
  EXPECT_EQ(g_UserMgr.GetNumUsers(), nBefore + 1);
  ASSERT_NE(g_UserMgr.GetUserFromName("Hazel Brook"), nullptr);
  CUserNameState::Do(true);
  ASSERT_TRUE(gwtest::InjectText(ScreensSdlWindow(), "hazel BROOK"));
  gwtest::InjectKey(ScreensSdlWindow(), SDL_SCANCODE_RETURN, true);
  gwtest::InjectKey(ScreensSdlWindow(), SDL_SCANCODE_RETURN, false);
  PumpEvents();
  EXPECT_EQ(g_UserMgr.GetNumUsers(), nBefore + 1);
  EXPECT_STREQ(g_User.GetName(), "Hazel Brook");
}

}  // namespace
