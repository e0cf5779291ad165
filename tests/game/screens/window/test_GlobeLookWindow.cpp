// How the globe of cities looks in the real game on its window, wired as
// the program wires itself: the searchlights fade out before the band they
// are kept in ends, and a rated city that has given its gift shows the gift
// under its name, the word "Rating" whole, and its stars below the word.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/Spotlights.h"
#include "game/play/PlayState.h"
#include "tests/support/GameWindow.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::GameWindow;
using gwtest::WindowShot;

class GlobeLookWindowTest : public gwtest::WiredGameWindowTest {
 protected:
  // The globe opened afresh from the profile as it stands.
  WindowShot OpenGlobe(const char* sName) {
    g_StateMgr.SetState(GAMESTATE_TITLE);
    Frames(200);
    g_bGlobeSelectLevel = true;
    g_nLevel = 35;
    g_StateMgr.SetState(GAMESTATE_GLOBE);
    Frames(1500);
    const WindowShot shot = gwtest::CaptureWindow(GameWindow());
    gwtest::KeepShot(shot, sName);
    return shot;
  }
};

// Over a whole sweep (7 s, a shot every 350 ms), the beams light the sky
// and add nothing to the last rows of the band that keeps them, so no hard
// line shows where the band stops.
TEST_F(GlobeLookWindowTest, TheSearchlightsFadeOutAboveTheFootOfTheirBand) {
  ASSERT_EQ(1, gwtest::StartGame());
  Frames(100);
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_GLOBE));
  Frames(1000);
  ASSERT_EQ((DWORD)GAMESTATE_GLOBE, g_StateMgr.GetCurStateID());
  ASSERT_EQ(3, Utils_GetNumSpritesWithID(SPOTLIGHT_SPRITE_ID));
  std::vector<WindowShot> lit;
  for (int k = 0; k < 20; k++) {
    Frames(350);
    lit.push_back(gwtest::CaptureWindow(GameWindow()));
  }
  gwtest::KeepShot(lit[0], "globe-beams");
  Utils_RemoveSpriteID(SPOTLIGHT_SPRITE_ID, true);
  Frames(50);
  const WindowShot dark = gwtest::CaptureWindow(GameWindow());
  ASSERT_EQ(1024, dark.w);
  int nLight = 0, nFoot = 0;
  for (const WindowShot& shot : lit) {
    nLight += gwtest::Changed(dark, shot, 0, 36, 860, 110);  // left of the guide and her bubble
    nFoot += gwtest::Changed(dark, shot, 0, 122, 860, 129);
  }
  EXPECT_GT(nLight, 20 * 1500) << "the beams";
  EXPECT_EQ(0, nFoot) << "light at the foot of the band";
  g_StateMgr.Term();
}

// Every city rated and its gift received: the gift stands between the
// city's name and the word "Rating", which is not covered, and the stars
// begin below the word. Told apart row by row from the same globe without
// gifts and without ratings.
TEST_F(GlobeLookWindowTest, ARatedCitysGiftAndStarsLeaveTheRatingLabelWhole) {
  ASSERT_EQ(1, gwtest::StartGame());
  Frames(100);
  for (int n = 1; n <= 35; n++) g_User.SetLevelStatus(n, LEVEL_PASSED);
  g_nNewGiftCity = 0;
  for (int c = 1; c <= 8; c++) g_User.SetCityRating(c, 3);
  const WindowShot rated = OpenGlobe("globe-rated");
  for (int c = 1; c <= 8; c++) g_User.SetCityGiftReceived(c);
  const WindowShot gifts = OpenGlobe("globe-rated-gifts");
  for (int c = 1; c <= 8; c++) g_User.SetCityRating(c, 0);
  g_User.ResetForNewCareer();
  for (int n = 1; n <= 35; n++) g_User.SetLevelStatus(n, LEVEL_PASSED);
  const WindowShot plain = OpenGlobe("globe-plain");
  ASSERT_EQ(1024, plain.w);

  // Pixels of row y around x that differ between two shots.
  auto RowDiff = [](const WindowShot& a, const WindowShot& b, int x, int y) {
    int n = 0;
    for (int i = x - 45; i <= x + 45; i++)
      if (gwtest::Distance(a.At(i, y), b.At(i, y)) > 40) n++;
    return n;
  };
  // The cities' names (the eighth's level glow moves: it is left out).
  const int aryCity[7][2] = {{137, 278}, {387, 278}, {637, 278}, {887, 278}, {137, 561}, {387, 561}, {637, 560}};
  for (const auto& city : aryCity) {
    const int x = city[0] - 2, y = city[1];
    SCOPED_TRACE(x);
    int yLabel = -1;
    for (int r = y + 40; r < y + 100 && yLabel < 0; r++)
      if (RowDiff(rated, plain, x, r) >= 2) yLabel = r;
    ASSERT_GE(yLabel, y + 76) << "the word's top";
    ASSERT_LE(yLabel, y + 86);
    int yGap = -1;
    for (int r = yLabel; r < y + 120 && yGap < 0; r++)
      if (RowDiff(rated, plain, x, r) == 0) yGap = r;
    EXPECT_GT(yGap, yLabel + 8) << "the word's rows";
    EXPECT_LE(yGap, y + 97) << "a clear row between the word and the stars";
    int nStarRows = 0;
    for (int r = yGap; r < y + 125; r++) nStarRows += RowDiff(rated, plain, x, r) >= 4 ? 1 : 0;
    EXPECT_GE(nStarRows, 10) << "the stars";
    int nGiftRows = 0, yGiftLow = -1;
    for (int r = y - 20; r < y + 125; r++)
      if (RowDiff(gifts, rated, x, r) >= 2) {
        nGiftRows++;
        yGiftLow = r;
      }
    EXPECT_GE(nGiftRows, 30) << "the gift";
    EXPECT_LT(yGiftLow, yLabel) << "the gift above the word";
  }
  g_StateMgr.Term();
}

}  // namespace
