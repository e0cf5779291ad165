// The signs of a level and the people who speak, on the real game's window
// with the player's mouse and keys: while the mayor's bubble is up, the
// level is passed (a cheat word typed on the keyboard) and the pass sign
// comes down; the bubble is gone from the screen while the sign is up (none
// of it beside the board either) and his line waits for the sign to go.
#include <gtest/gtest.h>

#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/play/PlayState.h"
#include "tests/game/play/window/LateGameWindow.h"

namespace {

using namespace latetest;

const char* const kSignsSevenLevels = "0333333310000000000000000000000000000000000000";

// The speech bubbles' paper.
bool IsBubblePaper(const Rgb& p) { return p[0] > 245 && p[1] > 238 && p[2] > 210 && p[2] < 240; }

class LateSignsWindowTest : public LateGameWindowTest {
 protected:
  // From the title to level 8 in play, chosen on the globe.
  void PlayLevelEight() {
    ChooseInModeBox(287, 512);
    ASSERT_TRUE(FramesUntil(GAMESTATE_GLOBE));
    Frames(2000);
    PlayFrom(611, 414);
  }
};

TEST_F(LateSignsWindowTest, TheMayorsBubbleGivesWayToThePassSignAndHisLineWaits) {
  PrepareProfile(kSignsSevenLevels);
  StartToTitle();
  PlayLevelEight();
  if (HasFatalFailure()) return;
  // The pointer rests away from the town and the bubbles.
  gwtest::InjectMouseMove(gwtest::GameWindow(), 1000, 740, 0, 0);
  Frame();
  const Shot quiet = Capture("late_sign_quiet");
  // Beside the sign's board (which spans x 180 to 840) on the bubbles' row.
  const int l = 846, t = 30, r = 900, b = 260;
  const int nQuiet = Count(quiet, l, t, r, b, IsBubblePaper);

  // The mayor speaks his first words of the level.
  ASSERT_TRUE(FramesUntilTrue(
      [] { return Utils_ExistSpriteWithIDAndLogicState(PERSON_BUBBLE_SPRITE_ID, PERSON_LOGIC_SHOWN); }, 600));
  const Shot talking = Capture("late_sign_bubble");
  ASSERT_GT(Count(talking, l, t, r, b, IsBubblePaper), nQuiet + 400) << "the bubble beside the board's place";

  // The level passed at once: the pass sign comes down while he speaks.
  TypeCapitals("ZEPFINISH");
  ASSERT_TRUE(FramesUntilTrue([] { return g_SignMgr.GetCurSignType() == SIGN_PASS; }, 40));
  ASSERT_TRUE(
      FramesUntilTrue([] { return Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); }, 200));
  const Shot sign = Capture("late_sign_pass");
  EXPECT_LE(Count(sign, l, t, r, b, IsBubblePaper), nQuiet + 50) << "no bubble beside the sign";
  // His line waits for the sign to go.
  EXPECT_TRUE(g_Person.IsTalking());
  EXPECT_GT(g_Person.GetTalkStartTime(), g_dwGameTime);
  g_StateMgr.Term();
}

}  // namespace
