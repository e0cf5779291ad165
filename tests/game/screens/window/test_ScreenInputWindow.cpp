// The screens around play in the real game on its window, played with the
// X server's pointer: the level choice, which has one road (the globe) and
// asks each time before a new game replaces a saved one.
#include <gtest/gtest.h>

#include <string>

#include "game/app/GameGlobals.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/PlayState.h"
#include "game/screens/GlobeMgr.h"
#include "game/screens/MessageBoxState.h"
#include "tests/game/WindowPlayer.h"

namespace {

class ScreenInputWindowTest : public gwtest::PlayerWindowTest {
 protected:
  static bool Is(DWORD dwState) { return g_StateMgr.GetCurStateID() == dwState; }
  // The career's mode box from the title, then its Select Level.
  void SelectLevel() {
    Click(287, 711);
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MODE); }, 80)) << "a saved game: the mode box";
    Frames(500);
    Click(584, 411);
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_GLOBE); }, 120)) << "Select Level leads to the globe";
    ASSERT_TRUE(g_GlobeMgr.IsSelectLevel());
    Frames(4000);
  }
};

// Level 5 saved and quit; Select Level twice: the globe each time, and each
// time a level picked there asks first. No keeps the saved game and the
// globe; Yes starts the level picked.
TEST_F(ScreenInputWindowTest, SelectLevelIsTheGlobeAndAsksEachTimeBeforeReplacingTheSavedGame) {
  StartOnWindow();
  for (int n = 1; n <= 5; n++) g_User.SetLevelStatusIfBetter(n, 1);
  EnterLevel(5);
  SaveAndQuitToTitle();
  ASSERT_TRUE(g_GameMgr.ExistValidSaveFile(0));

  for (int nVisit = 0; nVisit < 2; nVisit++) {
    SCOPED_TRACE(nVisit);
    SelectLevel();
    Click(85, 414);  // level 1's button
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MESSAGEBOX); }, 40)) << "the replace warning";
    Frames(500);
    Shot("replace-saved-game");
    Click(579, 493);  // No
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_GLOBE); }, 40)) << "No stays on the globe";
    Frames(500);
    EXPECT_TRUE(Is(GAMESTATE_GLOBE));
    EXPECT_EQ(nullptr, g_pPlayState);
    EXPECT_TRUE(g_GameMgr.ExistValidSaveFile(0)) << "the saved game is kept";
    Click(412, 746);  // the globe's menu button: back to the title
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 200));
    Frames(1500);
  }
  // The third time: Yes starts level 1.
  SelectLevel();
  Click(85, 414);
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MESSAGEBOX); }, 40)) << "the warning once more";
  Frames(500);
  Click(439, 493);  // Yes
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState != nullptr; }, 200)) << "Yes starts the level";
  EXPECT_EQ(1, g_nLevel);
}

}  // namespace
