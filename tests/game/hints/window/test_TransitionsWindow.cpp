// The globe, the casual map select and the scores screen in the real game
// on its window, wired as the program wires itself: each shows the busy
// cursor while it loads and the arrow once shown, and is revealed by a
// screen transition (partway through it the window holds some of the new
// screen and some of the old), while a tab of the scores screen changes the
// board at once.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Trov.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/hints/Fades.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::GameWindow;

// Copies made by transitions, and the window as it stood at the 120th.
int s_nTransitionCopies = 0;
gwtest::WindowShot s_TransitionMidway;
void CountCopies(int, int, int, int) {
  if (++s_nTransitionCopies == 120) s_TransitionMidway = gwtest::CaptureWindow(gwtest::GameWindow());
}

// The theme cursors set, in order.
std::vector<int> s_Cursors;
void RecordCursor(int nCursor) { s_Cursors.push_back(nCursor); }

class TransitionsWindowTest : public gwtest::WiredGameWindowTest {
 protected:
  void TearDown() override {
    SetThemeCursorObserver(nullptr);
    WiredGameWindowTest::TearDown();
  }
  bool FramesUntil(DWORD dwState, int n) {
    for (int i = 0; i < n && g_StateMgr.GetCurStateID() != dwState; i++) Frame();
    return g_StateMgr.GetCurStateID() == dwState;
  }
  // Switches to the screen through the game manager's state command and
  // checks that a transition revealed it: the window partway through held
  // some, not all, of the screen as it stands once shown.
  void ExpectRevealed(DWORD dwState, const char* sName) {
    s_nTransitionCopies = 0;
    s_TransitionMidway = gwtest::WindowShot();
    s_Cursors.clear();
    Fades_SetCopyObserver(CountCopies);
    SetThemeCursorObserver(RecordCursor);
    PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, (LPARAM)dwState);
    ASSERT_TRUE(FramesUntil(dwState, 200)) << sName;
    Fades_SetCopyObserver(nullptr);
    SetThemeCursorObserver(nullptr);
    EXPECT_EQ(s_Cursors, (std::vector<int>{THEME_CURSOR_BUSY, THEME_CURSOR_ARROW})) << sName;
    EXPECT_EQ(GetThemeCursor(), THEME_CURSOR_ARROW);
    EXPECT_NE(SDL_GetCursor(), nullptr);
    const gwtest::WindowShot shown = gwtest::CaptureWindow(GameWindow());
    gwtest::KeepShot(shown, sName);
    ASSERT_GT(s_nTransitionCopies, 120) << sName << ": no transition revealed the screen";
    ASSERT_EQ(1024, s_TransitionMidway.w) << sName;
    ASSERT_EQ(1024, shown.w) << sName;
    const int nShown = 1024 * 768 - gwtest::Changed(s_TransitionMidway, shown, 0, 0, 1024, 768);
    EXPECT_GT(nShown, 1024 * 768 / 50) << sName << ": some of the screen was shown";
    EXPECT_LT(nShown, 1024 * 768 * 9 / 10) << sName << ": not all of it yet";
  }
};

TEST_F(TransitionsWindowTest, GlobeMapSelectAndScoresLoadUnderTheBusyCursorAreRevealedAndATabIsAtOnce) {
  ASSERT_EQ(1, gwtest::StartGame());
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  ASSERT_NE(nullptr, GameWindow());
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();
  ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE, 800));
  for (int i = 0; i < 8; i++) Frame();

  ExpectRevealed(GAMESTATE_GLOBE, "transition_globe");
  for (int i = 0; i < 8; i++) Frame();
  ExpectRevealed(GAMESTATE_ENDLESS, "transition_casual_select");
  for (int i = 0; i < 8; i++) Frame();
  ExpectRevealed(GAMESTATE_SCORES, "transition_scores");
  for (int i = 0; i < 8; i++) Frame();

  // The second map's tab: a new board, shown without a transition.
  s_nTransitionCopies = 0;
  Fades_SetCopyObserver(CountCopies);
  const gwtest::WindowShot before = gwtest::CaptureWindow(GameWindow());
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 245, 150));
  for (int i = 0; i < 4; i++) Frame();
  Fades_SetCopyObserver(nullptr);
  EXPECT_EQ(s_nTransitionCopies, 0);
  const gwtest::WindowShot after = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(after, "transition_scores_tab2");
  EXPECT_GT(gwtest::Changed(before, after, 0, 120, 1024, 768), 500) << "the board changed";
  g_StateMgr.Term();
}

}  // namespace
