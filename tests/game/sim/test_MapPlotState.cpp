// The plot's state machine: the timed changes of each frame, the damage
// clock, path points and the saved record.
#include <vector>

#include "tests/game/sim/PlotTestTown.h"

using plottest::PlotTest;

namespace {

// Uses the shared town fixture unchanged.
class PlotStateTest : public PlotTest {};

TEST_F(PlotStateTest, InitRefusesBadPlacesAndPrimeNeedsTheFeature) {
  CMapPlot plot;
  // A negative index, an x of 0 and a negative y are each refused, and the plot stays invalid.
  EXPECT_EQ(0, plot.Init(-1, 10, 10, 0));
  EXPECT_EQ(0, plot.Init(0, 0, 10, 0));
  EXPECT_EQ(0, plot.Init(0, 10, -3, 0));
  EXPECT_FALSE(plot.IsValid());
  // Prime plots exist only where the level offers them.
  ASSERT_EQ(1, plot.Init(4, 10, 10, 99));
  EXPECT_FALSE(plot.IsPrime());
  SetLevel(999, 0);
  ASSERT_EQ(1, plot.Init(4, 10, 10, 99));
  EXPECT_TRUE(plot.IsPrime());
  EXPECT_EQ(4, plot.GetPlotIndex());
}

TEST_F(PlotStateTest, PathHoldsThirtyTwoPoints) {
  CMapPlot plot;
  ASSERT_EQ(1, plot.Init(0, 10, 10, 0));
  // Points 1 to 32 hold x = i + 1, so the last one read back has x 32.
  for (int i = 0; i < 32; i++) ASSERT_EQ(1, plot.AddPathPoint(i + 1, i + 2));
  // The 33rd point is refused and the count stays 32.
  EXPECT_EQ(0, plot.AddPathPoint(5, 5));
  EXPECT_EQ(32, plot.GetNumPathPoints());
  EXPECT_EQ(32, plot.GetPathPoint(31).x);
  // Indexes past the end or below 0 answer a zeroed point.
  EXPECT_EQ(0, plot.GetPathPoint(32).x);
  EXPECT_EQ(0, plot.GetPathPoint(-1).y);
}

TEST_F(PlotStateTest, SetStateKeepsDamageCreditOnlyComingOffTheMarket) {
  Place(0, 1, 1);
  CMapPlot& plot = town.Plot(0);
  struct Case {
    int nFrom;
    DWORD dwClock;
    DWORD dwAfter;
  } cases[] = {
      {3, 15000, 5000},   // off the market: 10 s credit
      {3, 10000, 10000},  // at 10 s or less the clock stays
      {1, 15000, 0},      // from any other state it starts afresh
      {7, 15000, 0},
  };
  for (const Case& c : cases) {
    // Start from a clock at 0, let it run to the case's value while listed.
    plot.SetState(1);
    plot.SetState(0);
    plot.SetState(3);
    Run(c.dwClock);
    if (c.nFrom != 3) plot.SetState(c.nFrom);
    plot.SetState(0);
    EXPECT_EQ(c.dwAfter, plot.GetDamageTime()) << "from state " << c.nFrom;
    // Every change back to 0 restarts the state time, whatever state it came from.
    EXPECT_EQ(0u, plot.GetStateTime());
  }
  int nBar = town.nBarChanges;
  // After SetState(18) and SetState(-1) the plot reads state 0, and neither call counts as a bar
  // change.
  plot.SetState(18);
  plot.SetState(-1);
  EXPECT_EQ(0, plot.GetState());
  EXPECT_EQ(nBar, town.nBarChanges);
}

TEST_F(PlotStateTest, DamageClockRunsOnlyInNormalAndForSale) {
  Place(0, 1, 1);
  CMapPlot& plot = town.Plot(0);
  Run(1000);
  // The damage clock runs in state 0 and keeps running in state 3, reaching 2000.
  EXPECT_EQ(1000u, plot.GetDamageTime());
  plot.SetState(3);
  Run(1000);
  EXPECT_EQ(2000u, plot.GetDamageTime());
  plot.SetState(8);
  Run(1000);
  // In state 8 it stops at 2000 while the state time still advances.
  EXPECT_EQ(2000u, plot.GetDamageTime());
  EXPECT_EQ(1000u, plot.GetStateTime());
  // The interval is the level's, 30 s more in the campaign once all goals
  // but rent are met.
  EXPECT_EQ(g_LevelMgr.GetDamageHouseIntervalMillis(), plot.GetDamageInterval());
  EXPECT_EQ(0u, plot.GetDamageOverTime());
  town.bGoalsMet = true;
  // The longer interval is picked up only on the next frame, not when the flag is set.
  Run(25);
  EXPECT_EQ(g_LevelMgr.GetDamageHouseIntervalMillis() + 30000, plot.GetDamageInterval());
}

TEST_F(PlotStateTest, BuyersOfferLapsesOnlyWhenLeftAlone) {
  Place(0, 1, 1);
  CMapPlot& plot = town.Plot(0);
  plot.SetState(7);
  // 25 s in state 7 is not yet enough for the offer to lapse.
  Run(25000);
  EXPECT_EQ(7, plot.GetState()) << "lapses only after 25 s";
  town.nSelected = 0;
  Run(5000);
  EXPECT_EQ(7, plot.GetState()) << "never while selected";
  town.nSelected = -1;
  Run(25);
  // Deselected after 30 s in all, the plot drops back to 3 on its very next frame.
  EXPECT_EQ(3, plot.GetState());

  // Level 2 keeps the offer even after 40 s.
  SetLevel(2, 0);
  plot.SetState(7);
  Run(40000);
  EXPECT_EQ(7, plot.GetState()) << "never on a tutorial level";
}

TEST_F(PlotStateTest, TownListingLapsesAfterFortySecondsOrSixtyOnPrime) {
  SetLevel(999, 0);
  CMapPlot& prime = town.Plot(1);
  // Plot 1 is re-initialised as prime under level 999 before a town house is placed on it.
  ASSERT_EQ(1, prime.Init(1, 260, 300, 99));
  Place(0, 1, 0);
  Place(1, 1, 0);
  town.Plot(0).SetState(3);
  prime.SetState(3);
  Run(40000);
  EXPECT_EQ(3, town.Plot(0).GetState());
  Run(25);
  // The lapse comes on the frame past 40 s, and records one event with the value 1000.
  EXPECT_EQ(0, town.Plot(0).GetState());
  ASSERT_EQ(1u, town.eventFloors.size());
  EXPECT_EQ(1000u, town.eventFloors[0]);
  // 40025 + 19975 = 60000 ms: the prime plot is still listed at exactly 60 s and lapses on the
  // following frame.
  Run(20000 - 25);
  EXPECT_EQ(3, prime.GetState());
  Run(25);
  EXPECT_EQ(0, prime.GetState());

  // A player's listing stays until the player takes it back.
  Place(2, 1, 1);
  town.Plot(2).SetState(3);
  // Owner 1's listing is still there after 70 s, past both town limits.
  Run(70000);
  EXPECT_EQ(3, town.Plot(2).GetState());
}

TEST_F(PlotStateTest, RefineryRoyaltyThresholdsGrowWithChecksCashed) {
  struct Case {
    int nChecks;
    DWORD dwThreshold;
  } cases[] = {{0, 30000}, {1, 45000}, {3, 60000}, {7, 65000}, {20, 120000}};
  for (const Case& c : cases) {
    // Stats are reset each case, so the cheque count is exactly nChecks.
    g_LevelStats.Init();
    for (int i = 0; i < c.nChecks; i++) g_LevelStats.IncRoyaltyChecks();
    Place(0, HOUSE_MODEL_REFINERY, 0);  // the owner is not asked
    town.Plot(0).SetState(0);
    Run(c.dwThreshold - 25);
    EXPECT_EQ(0, town.Plot(0).GetState()) << c.nChecks;
    Run(25);
    // State 17 appears exactly on the threshold frame and not one frame earlier.
    EXPECT_EQ(17, town.Plot(0).GetState()) << c.nChecks;
    // The cheque waits 30 s, then goes.
    Run(29975);
    EXPECT_EQ(17, town.Plot(0).GetState());
    Run(25);
    // The plot leaves 17 on the frame that completes 30 s in it.
    EXPECT_EQ(0, town.Plot(0).GetState());
  }
  // A selected Refinery sends nothing.
  g_LevelStats.Init();
  // With plot 0 selected and no cheques cashed, 31 s passes the 30 s threshold and still nothing
  // is sent.
  town.nSelected = 0;
  town.Plot(0).SetState(0);
  Run(31000);
  EXPECT_EQ(0, town.Plot(0).GetState());
}

TEST_F(PlotStateTest, MailClearsWhenRentIsLessThanHalfASecondAway) {
  Place(0, 1, 1);
  CMapPlot& plot = town.Plot(0);
  // The rent clock does not move inside the plot's update, so the time left
  // stays what the collection was started with.
  g_Player.GetMoneyResGet()->Init(0, 500);
  plot.SetState(9);
  Run(25);
  // Exactly 500 ms left keeps state 9.
  EXPECT_EQ(9, plot.GetState()) << "500 ms left";
  g_Player.GetMoneyResGet()->Init(0, 499);
  Run(25);
  // At 499 ms the plot returns to 0 and records an event.
  EXPECT_EQ(0, plot.GetState()) << "499 ms left";
  EXPECT_FALSE(town.eventFloors.empty());
  // Without a collection running the letter goes at once.
  g_Player.GetMoneyResGet()->Clear();
  plot.SetState(9);
  Run(25);
  EXPECT_EQ(0, plot.GetState());
}

TEST_F(PlotStateTest, GardenAndBusinessCentersEndDirtyParksAndHelpWanted) {
  Place(0, HOUSE_MODEL_ZENPARK, 1);
  Place(1, HOUSE_MODEL_CAFE, 1);
  town.Plot(0).SetState(14);
  town.Plot(1).SetState(13);
  Run(100);
  // Without a Garden or Business Center, 100 ms leaves the dirty park and the help-wanted shop in
  // their states.
  EXPECT_EQ(14, town.Plot(0).GetState());
  EXPECT_EQ(13, town.Plot(1).GetState());

  Place(2, HOUSE_MODEL_GARDEN, 1);
  Run(25);
  // A Garden Center placed on plot 2 clears the park on the next frame.
  EXPECT_EQ(0, town.Plot(0).GetState());
  // Plot 2 becomes a Business Center, which clears the shop in turn.
  Place(2, HOUSE_MODEL_BUSINESS, 1);
  town.nSelected = 1;
  Run(25);
  EXPECT_EQ(0, town.Plot(1).GetState());
  // The shop's profit job runs again and its menu is rebuilt, deferred.
  EXPECT_EQ(JOBTYPE_PROFIT, town.Plot(1).GetJobType());
  EXPECT_TRUE(town.Plot(1).IsJobStarted());
  ASSERT_FALSE(town.menus.empty());
  EXPECT_EQ(11, town.menus.back());
  // At least two appeal recalculations follow the two clearings.
  EXPECT_GE(town.nAppealRecalcs, 2);
}

TEST_F(PlotStateTest, WorkshopDemolitionRefreshesTheBarOnlyWhenLightningGoes) {
  Place(0, HOUSE_MODEL_WORKSHOP, 1);
  GivePlayer(0, 5, 0);
  CMapPlot& plot = town.Plot(0);
  plot.GetHouse()->SetLightning();
  ASSERT_EQ(1, plot.StartDemolishJob());
  // StartJob marks the arrival so the demolition begins on the first frame.
  ASSERT_EQ(1, plot.StartJob());
  int nBar = town.nBarChanges;
  Run(25);
  EXPECT_FALSE(plot.GetHouse()->IsLightning());
  // Clearing the Workshop's lightning counts as exactly one bar change.
  EXPECT_EQ(nBar + 1, town.nBarChanges);
  Run(1000);
  EXPECT_EQ(nBar + 1, town.nBarChanges) << "no refresh on frames without lightning to clear";
}

TEST_F(PlotStateTest, DamageAndTaxesCompoundOnlyFromTheirLevels) {
  struct Case {
    int nLevel, nMode, nState;
    bool bCompounds;
  } cases[] = {{18, 0, 1, false}, {19, 0, 1, true}, {4, 1, 1, false},
               {5, 1, 1, true},   {998, 0, 8, false}, {999, 1, 8, true}};
  for (const Case& c : cases) {
    SetLevel(c.nLevel, c.nMode);
    // The house is placed again in each case, so compounding from an earlier case does not carry
    // over.
    Place(0, 2, 1);
    CMapPlot& plot = town.Plot(0);
    if (c.nState == 1) plot.GetHouse()->SetDamage(1, 1);
    plot.SetState(c.nState);
    Run(100000);
    int nCompound = c.nState == 1 ? plot.GetHouse()->GetCompoundDamage() : plot.GetHouse()->GetTaxCompound();
    EXPECT_EQ(c.bCompounds, nCompound > 0) << "level " << c.nLevel << " mode " << c.nMode;
  }
}

TEST_F(PlotStateTest, ParksGetDirtyAndShopsAskForHelpWhereTheLevelHasThem) {
  SetLevel(5, 1);
  Place(0, HOUSE_MODEL_PICNICPARK, 1);
  Place(1, HOUSE_MODEL_FLORIST, 1);
  ASSERT_EQ(1, town.Plot(1).StartProfitJob());
  // Both waits are level values, read after SetLevel(5, 1). One frame past the park's first time
  // finds the park in 14.
  Run(g_LevelMgr.GetParkDirtyFirstTimeMillis() + 25);
  EXPECT_EQ(14, town.Plot(0).GetState());
  // The cumulative time is now the help-wanted first time plus 25 ms.
  Run(g_LevelMgr.GetHelpWantedFirstTimeMillis() - g_LevelMgr.GetParkDirtyFirstTimeMillis());
  EXPECT_EQ(13, town.Plot(1).GetState());
  // The help request stops the profit job and keeps its elapsed time in the house.
  EXPECT_FALSE(town.Plot(1).IsJobInProgress());
  EXPECT_GT(town.Plot(1).GetHouse()->GetJobSaveTime(), 0u);

  // Not on a campaign level below their levels.
  SetLevel(20, 0);
  town.Plot(0).SetState(0);
  town.Plot(1).SetState(0);
  // At level 20 in mode 0, 400 s passes with neither state appearing.
  Run(400000);
  EXPECT_EQ(0, town.Plot(0).GetState());
  EXPECT_EQ(0, town.Plot(1).GetState());
}

TEST_F(PlotStateTest, RecordRoundTripsAndRefusesBadValues) {
  SetLevel(999, 0);
  CMapPlot& plot = town.Plot(1);
  ASSERT_EQ(1, plot.Init(1, 321, 222, 99));
  for (int i = 0; i < 5; i++) plot.AddPathPoint(10 * i + 1, 20 * i + 1);
  Place(1, 3, 1);
  plot.GetHouse()->SetPaintColor(2);
  plot.SetNoSelect();
  GivePlayer(0, 5, 1000);
  plot.GetHouse()->SetDamage(1, 1);
  ASSERT_EQ(1, plot.StartRepairJob());
  Run(1234);

  // The 0xAB filler shows which bytes Save leaves untouched.
  std::vector<BYTE> buf(2000, 0xAB);
  BYTE* pEnd = plot.Save(buf.data());
  ASSERT_NE(nullptr, pEnd);
  // Save returns the position just past its record, and that record is exactly PLOT_RECORD_SIZE
  // bytes.
  EXPECT_EQ(PLOT_RECORD_SIZE, pEnd - buf.data());

  CMapPlot copy;
  const BYTE* pIn = copy.Load(buf.data());
  ASSERT_EQ(pEnd, pIn);
  EXPECT_EQ(1, copy.GetPlotIndex());
  EXPECT_EQ(321, copy.GetMapX());
  EXPECT_EQ(222, copy.GetMapY());
  EXPECT_EQ(2, copy.GetState());
  EXPECT_EQ(plot.GetStateTime(), copy.GetStateTime());
  EXPECT_EQ(plot.GetDamageInterval(), copy.GetDamageInterval());
  EXPECT_TRUE(copy.IsNoSelect());
  EXPECT_TRUE(copy.IsPrime());
  EXPECT_EQ(5, copy.GetNumPathPoints());
  // The fifth point was stored as 10 * 4 + 1 = 41.
  EXPECT_EQ(41, copy.GetPathPoint(4).x);
  EXPECT_EQ(3, copy.GetHouseModel());
  EXPECT_EQ(2, copy.GetHouse()->GetPaintColor());
  EXPECT_EQ(JOBTYPE_REPAIR, copy.GetJobType());
  std::vector<BYTE> again(2000, 0xAB);
  ASSERT_NE(nullptr, copy.Save(again.data()));
  // Saving the loaded copy writes the same record bytes, and both buffers keep the same filler
  // beyond them.
  EXPECT_EQ(buf, again);

  EXPECT_EQ(nullptr, copy.Save(nullptr));
  EXPECT_EQ(nullptr, copy.Load(nullptr));

  // The map saves all its slots, the unused ones cleared.
  CMapPlot cleared, back;
  // A default plot saves and loads as an invalid plot with no path points.
  ASSERT_NE(nullptr, cleared.Save(again.data()));
  ASSERT_NE(nullptr, back.Load(again.data()));
  EXPECT_FALSE(back.IsValid());
  EXPECT_EQ(0, back.GetNumPathPoints());

  // A state, a path count or a plot index out of range fails the load and
  // leaves a cleared plot.
  struct Bad {
    int nWord;
    int32_t nValue;
  } bads[] = {{3, 18}, {3, -1}, {10, 33}, {10, -1}, {0, -2}};
  for (const Bad& b : bads) {
    std::vector<BYTE> bad = buf;
    // Each value is written at byte 4 * nWord, least significant byte first.
    BYTE* p = bad.data() + 4 * b.nWord;
    uint32_t u = (uint32_t)b.nValue;
    p[0] = (BYTE)u;
    p[1] = (BYTE)(u >> 8);
    p[2] = (BYTE)(u >> 16);
    p[3] = (BYTE)(u >> 24);
    CMapPlot c;
    EXPECT_EQ(nullptr, c.Load(bad.data())) << b.nWord;
    EXPECT_FALSE(c.IsValid());
  }
  plot.TermJob();
}

}  // namespace
