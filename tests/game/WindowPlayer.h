// The real game on its window, wired as the program wires itself, played
// with the X server's own pointer and keyboard (the XTEST extension, as
// xdotool sends them): the pointer moved to a point of the window, the
// button pressed and released there, keys typed. Each test program has an
// X server of its own, so the real pointer is the player's. The game's loop
// runs frame by frame between the events, so a press and a release sent
// before the next frame arrive together, as a quick tap does.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/play/PlayState.h"
#include "engine/core/Trov.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/Profile.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/WindowShot.h"

namespace gwtest {

#ifdef GW_GAME_DATA
class PlayerWindowTest : public WiredGameWindowTest {
 protected:
  void SetUp() override {
    WiredGameWindowTest::SetUp();
    if (IsSkipped()) return;
    // The pointer and the buttons are the X server's own here.
    IgnoreRealPointerAndFocus(false);
    m_pDisplay = XOpenDisplay(nullptr);
    static void* s_pLib = dlopen("libXtst.so.6", RTLD_NOW);
    if (s_pLib) {
      m_pMotion = reinterpret_cast<MotionFn>(dlsym(s_pLib, "XTestFakeMotionEvent"));
      m_pButton = reinterpret_cast<ButtonFn>(dlsym(s_pLib, "XTestFakeButtonEvent"));
      m_pKey = reinterpret_cast<KeyFn>(dlsym(s_pLib, "XTestFakeKeyEvent"));
    }
    if (!m_pDisplay || !m_pMotion || !m_pButton || !m_pKey) GTEST_SKIP() << "no X input extension";
    WritePrivateProfileString("Internal", "EnableLogging", "1", nullptr);
  }
  void TearDown() override {
    WiredGameWindowTest::TearDown();
    if (m_pDisplay) XCloseDisplay(m_pDisplay);
    m_pDisplay = nullptr;
  }

  // The game on its window, past its first frames.
  void StartOnWindow() {
    ASSERT_EQ(1, StartGame());
    ASSERT_NE(nullptr, GameWindow());
    g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(GameWindow(), &info));
    m_Window = info.info.x11.window;
    // The sprite buttons' logic joins an engine once per program; the
    // engine here may be the second of the program.
    ZepGui_AddSpriteButtonLogic(&g_Trov);
    Frames(100);
  }

  // One frame of m_dwStep ms of the game's loop, then the window's events
  // and the posted messages.
  void Frame() {
    m_Clock.Advance(m_dwStep);
    g_GameMgr.OnUpdate();
    Pump();
  }
  void Frames(int nMs) {
    for (int t = 0; t < nMs; t += int(m_dwStep)) Frame();
  }
  template <class F>
  bool FramesUntil(F done, int nMax) {
    for (int i = 0; i < nMax; i++) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // The pointer moved to (x, y) of the window; the game has seen it there.
  void MoveTo(int x, int y) {
    int rx = 0, ry = 0;
    Window child;
    XTranslateCoordinates(m_pDisplay, m_Window, DefaultRootWindow(m_pDisplay), x, y, &rx, &ry, &child);
    m_pMotion(m_pDisplay, DefaultScreen(m_pDisplay), rx, ry, 0);
    XSync(m_pDisplay, False);
    FramesUntil([&] { return g_xCursor == x && g_yCursor == y; }, 40);
    Frame();
  }
  void Press(bool bDown) {
    m_pButton(m_pDisplay, 1, bDown ? True : False, 0);
    XSync(m_pDisplay, False);
  }
  // A click as a mouse gives it: pressed in one frame, released in a later.
  void Click(int x, int y) {
    MoveTo(x, y);
    Press(true);
    Frame();
    Press(false);
    Frames(50);
  }
  // A tap: pressed and released between two frames, with the window's
  // events and the messages they post handled before the next frame (the
  // program's loop answers messages as they come and runs a frame every
  // 25 ms).
  void QuickClick(int x, int y) {
    MoveTo(x, y);
    Press(true);
    Press(false);
    for (int i = 0; i < 3; i++) Pump();
    Frames(50);
  }
  // A key pressed or released and left so.
  void KeyState(KeySym sym, bool bDown) {
    m_pKey(m_pDisplay, XKeysymToKeycode(m_pDisplay, sym), bDown ? True : False, 0);
    XSync(m_pDisplay, False);
    Frame();
  }
  void Key(KeySym sym) {
    KeyState(sym, true);
    KeyState(sym, false);
    Frames(50);
  }
  // Letters, digits, '.' and '@' typed key by key on a US keyboard, Shift
  // held for the capitals and '@'.
  void Type(const std::string& sText) {
    for (char c : sText) {
      const bool bShift = (c >= 'A' && c <= 'Z') || c == '@';
      KeySym sym = NoSymbol;
      if (c == '@')
        sym = XK_2;
      else if (c == '.')
        sym = XK_period;
      else {
        const char sKey[2] = {static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c), 0};
        sym = XStringToKeysym(sKey);
      }
      if (bShift) KeyState(XK_Shift_L, true);
      Key(sym);
      if (bShift) KeyState(XK_Shift_L, false);
    }
  }

  // The centre of a control of the manager; false when it has none of that id.
  static bool ControlCentre(CZepGuiMgr* pGui, int nID, int& x, int& y) {
    CZepGuiCtrl* pCtrl = pGui ? pGui->GetControlFromID(nID) : nullptr;
    if (!pCtrl) return false;
    x = (pCtrl->GetRect().left + pCtrl->GetRect().right) / 2;
    y = (pCtrl->GetRect().top + pCtrl->GetRect().bottom) / 2;
    return true;
  }
  // A click on the play screen's control of that id.
  bool ClickPlayControl(int nID) {
    int x = 0, y = 0;
    if (!g_pPlayState || !ControlCentre(g_pPlayState->GetZepGui(), nID, x, y)) return false;
    Click(x, y);
    return true;
  }

  // The in-game menu, Save & Quit, Quit to Title: the game is saved and the
  // title is up.
  void SaveAndQuitToTitle() {
    Click(880, 653);
    ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_MENU; }, 40));
    Frames(500);
    Click(509, 324);
    ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_QUIT; }, 40));
    Frames(500);
    Click(432, 439);
    ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == (DWORD)GAMESTATE_TITLE; }, 200));
    Frames(1500);
  }

  // Campaign level n as a new game, its intro sign sent away with its
  // Continue; the level is in play.
  void EnterLevel(int n) {
    g_nPlayMode = 0;
    g_nStartLevel = n;
    g_bUseSaveGameData = false;
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
    ASSERT_TRUE(FramesUntil([] { return g_pPlayState != nullptr; }, 20));
    ASSERT_EQ(n, g_nLevel);
    LeaveIntroSign();
  }
  // The intro sign's Continue, clicked once the sign has landed.
  void LeaveIntroSign() {
    auto bPlaying = [] { return g_pPlayState && g_pPlayState->GetSubState() == PLAYSUB_PLAY; };
    Frames(3500);
    for (int i = 0; i < 3 && !bPlaying(); i++) {
      Click(512, 550);
      FramesUntil(bPlaying, 120);
    }
    ASSERT_TRUE(bPlaying()) << "the intro sign's Continue starts the level";
  }

  WindowShot Shot(const char* sName = nullptr) {
    WindowShot shot = CaptureWindow(GameWindow());
    if (sName) KeepShot(shot, sName);
    return shot;
  }
  std::string Log() const {
    std::ifstream in(m_Folders.DataHome() + "/GABLEWOOD2/GABLEWOOD2.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  DWORD m_dwStep = 25;
  typedef int (*MotionFn)(Display*, int, int, int, unsigned long);
  typedef int (*ButtonFn)(Display*, unsigned int, Bool, unsigned long);
  typedef int (*KeyFn)(Display*, unsigned int, Bool, unsigned long);
  Display* m_pDisplay = nullptr;
  Window m_Window = 0;
  MotionFn m_pMotion = nullptr;
  ButtonFn m_pButton = nullptr;
  KeyFn m_pKey = nullptr;
};
#endif

}  // namespace gwtest
