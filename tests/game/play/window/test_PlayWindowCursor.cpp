// The cursor while a level is set up, in the real game on its window: a new
// game loads level 1 under the busy watch, and the player gets the arrow
// back once the town stands.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/screens/Screens.h"
#include "game/sim/MapMgr.h"
#include "game/sim/PlotLogics.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"

namespace {

// The clock the game reads while these tests run: it tells the time of the
// test's fake clock and notes, at every read, which cursor is up, so the
// level's set-up (which reads the clock) shows what it runs under.
gwtest::FakeClock* s_pClock = nullptr;
bool s_bProbe = false;
int s_nReadsUnderWatch = 0;
SDL_Cursor* s_pCursorUnderWatch = nullptr;

DWORD ProbeClock() {
  if (s_bProbe && GetThemeCursor() == THEME_CURSOR_BUSY) {
    s_nReadsUnderWatch++;
    s_pCursorUnderWatch = SDL_GetCursor();
  }
  // Each read moves the clock on by 1 ms, as the fake clock of a game
  // window does, so that waits in the game come to an end.
  const DWORD dwNow = s_pClock->Now();
  s_pClock->Advance(1);
  return dwNow;
}

class PlayWindowCursorTest : public gwtest::GameWindowTest {
 protected:
  void SetUp() override {
    GameWindowTest::SetUp();
    if (IsSkipped()) return;
    s_pClock = &m_Clock;
    SetClockSource(ProbeClock);
    s_bProbe = false;
    s_nReadsUnderWatch = 0;
    s_pCursorUnderWatch = nullptr;
  }
  void TearDown() override {
    GameWindowTest::TearDown();
    SetThemeCursor(THEME_CURSOR_ARROW);
  }
};

TEST_F(PlayWindowCursorTest, TheWatchIsUpWhileTheLevelLoadsAndTheArrowComesBack) {
  ASSERT_EQ(1, gwtest::StartGame());
  for (int i = 0; i < 4; i++) Frame();

  // The watch and the arrow are different cursors on the window.
  SetThemeCursor(THEME_CURSOR_ARROW);
  SDL_Cursor* pArrow = SDL_GetCursor();
  SetThemeCursor(THEME_CURSOR_BUSY);
  SDL_Cursor* pWatch = SDL_GetCursor();
  ASSERT_NE(nullptr, pWatch);
  EXPECT_NE(pArrow, pWatch);
  EXPECT_EQ(THEME_CURSOR_BUSY, GetThemeCursor());

  SetThemeCursor(THEME_CURSOR_ARROW);
  s_bProbe = true;
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);  // new game
  for (int i = 0; i < 8; i++) Frame();
  s_bProbe = false;

  ASSERT_NE(nullptr, g_pPlayState);
  ASSERT_GT(g_MapMgr.GetNumPlots(), 0) << "the town was set up";
  EXPECT_GT(s_nReadsUnderWatch, 0) << "the set-up ran under the watch";
  EXPECT_EQ(pWatch, s_pCursorUnderWatch);
  EXPECT_EQ(THEME_CURSOR_ARROW, GetThemeCursor());
  EXPECT_EQ(pArrow, SDL_GetCursor());
}

}  // namespace
