/*
 * Checks the engine's number helpers against fixed answers: the seeded random generator and its
 * range helpers, the unique-value picker, integer, 64-bit, float, double, DWORD and colour
 * interpolation with clamping, and the system clock. The generator's seed is global, so each
 * random test seeds it first and asserts only what holds for any draw, apart from the sequence
 * pinned after seed 1. The clock test reads the real clock around a real sleep, while the snooze
 * test runs on a test clock that starts at 1000.
 */
#include <gtest/gtest.h>

#include <chrono>

#include <ctime>
#include <set>
#include <vector>

#include "lib/std/ZepMath.h"
#include "lib/std/ZepRand.h"
#include "lib/std/ZepRandom.h"
#include "lib/std/ZepTime.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(ZepRand, SeedGivesTheSameSequenceEverywhere) {
  // Pinned: saved games and replays depend on these numbers never changing.
  Zep_srand(1);
  std::vector<int> first;
  for (int i = 0; i < 5; i++) first.push_back(Zep_rand());
  EXPECT_EQ(first, (std::vector<int>{16838, 5758, 10113, 17515, 31051}));

  // The same seed given to Zep_Randomize must give the same next value of Zep_GetRandom.
  Zep_Randomize(12345);
  int a = Zep_GetRandom();
  Zep_Randomize(12345);
  EXPECT_EQ(Zep_GetRandom(), a);

  for (int i = 0; i < 1000; i++) {
    int v = Zep_rand();
    ASSERT_GE(v, 0);
    ASSERT_LE(v, ZEP_RAND_MAX);
  }
}

TEST(ZepRand, Ranges) {
  Zep_srand(7);
  std::set<int> seen;
  for (int i = 0; i < 200; i++) {
    EXPECT_EQ(Zep_GetRandom(5, 5), 5);
    EXPECT_EQ(Zep_GetRandom(0), 0);
    int v = Zep_GetRandom(-2, 2);
    EXPECT_GE(v, -2);
    EXPECT_LE(v, 2);
    seen.insert(v);
    int w = Zep_GetRandom(-1);
    EXPECT_TRUE(w == -1 || w == 0);
    int x = Zep_GetRandom(4, 3);  // empty range: one of the two ends
    EXPECT_TRUE(x == 3 || x == 4);
    EXPECT_FALSE(Zep_IsRandomChance(0));
    EXPECT_TRUE(Zep_IsRandomChance(100));
  }
  // Seed 7 fixes all 200 draws, and across them each of the five values from -2 to 2 must turn up.
  EXPECT_EQ(seen.size(), 5u);
  // Extreme ends do not overflow.
  int v = Zep_GetRandom(-2147483647 - 1, 2147483647);
  (void)v;
  Zep_GetRandom(2147483647);
}

TEST(ZepRandom, UniqueValues) {
  CZepRandom r;
  EXPECT_FALSE(r.IsInitialized());
  // Before Init the picker has nothing to hand out and gives back the fallback it was passed.
  EXPECT_EQ(r.GetUniqueValue(-7, true), -7);
  // Init answers with its first argument, and a first argument of 0 leaves the picker
  // uninitialised.
  EXPECT_EQ(r.Init(0, 4096), 0);
  EXPECT_FALSE(r.IsInitialized());
  EXPECT_EQ(r.Init(1, 4096), 1);
  EXPECT_TRUE(r.IsInitialized());

  // With the values 1 to 3, three draws without repeats give each value once. A fourth draw with
  // false returns the fallback -1, while true lets a repeat through.
  ASSERT_EQ(r.Init(1, 3), 1);
  std::set<int> got;
  for (int i = 0; i < 3; i++) got.insert(r.GetUniqueValue(-1, false));
  EXPECT_EQ(got, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(r.GetUniqueValue(-1, false), -1);
  int again = r.GetUniqueValue(-1, true);
  EXPECT_GE(again, 1);
  EXPECT_LE(again, 3);

  // ResetUnique makes every value available again, so three fresh draws are all different.
  r.ResetUnique();
  got.clear();
  for (int i = 0; i < 3; i++) got.insert(r.GetUniqueValue(-1, false));
  EXPECT_EQ(got.size(), 3u);
}

// Each case maps value from [from0, from1] onto [to0, to1] and clamps outside it. With {0, 3, 10,
// 0, 1} the result is 10 + (-10 * 1) / 3 = 7, and with {0, 3, 0, 10, 1} it is 10 * 1 / 3 = 3. An
// empty source range {5, 5} gives to0 at 5 and to1 past it.
TEST(ZepMath, ScaleToRange) {
  struct Case {
    int from0, from1, to0, to1, value, expect;
  } cases[] = {
      {0, 10, 0, 100, 5, 50},   {0, 10, 0, 100, -3, 0},   {0, 10, 0, 100, 12, 100}, {0, 3, 10, 0, 1, 7},
      {0, 3, 0, 10, 1, 3},      {5, 5, 1, 2, 5, 1},       {5, 5, 1, 2, 6, 2},
      // Wide ranges interpolate exactly instead of overflowing.
      {0, 2000000000, 0, 2000000000, 1000000000, 1000000000},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CZepMath::ScaleToRangeInt(c.from0, c.from1, c.to0, c.to1, c.value), c.expect)
        << c.from0 << " " << c.from1 << " " << c.to0 << " " << c.to1 << " " << c.value;
  EXPECT_EQ(CZepMath::ScaleToRange(0, 10, 0, 100, 5), 50);
  EXPECT_EQ(CZepMath::ScaleToRangeInt64(0, 10, 0, 4000000000000ll, 5), 2000000000000ll);
  EXPECT_FLOAT_EQ(CZepMath::ScaleToRangeFloat(0, 3, 0, 10, 1), 10.0f / 3);
  EXPECT_DOUBLE_EQ(CZepMath::ScaleToRangeDouble(0, 4, 8, 0, 1), 6.0);
  EXPECT_EQ(CZepMath::ScaleToRangeDWORD(0, 4000000000u, 0, 4000000000u, 3000000000u), 3000000000u);
  EXPECT_EQ(CZepMath::ScaleToRangeCOLORREF(0, 10, RGB(0, 100, 200), RGB(100, 0, 200), 5), RGB(50, 50, 200));
  // The top byte of a COLORREF is not blended like a channel: at value 0 it comes back whole, and
  // halfway between 0xFF and 0x01 it reads 0, not about 128.
  EXPECT_EQ(CZepMath::ScaleToRangeCOLORREF(0, 10, 0xFF000000u, 0x01000000u, 0), 0xFF000000u);
  EXPECT_EQ(CZepMath::ScaleToRangeCOLORREF(0, 10, 0xFF000000u, 0x01000000u, 5) >> 24, 0u);

  EXPECT_EQ(CZepMath::Clamp(-1, 0, 5), 0);
  EXPECT_EQ(CZepMath::Clamp(9, 0, 5), 5);
  EXPECT_EQ(CZepMath::Clamp(3, 0, 5), 3);
  int a = 1, b = 2;
  Zep_SwapInt(a, b);
  EXPECT_EQ(a * 10 + b, 21);
}

TEST(ZepTime, SystemTimeMatchesTheUnixClock) {
  // The system time counts 100 ns ticks: dividing by 10000000 gives seconds, and subtracting
  // 11644473600 moves the count onto the Unix epoch, which must then agree with time() within two
  // seconds.
  uint64_t nSeconds = Zep_GetSystemTime() / 10000000ull - 11644473600ull;
  int64_t nDiff = (int64_t)nSeconds - (int64_t)time(nullptr);
  EXPECT_LE(nDiff < 0 ? -nDiff : nDiff, 2);

  // Milliseconds: a pause of 200 ms reads as at least 200, and never as more
  // than a second clock saw pass around it (however busy the machine is).
  const auto before = std::chrono::steady_clock::now();
  uint64_t a = Zep_GetSystemTime_MS();
  timespec pause = {0, 200 * 1000000};
  nanosleep(&pause, nullptr);
  uint64_t b = Zep_GetSystemTime_MS();
  const auto around = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - before);
  EXPECT_GE(b - a, 200u);
  EXPECT_LE(b - a, (uint64_t)around.count() + 2);
  // The seconds call must equal the tick count divided by 10000000.
  EXPECT_EQ(Zep_GetSystemTime_Seconds(), Zep_GetSystemTime() / 10000000ull);

  UnsignedWide w = {1, 2};
  // The first member of UnsignedWide is the high 32 bits: {1, 2} gives 0x100000002.
  EXPECT_EQ(UnsignedWideToUInt64(w), 0x100000002ull);
}

// On the test clock at 1000, Zep_Snooze(10) must return a time more than 10 and at most 12 past
// the start. It waits strictly beyond the delay and overshoots by at most two.
TEST(ZepTime, SnoozeWaitsPastTheDelay) {
  gwtest::FakeClock clock(1000);
  clock.SetAutoAdvance(1);
  DWORD nEnd = Zep_Snooze(10);
  EXPECT_GT(nEnd - 1000u, 10u);
  EXPECT_LE(nEnd - 1000u, 12u);
}

}  // namespace
