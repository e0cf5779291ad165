// What the tests that run the real game on its window share: the game's
// SDL window, preparing and starting the game, a blank state to stand in for the logo
// screen (so that the engine's frame is all there is), the distance of two
// screen colours and the pixel counts that compare two shots, keeping a
// shot, the play screen's links for the sprite logics, and a fixture that
// registers the screens and runs the game's loop frame by frame.
#pragma once

#include <SDL.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include <string>

#include "game/app/BaseState.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/LogicLinks.h"
#include "game/app/StateMgr.h"
#include "game/GameLinks.h"
#include "game/hints/Fades.h"
#include "game/hints/TipMgr.h"
#include "game/play/PlayRegister.h"
#include "game/screens/Screens.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace gwtest {

inline SDL_Window* GameWindow() {
  CZepGameWnd* pWnd = CZepGameWnd::GetGameWnd();
  return pWnd ? pWnd->GetNativeWindow() : nullptr;
}

// Before a test starts the real game: the fake clock moves by itself, the
// game reads the pack in sData, may start again in this process, and opens
// a window rather than the full screen.
inline void PrepareGameWindow(FakeClock& clock, const char* sData) {
  clock.SetAutoAdvance(1);
  setenv("GABLEWOOD2_RESOURCES", sData, 1);
  CGameMgr::ResetTermOnceForTests();
  WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
}

// Starts the game in this process as its entry does: the start-up file, the
// window layout, then the application; the application's answer.
inline BOOL StartGame() {
  Game_ReadStartupFile();
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  return g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight);
}

class CBlankState : public CBaseState {};
inline CZepGameState* MakeBlankState() { return new CBlankState; }

inline int Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Pixels of the rectangle (right and bottom outside) that differ between
// two shots by more than 24.
inline int Changed(const WindowShot& a, const WindowShot& b, int l, int t, int r, int bottom) {
  int n = 0;
  for (int y = t; y < bottom; y++)
    for (int x = l; x < r; x++)
      if (Distance(a.At(x, y), b.At(x, y)) > 24) n++;
  return n;
}

// Pixels of the rectangle close to the speech bubbles' text colour
// (0, 84, 166).
inline int BubbleTextPixels(const WindowShot& s, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) {
      const Rgb p = s.At(x, y);
      if (p[0] < 60 && std::abs(p[1] - 84) < 40 && std::abs(p[2] - 166) < 50) n++;
    }
  return n;
}

// Saves the shot as <name>.ppm in the folder GW_SHOTS names, if any.
inline void KeepShot(const WindowShot& shot, const char* sName) {
  const char* sDir = std::getenv("GW_SHOTS");
  if (sDir && shot.w) shot.Save(std::string(sDir) + "/" + sName + ".ppm");
}

// What the program's links give the sprite logics: the play screen's input
// flags and sub-state; the rest answers "nothing".
class CPlayLogicLinks : public CLogicLinks {
 public:
  bool IsLeftClick() override { return PlayState_IsLeftClick(); }
  bool IsRightClick() override { return PlayState_IsRightClick(); }
  bool IsKeyDown() override { return PlayState_IsKeyDown(); }
  bool IsGuiButtonClick() override { return PlayState_IsGuiButtonClick(); }
  int GetPlaySubState() override { return PlayState_GetPlaySubState(); }
  void GetCursor(int& x, int& y) override { x = y = 0; }
  void GetMouse(int& x, int& y) override { x = y = 0; }
  HWND GetGameWindow() override { return g_hWnd; }
  CMapPlot* GetRandomPlotEx(int, int, int) override { return nullptr; }
  bool GetDemolishJobResources(CMapPlot*, int&, int&) override { return false; }
  bool StartDemolishJob(CMapPlot*) override { return false; }
  int GetNumAvailableWorkers() override { return 0; }
  void AddWorkers(int) override {}
  bool IsWorkerTalking() override { return false; }
  bool IsWorkerAppear() override { return false; }
  void SetNumber(CPatNum*, int, bool) override {}
};

#ifdef GW_GAME_DATA
// The real game on its window, with the content pack and nothing else
// registered: the game's loop run frame by frame on a fake clock, in data
// folders of the test's own. Skipped without a display (a subclass's SetUp
// returns when IsSkipped()).
class GameWindowBase : public ::testing::Test {
 protected:
  // What a frame hands on after the game's update.
  enum HandOn {
    kHandOnAll,       // the window's events and the posted messages, as the program's loop does
    kHandOnCommands,  // only the posted commands, straight to the game manager
    kHandOnNothing    // nothing: events and messages wait
  };

  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    PrepareGameWindow(m_Clock, GW_GAME_DATA);
  }
  void TearDown() override { g_GameApp.Term(); }
  // One frame of the game's loop (m_dwStep ms, or dwStep), then what
  // m_eHandOn says.
  void Frame() { Frame(m_dwStep); }
  void Frame(DWORD dwStep) {
    m_Clock.Advance(dwStep);
    g_GameMgr.OnUpdate();
    if (m_eHandOn == kHandOnAll)
      Pump();
    else if (m_eHandOn == kHandOnCommands)
      PassCommands();
  }
  void Pump() {
    for (int i = 0; i < 3; i++) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) CZepGameWnd::HandleNativeEvent(e);
      MSG msg;
      while (TakePostedMessage(&msg)) {
        OnPosted(msg);
        CZepGameWnd::HandlePostedMessage(msg);
      }
    }
  }
  // Each posted message that Pump hands on, before it goes.
  virtual void OnPosted(const MSG&) {}
  // The posted commands to the game manager; other messages are dropped and
  // the window's events stay on its queue (clicks injected there reach the
  // game through its own input).
  void PassCommands() {
    MSG m;
    while (TakePostedMessage(&m))
      if (m.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)m.wParam, m.lParam);
  }
  void Frames(int nMs) {
    for (int t = 0; t < nMs; t += 25) Frame(25);
  }

  ScopedGameFolders m_Folders;
  FakeClock m_Clock{5000};
  HandOn m_eHandOn = kHandOnAll;
  DWORD m_dwStep = 25;
};

// The same with the screens, the plots' logics and the play screen
// registered as the program does, the real pointer and focus left out.
class GameWindowTest : public GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    Screens_Register();
    PlotLogics_Install();
    PlayState_Register();
    IgnoreRealPointerAndFocus(true);
  }
  void TearDown() override {
    g_GameApp.Term();
    IgnoreRealPointerAndFocus(false);
    PlayState_Unregister();
    Screens_Unregister();
  }
};

// The same with the tip arrows' logic, which the title town's hints use.
class TitleTownWindowTest : public GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    TipArrowLogic_Register();
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    TipArrowLogic_Unregister();
  }
};

// The same, wired as the program wires itself (its links and registrations,
// Game_RegisterParts) rather than by the screens and play parts alone.
class WiredGameWindowTest : public GameWindowTest {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    PrepareGameWindow(m_Clock, GW_GAME_DATA);
    Game_RegisterParts();
    IgnoreRealPointerAndFocus(true);
  }
  // The game started on its window and the title up, its clock in the
  // test's hands.
  void StartOnTitle() {
    ASSERT_EQ(1, StartGame());
    g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
    ASSERT_NE(nullptr, GameWindow());
    m_Clock.SetAutoAdvance(0);
    g_GameMgr.ResetTime();
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
    Frames(2500);
  }
  void TearDown() override {
    Fades_SetCopyObserver(nullptr);
    g_GameApp.Term();
    IgnoreRealPointerAndFocus(false);
  }
};
#endif

}  // namespace gwtest
