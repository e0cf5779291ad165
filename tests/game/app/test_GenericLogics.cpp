// The generic sprite logics run frame by frame on a display-free engine with
// the game clock moved by the test.
#include "GenericLogicsTestEnv.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/Tile.h"
#include "lib/funcs/ZepFuncSimpProjectile.h"
#include "lib/gui/ZepGuiCtrl.h"

using namespace logictest;

namespace {

// One hint logic's times in ms. The life counts from the start at game time 0, and the fade out
// begins when it ends. A tail of 0 means the sprite is gone as soon as the fade out ends.
struct PopupCase {
  const char* pLogic;
  DWORD dwFadeIn;
  DWORD dwLife;
  DWORD dwFadeOut;
  DWORD dwTail;  // the invisible sprite stays this long after the fade out
};

// The hint's time delay runs in whole passes of the step, so times are
// checked one step either side.
const DWORD kStep = 25;

class PopupLifeTest : public LogicTest, public ::testing::WithParamInterface<PopupCase> {};

// The cursor's test point is placed on the sprite's own position, 300,200, and the mouse below it,
// so neither closes a hint early. Each change of state is then checked one step before it is due
// and again when it is due.
TEST_P(PopupLifeTest, ClosesByItselfAfterItsLifeAndLeavesItsTail) {
  const PopupCase c = GetParam();
  MakeSet("HINT", {0}, 40, 20);
  CSprite* p = Add(c.pLogic, 300, 200);
  ASSERT_NE(p, nullptr);
  p->SetImage("HINT", 0);
  // The static hint stays while the cursor (32 pixels above its test point)
  // is over it; the cursor hint follows the mouse.
  m_Links.xCursor = 300;
  m_Links.yCursor = 200 - 32;
  m_Links.xMouse = 300;
  m_Links.yMouse = 232;
  // Removal is checked through the brand with Alive, not through p.
  const DWORD dwBrand = p->GetBrand();

  Frame(0);  // the first call at game time 0 starts the fade in
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_FADEIN));
  // Var 66 holds the life the logic set on its first call, equal to the case's dwLife.
  EXPECT_EQ(p->GetLogic()->m_aryVars[66], c.dwLife);
  RunTo(c.dwFadeIn, kStep);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_15));

  RunTo(c.dwLife - kStep, kStep);
  ASSERT_TRUE(Alive(dwBrand));
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_15)) << "still open just before its life ends";
  RunTo(c.dwLife, kStep);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_FADEOUT));

  // For the static hint, 12000 + 250 gives 12250, then 6000 more in state 11.
  const DWORD dwFadedOut = c.dwLife + c.dwFadeOut;
  if (c.dwTail == 0) {
    RunTo(dwFadedOut - kStep, kStep);
    EXPECT_TRUE(Alive(dwBrand));
    RunTo(dwFadedOut, kStep);
    EXPECT_FALSE(Alive(dwBrand));
    return;
  }
  RunTo(dwFadedOut, kStep);
  ASSERT_TRUE(Alive(dwBrand));
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_11));
  EXPECT_EQ(p->GetAlphaValue(), 255) << "the tail is invisible";
  RunTo(dwFadedOut + c.dwTail - kStep, kStep);
  EXPECT_TRUE(Alive(dwBrand)) << "the tail lasts " << c.dwTail;
  // Removal is checked one step past the tail's end, since the delay runs in whole steps.
  RunTo(dwFadedOut + c.dwTail + kStep, kStep);
  EXPECT_FALSE(Alive(dwBrand));
}

INSTANTIATE_TEST_SUITE_P(Hints, PopupLifeTest,
                         ::testing::Values(PopupCase{"PopupHintLogic", 750, 16000, 350, 0},
                                           PopupCase{"PopupStaticHintLogic", 250, 12000, 250, 6000},
                                           PopupCase{"PopupPartyHintLogic", 225, 12000, 225, 500},
                                           PopupCase{"PopupCursorHintLogic", 750, 16000, 250, 0}));

// Left clicks, right clicks, keys and GUI input from 750 up to 1750 leave the hint open. A click
// held at 1750 is still ignored in the Frame(0) there, and the next 25 ms step starts the fade
// out.
TEST_F(LogicTest, PopupHintIgnoresClicksInTheFirstSecondAfterItsFadeIn) {
  CSprite* p = Add("PopupHintLogic");
  Frame(0);
  RunTo(750);
  ASSERT_EQ(State(p), DWORD(GLOGIC_STATE_15));
  EXPECT_FALSE(AlphaOn(p));
  for (bool* pFlag : {&m_Links.bLeft, &m_Links.bRight, &m_Links.bKey, &m_Links.bGui}) {
    *pFlag = true;
    Frame(kStep);
    *pFlag = false;
  }
  RunTo(1750);
  m_Links.bLeft = true;
  Frame(0);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_15)) << "a click at exactly one second is still ignored";
  Frame(kStep);
  m_Links.bLeft = false;
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_FADEOUT));
}

// Both hints are open at 1000. Sub-state 6 later closes the party hint as well.
TEST_F(LogicTest, PopupHintsCloseWhenPlayLeavesItsSubState) {
  CSprite* pHint = Add("PopupHintLogic");
  CSprite* pParty = Add("PopupPartyHintLogic");
  Frame(0);
  RunTo(1000);
  m_Links.nSubState = 9;  // a level intro: the party hint stays, the other goes
  Frame(kStep);
  EXPECT_EQ(State(pHint), DWORD(GLOGIC_STATE_FADEOUT));
  EXPECT_EQ(State(pParty), DWORD(GLOGIC_STATE_15));
  m_Links.nSubState = 6;
  Frame(kStep);
  EXPECT_EQ(State(pParty), DWORD(GLOGIC_STATE_FADEOUT));
}

// x 335 is the last column of the grown rectangle, so the hint stays. 336 is one past it and
// starts the fade out, with the test point on the bottom row 225.
TEST_F(LogicTest, StaticHintClosesWhenTheCursorLeavesItsGrownRectangle) {
  MakeSet("HINT", {0}, 40, 20);
  CSprite* p = Add("PopupStaticHintLogic", 300, 200);
  p->SetImage("HINT", 0);
  // Image 280..319 x 190..209, grown by 16: 264..335 x 174..225; the test
  // point is the cursor moved 32 down.
  m_Links.xCursor = 335;
  m_Links.yCursor = 225 - 32;
  Frame(0);
  RunTo(300);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_15));
  m_Links.xCursor = 336;
  Frame(kStep);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_FADEOUT));
}

// The sprite is placed 32 pixels above the mouse, so 500,400 puts it at 500,368. After the 750 ms
// fade in, alpha stays at 48 instead of reaching full.
TEST_F(LogicTest, CursorHintFollowsTheMouse) {
  CSprite* p = Add("PopupCursorHintLogic");
  m_Links.xMouse = 500;
  m_Links.yMouse = 400;
  Frame(0);
  EXPECT_EQ(p->GetX(), 500);
  EXPECT_EQ(p->GetY(), 368);
  RunTo(750);
  EXPECT_TRUE(AlphaOn(p));
  EXPECT_EQ(p->GetAlphaValue(), 48) << "the cursor hint stays translucent";
}

// Frames of 1 ms make each flip time exact and let the half-way alpha be checked 375 ms into the
// first two phases. The cycle starts in fade out, so an odd number of flips has to end in fade in.
TEST_F(LogicTest, AlphaCycleFlipsEvery750ms) {
  CSprite* p = Add("AlphaCycle");
  Frame(0);
  ASSERT_EQ(State(p), DWORD(GLOGIC_STATE_FADEOUT));
  EXPECT_TRUE(AlphaOn(p));
  std::vector<DWORD> flips;
  DWORD dwLast = State(p);
  const DWORD dwBrand = p->GetBrand();
  while (g_dwGameTime < 10000) {
    Frame(1);
    if (g_dwGameTime == 375 || g_dwGameTime == 750 + 1 + 375) {
      EXPECT_NEAR(p->GetAlphaValue(), 127, 1) << "half way at " << g_dwGameTime;
    }
    if (State(p) != dwLast) {
      flips.push_back(g_dwGameTime);
      dwLast = State(p);
    }
  }
  EXPECT_TRUE(Alive(dwBrand));
  ASSERT_GE(flips.size(), 12u);
  // The first flip comes as soon as the clock is past 750; each next one
  // 750 ms after the previous flip (strictly past, so 751 at 1 ms frames).
  EXPECT_EQ(flips[0], 751u);
  for (size_t i = 1; i < flips.size(); i++) EXPECT_EQ(flips[i] - flips[i - 1], 751u);
  EXPECT_EQ(State(p) == DWORD(GLOGIC_STATE_FADEIN) ? 1 : 0, int(flips.size() % 2));
}

// Var 66 is when it shows and var 67 when its fade ends. It is hidden through 975, half faded at
// 1250 between 1000 and 1500, and from 1500 it is fully shown in state 5, which it keeps.
TEST_F(LogicTest, FadeInDoNothingWaitsFadesAndStays) {
  CSprite* p = Add("FadeInDoNothing");
  p->GetLogic()->m_aryVars[66] = 1000;
  p->GetLogic()->m_aryVars[67] = 500;
  Frame(0);
  RunTo(975);
  EXPECT_TRUE(Hidden(p)) << "hidden until 1000";
  RunTo(1250);
  EXPECT_FALSE(Hidden(p));
  EXPECT_TRUE(AlphaOn(p));
  EXPECT_NEAR(p->GetAlphaValue(), 127, 1) << "half faded at 1250";
  RunTo(1500);
  EXPECT_FALSE(Hidden(p));
  EXPECT_FALSE(AlphaOn(p)) << "fully shown from 1500";
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_5));
  RunTo(5000);
  EXPECT_FALSE(Hidden(p));
}

// The vars left at 0 are set on the first frame: start 200 and end 200 + 750 = 950. At 575, half
// way, alpha is 127. At 950 the sprite goes and one tile is queued at its position 40,50.
TEST_F(LogicTest, TileFadeInDefaultsTo750msFromItsFirstFrameThenBecomesATile) {
  MakeSet("TILE", {3}, 16, 8);
  CSprite* p = Add("TileFadeInLogic", 40, 50);
  p->SetImage("TILE", 3);
  const DWORD dwBrand = p->GetBrand();
  Frame(200);  // its first frame
  EXPECT_EQ(p->GetLogic()->m_aryVars[66], 200u);
  EXPECT_EQ(p->GetLogic()->m_aryVars[67], 950u);
  RunTo(575);
  EXPECT_NEAR(p->GetAlphaValue(), 127, 1);
  RunTo(925);
  EXPECT_TRUE(Alive(dwBrand));
  EXPECT_EQ(m_Trov.GetFixedMgr()->GetNumQueued(), 0);
  RunTo(950);
  EXPECT_FALSE(Alive(dwBrand));
  ASSERT_EQ(m_Trov.GetFixedMgr()->GetNumQueued(), 1);
  CTile* pTile = static_cast<CTile*>(m_Trov.GetFixedMgr()->GetQueued(0));
  EXPECT_EQ(pTile->GetX(), 40);
  EXPECT_EQ(pTile->GetY(), 50);
}

// The default end is 250 ms after the first frame (100 + 250 = 350 in var 67). The given times 300
// and 600 are kept, so that sprite goes at 600.
TEST_F(LogicTest, AlphaTrailDefaultsTo250msAndKeepsGivenTimes) {
  CSprite* pDefault = Add("AlphaTrailLogic");
  CSprite* pGiven = Add("AlphaTrailLogic");
  pGiven->GetLogic()->m_aryVars[66] = 300;
  pGiven->GetLogic()->m_aryVars[67] = 600;
  const DWORD dwDefault = pDefault->GetBrand(), dwGiven = pGiven->GetBrand();
  Frame(100);  // their first frame
  EXPECT_EQ(pDefault->GetLogic()->m_aryVars[67], 350u);
  RunTo(325);
  EXPECT_TRUE(Alive(dwDefault));
  RunTo(350);
  EXPECT_FALSE(Alive(dwDefault));
  RunTo(575);
  EXPECT_TRUE(Alive(dwGiven));
  RunTo(600);
  EXPECT_FALSE(Alive(dwGiven));
}

// A flight path that counts its deletions.
class CountedPath : public CZepFuncSimpProjectileYFlip {
 public:
  // Adds to the caller's count on deletion, so a test can see how many times the flight logic
  // deleted its path.
  explicit CountedPath(int* pDeleted) : m_pDeleted(pDeleted) {}
  ~CountedPath() override { (*m_pDeleted)++; }
  int* m_pDeleted;
};

class FlightTest : public LogicTest {
 protected:
  // A flying sprite as the flying-sprite helper makes it.
  CSprite* Fly(int x0, int y0, int x1, int y1, int nApexY, DWORD dwStart, DWORD dwEnd, int nCommand, bool bTrail) {
    if (!m_Trov.GetImageMgr()->GetImageSet("PIECE")) MakeSet("PIECE", {1, 2, 3, 4});
    CountedPath* pPath = new CountedPath(&m_nDeleted);
    pPath->Init_g(768, int(dwStart) + 50, x0, y0, x1, y1, int(dwEnd - dwStart), nApexY, true, true);
    CSprite* p = Add("FlyingObjectLogic", x0, y0, 201, 30);
    p->SetImage("PIECE", 1);
    CLogic* pLogic = p->GetLogic();
    pLogic->m_pUser1 = pPath;
    pLogic->m_aryVars[15] = DWORD(nCommand);
    pLogic->m_aryVars[16] = 77;
    pLogic->m_aryVars[66] = dwStart;
    pLogic->m_aryVars[67] = dwEnd;
    pLogic->m_aryVars[19] = bTrail ? 1 : 0;
    return p;
  }
  int m_nDeleted = 0;
};

// Each command flies in the same fixture with the clock reset. Only 42100 is posted, as (42100,
// 77), while 0 and -5 post nothing; the path is deleted once in every case.
TEST_F(FlightTest, EndOfFlightPostsOnlyAPositiveCommandAndDeletesThePath) {
  for (int nCommand : {42100, 0, -5}) {
    g_dwGameTime = 0;
    m_nDeleted = 0;
    CSprite* p = Fly(100, 500, 400, 600, 300, 0, 1000, nCommand, false);
    const DWORD dwBrand = p->GetBrand();
    RunTo(1200);
    EXPECT_FALSE(Alive(dwBrand));
    EXPECT_EQ(m_nDeleted, 1) << "the path is deleted once, at state 29";
    const auto commands = TakeCommands();
    if (nCommand > 0) {
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0], std::make_pair(42100, 77));
    } else {
      EXPECT_TRUE(commands.empty()) << nCommand;
    }
  }
}

// The flight aims for y 1100, so it passes 818 before its 1000 ms end. nLastY is read before each
// frame, so it holds the last y seen while the sprite lived.
TEST_F(FlightTest, BelowY818TheSpriteIsRemovedWithoutPosting) {
  CSprite* p = Fly(100, 500, 400, 1100, 400, 0, 1000, 42100, false);
  const DWORD dwBrand = p->GetBrand();
  int nLastY = p->GetY();
  while (Alive(dwBrand) && g_dwGameTime < 2000) {
    nLastY = p->GetY();
    Frame(10);
  }
  EXPECT_FALSE(Alive(dwBrand));
  EXPECT_LT(g_dwGameTime, 1000u) << "removed before its flight ended";
  EXPECT_LE(nLastY, 818);
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_EQ(m_nDeleted, 1);
}

// A trail takes the sprite's image, sits one z below it, and has var 67 set to 300 ms after it was
// made at 5. In 5 ms frames the first frame makes a trail, the next four make none, and the fifth
// makes the second.
TEST_F(FlightTest, TrailSpritesEvery25msOfSteps) {
  CSprite* p = Fly(100, 500, 400, 600, 300, 0, 1000, 0, true);
  p->SetImage("PIECE", 3);
  const int z = p->GetZ();
  auto trails = [this]() { return m_Trov.GetDynamicMgr()->GetNumIDs(GLOGIC_TRAIL_ID); };
  Frame(5);
  EXPECT_EQ(trails(), 1) << "the first frame leaves a trail";
  CSprite* pTrail = m_Trov.GetDynamicMgr()->GetSpriteFromID(GLOGIC_TRAIL_ID);
  ASSERT_NE(pTrail, nullptr);
  EXPECT_EQ(pTrail->GetZ(), z - 1);
  EXPECT_EQ(pTrail->GetImageNum(), 3);
  EXPECT_EQ(pTrail->GetLogic()->m_aryVars[67], 5u + 300);
  for (int i = 0; i < 4; i++) Frame(5);
  EXPECT_EQ(trails(), 1);
  Frame(5);  // 25 ms of steps since the first one
  EXPECT_EQ(trails(), 2);
  for (int i = 0; i < 5; i++) Frame(5);
  EXPECT_EQ(trails(), 3);
}

// With no path in m_pUser1, the state stays 0.
TEST_F(FlightTest, WithoutAPathTheLogicDoesNothing) {
  CSprite* p = Add("FlyingObjectLogic");
  Frame(10);
  EXPECT_EQ(State(p), 0u);
}

TEST_F(LogicTest, DirectFlightMovesStraightAndPostsAtItsEnd) {
  MakeSet("DOT", {0, 1, 2});
  CSprite* p = Add("DirectFlyingObjectLogic", 0, 0);
  p->SetImage("DOT", 0);
  DWORD* v = p->GetLogic()->m_aryVars;
  // The run is from time 100 to 500, so 300 is half way: x goes from v1 0 to v2 200 and is 100, y
  // from v3 100 to v4 300 and is 200. At 500 the sprite goes and posts (4000, 1) from vars 15 and
  // 16.
  v[1] = 0, v[2] = 200, v[3] = 100, v[4] = 300, v[66] = 100, v[67] = 500, v[15] = 4000, v[16] = 1, v[27] = 1,
  v[28] = 1;
  const DWORD dwBrand = p->GetBrand();
  RunTo(300);
  EXPECT_EQ(p->GetX(), 100);
  EXPECT_EQ(p->GetY(), 200);
  EXPECT_EQ(p->GetImageNum(), 1);
  EXPECT_NEAR(p->GetAlphaValue(), 127, 1);
  RunTo(500);
  EXPECT_FALSE(Alive(dwBrand));
  EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{4000, 1}}));
}

// Over 10 s of 25 ms frames the flash is shown for 2500 ms, a quarter of the time. Frames with a
// step of 0 keep both the hidden flag and the state, so a pause holds the phase.
TEST_F(LogicTest, AttentionFlashShows250Of1000msAndStandsStillWhilePaused) {
  CSprite* p = Add("AttentionFlashLogic");
  int nShown = 0;
  for (int i = 0; i < 400; i++) {  // 10 s of 25 ms frames
    Frame(25);
    nShown += Hidden(p) ? 0 : 1;
  }
  EXPECT_EQ(nShown * 25, 2500);
  for (int i = 0; i < 4; i++) Frame(25);  // into the middle of a phase
  const bool bWasHidden = Hidden(p);
  const DWORD dwState = State(p);
  for (int i = 0; i < 100; i++) Frame(0);  // paused: the step is 0
  EXPECT_EQ(Hidden(p), bWasHidden);
  EXPECT_EQ(State(p), dwState);
}

// With no plots in the links, the hidden logic waits its 200 ms delay, makes the three plot
// queries listed, starts no job and removes itself.
TEST_F(LogicTest, DemolishCheatRemovesItselfOnATownWithoutPlayerHouses) {
  CSprite* p = Add("DemolishCheatLogic");
  const DWORD dwBrand = p->GetBrand();
  Frame(0);
  EXPECT_TRUE(Hidden(p));
  EXPECT_EQ(p->GetLogic()->GetTimeDelay(), 200u);
  RunTo(175);
  EXPECT_TRUE(Alive(dwBrand));
  EXPECT_TRUE(m_Links.plotAsks.empty());
  RunTo(250);
  EXPECT_FALSE(Alive(dwBrand));
  EXPECT_EQ(m_Links.plotAsks, (std::vector<std::vector<int>>{{0, 1, 1}, {1, 1, 1}, {0, 1, 2}}));
  EXPECT_TRUE(m_Links.started.empty());
}

// The test only compares this pointer and never reads through it. The job needs 5 workers and 2
// are free, so 3 are hired and the job starts. The next delay falls between 250 and 1100 ms, and
// once 9 are free nobody more is hired.
TEST_F(LogicTest, DemolishCheatHiresTheMissingWorkersAndStartsTheJob) {
  CMapPlot* pDamaged = reinterpret_cast<CMapPlot*>(0x1000);
  m_Links.plots = {{111, pDamaged}};  // a damaged player house only
  m_Links.nJobWorkers = 5;
  m_Links.nFreeWorkers = 2;
  CSprite* p = Add("DemolishCheatLogic");
  Frame(0);
  RunTo(250);
  EXPECT_EQ(m_Links.started, std::vector<CMapPlot*>{pDamaged});
  EXPECT_EQ(m_Links.added, std::vector<int>{3});
  EXPECT_GE(p->GetLogic()->GetTimeDelay(), 300u - 50);
  EXPECT_LE(p->GetLogic()->GetTimeDelay(), 1100u);
  m_Links.nFreeWorkers = 9;
  RunTo(1500);
  EXPECT_GE(m_Links.started.size(), 2u) << "one house after another";
  EXPECT_EQ(m_Links.added.size(), 1u) << "enough free workers: none hired";
}

// With g_pLogicLinks null, the logic removes itself.
TEST_F(LogicTest, DemolishCheatWithoutTownLinksRemovesItself) {
  g_pLogicLinks = nullptr;
  CSprite* p = Add("DemolishCheatLogic");
  const DWORD dwBrand = p->GetBrand();
  RunTo(300);
  EXPECT_FALSE(Alive(dwBrand));
}

// When the foreman appears, the button goes to state 11 with FADEOUT cleared, is about half faded
// near 625 and hidden in state 5 by 1000. When the foreman leaves, state 10 clears FADEIN, and the
// button is back to fully shown in state 15 by 1800.
TEST_F(LogicTest, MenuButtonFadesAwayWhileTheForemanIsOnScreen) {
  CZepGuiCtrl ctrl;
  ctrl.SetFlag(ZEPGUI_FLAG_FADEIN | ZEPGUI_FLAG_FADEOUT);
  CSprite* p = Add("MenuButtonLogic");
  p->GetLogic()->m_pUser1 = &ctrl;
  Frame(0);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_15));
  m_Links.bAppear = true;
  Frame(25);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_11));
  EXPECT_FALSE(ctrl.IsFlagSet(ZEPGUI_FLAG_FADEOUT));
  RunTo(25 + 250 + 325 + 25);
  EXPECT_NEAR(p->GetAlphaValue(), 127, 10);
  RunTo(1000);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_5));
  EXPECT_TRUE(Hidden(p));
  m_Links.bAppear = false;
  Frame(25);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_10));
  EXPECT_FALSE(ctrl.IsFlagSet(ZEPGUI_FLAG_FADEIN));
  RunTo(1800);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_15));
  EXPECT_FALSE(AlphaOn(p));
}

// The counter goes from var 27 (10) to var 28 (30) between 100 and 300, handing out each number
// shown: 20 at 200 and 30 at the end. It then posts (500, 2) and goes. A counter with nothing in
// m_pUser1 is gone by 450, its start at 400, without counting.
TEST_F(LogicTest, NumericCounterCountsPostsAndWithoutADisplayRemovesItself) {
  CSprite* p = Add("NumericCounterLogic");
  int nDisplay = 0;
  p->GetLogic()->m_pUser1 = &nDisplay;
  DWORD* v = p->GetLogic()->m_aryVars;
  v[66] = 100, v[67] = 300, v[27] = 10, v[28] = 30, v[15] = 500, v[16] = 2;
  const DWORD dwBrand = p->GetBrand();
  RunTo(200);
  ASSERT_FALSE(m_Links.numbers.empty());
  EXPECT_EQ(m_Links.numbers.back(), 20);
  RunTo(300);
  EXPECT_EQ(m_Links.numbers.back(), 30);
  EXPECT_FALSE(Alive(dwBrand));
  EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{500, 2}}));

  CSprite* pBare = Add("NumericCounterLogic");
  pBare->GetLogic()->m_aryVars[66] = 400;
  const DWORD dwBare = pBare->GetBrand();
  RunTo(450);
  EXPECT_FALSE(Alive(dwBare));
}

// The holder turns off hit testing and goes at var 66, 100 ms. The flash logic sets the blink draw
// flags on its first frame.
TEST_F(LogicTest, SimpleHoldersAndFlash) {
  CSprite* pRemove = Add("DoNothingRemove");
  pRemove->GetLogic()->m_aryVars[66] = 100;
  CSprite* pFlash = Add("FlashLogic");
  const DWORD dwRemove = pRemove->GetBrand();
  Frame(0);
  EXPECT_TRUE(pRemove->IsFlagSet(DYN_NOHITTEST));
  EXPECT_TRUE(pFlash->IsDrawFlagSet(VISUAL_BLINK | VISUAL_BLINKSHORTDARK));
  RunTo(75);
  EXPECT_TRUE(Alive(dwRemove));
  RunTo(100);
  EXPECT_FALSE(Alive(dwRemove));
}

// Vars 66 and 67 give a 300 ms fade in from 100 to 400, after which the sign stays up. A key at
// 5025 starts a fade out of the same 300 ms, so the sign is alive at 5300 and gone at 5325.
TEST_F(LogicTest, FadeInOutSignFadesOutOnInputOverItsFadeInLength) {
  CSprite* p = Add("FadeInOutSignLogic");
  p->GetLogic()->m_aryVars[66] = 100;
  p->GetLogic()->m_aryVars[67] = 400;
  const DWORD dwBrand = p->GetBrand();
  RunTo(400);
  EXPECT_EQ(State(p), DWORD(GLOGIC_STATE_15));
  RunTo(5000);
  EXPECT_TRUE(Alive(dwBrand));
  m_Links.bKey = true;
  Frame(25);
  m_Links.bKey = false;
  RunTo(5025 + 275);
  EXPECT_TRUE(Alive(dwBrand));
  RunTo(5025 + 300);
  EXPECT_FALSE(Alive(dwBrand));
}

// A path that moves right one pixel a ms until 100 ms, then answers false;
// counts its deletions.
class LinePath : public CZepFuncBaseTXYInt {
 public:
  explicit LinePath(int* pDeleted) : m_pDeleted(pDeleted) {}
  ~LinePath() override { (*m_pDeleted)++; }
  // t is the time the logic asks for. At t 100 x is 100, and past it the answer is false.
  bool GetPos(int t, int& x, int& y) override {
    if (t > 100) return false;
    x = t;
    y = 10;
    return true;
  }
  int* m_pDeleted;
};

// Var 0 says whether the logic deletes the path at the end: 1 does, and with 0 the test deletes
// it. The sprite is at 50,10 at time 50 and stays at 100 once the path answers false. At var 66 =
// 200 it is removed and posts (31, 0).
TEST_F(LogicTest, PathLogicMovesUntilItsEndAndDeletesThePathOnlyWhenAsked) {
  for (DWORD dwOwn : {1u, 0u}) {
    g_dwGameTime = 0;
    int nDeleted = 0;
    LinePath* pPath = new LinePath(&nDeleted);
    CSprite* p = Add("GenericZepFuncBaseTXYLogic", 500, 500);
    p->GetLogic()->m_pUser1 = pPath;
    p->GetLogic()->m_aryVars[0] = dwOwn;
    p->GetLogic()->m_aryVars[66] = 200;
    p->GetLogic()->m_aryVars[15] = 31;
    const DWORD dwBrand = p->GetBrand();
    RunTo(50);
    EXPECT_EQ(p->GetX(), 50);
    EXPECT_EQ(p->GetY(), 10);
    RunTo(150);
    EXPECT_EQ(p->GetX(), 100) << "a path that answers false leaves the sprite where it is";
    RunTo(200);
    EXPECT_FALSE(Alive(dwBrand));
    EXPECT_EQ(TakeCommands(), (std::vector<std::pair<int, int>>{{31, 0}}));
    EXPECT_EQ(nDeleted, int(dwOwn));
    if (!dwOwn) delete pPath;
  }
}

}  // namespace
