// The spotlights on a display-free engine and the game clock: where the
// beams stand against their own figure eights, their stagger and turning,
// the clip and height on the globe and on the scores screen, the first
// frame, and the fade-in and spin states.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Trov.h"
#include "engine/core/Visual.h"
#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/hints/Spotlights.h"
#include "lib/funcs/ZepFuncLemniscate.h"
#include "lib/framework/ZepGameState.h"
#include "tests/game/app/GenericLogicsTestEnv.h"

namespace {

const DWORD kSpotStart = 20000;

class SpotlightsTest : public logictest::LogicTest {
 protected:
  void SetUp() override {
    SpotlightLogic_Register();
    LogicTest::SetUp();
    ASSERT_TRUE(g_Trov.InitAsSecondary(&m_Trov));
    MakeSet("GAME_SPOTLIGHT", {1, 2, 3, 4, 5, 6}, 160, 120);
    g_dwGameTime = kSpotStart;
  }
  void TearDown() override {
    g_Trov.TermSecondary();
    LogicTest::TearDown();
    SpotlightLogic_Unregister();
  }
  std::vector<CSprite*> Beams() {
    std::vector<CSprite*> out;
    CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
    for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite())
      if (p->GetID() == SPOTLIGHT_SPRITE_ID && !(p->GetFlags() & DYN_REMOVE)) out.push_back(p);
    return out;
  }
  std::set<std::pair<int, int>> Places() {
    std::set<std::pair<int, int>> out;
    for (CSprite* s : Beams()) out.insert({s->GetX(), s->GetY()});
    return out;
  }
  // Where beam i of n should be at the game time, worked out on a figure
  // eight of its own.
  static std::pair<int, int> Expected(int i, int n, DWORD dwTime, int nRaise = 0) {
    // Made once per beam: the arc-length table takes a while.
    static std::map<std::pair<int, int>, std::unique_ptr<CZepFuncLemniscate>> s_Eights;
    std::unique_ptr<CZepFuncLemniscate>& pEight = s_Eights[{i, n}];
    if (!pEight) {
      pEight.reset(new CZepFuncLemniscate);
      pEight->Init(double(kSpotStart) - i * (7000 / n), 0, 0, 300, 7000, 0.0, (i & 1) != 0, true, true, 50000);
    }
    double px = 0, py = 0;
    pEight->GetPos(double(dwTime), px, py);
    return {int(px + 350), int(py / 4 + 68) - nRaise};
  }
  // One frame of the engine the game draws with.
  void Frame(DWORD ms) {
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    g_Trov.GetDynamicMgr()->Update(0);
  }
};

TEST_F(SpotlightsTest, ThreeBeamsRunAThirdApartAlternatingAndStandOnTheFirstFrame) {
  AddSpotlights(3);
  ASSERT_EQ(Beams().size(), 3u);
  EXPECT_EQ(g_nSpotlightCounter, 3);
  const std::set<std::pair<int, int>> first = {Expected(0, 3, kSpotStart), Expected(1, 3, kSpotStart),
                                               Expected(2, 3, kSpotStart)};
  // Placed and shown before any frame has run.
  EXPECT_EQ(Places(), first);
  for (CSprite* s : Beams()) {
    EXPECT_FALSE(s->GetDrawFlags() & VISUAL_HIDDEN);
    EXPECT_TRUE(s->GetDrawFlags() & VISUAL_ADDITIVE);
    EXPECT_EQ(s->GetLogic()->GetState(), DWORD(SPOTLIGHT_ACTIVE));
    const CTrovRect& clip = s->GetClipRect();
    EXPECT_EQ(clip.left, 0);
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 1023);
    EXPECT_EQ(clip.bottom, 128);
    EXPECT_EQ(s->GetZ(), 0);
  }
  // They follow their own paths frame by frame, within the upper band.
  int xMin = 1024, xMax = 0, yMin = 768, yMax = 0;
  for (DWORD t = 0; t < 7000; t += 100) {
    Frame(100);
    const std::set<std::pair<int, int>> want = {Expected(0, 3, g_dwGameTime), Expected(1, 3, g_dwGameTime),
                                                Expected(2, 3, g_dwGameTime)};
    ASSERT_EQ(Places(), want) << g_dwGameTime;
    for (const auto& p : want) {
      xMin = std::min(xMin, p.first), xMax = std::max(xMax, p.first);
      yMin = std::min(yMin, p.second), yMax = std::max(yMax, p.second);
    }
  }
  EXPECT_GE(xMin, 49);
  EXPECT_LE(xMax, 651);
  EXPECT_LT(xMax - xMin, 610);
  EXPECT_GT(xMax - xMin, 550);
  EXPECT_GE(yMin, 68 - 28);
  EXPECT_LE(yMax, 68 + 28);
  // After a whole period they stand where they began.
  EXPECT_EQ(Places(), first);
}

TEST_F(SpotlightsTest, NeighbouringBeamsTurnOppositeWays) {
  // Beams 0 and 2 turn one way, beam 1 the other: a third of a period on,
  // beam 0 is where beam 1 began only if they turn the same way.
  CZepFuncLemniscate a, b;
  a.Init(0, 0, 0, 300, 7000, 0.0, false, true, true, 50000);
  b.Init(0, 0, 0, 300, 7000, 0.0, true, true, true, 50000);
  double ax, ay, bx, by;
  a.GetPos(1000.0, ax, ay);
  b.GetPos(1000.0, bx, by);
  EXPECT_NE(int(ay), int(by));
  AddSpotlights(3);
  Frame(1000);
  EXPECT_EQ(Places().count(Expected(1, 3, g_dwGameTime)), 1u);
  EXPECT_EQ(Places().count(Expected(2, 3, g_dwGameTime)), 1u);
}

class ScoresStage : public CZepGameState {};
CZepGameState* MakeScoresStage() { return new ScoresStage; }

// Higher, and clipped above the screen's map tabs (their tops at y 126).
TEST_F(SpotlightsTest, OnTheScoresScreenBeamsSitHigherAndStopAboveTheTabs) {
  ASSERT_TRUE(CStateMgr::SetStateMaker(GAMESTATE_SCORES, MakeScoresStage));
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_SCORES));
  AddSpotlights(3);
  Frame(50);
  const std::set<std::pair<int, int>> want = {Expected(0, 3, g_dwGameTime, 12), Expected(1, 3, g_dwGameTime, 12),
                                              Expected(2, 3, g_dwGameTime, 12)};
  EXPECT_EQ(Places(), want);
  for (CSprite* s : Beams()) {
    ASSERT_TRUE(s->HasClipRect());
    const CTrovRect& clip = s->GetClipRect();
    EXPECT_EQ(clip.top, 0);
    EXPECT_EQ(clip.right, 1023);
    EXPECT_EQ(clip.bottom, 125);
  }
  g_StateMgr.Term();
  CStateMgr::SetStateMaker(GAMESTATE_SCORES, nullptr);
}

TEST_F(SpotlightsTest, FadeInAndSpinStatesEndShownOrPaused) {
  AddSpotlights(1);
  CSprite* s = Beams().at(0);
  // A beam set to wait pauses 500 ms, fades in over 333 ms and is active.
  s->GetLogic()->SetState(SPOTLIGHT_WAIT);
  Frame(10);
  EXPECT_EQ(s->GetLogic()->GetState(), DWORD(SPOTLIGHT_PAUSED));
  Frame(500);
  EXPECT_EQ(s->GetLogic()->GetState(), DWORD(SPOTLIGHT_FADEIN));
  Frame(150);
  EXPECT_TRUE(s->GetDrawFlags() & VISUAL_ALPHA);
  EXPECT_GT(s->GetAlphaValue(), 0);
  EXPECT_LT(s->GetAlphaValue(), 255);
  Frame(200);
  EXPECT_EQ(s->GetLogic()->GetState(), DWORD(SPOTLIGHT_ACTIVE));
  EXPECT_FALSE(s->GetDrawFlags() & (VISUAL_ALPHA | VISUAL_HIDDEN));
  // A spin runs its images and ends hidden, paused before a fade-in.
  Tim_SetSpinning(s, g_dwGameTime + 300);
  for (int i = 0; i < 100 && s->GetLogic()->GetState() == DWORD(SPOTLIGHT_SPIN); i++) Frame(20);
  EXPECT_EQ(s->GetLogic()->GetState(), DWORD(SPOTLIGHT_PAUSED));
  EXPECT_TRUE(s->GetDrawFlags() & VISUAL_HIDDEN);
  // Removed with its screen, the beam lets its path go (the sanitizer run
  // sees a leak otherwise).
  Utils_RemoveSpriteID(SPOTLIGHT_SPRITE_ID, true);
  EXPECT_TRUE(Beams().empty());
}

}  // namespace
