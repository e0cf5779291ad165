// The globe late in a career, on the real game's window with the player's
// mouse: every level button stands on its island, a level passed shows a
// tick and one passed perfectly a star (one still to play neither); the
// vote's buttons lie where no landmark is, and after the vote the winning
// city's name stays readable, framed by its glow; a casual map passed
// wears its badge on the map select.
#include <gtest/gtest.h>

#include <string>

#include "game/app/User.h"
#include "game/screens/GlobeCity.h"
#include "game/screens/GlobeMgr.h"
#include "game/screens/GlobeState.h"
#include "lib/gui/ZepGuiMgr.h"
#include "tests/game/play/window/LateGameWindow.h"

namespace {

using namespace latetest;

// Levels 1 to 34 passed, by turns perfectly (odd levels) and plainly, but
// for level 33, still to play; 35 to play or passed.
std::string Career(int nLast, char cNext) {
  std::string s = "0";
  for (int n = 1; n <= 34; n++) s += n == 33 && nLast != 35 ? '1' : (n % 2 ? '3' : '2');
  s += nLast == 35 ? '2' : '1';
  s += cNext;
  while (s.size() < 46) s += '0';
  return s;
}

bool IsSea(const Rgb& p) { return p[2] > p[0] + 40 && p[2] >= p[1]; }
bool IsGreen(const Rgb& p) { return p[1] > p[0] + 10 && p[1] > p[2] + 10; }
bool IsSand(const Rgb& p) { return p[0] > 200 && p[1] > 180 && p[2] > 110 && p[2] < 200 && p[0] >= p[1]; }

class LateGlobeWindowTest : public LateGameWindowTest {
 protected:
  // From the title through the career's box to the globe.
  void OpenGlobe() {
    ChooseInModeBox(287, 512);
    ASSERT_TRUE(FramesUntil(GAMESTATE_GLOBE));
    Frames(2500);
  }
};

TEST_F(LateGlobeWindowTest, LevelButtonsStandOnTheirIslandsAndShowWhatIsPassedAndPerfect) {
  PrepareProfile(Career(34, '0'), {"AllCityGifts=0111111100"});
  StartToTitle();
  OpenGlobe();
  if (HasFatalFailure()) return;
  ASSERT_EQ(GLOBESUB_SELECTLEVEL, CGlobeState::GetSubState());
  const Shot globe = Capture("late_globe_select");
  // The badges: a white star on gold, a white tick on green; the faces
  // around them are orange (to play, passed) or green (perfect).
  auto gold = [](const Rgb& p) { return p[0] > 220 && p[1] > 150 && p[1] < 200 && p[2] < 90; };
  auto green = [](const Rgb& p) { return p[0] < 110 && p[1] > 150 && p[2] < 110; };
  auto white = [](const Rgb& p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; };
  for (int n = 1; n <= 35; n++) {
    SCOPED_TRACE(n);
    CGlobeHood* pHood = g_GlobeMgr.GetHoodFromLevel(n);
    ASSERT_NE(nullptr, pHood);
    ASSERT_NE(nullptr, CGlobeState::GetGui()->GetControlFromID(GLOBE_ID_LEVEL + n));
    // The badge pinned over the button's top right corner.
    const int x = pHood->GetDrawX(), y = pHood->GetDrawY();
    const int l = x + 8, t = y - 18, r = x + 18, b = y - 8;
    const int nGold = Count(globe, l, t, r, b, gold), nGreen = Count(globe, l, t, r, b, green),
              nWhite = Count(globe, l, t, r, b, white);
    if (n == 33) {
      // Where the badge would lie over the button's face, inside its
      // rounded corner (the island's grass beside the face is green too).
      const int nFaceGreen = Count(globe, x + 6, y - 13, x + 12, y - 7, green),
                nFaceWhite = Count(globe, x + 6, y - 13, x + 12, y - 7, white);
      EXPECT_LT(nFaceWhite + nFaceGreen, 5)
          << "still to play: no mark (white " << nFaceWhite << ", green " << nFaceGreen << ")";
    } else if (n == 35) {
      // The current level, in its glow.
    } else if (n % 2) {
      EXPECT_GT(nGold, 10) << "perfect: the star's badge";
      EXPECT_GT(nWhite, 8) << "perfect: its star";
    } else {
      EXPECT_GT(nGreen, 15) << "passed: the tick's badge";
      EXPECT_GT(nWhite, 4) << "passed: its tick";
    }
  }
}

TEST_F(LateGlobeWindowTest, TheVoteLeavesTheLandmarksAndTheWinnersNameReadable) {
  PrepareProfile(Career(35, '1'), {"AllCityGifts=0111111110", "AllCityRatings=00040304030403040300"});
  StartToTitle();
  OpenGlobe();
  if (HasFatalFailure()) return;
  ASSERT_EQ(GLOBESUB_VOTE, CGlobeState::GetSubState());
  // The islands before the vote's buttons: the level buttons gone, the last
  // city's gift faded in with its sparkles.
  Frames(6000);
  const Shot plain = Capture("late_globe_vote_plain");
  for (int c = 1; c <= 8; c++) {
    SCOPED_TRACE("city " + std::to_string(c));
    CGlobeCity* pCity = g_GlobeMgr.GetCity(c);
    ASSERT_NE(nullptr, pCity);
    const int x = pCity->GetDrawX(), y = pCity->GetDrawY();
    // Where the city's vote or bonus button will stand (it reaches from
    // x - 125 to x - 5 and y - 67 to y - 23): only the island's green,
    // no landmark and no house.
    EXPECT_LT(Count(plain, x - 75, y - 55, x - 5, y - 26, [](const Rgb& p) { return !IsGreen(p) && !IsSand(p); }),
              10)
        << "a landmark under the vote button";
    // Each level button's place, with a margin, is on the island.
    for (int i = 0; i < pCity->GetNumHoods(); i++) {
      const CGlobeHood* pHood = pCity->GetHood(i);
      const int hx = pHood->GetDrawX(), hy = pHood->GetDrawY();
      EXPECT_EQ(Count(plain, hx - 24, hy - 24, hx + 25, hy + 25, IsSea), 0) << "level " << pHood->GetLevel();
    }
  }

  // The vote's buttons come; Pine Ridge gets the vote.
  ASSERT_TRUE(FramesUntilTrue([] { return CGlobeState::GetGui()->GetControlFromID(GLOBE_ID_VOTE + 6) != nullptr; },
                              2400));
  Frames(3000);
  const Shot buttons = Capture("late_globe_vote_buttons");
  CGlobeCity* pPine = g_GlobeMgr.GetCity(6);
  const int x = pPine->GetDrawX(), y = pPine->GetDrawY();
  EXPECT_GT(Count(buttons, x - 95, y - 55, x - 35, y - 35, IsButtonFace), 600) << "its vote button";
  Click(x - 65, y - 45);
  ASSERT_TRUE(FramesUntilTrue([] { return g_User.AlreadyVoted() || g_User.GetCityVoted() == 6; }, 40));
  EXPECT_EQ(6, g_User.GetCityVoted());
  // Fifteen seconds on, the celebration over: the name reads as before,
  // and a glow frames its board.
  Frames(15000);
  const Shot after = Capture("late_globe_after_vote");
  EXPECT_LT(gwtest::Changed(plain, after, x - 70, y - 12, x + 40, y + 12), 60) << "the name under a sparkle";
  EXPECT_GT(gwtest::Changed(plain, after, x - 118, y - 40, x + 60, y - 22), 300) << "the glow around the board";
  g_StateMgr.Term();
}

TEST_F(LateGlobeWindowTest, ACasualMapPassedWearsItsBadge) {
  PrepareProfile(Career(34, '0'), {"AllCasualLevelStatus=00020100000000000000"});
  StartToTitle();
  ChooseInModeBox(730, 512 - 79);
  ASSERT_TRUE(FramesUntil(GAMESTATE_ENDLESS));
  Frames(1500);
  const Shot select = Capture("late_casual_passed");
  // Map 1 (passed) at (384, 270), map 2 (open, not passed) at (900, 270):
  // the badge's tick at the left of the card.
  auto tick = [](const Rgb& p) { return p[0] < 110 && p[1] > 150 && p[2] < 110; };
  EXPECT_GT(Count(select, 384 - 112, 270 - 22, 384 - 60, 270 + 30, tick), 40) << "map 1's badge";
  EXPECT_LT(Count(select, 900 - 112, 270 - 22, 900 - 60, 270 + 30, tick), 5) << "map 2 has none";
  // The badge leaves the card a button: a click on it starts map 1.
  Click(384 - 86, 270 + 4);
  ASSERT_TRUE(FramesUntil(GAMESTATE_PLAY, 200));
  EXPECT_EQ(1, g_nStartLevel);
  g_StateMgr.Term();
}

}  // namespace
