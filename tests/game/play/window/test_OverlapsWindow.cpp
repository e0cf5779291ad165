// What the play screen draws over what, on the real game's window with the
// player's keys: the talking mayor keeps his head below the top bar's goals
// and steps aside while the level's signs are up (the board shows him); the
// line beside the perfect star keeps off the star; the foreman stands clear
// of the Help button; a seven-figure career keeps clear of its coin.
#include <gtest/gtest.h>

#include "engine/core/Logic.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "tests/game/WindowPlayer.h"

namespace {

using gwtest::Rgb;
using gwtest::WindowShot;

// The right end of the top bar's goal line, where the mayor stands below.
const int kGoalsL = 880, kGoalsT = 0, kGoalsR = 1024, kGoalsB = 34;
// The mayor's corner under the bar.
const int kMayorL = 880, kMayorT = 40, kMayorR = 1024, kMayorB = 216;

bool IsWhite(const Rgb& p) { return p[0] > 245 && p[1] > 245 && p[2] > 245; }

int CountWhere(const WindowShot& s, int l, int t, int r, int b, bool (*pTest)(const Rgb&)) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) n += pTest(s.At(x, y)) ? 1 : 0;
  return n;
}

// The mayor's face and hands: the only warm skin tone that comes into his
// corner (the pass sign's balloons, orange and purple, drift through it).
bool IsMayorSkin(const Rgb& p) {
  return p[0] >= 200 && p[0] <= 250 && p[1] >= 165 && p[1] <= 210 && p[2] >= 130 && p[2] <= 175 && p[0] - p[2] >= 50;
}

// Pixels of the mayor's corner that a shot turned to his skin tone.
int MayorSkinChanges(const WindowShot& quiet, const WindowShot& s) {
  int n = 0;
  for (int y = kMayorT; y < kMayorB; y++)
    for (int x = kMayorL; x < kMayorR; x++)
      if (gwtest::Distance(quiet.At(x, y), s.At(x, y)) > 24 && IsMayorSkin(s.At(x, y))) n++;
  return n;
}

class OverlapsWindowTest : public gwtest::PlayerWindowTest {
 protected:
  static bool BubbleShown(const CPerson& person) {
    return Utils_ExistSpriteWithIDAndLogicState(person.GetBubbleSpriteID(), PERSON_LOGIC_SHOWN);
  }
  static int Sign() { return g_SignMgr.GetCurSign() ? g_SignMgr.GetCurSignType() : 0; }
};

// Golden Meadow's last level, passed at once while the mayor speaks: the
// pass sign (perfect: the mayor's longest perfect line beside the star), the
// gift sign and the rate sign come down with the corner clear of him.
TEST_F(OverlapsWindowTest, TheMayorKeepsBelowTheGoalsAndStepsAsideForTheSigns) {
  StartOnWindow();
  EnterLevel(35);
  MoveTo(1000, 740);
  Frame();
  ASSERT_FALSE(BubbleShown(g_Person));
  const WindowShot quiet = Shot("overlap_quiet");

  ASSERT_TRUE(FramesUntil([] { return BubbleShown(g_Person); }, 600)) << "the mayor's first words";
  const WindowShot talking = Shot("overlap_mayor_talking");
  EXPECT_GT(gwtest::Changed(quiet, talking, kMayorL, kMayorT, kMayorR, kMayorB), 3000) << "the mayor in his corner";
  EXPECT_GT(MayorSkinChanges(quiet, talking), 3000) << "his face in his corner";
  EXPECT_LT(gwtest::Changed(quiet, talking, kGoalsL, kGoalsT, kGoalsR, kGoalsB), 15) << "his head over the goals";

  Type("ZEPFINISH");
  ASSERT_TRUE(FramesUntil([] { return Sign() == SIGN_PASS; }, 40));
  ASSERT_TRUE(FramesUntil([] { return Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); }, 200));
  ASSERT_TRUE(g_Person.IsTalking()) << "his line waits for the signs";
  const WindowShot pass = Shot("overlap_pass");
  EXPECT_LT(MayorSkinChanges(quiet, pass), 300) << "the mayor beside the pass sign";
  // The star: centred at (335, 377) of the board, which is centred at (512, 315).
  const int sx = 512 - 337 + 335, sy = 315 - 279 + 377;
  EXPECT_LT(CountWhere(pass, sx - 55, sy - 55, sx + 55, sy + 55, IsWhite), 5) << "letters over the perfect star";
  EXPECT_GT(CountWhere(pass, sx - 250, sy - 70, sx - 62, sy + 50, IsWhite), 40) << "the perfect line beside the star";

  Frames(1000);
  ASSERT_TRUE(ClickPlayControl(SIGNCMD_PASS_CONTINUE));
  ASSERT_TRUE(FramesUntil([] { return Sign() == SIGN_GIFT; }, 400)) << "the gift sign";
  Frames(2500);
  const WindowShot gift = Shot("overlap_gift");
  EXPECT_LT(MayorSkinChanges(quiet, gift), 300) << "the mayor beside the gift sign";

  ASSERT_TRUE(ClickPlayControl(SIGNCMD_GIFT_CONTINUE));
  ASSERT_TRUE(FramesUntil([] { return Sign() == SIGN_RATE; }, 400)) << "the rate sign";
  Frames(3000);
  const WindowShot rate = Shot("overlap_rate");
  EXPECT_LT(MayorSkinChanges(quiet, rate), 300) << "the mayor beside the rate sign";
  g_StateMgr.Term();
}

// Level 8: the career grows to seven figures and the foreman speaks; the
// coin and the Help button stay as they were.
TEST_F(OverlapsWindowTest, TheForemanLeavesHelpAndTheEarningsLeaveTheirCoinInSight) {
  StartOnWindow();
  EnterLevel(8);
  MoveTo(600, 400);
  Frame();
  ASSERT_FALSE(g_Worker.IsAppear());
  const WindowShot quiet = Shot("overlap_level8");

  g_User.AddCareerEarnings(1234567 - g_User.GetCareerEarnings());
  ASSERT_TRUE(g_Worker.StartTalking("Worker_GeneralButtonHelp", 0, false));
  ASSERT_TRUE(FramesUntil([] { return BubbleShown(g_Worker); }, 200)) << "the foreman's words";
  const WindowShot after = Shot("overlap_foreman_earnings");
  // The coin is icon 1 of the top bar at (182, 17), 28 pixels wide.
  EXPECT_LT(gwtest::Changed(quiet, after, 168, 3, 197, 31), 4) << "digits over the coin";
  EXPECT_GT(gwtest::Changed(quiet, after, 198, 12, 350, 34), 150) << "the seven figures";
  // The foreman at (960, 572); Help at (971, 653), 86 by 40.
  EXPECT_GT(gwtest::Changed(quiet, after, 900, 480, 1020, 620), 2000) << "the foreman";
  EXPECT_LT(gwtest::Changed(quiet, after, 928, 633, 1014, 673), 15) << "the foreman over Help";
  g_StateMgr.Term();
}

}  // namespace
