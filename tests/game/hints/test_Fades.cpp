// The screen transitions as the rectangles they copy, in order, on the
// test's clock: where each starts and ends, that together they cover the
// whole screen, how long they take and that their waits are sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "game/hints/Fades.h"
#include "lib/std/ZepRand.h"
#include "platform/WinTime.h"
#include "tests/support/TestEnv.h"

namespace {

struct Rect {
  int l, t, r, b;
  bool operator==(const Rect& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
};

std::vector<Rect> s_Copies;
std::vector<DWORD> s_Sleeps;
gwtest::FakeClock* s_pClock = nullptr;

void Record(int l, int t, int r, int b) { s_Copies.push_back({l, t, r, b}); }
// The event loop's wait: the test's clock moves on by the time asked.
void RunLoop(DWORD ms) {
  s_Sleeps.push_back(ms);
  if (s_pClock) s_pClock->Advance(ms);
}

class FadesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s_Copies.clear();
    s_Sleeps.clear();
    s_pClock = &m_Clock;
    Fades_SetCopyObserver(Record);
    SetRunLoopHandler(RunLoop);
  }
  void TearDown() override {
    Fades_SetCopyObserver(nullptr);
    SetRunLoopHandler(nullptr);
    s_pClock = nullptr;
  }
  // Whether the copies together cover every pixel of the screen.
  static bool CoversScreen() {
    // Each copy counted at its corners, then summed over the screen.
    std::vector<int> d(1025 * 769, 0);
    for (const Rect& c : s_Copies) {
      const int l = std::max(0, c.l), t = std::max(0, c.t), r = std::min(1024, c.r), b = std::min(768, c.b);
      if (l >= r || t >= b) continue;
      d[size_t(t) * 1025 + size_t(l)]++;
      d[size_t(t) * 1025 + size_t(r)]--;
      d[size_t(b) * 1025 + size_t(l)]--;
      d[size_t(b) * 1025 + size_t(r)]++;
    }
    std::vector<int> row(1025, 0);
    for (int y = 0; y < 768; y++) {
      int run = 0;
      for (int x = 0; x < 1024; x++) {
        row[size_t(x)] += d[size_t(y) * 1025 + size_t(x)];
        run += row[size_t(x)];
        if (run <= 0) return false;
      }
    }
    return true;
  }
  static bool InsideScreen() {
    return std::all_of(s_Copies.begin(), s_Copies.end(),
                       [](const Rect& c) { return c.l >= 0 && c.t >= 0 && c.r <= 1024 && c.b <= 768 && c.l < c.r && c.t < c.b; });
  }
  DWORD Run(void (*pTransition)(DWORD), DWORD dwMs) {
    const DWORD dwStart = m_Clock.Now();
    pTransition(dwMs);
    return m_Clock.Now() - dwStart;
  }

  gwtest::FakeClock m_Clock{50000};
};

void Checker(DWORD ms) { Fades_DoCheckerTransition(40, 30, ms); }

TEST_F(FadesTest, EveryTransitionCoversTheScreenFromItsOwnStartToItsOwnEnd) {
  struct Case {
    const char* sName;
    void (*pRun)(DWORD);
    size_t nCopies;
    Rect first, last;
  } cases[] = {
      {"middle-out", Fades_DoMiddleOutTransition, 385, {0, 384, 1024, 385}, {0, 0, 1024, 768}},
      {"into-middle", Fades_DoIntoMiddleTransition, 768, {0, 0, 1024, 1}, {0, 384, 1024, 385}},
      {"side-out", Fades_DoSideOutTransition, 513, {512, 0, 513, 768}, {0, 0, 1024, 768}},
      {"side-in", Fades_DoSideInTransition, 1024, {0, 0, 1, 768}, {512, 0, 513, 768}},
      {"all-out", Fades_DoAllOutTransition, 513, {512, 384, 513, 385}, {0, 0, 1024, 768}},
      {"all-in", Fades_DoAllInTransition, 384 * 4, {0, 0, 1, 768}, {383, 384, 641, 385}},
  };
  for (const Case& c : cases) {
    s_Copies.clear();
    const DWORD dwTook = Run(c.pRun, 750);
    EXPECT_EQ(s_Copies.size(), c.nCopies) << c.sName;
    ASSERT_FALSE(s_Copies.empty()) << c.sName;
    EXPECT_EQ(s_Copies.front(), c.first) << c.sName;
    EXPECT_EQ(s_Copies.back(), c.last) << c.sName;
    EXPECT_TRUE(CoversScreen()) << c.sName;
    EXPECT_TRUE(InsideScreen()) << c.sName;
    // About the duration (each step one whole millisecond): all-in no
    // longer runs on for as long again once the frame has closed.
    EXPECT_GE(dwTook, 384u) << c.sName;
    EXPECT_LE(dwTook, 800u) << c.sName;
  }
  // Into-middle ends with the two middle rows together.
  s_Copies.clear();
  Fades_DoIntoMiddleTransition(750);
  const Rect last2[2] = {s_Copies[s_Copies.size() - 2], s_Copies.back()};
  EXPECT_EQ(last2[0], (Rect{0, 383, 1024, 384}));
  EXPECT_EQ(last2[1], (Rect{0, 384, 1024, 385}));
}

TEST_F(FadesTest, TheCheckerShowsEachCellOnceThenTheStripsItsGridLeaves) {
  const DWORD dwTook = Run(Checker, 650);
  ASSERT_EQ(s_Copies.size(), 625u + 2u);
  std::set<std::pair<int, int>> cells;
  for (size_t i = 0; i < 625; i++) {
    const Rect& c = s_Copies[i];
    EXPECT_EQ(c.r - c.l, 40);
    EXPECT_EQ(c.b - c.t, 30);
    EXPECT_EQ(c.l % 40, 0);
    EXPECT_EQ(c.t % 30, 0);
    cells.insert({c.l, c.t});
  }
  EXPECT_EQ(cells.size(), 625u);
  EXPECT_EQ(s_Copies[625], (Rect{1000, 0, 1024, 768}));
  EXPECT_EQ(s_Copies[626], (Rect{0, 750, 1000, 768}));
  EXPECT_TRUE(CoversScreen());
  // 100 ms before the first cells come, then the duration.
  EXPECT_GE(dwTook, 650u);
  EXPECT_LE(dwTook, 800u);
  // The waits between cells are sleeps.
  EXPECT_FALSE(s_Sleeps.empty());
}

TEST_F(FadesTest, NothingIsCopiedWithoutADurationOrWithCellsLargerThanTheScreen) {
  for (auto pRun : {Fades_DoMiddleOutTransition, Fades_DoIntoMiddleTransition, Fades_DoSideOutTransition,
                    Fades_DoSideInTransition, Fades_DoAllOutTransition, Fades_DoAllInTransition, Checker,
                    Fades_DoRandomTransition}) {
    EXPECT_EQ(Run(pRun, 0), 0u);
  }
  Fades_DoCheckerTransition(1025, 30, 650);
  Fades_DoCheckerTransition(0, 30, 650);
  Fades_DoCheckerTransition(40, -1, 650);
  EXPECT_TRUE(s_Copies.empty());
  EXPECT_TRUE(s_Sleeps.empty());
}

TEST_F(FadesTest, TheRandomTransitionRevealsTheWholeScreen) {
  for (int i = 0; i < 6; i++) {
    s_Copies.clear();
    Run(Fades_DoRandomTransition, 650);
    EXPECT_TRUE(CoversScreen()) << i;
  }
}

// The transitions are only for the eye: a seeded game's random numbers come
// out the same whether or not the screen changed in between.
TEST_F(FadesTest, TransitionsLeaveTheGamesRandomSequenceAsItWas) {
  for (auto pRun : {Checker, Fades_DoRandomTransition}) {
    Zep_srand(99);
    const int nExpected = Zep_rand();
    Zep_srand(99);
    pRun(650);
    EXPECT_EQ(Zep_rand(), nExpected);
  }
}

TEST_F(FadesTest, StepsArePacedBySleepingCountingAtMostSixtyMilliseconds) {
  Fades_UpdateSyncTime(0);
  s_Sleeps.clear();
  // The previous step 5 ms ago, a step of 1 ms: no wait.
  m_Clock.Advance(5);
  Fades_UpdateSyncTime(1);
  EXPECT_TRUE(s_Sleeps.empty());
  // 500 ms ago counts as 60: a step of 100 ms waits 40 more.
  m_Clock.Advance(500);
  Fades_UpdateSyncTime(100);
  ASSERT_EQ(s_Sleeps.size(), 1u);
  EXPECT_EQ(s_Sleeps[0], 40u);
  // 30 ms ago: waits the other 70.
  m_Clock.Advance(30);
  Fades_UpdateSyncTime(100);
  ASSERT_EQ(s_Sleeps.size(), 2u);
  EXPECT_EQ(s_Sleeps[1], 70u);
}

}  // namespace
