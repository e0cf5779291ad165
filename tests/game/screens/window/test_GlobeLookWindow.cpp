// How the globe of cities looks in the real game on its window, wired as
// the program wires itself: the searchlights of the globe and of the casual
// screen rise from the foot of the sky, those of the scores screen stay
// above its map tabs, every city's Vote and Bonus buttons stand on its
// island, and a rated city that has given its
// gift shows the gift under its name, the word "Rating" whole, and its stars
// below the word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/hints/Spotlights.h"
#include "game/play/PlayState.h"
#include "game/screens/GlobeCity.h"
#include "game/screens/GlobeMgr.h"
#include "game/screens/GlobeState.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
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

// What a beam adds to one pixel: the sum over the channels of what the lit
// shot has above the dark one (beams are added onto the picture).
int Added(const WindowShot& lit, const WindowShot& dark, int x, int y) {
  const gwtest::Rgb a = lit.At(x, y), b = dark.At(x, y);
  int n = 0;
  for (int c = 0; c < 3; c++) n += a[c] > b[c] ? a[c] - b[c] : 0;
  return n;
}

// One beam followed up the sky from the foot of its band.
struct BeamTrace {
  int nTop = 0;              // the highest row it reaches unbroken
  int nFootW = 0, nTopW = 0;  // its widths at the foot and near the top
};

const int kLit = 24;
// Beams are looked for at their foot between the sun's glow (added light
// does not show on it) and the guide with her bubble.
const int kTopRow = 14, kLeft = 320, kRight = 860;

// The lit span of row y that holds a lit pixel in [l, r] (small gaps
// bridged), or false.
bool SpanAt(const WindowShot& lit, const WindowShot& dark, int y, int l, int r, int& sl, int& sr) {
  int x = -1;
  for (int i = l < 0 ? 0 : l; i <= r && i < kRight && x < 0; i++)
    if (Added(lit, dark, i, y) > kLit) x = i;
  if (x < 0) return false;
  sl = sr = x;
  for (int gap = 0; sl > 0 && gap < 3; sl--) gap = Added(lit, dark, sl - 1, y) > kLit ? 0 : gap + 1;
  for (int gap = 0; sr < kRight - 1 && gap < 3; sr++) gap = Added(lit, dark, sr + 1, y) > kLit ? 0 : gap + 1;
  while (Added(lit, dark, sl, y) <= kLit) sl++;
  while (Added(lit, dark, sr, y) <= kLit) sr--;
  return true;
}

// Every beam standing on the foot of the band, followed upward row by row
// through lit pixels that touch the row below.
std::vector<BeamTrace> TraceBeams(const WindowShot& lit, const WindowShot& dark, int nFootRow) {
  std::vector<BeamTrace> beams;
  int x = kLeft;
  while (x < kRight) {
    int l = 0, r = 0;
    if (!SpanAt(lit, dark, nFootRow, x, kRight - 1, l, r)) break;
    x = r + 1;
    if (r - l + 1 < 3) continue;
    BeamTrace t;
    t.nFootW = r - l + 1;
    t.nTop = nFootRow;
    for (int y = nFootRow - 1; y >= 0; y--) {
      int nl = 0, nr = 0;
      if (!SpanAt(lit, dark, y, l - 1, r + 1, nl, nr)) break;
      l = nl;
      r = nr;
      t.nTop = y;
      if (y == kTopRow) t.nTopW = r - l + 1;
    }
    beams.push_back(t);
  }
  return beams;
}

struct BeamScreen {
  const char* sName;
  const char* sShot;
  DWORD dwState;
  int nFootRow;  // the foot of the sky: the globe's rim, the bank of cloud
};

class GlobeSearchlightWindowTest : public GlobeLookWindowTest, public ::testing::WithParamInterface<BeamScreen> {};

// Over a whole sweep (7 s, a shot every 350 ms) each beam stands on the
// foot of the band the screen keeps them in, as a beam rising from below
// the horizon does: an unbroken shaft of light from there to the top of
// the sky, narrow at its foot and wider above.
TEST_P(GlobeSearchlightWindowTest, EachBeamRisesUnbrokenFromTheFootOfTheSky) {
  const BeamScreen& screen = GetParam();
  ASSERT_EQ(1, gwtest::StartGame());
  Frames(100);
  ASSERT_TRUE(g_StateMgr.SetState(screen.dwState));
  Frames(1000);
  ASSERT_EQ(screen.dwState, g_StateMgr.GetCurStateID());
  ASSERT_EQ(3, Utils_GetNumSpritesWithID(SPOTLIGHT_SPRITE_ID));
  std::vector<WindowShot> lit;
  for (int k = 0; k < 20; k++) {
    Frames(350);
    lit.push_back(gwtest::CaptureWindow(GameWindow()));
  }
  gwtest::KeepShot(lit[0], screen.sShot);
  Utils_RemoveSpriteID(SPOTLIGHT_SPRITE_ID, true);
  Frames(50);
  const WindowShot dark = gwtest::CaptureWindow(GameWindow());
  ASSERT_EQ(1024, dark.w);
  int nLight = 0, nBeams = 0;
  for (size_t k = 0; k < lit.size(); k++) {
    SCOPED_TRACE(k);
    const WindowShot& shot = lit[k];
    nLight += gwtest::Changed(dark, shot, 0, 0, kRight, 128);
    const std::vector<BeamTrace> beams = TraceBeams(shot, dark, screen.nFootRow);
    for (const BeamTrace& t : beams) {
      nBeams++;
      EXPECT_LE(t.nTop, kTopRow) << "the beam breaks off below the top of the sky";
      if (t.nTop > kTopRow) continue;
      EXPECT_GT(t.nTopW, t.nFootW) << "the beam widens as it climbs";
    }
  }
  EXPECT_GT(nLight, 20 * 3000) << "the beams";
  EXPECT_GE(nBeams, 20) << "beams standing on the foot of the sky";
  g_StateMgr.Term();
}

const BeamScreen kBeamScreens[] = {
    {"Globe", "globe-beams", GAMESTATE_GLOBE, 125},
    {"Casual", "casual-beams", GAMESTATE_ENDLESS, 104},
};

INSTANTIATE_TEST_SUITE_P(Screens, GlobeSearchlightWindowTest, ::testing::ValuesIn(kBeamScreens),
                         [](const ::testing::TestParamInfo<BeamScreen>& info) {
                           return std::string(info.param.sName);
                         });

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

// The scores screen's beams over a whole sweep light the sky above the map
// tabs and never fall on the tabs (their tops at y 126) or below them.
TEST_F(GlobeLookWindowTest, TheScoresScreensBeamsStayAboveItsTabs) {
  ASSERT_EQ(1, gwtest::StartGame());
  Frames(100);
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_SCORES));
  Frames(1000);
  ASSERT_EQ((DWORD)GAMESTATE_SCORES, g_StateMgr.GetCurStateID());
  ASSERT_EQ(3, Utils_GetNumSpritesWithID(SPOTLIGHT_SPRITE_ID));
  std::vector<WindowShot> lit;
  for (int k = 0; k < 10; k++) {
    Frames(700);
    lit.push_back(gwtest::CaptureWindow(GameWindow()));
  }
  gwtest::KeepShot(lit[0], "scores-beams");
  Utils_RemoveSpriteID(SPOTLIGHT_SPRITE_ID, true);
  Frames(50);
  const WindowShot dark = gwtest::CaptureWindow(GameWindow());
  ASSERT_EQ(1024, dark.w);
  const int kTabsTop = 126;
  int nSky = 0, nTabs = 0;
  for (const WindowShot& shot : lit)
    for (int x = 0; x < 1024; x++) {
      for (int y = 0; y < kTabsTop; y++) nSky += Added(shot, dark, x, y) > kLit ? 1 : 0;
      for (int y = kTabsTop; y < 260; y++) nTabs += Added(shot, dark, x, y) > kLit ? 1 : 0;
    }
  EXPECT_GT(nSky, 10 * 3000) << "the beams in the sky";
  EXPECT_EQ(0, nTabs) << "light on the map tabs";
  g_StateMgr.Term();
}

// The globe's sea, light blue between the islands (the sky above is dark).
bool IsSea(const gwtest::Rgb& p) { return p[2] > 180 && p[2] - p[0] > 80 && p[1] > 120; }

// Sea under the face of a button of w by h centred at (x, y) on a shot of
// the globe without it (the face lies inside its rounded corners and its
// shadow at the right and the foot).
int SeaUnder(const WindowShot& globe, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y - h / 2 + 8; j < y + h / 2 - 12; j++)
    for (int i = x - w / 2 + 8; i < x + w / 2 - 12; i++) n += IsSea(globe.At(i, j)) ? 1 : 0;
  return n;
}

// Every city's Vote button and Bonus button, as the globe places them,
// stands on its island: the globe drawn without them shows no sea under
// any of them. And the trophy of the city voted for stands on its name
// board.
TEST_F(GlobeLookWindowTest, EveryCitysVoteAndBonusButtonsStandOnItsIslandAndTheTrophyOnItsBoard) {
  ASSERT_EQ(1, gwtest::StartGame());
  Frames(100);
  for (int n = 1; n <= 35; n++) g_User.SetLevelStatus(n, LEVEL_PASSED);
  const WindowShot plain = OpenGlobe("globe-islands");
  ASSERT_EQ(1024, plain.w);
  CZepGuiMgr* pGui = CGlobeState::GetGui();
  ASSERT_NE(nullptr, pGui);
  for (int c = 1; c <= 8; c++) {
    CGlobeCity* pCity = g_GlobeMgr.GetCity(c);
    ASSERT_NE(nullptr, pCity);
    ASSERT_TRUE(pCity->AddVoteButton(pGui));
    ASSERT_TRUE(pCity->AddBonusButton(pGui, false, true));
  }
  Frames(700);
  gwtest::KeepShot(gwtest::CaptureWindow(GameWindow()), "globe-vote-bonus");
  for (int c = 1; c <= 8; c++) {
    for (int nID : {GLOBE_ID_VOTE + c, GLOBE_ID_BONUS + c}) {
      CZepGuiCtrl* pCtrl = pGui->GetControlFromID(nID);
      ASSERT_NE(nullptr, pCtrl) << nID;
      const RECT& r = pCtrl->GetRect();
      EXPECT_EQ(0, SeaUnder(plain, (r.left + r.right) / 2, (r.top + r.bottom) / 2, r.right - r.left, r.bottom - r.top))
          << (nID < GLOBE_ID_BONUS ? "Vote" : "Bonus") << " of city " << c << " over the sea at " << r.left << ","
          << r.top << "-" << r.right << "," << r.bottom;
    }
  }

  // The trophy of the city voted for stands on the right end of its name
  // board (200 by 44 about the city's point): its foot on the board's top
  // edge, inside its right half.
  g_User.SetVoted();
  g_User.SetCityVoted(3);
  const WindowShot trophy = OpenGlobe("globe-trophy");
  CGlobeCity* pVoted = g_GlobeMgr.GetCity(3);
  ASSERT_NE(nullptr, pVoted);
  const int x = pVoted->GetDrawX(), y = pVoted->GetDrawY();
  int l = 1024, t = 768, r = -1, b = -1;
  for (int j = y - 110; j < y - 10; j++)
    for (int i = x; i < x + 140; i++)
      if (gwtest::Distance(trophy.At(i, j), plain.At(i, j)) > 40) {
        l = std::min(l, i);
        t = std::min(t, j);
        r = std::max(r, i);
        b = std::max(b, j);
      }
  ASSERT_GT(r - l, 20) << "the trophy";
  EXPECT_GE(l, x + 10) << "the trophy's left";
  EXPECT_LE(r, x + 96) << "the trophy hangs past the board's end";
  EXPECT_GE(b, y - 26) << "the trophy's foot above the board";
  EXPECT_LE(b, y - 12) << "the trophy's foot over the board's words";
  g_StateMgr.Term();
}

// The dark brown of a level button's number.
bool IsNumberInk(const gwtest::Rgb& p) { return p[0] < 110 && p[1] < 90 && p[2] < 70; }
// An island's sand, its rim or its grass (the sea, in or out of an
// island's shadow, is bluer than it is red or green).
bool IsLand(const gwtest::Rgb& p) { return p[0] > p[2] + 30 || (p[1] > p[2] && p[1] > p[0]); }
// The green of a passed level's badge.
bool IsTickBadge(const gwtest::Rgb& p) { return gwtest::Distance(p, gwtest::Rgb{76, 175, 80}) < 50; }

// Every level of the first 35 unlocked, then every one passed: the green
// badge of a passed level leaves every pixel of its number as it was (the
// two digits of levels 10 to 35 included). And the Menu and Play buttons
// stand on the open sea: the globe drawn without them shows no island's
// sand, rim or grass anywhere in their places.
TEST_F(GlobeLookWindowTest, APassedLevelsTickLeavesItsNumberWholeAndMenuAndPlayStandOnTheSea) {
  ASSERT_EQ(1, gwtest::StartGame());
  Frames(100);
  for (int n = 1; n <= 35; n++) g_User.SetLevelStatus(n, LEVEL_UNLOCKED);
  const WindowShot plain = OpenGlobe("globe-unlocked");
  ASSERT_EQ(1024, plain.w);
  for (int n = 1; n <= 35; n++) g_User.SetLevelStatus(n, LEVEL_PASSED);
  const WindowShot passed = OpenGlobe("globe-ticks");
  int nButtons = 0;
  for (int c = 1; c <= 8; c++) {
    CGlobeCity* pCity = g_GlobeMgr.GetCity(c);
    ASSERT_NE(nullptr, pCity);
    for (int i = 0; i < pCity->GetNumHoods(); i++) {
      CGlobeHood* pHood = pCity->GetHood(i);
      const int x = pHood->GetDrawX(), y = pHood->GetDrawY();
      int nInk = 0, nCovered = 0, nBadge = 0;
      for (int j = y - 20; j < y + 20; j++)
        for (int k = x - 20; k < x + 20; k++) {
          nBadge += IsTickBadge(passed.At(k, j)) ? 1 : 0;
          if (!IsNumberInk(plain.At(k, j))) continue;
          nInk++;
          nCovered += gwtest::Distance(plain.At(k, j), passed.At(k, j)) > 60 ? 1 : 0;
        }
      SCOPED_TRACE("level " + std::to_string(pHood->GetLevel()));
      EXPECT_GT(nInk, 6) << "its number";
      EXPECT_GT(nBadge, 15) << "its tick";
      EXPECT_EQ(0, nCovered) << "the tick covers its number";
      nButtons++;
    }
  }
  EXPECT_EQ(35, nButtons);

  CZepGuiMgr* pGui = CGlobeState::GetGui();
  ASSERT_NE(nullptr, pGui);
  RECT rects[2];
  const int ids[2] = {GLOBE_CMD_BACK, GLOBE_CMD_PLAY};
  for (int b = 0; b < 2; b++) {
    CZepGuiCtrl* pCtrl = pGui->GetControlFromID(ids[b]);
    ASSERT_NE(nullptr, pCtrl) << ids[b];
    rects[b] = pCtrl->GetRect();
    ASSERT_TRUE(pGui->RemoveControl(ids[b]));
  }
  Frames(300);
  const WindowShot bare = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(bare, "globe-without-menu-play");
  // And where Menu stands alone (centred on x 512), as the screens without
  // Play show it.
  const RECT rcAlone = {rects[0].left + 100, rects[0].top, rects[0].right + 100, rects[0].bottom};
  for (int b = 0; b < 3; b++) {
    const RECT& r = b < 2 ? rects[b] : rcAlone;
    int nLand = 0;
    for (int j = r.top; j < r.bottom && j < 768; j++)
      for (int i = r.left; i < r.right; i++) nLand += IsLand(bare.At(i, j)) ? 1 : 0;
    EXPECT_EQ(0, nLand) << (b == 1 ? "Play" : "Menu") << " at " << r.left << "," << r.top << "-" << r.right << ","
                        << r.bottom << " over an island";
  }
  g_StateMgr.Term();
}

}  // namespace
