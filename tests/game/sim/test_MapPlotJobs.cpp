// Plot jobs: the checks and resources of each start, what a completed job
// does, the continuous interest and profit jobs, and the rent forecast.
#include <algorithm>
#include <string>

#include "game/app/User.h"
#include "tests/game/sim/PlotTestTown.h"

using plottest::PlotTest;

namespace {

class PlotJobTest : public PlotTest {
 protected:
  // The lead truck's arrival, then frames until the job completes (or
  // dwLimit passes); answers the game time the job took.
  DWORD ArriveAndRunToEnd(int i, DWORD dwLimit = 60000) {
    // Expects StartJob to return 1, which marks the lead truck's arrival. It then steps 25 ms
    // frames until the job type changes or dwLimit passes. The result is therefore a multiple of
    // 25 and never above dwLimit: 12000 means 480 frames. A job that ends on its first frame
    // reports 25, not 0.
    CMapPlot& plot = town.Plot(i);
    EXPECT_EQ(1, plot.StartJob());
    // The type is captured rather than the state because a finished job can hand over to another
    // type. A built Bank switches to its interest job, and that switch also ends the loop.
    const int nType = plot.GetJobType();
    DWORD t = 0;
    while (plot.GetJobType() == nType && t < dwLimit) {
      Run(25);
      t += 25;
    }
    return t;
  }

  // Matches the exact name against everything the town has recorded so far in the test. Effects
  // are never cleared here, so a match may come from an earlier job.
  bool HasEffect(const std::string& s) const {
    return std::find(town.effects.begin(), town.effects.end(), s) != town.effects.end();
  }
};

TEST_F(PlotJobTest, ConstructionTakesMaterialsHoldsWorkersAndBuildsTheHouse) {
  GivePlayer(100000, 3, 250);
  g_Player.SetBlueprintOwned(1);
  Place(0, 0, 1);
  CMapPlot& plot = town.Plot(0);
  // 250 materials and 3 workers: model 1 takes 75 materials, leaving 175, and holds one worker,
  // leaving 2 available.
  ASSERT_EQ(1, plot.StartConstructJob(1));
  EXPECT_EQ(175, g_Player.GetMaterials());
  EXPECT_EQ(75, g_GameStats.GetNumMaterialsUsed());
  EXPECT_EQ(75, g_LevelStats.GetNumMaterialsUsed());
  EXPECT_EQ(6, plot.GetState());
  EXPECT_EQ(2, g_Player.GetNumAvailableWorkers());
  // The job is in progress but not started; 30 s without StartJob leaves its job time at 0.
  EXPECT_FALSE(plot.IsJobStarted());
  // Until the lead worker arrives nothing moves.
  Run(30000);
  EXPECT_TRUE(plot.IsJobInProgress());
  EXPECT_EQ(0u, plot.GetJobTime());

  DWORD t = ArriveAndRunToEnd(0);
  // Counted from the arrival only, not from the StartConstructJob call.
  EXPECT_EQ(12000u, t);
  ExpectBuiltBungalow(0, 3);
  EXPECT_TRUE(HasEffect("construct1@0"));
  EXPECT_TRUE(HasEffect("splash@0"));
  EXPECT_FALSE(g_User.IsFirstTimeHouseConstruction(1));
  // The building site and the finished house are both drawn.
  EXPECT_EQ(2, std::count(town.redraws.begin(), town.redraws.end(), 0));
}

TEST_F(PlotJobTest, StartsAreRefusedWithNothingChanged) {
  GivePlayer(100000, 3, 250);
  g_Player.SetBlueprintOwned(1);
  g_Player.SetBlueprintOwned(HOUSE_MODEL_MUSEUM);
  Place(0, 0, 1);
  Place(1, 0, 0);
  Place(2, 1, 1);
  CMapPlot& lot = town.Plot(0);
  // Refusals that leave money, materials, state and job alone.
  EXPECT_FALSE(town.Plot(1).CanStartConstructJob(1)) << "the town's plot";
  EXPECT_EQ(0, town.Plot(1).StartConstructJob(1));
  EXPECT_FALSE(lot.CanStartConstructJob(2)) << "no blueprint";
  EXPECT_FALSE(lot.CanStartConstructJob(HOUSE_MODEL_MUSEUM)) << "not prime";
  // Model 31 is refused with no blueprint set for it.
  EXPECT_FALSE(lot.CanStartConstructJob(31));
  EXPECT_FALSE(town.Plot(2).CanStartConstructJob(1)) << "not empty";
  EXPECT_FALSE(town.Plot(2).CanStartRepairJob()) << "no damage";
  EXPECT_FALSE(town.Plot(2).CanStartInspectionJob()) << "no Workshop";
  EXPECT_FALSE(town.Plot(2).CanStartLandscapeJob()) << "no Garden Center";
  EXPECT_FALSE(town.Plot(2).CanStartCleanJob());
  EXPECT_FALSE(town.Plot(2).CanStartAssignJob());
  EXPECT_EQ(0, town.Plot(2).StartPaintJob(6)) << "no such colour";
  // None of the refusals above took materials or touched the lot's state or job.
  EXPECT_EQ(250, g_Player.GetMaterials());
  EXPECT_EQ(0, lot.GetState());
  EXPECT_FALSE(lot.IsJobInProgress());

  // The construct menus only offer what can start; the start itself does not
  // repeat the prime rule.
  g_Player.AddMaterials(2000);
  g_Player.AddWorkers(9);
  // CanStartConstructJob refused the Museum on this lot, yet StartConstructJob accepts it once
  // materials and workers suffice.
  EXPECT_EQ(1, lot.StartConstructJob(HOUSE_MODEL_MUSEUM));
  // One job at a time; workers busy on it are not free for another.
  EXPECT_EQ(0, lot.StartConstructJob(1));
  // 3 + 9 = 12 workers in all, and 3 stay available, so the Museum job holds 9 of them.
  EXPECT_EQ(3, g_Player.GetNumAvailableWorkers());
  town.Plot(2).GetHouse()->SetDamage(1, 1);
  // With the damage now set and materials zeroed, the repair refusal can only come from the
  // materials.
  g_Player.SubMaterials(g_Player.GetMaterials());
  EXPECT_FALSE(town.Plot(2).CanStartRepairJob()) << "no materials";
  lot.TermJob();
}

TEST_F(PlotJobTest, EachJobEntersItsStateAndCompletesWithItsResult) {
  GivePlayer(100000, 20, 5000);
  Place(0, 1, 1);
  Place(1, HOUSE_MODEL_WORKSHOP, 1);
  Place(2, HOUSE_MODEL_GARDEN, 1);
  CMapPlot& house = town.Plot(0);

  // The repair job's data then reads 2, the first value given to SetDamage.
  house.GetHouse()->SetDamage(2, 1);
  ASSERT_EQ(1, house.StartRepairJob());
  EXPECT_EQ(2, house.GetState());
  EXPECT_EQ(2, house.GetJobData());
  ArriveAndRunToEnd(0);
  EXPECT_FALSE(house.GetHouse()->IsDamaged());
  EXPECT_EQ(1, g_LevelStats.GetNumRepairs());

  // Set before the start and again after it, to show that the upgrade clears the flag both when it
  // starts and when it completes.
  house.GetHouse()->SetInspected();
  ASSERT_EQ(1, house.StartUpgradeJob());
  EXPECT_EQ(4, house.GetState());
  EXPECT_FALSE(house.GetHouse()->IsInspected()) << "cleared at the start";
  house.GetHouse()->SetInspected();
  ArriveAndRunToEnd(0);
  EXPECT_FALSE(house.GetHouse()->IsInspected()) << "and again at the end";
  EXPECT_EQ(1, house.GetHouse()->GetUpgradeLevel());
  EXPECT_TRUE(HasEffect("upgrade@0"));
  EXPECT_TRUE(HasEffect("kudos1@0"));
  EXPECT_FALSE(g_User.IsFirstHouseUpgrade(1));

  // Possible only because plot 1 holds a Workshop.
  ASSERT_EQ(1, house.StartInspectionJob());
  EXPECT_EQ(10, house.GetState());
  ArriveAndRunToEnd(0);
  EXPECT_TRUE(house.GetHouse()->IsInspected());

  for (int nColor : {3, 5}) {  // a repaint replaces the colour
    ASSERT_EQ(1, house.StartPaintJob(nColor));
    EXPECT_EQ(11, house.GetState());
    ArriveAndRunToEnd(0);
    EXPECT_EQ(nColor, house.GetHouse()->GetPaintColor());
  }

  int nMaterials = g_Player.GetMaterials();
  // Possible only because plot 2 holds a Garden Center.
  ASSERT_EQ(1, house.StartLandscapeJob());
  EXPECT_EQ(12, house.GetState());
  EXPECT_EQ(nMaterials, g_Player.GetMaterials()) << "landscaping uses no materials";
  ArriveAndRunToEnd(0);
  EXPECT_TRUE(house.GetHouse()->IsLandscaped());
  EXPECT_FALSE(house.CanStartLandscapeJob());
  EXPECT_EQ(1, g_LevelStats.GetNumLandscapes());
  EXPECT_EQ(0, house.GetState());
}

TEST_F(PlotJobTest, CleaningAndAssigningFollowTheirStates) {
  // Starts with 0 materials, so neither the clean nor the assign job needs any.
  GivePlayer(100000, 5, 0);
  Place(0, HOUSE_MODEL_ZENPARK, 1);
  Place(1, HOUSE_MODEL_COFFEE, 1);
  CMapPlot& park = town.Plot(0);
  CMapPlot& shop = town.Plot(1);
  EXPECT_FALSE(park.CanStartCleanJob());
  // Cleaning is refused from state 0 and accepted once the park is in state 14.
  park.SetState(14);
  ASSERT_EQ(1, park.StartCleanJob());
  EXPECT_EQ(15, park.GetState());
  EXPECT_EQ(3, park.GetJobNumWorkers());
  ArriveAndRunToEnd(0);
  EXPECT_EQ(0, park.GetState());

  // A shop asking for help: its profit job ends with its time saved.
  ASSERT_EQ(1, shop.StartProfitJob());
  Run(12000);
  // The large argument pushes the shop into state 13 at once. Its profit job stops there with
  // 12000 ms saved.
  shop.GetHouse()->UpdateHelpWanted(&shop, 1000000);
  ASSERT_EQ(13, shop.GetState());
  ASSERT_FALSE(shop.IsJobInProgress());
  ASSERT_EQ(1, shop.StartAssignJob());
  EXPECT_EQ(16, shop.GetState());
  // Selecting plot 1 lets its menu rebuild be recorded in town.menus.
  town.nSelected = 1;
  ArriveAndRunToEnd(1);
  EXPECT_EQ(0, shop.GetState());
  // 5 workers before, 4 after: the assign job's worker is not returned.
  EXPECT_EQ(4, g_Player.GetTotalWorkers()) << "the worker stays at the shop";
  EXPECT_EQ(JOBTYPE_PROFIT, shop.GetJobType());
  EXPECT_EQ(12000u, shop.GetJobTime()) << "resumes where it stopped";
  EXPECT_EQ(0u, shop.GetHouse()->GetJobSaveTime());
  EXPECT_TRUE(std::find(town.menus.begin(), town.menus.end(), 11) != town.menus.end());
}

TEST_F(PlotJobTest, DemolitionReturnsMaterialsTripledWithARecyclingCenter) {
  // Starts with 0 money and 0 materials, so the first demolition's 500 is all the return.
  GivePlayer(0, 30, 0);
  Place(0, 6, 1);
  ASSERT_EQ(1, town.Plot(0).StartDemolishJob());
  EXPECT_EQ(5, town.Plot(0).GetState());
  ArriveAndRunToEnd(0);
  EXPECT_EQ(500, g_Player.GetMaterials());
  EXPECT_EQ(0, town.Plot(0).GetHouseModel());
  EXPECT_EQ(1, town.Plot(0).GetOwner());
  EXPECT_EQ(1, g_LevelStats.GetNumDemolishes());

  Place(0, 6, 1);
  Place(1, HOUSE_MODEL_RECYCLING, 1);
  ASSERT_EQ(1, town.Plot(0).StartDemolishJob());
  ArriveAndRunToEnd(0);
  // 500 + 1500 = 2000: with a Recycling Center on plot 1, the second demolition returns three
  // times the first.
  EXPECT_EQ(2000, g_Player.GetMaterials());
}

TEST_F(PlotJobTest, BankDemolitionStopsDonatingAndNeedsItsOwnJobEnded) {
  GivePlayer(0, 10, 0);
  Place(0, HOUSE_MODEL_BANK, 1);
  CMapPlot& bank = town.Plot(0);
  bank.GetHouse()->SetDonating();
  ASSERT_EQ(1, bank.StartInterestJob());
  // Can-start says yes while the interest job runs, but the start itself refuses until TermJob
  // ends that job.
  EXPECT_TRUE(bank.CanStartDemolishJob()) << "the menu ends the interest job first";
  EXPECT_EQ(0, bank.StartDemolishJob());
  bank.TermJob();
  ASSERT_EQ(1, bank.StartDemolishJob());
  EXPECT_FALSE(bank.GetHouse()->IsDonating());
  bank.TermJob();
}

// Nine plots, so that a Cost-Mart has seven houses to count.
class PlotNineTest : public PlotTest {
 protected:
  // Builds the fixture's town with 9 plots instead of the default count.
  PlotNineTest() : PlotTest(9) {}
};

TEST_F(PlotJobTest, BankInterestByNumberOfBanks) {
  struct Case {
    int nBanks;
    int nMoney;
    int nPaid;
  } cases[] = {{1, 123456, 12300}, {1, 400, 50}, {3, 100000, 4000}};
  for (const Case& c : cases) {
    // Init resets the player and TermJob drops the previous case's job. Then plots 0 to nBanks-1
    // become Banks and the rest become empty.
    g_Player.Init();
    GivePlayer(c.nMoney, 0, 0);
    for (int i = 0; i < 3; i++) {
      town.Plot(i).TermJob();
      Place(i, i < c.nBanks ? HOUSE_MODEL_BANK : 0, 1);
    }
    ASSERT_EQ(1, town.Plot(0).StartInterestJob());
    // Nothing is paid at 29975 ms; the payment lands on the frame that reaches 30000.
    Run(29975);
    EXPECT_EQ(c.nMoney, g_Player.GetMoney());
    Run(25);
    EXPECT_EQ(c.nMoney + c.nPaid, g_Player.GetMoney()) << c.nBanks << " banks, " << c.nMoney;
    EXPECT_EQ(JOBTYPE_INTEREST, town.Plot(0).GetJobType()) << "restarts";
    EXPECT_EQ(0u, town.Plot(0).GetJobTime());
  }
  // A donating Bank pays nothing but keeps its job.
  town.Plot(0).GetHouse()->SetDonating();
  int nMoney = g_Player.GetMoney();
  Run(30000);
  EXPECT_EQ(nMoney, g_Player.GetMoney());
  EXPECT_EQ(JOBTYPE_INTEREST, town.Plot(0).GetJobType());
  EXPECT_TRUE(HasEffect("interest@0"));
  town.Plot(0).TermJob();
}

TEST_F(PlotJobTest, ShopProfitCountsHousesAndBusinessCenters) {
  struct Case {
    int nShop;
    int nHouses;
    bool bBusiness;
    int nPaid;
  } cases[] = {{HOUSE_MODEL_CAFE, 0, false, 5500},
               {HOUSE_MODEL_COFFEE, 0, false, 1500},
               {HOUSE_MODEL_COFFEE, 1, true, 3000}};
  for (const Case& c : cases) {
    // Money is compared with nPaid alone, so each case relies on Init starting the player at 0.
    g_Player.Init();
    Place(0, c.nShop, 1);
    Place(1, c.nHouses > 0 ? 1 : 0, 0);
    Place(2, c.bBusiness ? HOUSE_MODEL_BUSINESS : 0, 1);
    town.Plot(0).TermJob();
    ASSERT_EQ(1, town.Plot(0).StartProfitJob());
    Run(30000);
    EXPECT_EQ(c.nPaid, g_Player.GetMoney()) << c.nShop;
    EXPECT_TRUE(town.Plot(0).IsJobStarted()) << "restarts";
  }
  town.Plot(0).TermJob();
}

TEST_F(PlotJobTest, ProfitCycleKeepsTheHelpWantedClockRunning) {
  Place(0, HOUSE_MODEL_COFFEE, 1);
  CMapPlot& shop = town.Plot(0);
  ASSERT_EQ(1, shop.StartProfitJob());
  Run(45000);
  // 45000 after one 30 s profit cycle has already restarted: the state clock is not reset when the
  // cycle restarts.
  EXPECT_EQ(45000u, shop.GetStateTime());
  shop.TermJob();
}

TEST_F(PlotNineTest, CostMartPaysPerHouseAndDeliversMaterials) {
  Place(0, HOUSE_MODEL_COSTMART, 1);
  // Plots 1 to 7 get models 2,3,1,2,3,1,2 with owners alternating 1,0,...,1. All seven count: 7000
  // is 1000 per house, plus 500 materials.
  for (int i = 1; i <= 7; i++) Place(i, 1 + i % 3, i % 2);
  ASSERT_EQ(1, town.Plot(0).StartInterestJob());
  Run(30000);
  EXPECT_EQ(7000, g_Player.GetMoney());
  EXPECT_EQ(500, g_Player.GetMaterials());
  town.Plot(0).TermJob();
}

TEST_F(PlotNineTest, CoffeeShopWithBusinessCenterAndTwoHouses) {
  Place(0, HOUSE_MODEL_COFFEE, 1);
  Place(1, HOUSE_MODEL_BUSINESS, 1);
  Place(2, 1, 1);
  Place(3, 2, 0);
  ASSERT_EQ(1, town.Plot(0).StartProfitJob());
  Run(30000);
  // One house with a Business Center paid 3000 in the profit cases; a second house, owned by the
  // town, raises this to 6000.
  EXPECT_EQ(6000, g_Player.GetMoney());
  town.Plot(0).TermJob();
}

TEST_F(PlotJobTest, ConstructedBankAndShopStartTheirContinuousJobs) {
  GivePlayer(0, 10, 5000);
  g_Player.SetBlueprintOwned(HOUSE_MODEL_BANK);
  g_Player.SetBlueprintOwned(HOUSE_MODEL_CAFE);
  Place(0, 0, 1);
  Place(1, 0, 1);
  // Only plot 1 is selected, so only its menu rebuild is recorded.
  town.nSelected = 1;
  ASSERT_EQ(1, town.Plot(0).StartConstructJob(HOUSE_MODEL_BANK));
  // A finished Bank starts its interest job without StartInterestJob being called.
  ArriveAndRunToEnd(0);
  EXPECT_EQ(JOBTYPE_INTEREST, town.Plot(0).GetJobType());
  ASSERT_EQ(1, town.Plot(1).StartConstructJob(HOUSE_MODEL_CAFE));
  ArriveAndRunToEnd(1);
  EXPECT_EQ(JOBTYPE_PROFIT, town.Plot(1).GetJobType());
  EXPECT_EQ(0, town.Plot(1).GetState());
  // Only the selected plot's menu is rebuilt.
  EXPECT_EQ(1, std::count(town.menus.begin(), town.menus.end(), 11));
  EXPECT_EQ(0, std::count(town.menus.begin(), town.menus.end(), 1));
  town.Plot(0).TermJob();
  town.Plot(1).TermJob();
}

TEST_F(PlotJobTest, PotentialRentCountsNeighboursJobs) {
  GivePlayer(0, 30, 10000);
  g_Player.SetBlueprintOwned(HOUSE_MODEL_ZENPARK);
  Place(0, 1, 1);  // the Bungalow whose rent is forecast: 750 at appeal 0
  Place(1, 0, 1);
  Place(2, HOUSE_MODEL_FORMALPARK, 1);
  CMapPlot& house = town.Plot(0);
  // Empty neighbours and no jobs running give 0 appeal and the base 750.
  EXPECT_EQ(0, house.CalculateNeighborAppealForJobsInProgress());
  EXPECT_EQ(750, house.GetPotentialRent());

  // A Zen Park going up next door: +15.
  ASSERT_EQ(1, town.Plot(1).StartConstructJob(HOUSE_MODEL_ZENPARK));
  EXPECT_EQ(15, house.CalculateNeighborAppealForJobsInProgress());
  EXPECT_EQ(850, house.GetPotentialRent());  // 750 x 115 % = 862.5, down to 25s
  // The Formal Park coming down: -20 more.
  ASSERT_EQ(1, town.Plot(2).StartDemolishJob());
  // +15 from the Zen Park, minus 20 for the Formal Park coming down.
  EXPECT_EQ(-5, house.CalculateNeighborAppealForJobsInProgress());
  EXPECT_EQ(700, house.GetPotentialRent());  // 750 x 95 % = 712.5
  town.Plot(1).TermJob();
  town.Plot(2).TermJob();

  // A shop getting its worker takes away the -5 it spreads while waiting.
  Place(2, HOUSE_MODEL_COFFEE, 1);
  town.Plot(2).GetHouse()->SetAppeal(-5);
  town.Plot(2).SetState(13);
  ASSERT_EQ(1, town.Plot(2).StartAssignJob());
  // The shop's -5 no longer counts once the worker is on the way, so the sum turns to +5.
  EXPECT_EQ(5, house.CalculateNeighborAppealForJobsInProgress());

  // Its own job: painting adds 5, demolition gives 0, an upgrade the next
  // level's rent, a construction the model's rent with the lot's appeal.
  ASSERT_EQ(1, house.StartPaintJob(1));
  EXPECT_EQ(825, house.GetPotentialRent());  // 750 x 110 %: the neighbour 5, paint 5
  house.TermJob();
  ASSERT_EQ(1, house.StartUpgradeJob());
  EXPECT_EQ(925, house.GetPotentialRent());  // 900 x 105 % = 945, down to 25s
  house.TermJob();
  town.Plot(2).TermJob();
  EXPECT_EQ(0, town.Plot(2).GetPotentialRent()) << "shops have no rent";
}

}  // namespace
