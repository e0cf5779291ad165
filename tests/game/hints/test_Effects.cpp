// The sprite effects on a display-free engine with the game clock moved
// frame by frame: pattern numbers as the tiles they queue, score sparkles,
// floating and spinning numbers, particles, exploding pieces, fireworks and
// the game-over sign.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Image.h"
#include "engine/core/MultiSprite.h"
#include "engine/core/Tile.h"
#include "engine/core/Trov.h"
#include "game/app/SpriteUtils.h"
#include "game/hints/Effects.h"
#include "game/hints/Fireworks.h"
#include "game/hints/FontNum.h"
#include "game/hints/GameOverSign.h"
#include "game/hints/Particles.h"
#include "game/hints/PatNum.h"
#include "game/hints/ScoreEffects.h"
#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/std/ZepRand.h"
#include "engine/core/Ani.h"
#include "engine/core/AniMgr.h"
#include "tools/aniwriter/AniWriter.h"
#include "tests/game/app/GenericLogicsTestEnv.h"

namespace {

// The game time every test starts from; the effects' starts and ends are given relative to it,
// e.g. the money number shows from kStart + 100 to kStart + 1100.
const DWORD kStart = 10000;

// Runs the effects in a secondary engine that hangs off the test's own engine. It registers the
// score logics under the names the tests create sprites with, fixes the random seed, resets the
// clock, and builds the sparkle animation.
class EffectsTest : public logictest::LogicTest {
 protected:
  void SetUp() override {
    // Registration comes before the base set-up and is undone only after the base tear-down, so it
    // spans the whole life of both engines.
    Effects_Register();
    LogicTest::SetUp();
    // An ASSERT failing in SetUp ends SetUp there, and gtest then skips the test body.
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    CLogicMgr* pLogics = m_Trov.GetLogicMgr();
    // Each logic is added under the name that sprites are later created with, e.g.
    // "ScoreNumberLogic" in the spinning-number test.
    ASSERT_NE(pLogics->AddLogic(ScoreNumberLogic, "ScoreNumberLogic", 0), nullptr);
    ASSERT_NE(pLogics->AddLogic(ScoreDigitLogic, "ScoreDigitLogic", 0), nullptr);
    ASSERT_NE(pLogics->AddLogic(ScoreAlphaOutLogic, "ScoreAlphaOutLogic", 0), nullptr);
    ASSERT_NE(pLogics->AddLogic(ScoreAlphaDestLogic, "ScoreAlphaDestLogic", 0), nullptr);
    // A fixed seed makes the random sparkles, particles and fireworks launches repeat from run to
    // run, so counts such as "at most 2 balls in the first second" are stable.
    Zep_srand(7);
    // Each test starts at the same game time, whatever the previous test left behind.
    g_dwGameTime = kStart;
    // The sparkles' animation: first to last picture, 50 ms each.
    CAniWriter writer;
    writer.SetName("GAME_FORWARD50");
    // One command object is reused: each AddCommand call takes its fields as they stand at that
    // call, so the fields are changed between the calls.
    CAniWriter::Command cmd;
    cmd.nAction = CAniWriter::kActionFirst;
    cmd.nDelay = 50;
    writer.AddCommand(cmd);
    cmd.nAction = CAniWriter::kActionNext;
    cmd.nState = CAniWriter::kStateUntilLast;
    writer.AddCommand(cmd);
    cmd.nAction = CAniWriter::kActionNone;
    cmd.nDelay = 0;
    cmd.nState = CAniWriter::kStateStop;
    writer.AddCommand(cmd);
    std::string sError;
    // On failure Write reports through sError; a bad write shows up as the Init check below
    // failing.
    const std::string sBytes = writer.Write(sError);
    CAni* pAni = new CAni;
    // Init returns 1 when it accepts the bytes; the animation is then added under the name the
    // sparkles ask for.
    ASSERT_EQ(pAni->Init(nullptr, reinterpret_cast<const BYTE*>(sBytes.data()), DWORD(sBytes.size()), 0), 1);
    ASSERT_NE(m_Trov.GetAniMgr()->AddAni(pAni, "GAME_FORWARD50"), nullptr);
  }
  void TearDown() override {
    // The secondary engine is ended before the base engine it was built on.
    g_Trov.TermSecondary();
    LogicTest::TearDown();
    Effects_Unregister();
  }
  // The effects live in the game's engine g_Trov, a secondary of the test's.
  CDynamicMgr* Dyn() { return g_Trov.GetDynamicMgr(); }
  // One frame: the delta and the clock advance together, and then the dynamic manager runs every
  // sprite logic once.
  void Frame(DWORD ms) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    Dyn()->Update(0);
  }
  // Steps in whole frames while they fit, then takes one short frame so that it lands exactly on
  // until: from 10000 to 10060 it runs 25, 25 and 10 ms. If the clock is already at or past until,
  // nothing runs.
  void RunTo(DWORD until, DWORD step = 25) {
    while (g_dwGameTime + step <= until) Frame(step);
    if (g_dwGameTime < until) Frame(until - g_dwGameTime);
  }
  // Reorders the arguments to AddSprite's order: id, x, y, z, logic name, then 0.
  CSprite* Add(const char* pLogic, int x, int y, DWORD dwID, int z) { return Dyn()->AddSprite(dwID, x, y, z, pLogic, 0); }
  // Brands are looked up, not pointers, so a sprite the manager has dropped reads as not alive.
  bool Alive(DWORD dwBrand) { return Dyn()->GetDynamicFromBrand(dwBrand) != nullptr; }
  // Sprites flagged DYN_REMOVE are skipped, so one removed during this frame no longer counts.
  std::vector<CSprite*> Sprites(DWORD dwID) {
    std::vector<CSprite*> v;
    for (CSprite* p = Dyn()->GetFirstSprite(); p; p = Dyn()->GetNextSprite())
      if (p->GetID() == dwID && !p->IsFlagSet(DYN_REMOVE)) v.push_back(p);
    return v;
  }

  // Pattern numbers paint by queuing tiles here, not by creating sprites.
  CFixedMgr* Fixed() { return g_Trov.GetFixedMgr(); }
  // The queued tiles as (image index in the set, x), in drawing order; -1
  // for a picture of another set.
  std::vector<std::pair<int, int>> Tiles(CImageSet* pSet) {
    std::vector<std::pair<int, int>> v;
    // Each call empties the queue at its end, so it reports only the tiles queued since the
    // previous call.
    for (int i = 0; i < Fixed()->GetNumQueued(); i++) {
      CTile* pTile = dynamic_cast<CTile*>(Fixed()->GetQueued(i));
      if (!pTile) continue;
      int n = -1;
      // Only images 0 to 12 are searched, which covers every image MakeDigits makes; a tile from
      // any other set keeps -1.
      for (int k = 0; k <= 12; k++)
        if (pSet->GetImage(k) == pTile->GetImage()) n = k;
      v.push_back({n, pTile->GetX()});
    }
    Fixed()->RemoveAll();
    return v;
  }
  // Keeps only the image indices, dropping the x positions.
  static std::vector<int> Glyphs(const std::vector<std::pair<int, int>>& tiles) {
    std::vector<int> v;
    for (auto& t : tiles) v.push_back(t.first);
    return v;
  }
  // Digits 10 px wide, the separator 4, S and P 8.
  CImageSet* MakeDigits() {
    // Tiles looks all 13 indices up in the set this returns, so the tests rely on the three calls
    // filling one set named DIGITS. In the cases, 10 serves both as the blank and as the suffix,
    // 11 is the separator and 12 the prefix.
    MakeSet("DIGITS", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 12);
    MakeSet("DIGITS", {11}, 4, 12);
    return MakeSet("DIGITS", {10, 12}, 8, 12);
  }
};

// ---------------------------------------------------------------------------
// Pattern numbers

TEST_F(EffectsTest, PatternNumbersPaintTheirGlyphsByFlags) {
  CImageSet* pSet = MakeDigits();
  struct Case {
    int nFlags, nDigits, nValue;
    std::vector<int> glyphs;
  } cases[] = {
      {PATNUM_ZERO_FILL, 5, 42, {0, 0, 0, 4, 2}},
      {PATNUM_COMMAS, 0, 1234567, {1, 11, 2, 3, 4, 11, 5, 6, 7}},
      {PATNUM_PREFIX | PATNUM_SUFFIX, 0, 12, {12, 1, 2, 10}},
      {0, 0, 0, {0}},
      // The fixed-width field: blanks first when right-aligned, zeros with
      // zero fill, nothing but blanks for a number too wide.
      {PATNUM_FIXED_WIDTH | PATNUM_RIGHT, 4, 42, {10, 10, 4, 2}},
      {PATNUM_FIXED_WIDTH | PATNUM_RIGHT | PATNUM_ZERO_FILL, 4, 42, {0, 0, 4, 2}},
      {PATNUM_FIXED_WIDTH, 4, 42, {4, 2, 10, 10}},
      {PATNUM_FIXED_WIDTH | PATNUM_NEVER_ERASE, 4, 42, {4, 2}},
      {PATNUM_FIXED_WIDTH, 2, 12345, {10, 10}},
      {PATNUM_HIDDEN, 0, 7, {}},
  };
  // A fresh number for each case. Its first SetNumber paints even without forcing, and Tiles then
  // empties the queue before the next case.
  for (const Case& c : cases) {
    CPatNum num;
    ASSERT_EQ(num.Init("DIGITS", 100, 50, c.nDigits, c.nFlags), 1);
    num.SetNumber(c.nValue, false);
    EXPECT_EQ(Glyphs(Tiles(pSet)), c.glyphs) << c.nFlags << " " << c.nValue;
  }
}

TEST_F(EffectsTest, PatternNumbersAlignAndLeaveAGapForTheMinus) {
  CImageSet* pSet = MakeDigits();
  CPatNum num;
  // Glyph centres advance by half of each neighbour.
  ASSERT_EQ(num.Init("DIGITS", 100, 50, 0, 0), 1);
  num.SetNumber(42, false);
  EXPECT_EQ(Tiles(pSet), (std::vector<std::pair<int, int>>{{4, 100}, {2, 110}}));
  num.SetFlags(PATNUM_RIGHT);
  // The second argument forces a repaint; the value has not changed since the last call.
  num.SetNumber(42, true);
  // Right-aligned, the last glyph's centre sits at 100, so 4 goes to 90.
  EXPECT_EQ(Tiles(pSet), (std::vector<std::pair<int, int>>{{4, 90}, {2, 100}}));
  num.SetFlags(PATNUM_CENTRED);
  num.SetNumber(42, true);
  // Centred, the pair's middle sits at 100: 95 and 105.
  EXPECT_EQ(Tiles(pSet), (std::vector<std::pair<int, int>>{{4, 95}, {2, 105}}));
  // The minus keeps the place of a digit and paints nothing.
  num.SetFlags(0);
  num.SetNumber(-42, false);
  // The minus holds x 100 with a digit's width, so 4 moves to 110.
  EXPECT_EQ(Tiles(pSet), (std::vector<std::pair<int, int>>{{4, 110}, {2, 120}}));
  // The separator is narrower: its neighbours close up.
  num.SetFlags(PATNUM_COMMAS);
  num.SetNumber(1000, false);
  // For 1,000: 1 at 100, the separator at 100 + 5 + 2 = 107, then 0 at 107 + 2 + 5 = 114, then 124
  // and 134.
  EXPECT_EQ(Tiles(pSet), (std::vector<std::pair<int, int>>{{1, 100}, {11, 107}, {0, 114}, {0, 124}, {0, 134}}));
  // Unchanged and not forced: nothing is painted.
  num.SetNumber(1000, false);
  EXPECT_TRUE(Tiles(pSet).empty());
  // The erase picture goes first, at its own place.
  MakeSet("PLATE", {3}, 60, 16);
  // A set that exists and has image 3 is accepted with 1.
  ASSERT_EQ(num.SetEraseInfo(95, 50, "PLATE", 3), 1);
  num.SetNumber(5, false);
  auto tiles = Tiles(pSet);
  ASSERT_EQ(tiles.size(), 2u);
  // The plate is not in DIGITS, so it reads -1, at the erase x of 95 and not at the number's x.
  EXPECT_EQ(tiles[0], std::make_pair(-1, 95));
  EXPECT_EQ(num.SetEraseInfo(0, 0, "NO_SUCH_SET", 0), 0);
  EXPECT_EQ(num.SetEraseInfo(0, 0, "PLATE", 9), 0);
  // The two refused calls leave no erase info, so the plate set above is gone too.
  EXPECT_FALSE(num.ExistEraseInfo());
  // A missing set or digit refuses.
  EXPECT_EQ(num.Init("NO_SUCH_SET", 0, 0, 0, 0), 0);
  // After the failed Init, drawing also reports 0.
  EXPECT_EQ(num.Draw(), 0);
}

TEST_F(EffectsTest, PatternNumberSparklesStandOverEveryGlyph) {
  MakeDigits();
  MakeSet("GAME_SPLASH", {1, 2, 3});
  CPatNum num;
  ASSERT_EQ(num.Init("DIGITS", 100, 50, 0, PATNUM_COMMAS), 1);
  num.SetNumber(1234, false);
  // Without a name no sparkles are added.
  EXPECT_EQ(num.AddDigitSplash(nullptr, 5), 0);
  ASSERT_EQ(num.AddDigitSplash("score", 5), 1);
  std::vector<int> xs;
  for (CSprite* p : Sprites(PATNUM_SPLASH_ID)) xs.push_back(p->GetX());
  std::sort(xs.begin(), xs.end());
  // One sparkle per glyph, the separator included, at the same centres as the glyphs of 1,000
  // above. They are sorted because the order of sprites is not checked.
  EXPECT_EQ(xs, (std::vector<int>{100, 107, 114, 124, 134}));
}

TEST_F(EffectsTest, PatternAndFontNumberRecordsRoundTripAndBadOnesAreRefused) {
  MakeDigits();
  CPatNum num;
  ASSERT_EQ(num.Init("DIGITS", 321, 45, 6, PATNUM_ZERO_FILL | PATNUM_RIGHT), 1);
  num.SetSpacing(2);
  num.SetNumber(77, false);
  // The 8 bytes after the record are filled with 0xAB, so any write past PATNUM_RECORD_SIZE would
  // change them.
  BYTE rec[PATNUM_RECORD_SIZE + 8];
  memset(rec, 0xAB, sizeof(rec));
  EXPECT_EQ(num.Save(rec), rec + PATNUM_RECORD_SIZE);
  EXPECT_EQ(rec[PATNUM_RECORD_SIZE], 0xAB) << "nothing written past the record";
  CPatNum back;
  EXPECT_EQ(back.Load(rec), rec + PATNUM_RECORD_SIZE);
  EXPECT_EQ(back.GetNumber(), 77);
  EXPECT_EQ(back.GetFlags(), PATNUM_ZERO_FILL | PATNUM_RIGHT);
  EXPECT_EQ(back.GetDrawX(), 321);
  EXPECT_EQ(back.GetImageSet(), num.GetImageSet());
  // 12 is the 10 px digit plus the spacing of 2, both brought back by the load.
  EXPECT_EQ(back.CalcImageWidthForChar('5'), 12);
  EXPECT_EQ(num.Save(nullptr), nullptr);
  EXPECT_EQ(back.Load(nullptr), nullptr);
  // A digit count no field has: refused, and the number is cleared.
  const int nBad = 1 << 30;
  // Offset 20 is where this test puts the digit count; memcpy writes it in the machine's byte
  // order.
  memcpy(rec + 20, &nBad, 4);
  EXPECT_EQ(back.Load(rec), nullptr);
  EXPECT_TRUE(back.IsFlagSet(PATNUM_HIDDEN));

  CFontNum font;
  RECT rc = {0, 0, 100, 20};
  // A null font is accepted; MakeText below only builds the text, and the hidden flag keeps it
  // from showing.
  ASSERT_EQ(font.Init(nullptr, rc, FONTNUM_COMMAS | FONTNUM_HIDDEN), 1);
  font.SetNumber(-1234, false);
  char s[64];
  font.MakeText(s, sizeof(s));
  EXPECT_STREQ(s, "-1234") << "the game groups only numbers from 1000 up";
  font.SetNumber(1234567, false);
  font.MakeText(s, sizeof(s));
  // Seven digits get two separators, one every three digits from the right.
  EXPECT_STREQ(s, "1,234,567");
  font.SetNumber(-1234, false);
  BYTE frec[FONTNUM_RECORD_SIZE];
  EXPECT_EQ(font.Save(frec), frec + FONTNUM_RECORD_SIZE);
  CFontNum fback;
  EXPECT_EQ(fback.Load(frec), frec + FONTNUM_RECORD_SIZE);
  EXPECT_EQ(fback.GetNumber(), -1234);
  EXPECT_TRUE(fback.IsFlagSet(FONTNUM_COMMAS));
  EXPECT_EQ(fback.Load(nullptr), nullptr);
}

// ---------------------------------------------------------------------------
// Score and money effects

TEST_F(EffectsTest, RectangleSparklesSitOnTheirGrid) {
  MakeSet("GAME_SPLASH", {1, 2, 3});
  // The corners are inclusive: 100 wide (100 to 199) and 60 tall (200 to 259).
  const RECT rc = {100, 200, 199, 259};
  struct Case {
    int nRows, nColumns;
    std::vector<std::pair<int, int>> points;
  } cases[] = {
      {1, 1, {{150, 230}}},
      {2, 3, {{100, 200}, {150, 200}, {199, 200}, {100, 259}, {150, 259}, {199, 259}}},
      {0, 3, {}},
      {2, 0, {}},
  };
  for (const Case& c : cases) {
    Score_AddRectangleSplash(rc, c.nRows, c.nColumns);
    std::vector<std::pair<int, int>> got;
    for (CSprite* p : Sprites(SCORE_SPLASH_ID)) {
      got.push_back({p->GetX(), p->GetY()});
      EXPECT_EQ(p->GetZ(), SCORE_SPLASH_Z);
      // Removed here, and the frame below lets the manager drop them, so the next case counts only
      // its own sparkles.
      p->Remove();
    }
    std::sort(got.begin(), got.end());
    auto want = c.points;
    std::sort(want.begin(), want.end());
    EXPECT_EQ(got, want) << c.nRows << " x " << c.nColumns;
    Frame(25);
  }
  // Random sparkles wait hidden for their delay inside the rectangle.
  MakeSet("GAME_SPLASH_GREEN", {1, 2});
  // 20 sparkles, each held hidden for a delay between 100 and 400 ms before it shows.
  Score_AddRandomRectangleSplash_Green(rc, 20, 100, 400);
  const auto green = Sprites(SCORE_SPLASH_ID);
  ASSERT_EQ(green.size(), 20u);
  for (CSprite* p : green) {
    EXPECT_TRUE(Hidden(p));
    EXPECT_STREQ(p->GetImageSet()->GetName(), "GAME_SPLASH_GREEN");
    EXPECT_GE(p->GetLogic()->GetTimeDelay(), 100u);
    EXPECT_LE(p->GetLogic()->GetTimeDelay(), 400u);
    EXPECT_TRUE(p->GetX() >= 100 && p->GetX() <= 199 && p->GetY() >= 200 && p->GetY() <= 259);
  }
}

TEST_F(EffectsTest, AFloatingMoneyNumberFadesInThenRisesAndFadesOut) {
  MakeSet("MONEY", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 10, 12);
  MakeSet("MONEY", {12, 13}, 6, 12);
  // A value of -250 is painted as "$250": image 13 first, then its digits. It starts at kStart +
  // 100 and is gone by kStart + 1100.
  ASSERT_EQ(Score_AddAlphaUpNumber(200, 300, 50, "MONEY", -250, 240, kStart + 100, kStart + 1100, true), 1);
  auto items = Sprites(SCORE_ITEM_ID);
  ASSERT_EQ(items.size(), 4u);
  std::sort(items.begin(), items.end(), [](CSprite* a, CSprite* b) { return a->GetX() < b->GetX(); });
  // "$250" of 4 characters: the first at 200 + 5 - 20, each next one the
  // width of the one before plus 1 further.
  const int aryImages[] = {13, 2, 5, 0}, aryX[] = {185, 192, 203, 214};
  for (int i = 0; i < 4; i++) {
    EXPECT_EQ(items[i]->GetImageIndex(), aryImages[i]);
    EXPECT_EQ(items[i]->GetX(), aryX[i]);
    EXPECT_TRUE(Hidden(items[i]));
  }
  CSprite* p = items[1];
  RunTo(kStart + 75);
  EXPECT_TRUE(Hidden(p)) << "nothing before the start";
  // Alpha passes 127 midway through the fade-in that runs from kStart + 100 to kStart + 400, and
  // it reaches 0 when that fade ends.
  RunTo(kStart + 250);
  EXPECT_FALSE(Hidden(p));
  EXPECT_NEAR(p->GetAlphaValue(), 127, 3);
  EXPECT_EQ(p->GetY(), 300);
  RunTo(kStart + 400);
  EXPECT_EQ(p->GetAlphaValue(), 0);
  // At kStart + 750, midway between 400 and 1100, the number has risen 30 px from 300, and alpha
  // is back near 127 on the way out.
  RunTo(kStart + 750);
  EXPECT_NEAR(p->GetY(), 270, 1);
  EXPECT_NEAR(p->GetAlphaValue(), 127, 3);
  RunTo(kStart + 1125);
  // The frame after the end, kStart + 1125, finds every item gone.
  EXPECT_TRUE(Sprites(SCORE_ITEM_ID).empty());
  // No set, or no first image: nothing.
  EXPECT_EQ(Score_AddAlphaUpNumber(0, 0, 0, "NO_SUCH_SET", 5, 0, 0, 1, false), 0);
}

TEST_F(EffectsTest, ASpinningNumberSpinsFromTheFirstChangedDigitOn) {
  MakeSet("GAME_LETTERS", {1, 2, 3});
  CMultiSprite* pNumber = Dyn()->AddMultiSprite(900, 400, 100, 10, "ScoreNumberLogic", 0);
  ASSERT_NE(pNumber, nullptr);
  // The value and digit count are set before the first frame, which builds the four digit sprites
  // from them.
  pNumber->GetLogic()->m_aryVars[SCORE_VAR_VALUE] = 1299;
  pNumber->GetLogic()->m_aryVars[SCORE_VAR_COUNT] = 4;
  Frame(25);
  std::vector<CSprite*> digits;
  for (CSprite* p = pNumber->GetFirstSprite(); p; p = pNumber->GetNextSprite()) digits.push_back(p);
  ASSERT_EQ(digits.size(), 4u);
  // Digits are 31 px apart: the first at 400 + 15 - 62 = 353, the fourth 3 × 31 = 93 further.
  EXPECT_EQ(digits[0]->GetX(), 400 + 15 - 62);
  EXPECT_EQ(digits[3]->GetX(), 400 + 15 - 62 + 93);
  struct Case {
    int nValue;
    std::vector<int> starts;  // ms from now; -1 for a digit that stays
  } cases[] = {{1300, {-1, 0, 150, 300}}, {1301, {-1, -1, -1, 0}}};
  for (const Case& c : cases) {
    // Every digit is reset to idle, so a digit that stays idle cannot be confused with one left
    // spinning by the last case.
    for (CSprite* p : digits) p->GetLogic()->SetState(SCORE_DIGIT_IDLE);
    pNumber->GetLogic()->m_aryVars[SCORE_VAR_VALUE] = DWORD(c.nValue);
    Frame(25);
    for (size_t i = 0; i < digits.size(); i++) {
      CLogic* pLogic = digits[i]->GetLogic();
      if (c.starts[i] < 0)
        EXPECT_EQ(pLogic->GetState(), DWORD(SCORE_DIGIT_IDLE)) << c.nValue << " digit " << i;
      else
        EXPECT_EQ(pLogic->m_aryVars[SCORE_VAR_START], g_dwGameTime + DWORD(c.starts[i])) << c.nValue << " digit " << i;
    }
  }
}

// ---------------------------------------------------------------------------
// Particles and exploding pieces

TEST_F(EffectsTest, ParticlesFlyOutwardsFromTheInnerRectangle) {
  MakeSet("SPARK", {1, 2, 3});
  const RECT inner = {400, 300, 599, 399}, outer = {0, 0, 999, 699};
  // A speed of 0 adds no particles and returns 0.
  EXPECT_EQ(Particles_AddRandomInToOut(5, 0, 10, inner, outer, 0, 0, "SPARK", 1, false, true), 0);
  ASSERT_EQ(Particles_AddRandomInToOut(200, 400, 10, inner, outer, 0, 500, "SPARK", 1, true, true), 200);
  const auto parts = Sprites(PARTICLE_SPRITE_ID);
  ASSERT_EQ(parts.size(), 200u);
  int nMiddle = 0;
  for (CSprite* p : parts) {
    const DWORD* v = p->GetLogic()->m_aryVars;
    // Vars 1 to 4 hold each particle's start and end x and y; vars 66 and 67 hold its start and
    // end times.
    const int x0 = int(v[1]), x1 = int(v[2]), y0 = int(v[3]), y1 = int(v[4]);
    EXPECT_TRUE(x0 >= 400 && x0 <= 599 && y0 >= 300 && y0 <= 399);
    // Centre x 500, a quarter of the width 50: near the centre the end is
    // in the middle half of the outer width, else beyond the inner edge.
    if (abs(x0 - 500) < 50) {
      nMiddle++;
      EXPECT_TRUE(x1 >= 250 && x1 <= 749) << x0 << " -> " << x1;
    } else if (x0 < 500) {
      EXPECT_TRUE(x1 >= 0 && x1 <= 400) << x0 << " -> " << x1;
    } else {
      EXPECT_TRUE(x1 >= 599 && x1 <= 999) << x0 << " -> " << x1;
    }
    // For y the quarter of the 100 px height is 25: away from the centre row at 350, a particle
    // ends past the inner edge on its own side.
    if (abs(y0 - 350) >= 25) { EXPECT_TRUE(y0 < 350 ? y1 <= 300 : y1 >= 399) << y0 << " -> " << y1; }
    EXPECT_GE(v[66], kStart);
    EXPECT_LE(v[66], kStart + 500);
    // Travel time is the sum of both distances at 400 px a second: a particle moving 100 px across
    // and 100 px down takes 200 × 1000 / 400 = 500 ms.
    EXPECT_EQ(v[67] - v[66], DWORD((abs(x1 - x0) + abs(y1 - y0)) * 1000 / 400));
    EXPECT_EQ(v[28], 1u);
    EXPECT_EQ(v[27], 1u);
  }
  // At least one particle must start near the centre, so that the middle-half rule above is tested
  // at all.
  EXPECT_GT(nMiddle, 0);
}

TEST_F(EffectsTest, ExplodingPiecesAlwaysMoveAndFadeAtTheEnd) {
  // Four 10 x 10 pieces of a 20 x 20 picture centred at (300, 300).
  MakeSet("BALL_BREAKUP01", {1, 2, 3, 4}, 10, 10);
  const int xs[] = {0, 10, 0, 10}, ys[] = {0, 0, 10, 10};
  struct Bad {
    const char* sSet;
    const int *px, *py;
    int nCount, nRise, nDrop, nSpread;
  } bad[] = {{nullptr, xs, ys, 4, 0, 0, 0}, {"BALL_BREAKUP01", nullptr, ys, 4, 0, 0, 0},
             {"BALL_BREAKUP01", xs, nullptr, 4, 0, 0, 0}, {"BALL_BREAKUP01", xs, ys, 0, 0, 0, 0},
             {"BALL_BREAKUP01", xs, ys, 4, -1, 0, 0},     {"BALL_BREAKUP01", xs, ys, 4, 0, -1, 0},
             {"BALL_BREAKUP01", xs, ys, 4, 0, 0, -1}};
  // Every case missing the set, a table, the count or a non-negative rise, drop or spread returns
  // 0 and adds no pieces.
  for (const Bad& b : bad)
    EXPECT_EQ(ExplodeImagePieces(b.sSet, b.px, b.py, b.nCount, 300, 300, 5, 20, 20, 0, b.nRise, 0, b.nDrop, 0,
                                 b.nSpread, 750, 0, 600, 1202, 0, 0),
              0);
  EXPECT_TRUE(Sprites(1202).empty());

  // No rise, drop or spread asked for: still 5 up, 5 down and 1 aside.
  ASSERT_EQ(ExplodeImagePieces("BALL_BREAKUP01", xs, ys, 4, 300, 300, 5, 20, 20, 0, 0, 0, 0, 0, 0, 750, 0, 600, 1202,
                               0, 0),
            1);
  auto pieces = Sprites(1202);
  ASSERT_EQ(pieces.size(), 4u);
  std::vector<DWORD> brands;
  std::vector<std::array<int, 3>> starts;  // x, y, lowest y seen
  std::vector<std::array<int, 2>> ends;    // where each path lands
  for (CSprite* p : pieces) {
    brands.push_back(p->GetBrand());
    // Each piece's flight path is kept in the logic's m_pUser1; it is read at the end time kStart
    // + 750 to get the landing point.
    auto* pPath = static_cast<CZepFuncSimpProjectileYFlip*>(p->GetLogic()->m_pUser1);
    ASSERT_NE(pPath, nullptr);
    int ex = 0, ey = 0;
    pPath->GetPos(int(kStart + 750), ex, ey);
    ends.push_back({ex, ey});
    starts.push_back({p->GetX(), p->GetY(), p->GetY()});
    EXPECT_TRUE(AlphaOn(p));
    EXPECT_EQ(p->GetAlphaValue(), 0);
  }
  // Pieces are placed by their centres: 300 - 20 / 2 + 0 + 10 / 2 = 295.
  EXPECT_EQ(starts[0][0], 295);
  EXPECT_EQ(starts[0][1], 295);
  std::vector<std::array<int, 2>> last(4);
  // Frames run up to kStart + 725, just short of the end at 750, while the lowest y and the last
  // place of each piece are tracked.
  while (g_dwGameTime < kStart + 725) {
    Frame(25);
    for (size_t i = 0; i < brands.size(); i++) {
      CDynamic* p = Dyn()->GetDynamicFromBrand(brands[i]);
      ASSERT_NE(p, nullptr);
      starts[i][2] = std::min(starts[i][2], p->GetY());
      last[i] = {p->GetX(), p->GetY()};
      // Fully transparent until kStart + 600, then fading over the last 150 ms: at 675, midway,
      // the alpha value is near 127.
      if (g_dwGameTime <= kStart + 600) { EXPECT_EQ(p->GetAlphaValue(), 0) << g_dwGameTime - kStart; }
      if (g_dwGameTime == kStart + 675) { EXPECT_NEAR(p->GetAlphaValue(), 127, 3); }
    }
  }
  for (size_t i = 0; i < brands.size(); i++) {
    EXPECT_LE(starts[i][2], starts[i][1] - 4) << "rises about 5 px";
    EXPECT_GE(last[i][1], starts[i][1] + 4) << "about 5 px lower near the end";
    EXPECT_EQ(ends[i][1], starts[i][1] + 5) << "lands 5 px lower";
    EXPECT_EQ(abs(ends[i][0] - starts[i][0]), 1) << "moves 1 px aside";
  }
  // By the frame after the end at 750, every piece is gone.
  RunTo(kStart + 775);
  EXPECT_TRUE(Sprites(1202).empty());
}

// ---------------------------------------------------------------------------
// Fireworks

class FireworksTest : public EffectsTest {
 protected:
  // Four ball sets, each with two 32 px images, and for each a _BREAKUP01 set with the 16 8 px
  // pieces a ball bursts into.
  void SetUp() override {
    EffectsTest::SetUp();
    for (const char* s : {"GAME_FIREWORKS_F", "GAME_FIREWORKS_L", "GAME_FIREWORKS_I", "GAME_FIREWORKS_P"}) {
      MakeSet(s, {1, 2}, 32, 32);
      std::string sPieces = std::string(s) + "_BREAKUP01";
      for (int n = 1; n <= 16; n++) MakeSet(sPieces.c_str(), {n}, 8, 8);
    }
  }
};

TEST_F(FireworksTest, InitStartAndStopGuardTheirOrder) {
  CFireworks fw;
  // A negative length is refused, and a later Start does nothing.
  EXPECT_EQ(fw.Init(-1), 0);
  fw.Start();
  EXPECT_FALSE(fw.IsStarted()) << "not initialised";
  ASSERT_EQ(fw.Init(0), 1);
  fw.Start();
  const DWORD dwStarted = g_dwGameTime;
  RunTo(kStart + 500);
  fw.Start();  // changes nothing
  EXPECT_TRUE(fw.IsStarted());
  fw.MakeFirework();
  Frame(25);
  EXPECT_EQ(Fireworks_GetNumBalls(), 1);
  EXPECT_FALSE(fw.IsFinished());
  // Stop removes the flying balls at once and leaves the show finished.
  fw.Stop();
  EXPECT_TRUE(Sprites(FIREWORKS_BALL_ID).empty());
  EXPECT_EQ(Fireworks_GetNumBalls(), 0);
  EXPECT_TRUE(fw.IsFinished());
  (void)dwStarted;

  // A show of two seconds stops itself.
  ASSERT_EQ(fw.Init(2.0), 1);
  fw.Start();
  // 79 frames make 1975 ms, still short of the 2 s show; the 80th frame reaches 2000 and stops it.
  for (int i = 0; i < 79; i++) {
    Frame(25);
    fw.Update();
  }
  EXPECT_FALSE(fw.IsStopped());
  Frame(25);
  fw.Update();
  EXPECT_TRUE(fw.IsStopped());
}

TEST_F(FireworksTest, LaunchesGrowMoreLikelyAndAtMostFiveFly) {
  CFireworks fw;
  ASSERT_EQ(fw.Init(0), 1);
  fw.Start();
  int nFirstSecond = 0;
  for (DWORD t = 0; t < 1000; t += 25) {
    Frame(25);
    fw.Update();
  }
  nFirstSecond = int(Sprites(FIREWORKS_BALL_ID).size());
  // 40 frames pass in the first second, and with the fixed seed at most two balls launch.
  EXPECT_LE(nFirstSecond, 2) << "about 1.5 % a frame in the first second";
  // After 34 s a launch is certain whenever fewer than five fly.
  int nMax = 0;
  while (g_dwGameTime < kStart + 40000) {
    Frame(25);
    const int nBefore = Fireworks_GetNumBalls();
    fw.Update();
    // A frame of zero length runs the logics once more without moving the clock, before the balls
    // are counted.
    Frame(0);
    const int nAfter = Fireworks_GetNumBalls();
    if (g_dwGameTime > kStart + 34000 && nBefore < FIREWORKS_MAX_BALLS) { EXPECT_EQ(nAfter, nBefore + 1); }
    nMax = std::max(nMax, nAfter);
  }
  EXPECT_EQ(nMax, FIREWORKS_MAX_BALLS);
  // Without removal the balls in flight go on; 2500 ms later none are left and the show reports
  // finished.
  fw.StopNoRemove();
  EXPECT_FALSE(fw.IsFinished()) << "the last balls still fly";
  RunTo(g_dwGameTime + 2500);
  EXPECT_TRUE(fw.IsFinished());
}

TEST_F(FireworksTest, ABallBurstsIntoSixteenPiecesAfterItsRise) {
  CFireworks fw;
  ASSERT_EQ(fw.Init(0), 1);
  fw.Start();
  fw.MakeFirework();
  const DWORD dwLaunch = g_dwGameTime;
  auto balls = Sprites(FIREWORKS_BALL_ID);
  ASSERT_EQ(balls.size(), 1u);
  const int y0 = balls[0]->GetY();
  // Balls launch with y between 700 and 900.
  EXPECT_TRUE(y0 >= 700 && y0 <= 900);
  RunTo(dwLaunch + 1200);
  ASSERT_EQ(Sprites(FIREWORKS_BALL_ID).size(), 1u);
  EXPECT_LT(balls[0]->GetY(), y0 - 300) << "it has risen";
  EXPECT_TRUE(Sprites(FIREWORKS_PIECE_ID).empty());
  // The burst comes on the frame reaching 1225 ms after launch: the ball is replaced by one piece
  // per piece image, 16 in all.
  RunTo(dwLaunch + 1225);
  EXPECT_TRUE(Sprites(FIREWORKS_BALL_ID).empty());
  EXPECT_EQ(Sprites(FIREWORKS_PIECE_ID).size(), 16u);
  Frame(0);
  // The ball count drops only after one more run of the logics.
  EXPECT_EQ(Fireworks_GetNumBalls(), 0);
  RunTo(dwLaunch + 2000);
  EXPECT_TRUE(Sprites(FIREWORKS_PIECE_ID).empty());
}

// ---------------------------------------------------------------------------
// The game-over sign

TEST_F(EffectsTest, TheGameOverSignDocksThenTakesOneClick) {
  MakeSet("GAME_GAMEOVER", {0, 1, 2}, 300, 200);
  int nPainted = 0;
  // The painter lambda captures nothing, so it reaches this test's counter through a static
  // pointer.
  static int* s_pPainted = nullptr;
  s_pPainted = &nPainted;
  GameOverSign_SetFacePainter([] { ++*s_pPainted; });
  CSprite* pSign = Add("GameOverSignLogic", 0, 0, 900, 3000);
  ASSERT_NE(pSign, nullptr);
  Frame(25);  // placed, face painted
  EXPECT_EQ(nPainted, 1);
  EXPECT_EQ(pSign->GetY(), GAMEOVER_START_Y);
  EXPECT_EQ(pSign->GetX(), GAMEOVER_START_X);
  EXPECT_EQ(pSign->GetImageIndex(), 1);
  Frame(25);  // the slide is set: from 1000 to 1750 ms after now
  const DWORD dwSet = g_dwGameTime;
  // The button is held through the slide; the check at 759 shows that it did nothing.
  m_Links.bLeft = true;
  RunTo(dwSet + 975);
  EXPECT_EQ(pSign->GetY(), GAMEOVER_START_Y) << "waits a second";
  RunTo(dwSet + 1375);
  // Midway through the slide from 1000 to 1750 ms, at 1375, the sign is halfway between its start
  // and rest y.
  EXPECT_NEAR(pSign->GetY(), (GAMEOVER_START_Y + GAMEOVER_REST_Y) / 2, 2);
  EXPECT_TRUE(TakeCommands().empty()) << "clicks during the slide do nothing";
  m_Links.bLeft = false;
  RunTo(dwSet + 1750);
  EXPECT_EQ(pSign->GetY(), GAMEOVER_REST_Y);
  EXPECT_EQ(State(pSign), DWORD(GAMEOVER_DOCKED));
  EXPECT_TRUE(Sprites(GAMEOVER_PROMPT_ID).empty());
  Frame(25);
  auto prompts = Sprites(GAMEOVER_PROMPT_ID);
  ASSERT_EQ(prompts.size(), 1u) << "the prompt comes the frame after docking";
  EXPECT_EQ(prompts[0]->GetY(), GAMEOVER_REST_Y + 190);
  // The prompt is placed 190 px below the sign's rest y and one z above the sign's 3000.
  EXPECT_EQ(prompts[0]->GetZ(), 3001);
  // Half a second with the button released still gives no command.
  RunTo(g_dwGameTime + 500);
  EXPECT_TRUE(TakeCommands().empty());
  m_Links.bLeft = true;
  // Held for a single frame, the click gives exactly one command.
  Frame(25);
  m_Links.bLeft = false;
  EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{PLAYCMD_SETSUBSTATE, PLAYSUB_OVER_FINAL}}));
  Frame(25);
  EXPECT_TRUE(Sprites(GAMEOVER_PROMPT_ID).empty());
  EXPECT_TRUE(TakeCommands().empty()) << "one click, one command";
  // Cleared so the painter does not outlive nPainted, which the static pointer refers to.
  GameOverSign_SetFacePainter(nullptr);
}

TEST_F(EffectsTest, TheGameOverSignSlidesOrFadesAwayWhenSentOff) {
  MakeSet("GAME_GAMEOVER", {0, 1, 2}, 300, 200);
  // Each of the two exits is tried on a fresh sign: sliding takes 750 ms and fading 300 ms.
  for (DWORD dwOff : {DWORD(GAMEOVER_SLIDEOUT_START), DWORD(GAMEOVER_FADEOUT_START)}) {
    CSprite* pSign = Add("GameOverSignLogic", 0, 0, 900, 3000);
    const DWORD dwBrand = pSign->GetBrand();
    // 2000 ms covers the one-second wait and the 750 ms slide, so the sign has docked.
    RunTo(g_dwGameTime + 2000);
    ASSERT_EQ(State(pSign), DWORD(GAMEOVER_DOCKED));
    // The exit is chosen by setting the logic's state directly; the next frame fixes when it
    // starts.
    pSign->GetLogic()->SetState(dwOff);
    Frame(25);
    const DWORD dwFrom = g_dwGameTime;
    const DWORD dwLen = dwOff == GAMEOVER_SLIDEOUT_START ? 750 : 300;
    RunTo(dwFrom + dwLen / 2);
    if (dwOff == GAMEOVER_SLIDEOUT_START)
      EXPECT_NEAR(pSign->GetY(), (GAMEOVER_START_Y + GAMEOVER_REST_Y) / 2, 2);
    else
      EXPECT_NEAR(pSign->GetAlphaValue(), 127, 3);
    EXPECT_TRUE(TakeCommands().empty());
    RunTo(dwFrom + dwLen);
    // The command comes only when the exit ends, not at its midpoint.
    EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{PLAYCMD_SETSUBSTATE, PLAYSUB_OVER_FINAL}}));
    Frame(25);
    EXPECT_FALSE(Alive(dwBrand));
    // The prompt left by this sign is removed, so the next round starts without it.
    Utils_RemoveSpriteID(GAMEOVER_PROMPT_ID, true);
  }
}

}  // namespace
