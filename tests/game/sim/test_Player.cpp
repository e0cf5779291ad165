// The player: accounts and their caps, the shops and their discounts, the
// timed purchases, the rent cycle through the town, the blueprints a level
// starts with, and the saved record.
#include <gtest/gtest.h>

#include <vector>

#include "game/app/User.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseData.h"
#include "game/sim/Player.h"
#include "platform/ByteOrder.h"
#include "tests/game/sim/SimTestEnv.h"

namespace {

using simtest::SetLevel;
using simtest::SimTest;

// The stats and the user are cleared both before and after each test, so counts from one test
// never reach another.
class PlayerTest : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    g_GameStats.Init();
    g_LevelStats.Init();
    g_User.Clear();
    m_Player.Init();
  }
  void TearDown() override {
    g_GameStats.Init();
    g_LevelStats.Init();
    g_User.Clear();
    SimTest::TearDown();
  }
  // Frames of 25 ms for ms of game time, the player updated each frame.
  void Run(DWORD ms) {
    // Game time is rounded up to whole 25 ms frames: Run(4975) runs 199 frames and Run(30) runs 2.
    for (DWORD t = 0; t < ms; t += 25) {
      Step(25);
      m_Player.Update();
    }
  }
  // Income is the saved stats record's 32-bit little-endian word 18, at byte 72.
  static int Income(const CGameStats& s) {
    BYTE buf[GAMESTATS_RECORD_SIZE];
    s.Save(buf);
    return int(ReadLE32(&buf[18 * 4]));
  }
  CPlayer m_Player;
};

// The workshop halves the workers' price and time, with the time truncated: product 2 drops from
// 120000 and 10 s to 60000 and 5 s. A workshop being demolished does not count, and the sawmill
// leaves workers at full price. For materials, the sawmill halves product 5 from 250000 and 9 s to
// 125000 and 4 s.
TEST_F(PlayerTest, ShopPricesWithAndWithoutTheBuildingsThatHalveThem) {
  struct Case {
    bool bWorkers;
    int nProduct;
    std::vector<int> owned, demolishing;
    int nPrice, nAmount, nSeconds;
  } cases[] = {
      {true, 2, {}, {}, 120000, 3, 10},
      {true, 2, {HOUSE_MODEL_WORKSHOP}, {}, 60000, 3, 5},
      {true, 1, {HOUSE_MODEL_WORKSHOP}, {}, 45000, 2, 3},  // 7 x 50 % truncated
      {true, 0, {HOUSE_MODEL_WORKSHOP}, {HOUSE_MODEL_WORKSHOP}, 50000, 1, 5},  // being pulled down
      {true, 1, {HOUSE_MODEL_SAWMILL}, {}, 90000, 2, 7},
      {false, 5, {}, {}, 250000, 5000, 9},
      {false, 5, {HOUSE_MODEL_SAWMILL}, {}, 125000, 5000, 4},
      {false, 0, {HOUSE_MODEL_RECYCLING}, {}, 5000, 100, 2},
      {false, 3, {HOUSE_MODEL_WORKSHOP}, {}, 75000, 1000, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.bWorkers ? "workers " : "materials ") << c.nProduct);
    // Each case replaces the fake town's owned and demolishing sets, so cases do not carry over.
    m_Town.owned = std::set<int>(c.owned.begin(), c.owned.end());
    m_Town.demolishing = std::set<int>(c.demolishing.begin(), c.demolishing.end());
    int nPrice = 0, nAmount = 0, nSeconds = 0;
    ASSERT_EQ(c.bWorkers ? m_Player.GetCostForWorkers(c.nProduct, nPrice, nAmount, nSeconds)
                         : m_Player.GetCostForMaterials(c.nProduct, nPrice, nAmount, nSeconds),
              1);
    EXPECT_EQ(nPrice, c.nPrice);
    EXPECT_EQ(nAmount, c.nAmount);
    EXPECT_EQ(nSeconds, c.nSeconds);
  }
  // Out-of-range products answer 0: workers product 3, materials product -1, and blueprint models
  // 0 and 31.
  int n = 0;
  EXPECT_EQ(m_Player.GetCostForWorkers(3, n, n, n), 0);
  EXPECT_EQ(m_Player.GetCostForMaterials(-1, n, n, n), 0);
  EXPECT_EQ(m_Player.GetCostForBlueprint(0, n, n), 0);
  EXPECT_EQ(m_Player.GetCostForBlueprint(31, n, n), 0);
  int nPrice = 0, nSeconds = 0;
  ASSERT_EQ(m_Player.GetCostForBlueprint(HOUSE_MODEL_COSTMART, nPrice, nSeconds), 1);
  EXPECT_EQ(nPrice, 200000);
  EXPECT_EQ(nSeconds, 12);
}

TEST_F(PlayerTest, AccountsStopAtTheirCapsAndCountWhatWasAdded) {
  // Money stops at 99999999; the stats count only what was actually added, so the 5 that did not
  // fit is not counted as income.
  m_Player.AddMoney(99999998, false);
  m_Player.AddMoney(1, false);
  EXPECT_EQ(m_Player.GetMoney(), 99999999);
  m_Player.AddMoney(5, false);
  EXPECT_EQ(m_Player.GetMoney(), 99999999);
  EXPECT_EQ(Income(g_GameStats), 99999999);
  EXPECT_EQ(Income(g_LevelStats), 99999999);
  // SubMoney refuses an amount larger than the balance, answering 0, and takes an exact amount,
  // answering 1.
  EXPECT_EQ(m_Player.SubMoney(100000000), 0);
  EXPECT_EQ(m_Player.SubMoney(99999999), 1);
  EXPECT_EQ(m_Player.GetMoney(), 0);

  // At 996000, product 5's 5000 materials would pass the 999999 cap, so it cannot be bought;
  // adding them anyway clamps to 999999.
  m_Player.AddMaterials(996000);
  EXPECT_FALSE(m_Player.CanGetMaterials(5));
  m_Player.AddMaterials(5000);
  EXPECT_EQ(m_Player.GetMaterials(), 999999);
  m_Player.AddMaterials(1);
  EXPECT_EQ(m_Player.GetMaterials(), 999999);
  EXPECT_EQ(m_Player.SubMaterials(1000000), 0);
  EXPECT_EQ(m_Player.SubMaterials(999), 1);

  // The money rules out price as the reason: product 2's 3 workers would make 100, over the cap of
  // 99, while product 1's 2 make exactly 99. Adding past the cap clamps to 99 and subtracting past
  // zero stops at 0.
  m_Player.AddMoney(1000000, false);
  m_Player.AddWorkers(97);
  EXPECT_FALSE(m_Player.CanGetWorkers(2));  // 97 + 3 = 100
  EXPECT_TRUE(m_Player.CanGetWorkers(1));
  m_Player.AddWorkers(5);
  EXPECT_EQ(m_Player.GetTotalWorkers(), 99);
  m_Player.SubWorkers(200);
  EXPECT_EQ(m_Player.GetTotalWorkers(), 0);

  // Busy workers come from the town's jobs; free ones never go below 0.
  m_Player.AddWorkers(4);
  // Available workers are total minus busy, floored at 0: 4 minus 3 is 1, and 4 minus 6 gives 0.
  m_Town.nBusyWorkers = 3;
  EXPECT_EQ(m_Player.GetNumAvailableWorkers(), 1);
  m_Town.nBusyWorkers = 6;
  EXPECT_EQ(m_Player.GetNumAvailableWorkers(), 0);
}

TEST_F(PlayerTest, PurchasesPayAtOnceAndArriveAfterTheirTimeWhilePlayRuns) {
  // With the workshop, product 2 costs 60000, taking 300000 to 240000; the workshop blueprint then
  // costs 75000, taking it to 165000.
  m_Player.AddMoney(300000, false);
  m_Town.owned.insert(HOUSE_MODEL_WORKSHOP);
  ASSERT_EQ(m_Player.StartGetWorkers(2), 1);
  EXPECT_EQ(m_Player.GetMoney(), 240000);
  EXPECT_EQ(m_Player.StartGetWorkers(0), 0);  // one hiring at a time
  EXPECT_TRUE(m_Player.IsGettingWorkers());
  m_Town.nMenu = 6;  // the hiring progress menu is open
  ASSERT_EQ(m_Player.StartGetBlueprint(HOUSE_MODEL_WORKSHOP), 1);
  EXPECT_EQ(m_Player.StartGetBlueprint(HOUSE_MODEL_BANK), 0);
  EXPECT_EQ(m_Player.GetMoney(), 165000);

  // Nothing moves while a menu or sign holds play.
  m_Links.nSubState = 3;
  Run(20000);
  EXPECT_EQ(m_Player.GetTotalWorkers(), 0);
  m_Links.nSubState = 2;
  // After 4975 of the 5000 ms, 100 times 4975 divided by 5000 truncates to 99, and the reported
  // percentage is one more, 100, while the workers have not arrived yet. They come on the next 25
  // ms frame.
  Run(4975);
  EXPECT_EQ(m_Player.GetTotalWorkers(), 0);
  EXPECT_EQ(m_Player.GetWorkersResGet()->GetPercentComplete(), 100 * 4975 / 5000 + 1);
  Run(25);
  EXPECT_EQ(m_Player.GetTotalWorkers(), 3);
  EXPECT_FALSE(m_Player.IsGettingWorkers());
  EXPECT_TRUE(m_Town.splashes.empty());  // its menu was open
  const int nChanges = m_Town.nBarChanges;
  EXPECT_GE(nChanges, 1);
  Run(3000);
  EXPECT_TRUE(m_Player.IsBlueprintOwned(HOUSE_MODEL_WORKSHOP));
  // The finished blueprint shows splash 4, since the open menu 6 is the hiring menu.
  EXPECT_EQ(m_Town.splashes, std::vector<int>({4}));
  EXPECT_EQ(m_Player.StartGetBlueprint(HOUSE_MODEL_WORKSHOP), 0);  // owned now

  // A blueprint drafted while the blueprint menu is open: no splash.
  m_Town.nMenu = 4;
  ASSERT_EQ(m_Player.StartGetBlueprint(HOUSE_MODEL_KIDPARK), 1);
  Run(4000);
  EXPECT_TRUE(m_Player.IsBlueprintOwned(HOUSE_MODEL_KIDPARK));
  EXPECT_EQ(m_Town.splashes.size(), 1u);
  EXPECT_EQ(m_Player.GetNumBlueprints(), 2);
}

// At level 5 rent runs in 15000 ms cycles: nothing is paid at 14975 ms, and at 15000 the 4500 is
// paid, with one rent animation, a 3000 ms timer, one collection in both stats and 4500 in career
// earnings. A new cycle starts at once, so 15 s later the balance is 9000.
TEST_F(PlayerTest, RentCycleCollectsThroughTheTownEveryFifteenSeconds) {
  SetLevel(5, 0);
  m_Town.nRent = 4500;
  m_Player.Update();  // play runs: the first collection starts
  ASSERT_TRUE(m_Player.IsGettingMoney());
  EXPECT_EQ(m_Player.GetMoneyResGet()->GetDuration(), 15000u);
  Run(14975);
  EXPECT_EQ(m_Player.GetMoney(), 0);
  Run(25);
  EXPECT_EQ(m_Player.GetMoney(), 4500);
  EXPECT_EQ(m_Town.nRentAnis, 1);
  EXPECT_EQ(m_Town.minTimers, std::vector<DWORD>({3000}));
  EXPECT_EQ(g_GameStats.GetNumRentCollections(), 1);
  EXPECT_EQ(g_LevelStats.GetNumRentCollections(), 1);
  EXPECT_EQ(g_User.GetCareerEarnings(), 4500);
  EXPECT_TRUE(m_Player.IsGettingMoney());  // the next cycle runs
  Run(15000);
  EXPECT_EQ(m_Player.GetMoney(), 9000);
}

// In the tutorial rent never starts by itself; StartGetMoney runs a single 5000 ms cycle that does
// not repeat and cannot be started again.
TEST_F(PlayerTest, TutorialRentComesOnceAfterFiveSeconds) {
  SetLevel(1, 0);
  m_Town.bTutorial = true;
  m_Town.nRent = 750;
  Run(30000);
  EXPECT_FALSE(m_Player.IsGettingMoney());  // the tutorial starts it
  ASSERT_EQ(m_Player.StartGetMoney(), 1);
  Run(5000);
  EXPECT_EQ(m_Player.GetMoney(), 750);
  EXPECT_FALSE(m_Player.IsGettingMoney());
  EXPECT_EQ(m_Player.StartGetMoney(), 0);
  // Deliveries take the tutorial's time, whatever the product says.
  m_Player.AddMoney(300000, false);
  ASSERT_EQ(m_Player.StartGetMaterials(5), 1);
  EXPECT_EQ(m_Player.GetMaterialsResGet()->GetDuration(), 7000u);
  m_Town.bTutorial = false;
  Run(7000);
  // With the tutorial delivery finished, a new one may start and takes the normal 4 s for product
  // 0.
  ASSERT_EQ(m_Player.StartGetMaterials(0), 1);
  EXPECT_EQ(m_Player.GetMaterialsResGet()->GetDuration(), 4000u);
}

TEST_F(PlayerTest, BlueprintsOwnedAtTheStartOfALevel) {
  struct Case {
    int nLevel, nMode;
    std::vector<int> models;
  } cases[] = {
      {1, 0, {1}},
      {5, 0, {1, 2}},
      {13, 0, {1, 2, 3, 4, 8, 19, 23, 27}},
      {43, 0, {1, 2, 3, 4, 5, 6, 8, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}},
      {6, 1, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.nLevel << " mode " << c.nMode);
    std::vector<int> owned;
    // The scan runs from -1 to 31 to cover models on both sides of the valid range, and only the
    // listed models come back.
    for (int m = -1; m <= 31; m++)
      if (RD_IsBlueprintOwnedAtLevelStart(m, c.nLevel, c.nMode)) owned.push_back(m);
    EXPECT_EQ(owned, c.models);
  }
  g_GameStats.Init();
  // Level 13 in mode 0 starts with its 8 blueprints; the opening money counts as income in the
  // game stats but not as career earnings.
  m_Player.SetupForLevel(250000, 3, 250, 13, 0);
  EXPECT_EQ(m_Player.GetMoney(), 250000);
  EXPECT_EQ(m_Player.GetTotalWorkers(), 3);
  EXPECT_EQ(m_Player.GetMaterials(), 250);
  EXPECT_EQ(m_Player.GetNumBlueprints(), 8);
  EXPECT_FALSE(m_Player.IsBlueprintOwned(HOUSE_MODEL_LOT));
  EXPECT_EQ(Income(g_GameStats), 250000);  // the start money counts as income
  EXPECT_EQ(g_User.GetCareerEarnings(), 0);
}

TEST_F(PlayerTest, ConstructionNeedsBlueprintEmptyPlotWorkersAndMaterials) {
  simtest::FakePlot plot;
  plot.house.Init(plot.nIndex, HOUSE_MODEL_LOT, 1);
  m_Player.AddWorkers(2);
  m_Player.AddMaterials(150);
  // All four are needed: an owned blueprint, enough free workers (one busy worker out of two is
  // too many), a plot that is still a lot, and a plot at all.
  EXPECT_FALSE(m_Player.CanConstructHouseModel(&plot, HOUSE_MODEL_2BR));
  m_Player.SetBlueprintOwned(HOUSE_MODEL_2BR);
  EXPECT_TRUE(m_Player.CanConstructHouseModel(&plot, HOUSE_MODEL_2BR));
  m_Town.nBusyWorkers = 1;
  EXPECT_FALSE(m_Player.CanConstructHouseModel(&plot, HOUSE_MODEL_2BR));
  m_Town.nBusyWorkers = 0;
  plot.house.Init(plot.nIndex, HOUSE_MODEL_1BR, 1);
  EXPECT_FALSE(m_Player.CanConstructHouseModel(&plot, HOUSE_MODEL_2BR));
  EXPECT_FALSE(m_Player.CanConstructHouseModel(nullptr, HOUSE_MODEL_2BR));
}

// Product 2's materials cost 40000, so the saved money is 460000. The buffer is four bytes longer
// than the record and filled with 0x5A, which shows that Save writes exactly 200 bytes and no
// more.
TEST_F(PlayerTest, RecordRoundTripsAndRefusesImpossibleAccounts) {
  m_Player.AddMoney(500000, false);
  m_Player.AddWorkers(7);
  m_Player.AddMaterials(1234);
  m_Player.SetBlueprintOwned(HOUSE_MODEL_CAFE);
  m_Player.StartGetMaterials(2);
  Run(25);  // the rent cycle starts and moves too
  std::vector<BYTE> buf(4 * PLAYER_RECORD_WORDS + 4, 0x5A);
  ASSERT_EQ(m_Player.Save(buf.data()), buf.data() + 200);
  EXPECT_EQ(buf[200], 0x5A);
  // Words 0 to 2 hold money, workers and materials; each blueprint model has a flag at word 3 plus
  // the model; rent begins at word 34 and the materials delivery at word 42.
  auto word = [&](int i) { return int32_t(ReadLE32(&buf[4 * i])); };
  EXPECT_EQ(word(0), 460000);
  EXPECT_EQ(word(1), 7);
  EXPECT_EQ(word(2), 1234);
  EXPECT_EQ(word(3 + HOUSE_MODEL_CAFE), 1);
  EXPECT_EQ(word(34), 1);      // rent: valid
  EXPECT_EQ(word(36), 15000);  // rent: duration
  EXPECT_EQ(word(37), 25);     // rent: elapsed
  EXPECT_EQ(word(42), 1);      // materials: valid, 500, 6 s
  EXPECT_EQ(word(43), 500);
  EXPECT_EQ(word(44), 6000);

  CPlayer back;
  // Saving the loaded player again must give the same bytes, timers included.
  ASSERT_EQ(back.Load(buf.data()), buf.data() + 200);
  std::vector<BYTE> again(buf.size(), 0x5A);
  back.Save(again.data());
  EXPECT_EQ(again, buf);
  EXPECT_TRUE(back.IsGettingMaterials());

  // A buffer ending at byte 199 is one byte short of the record and is refused.
  EXPECT_EQ(back.Load(buf.data(), buf.data() + 199), nullptr);
  EXPECT_EQ(back.GetMoney(), 460000);  // a refused short buffer changes nothing
  // Money above the cap, negative workers or materials, a hiring or
  // delivery of a negative amount.
  for (int nWord : {0, 1, 2, 39, 43}) {
    std::vector<BYTE> copy = buf;
    // Word 0 gets 100000000, one over the money cap; the other words get 0xFFFFFFFF, which reads
    // as -1. A fresh player that refuses the load keeps its money at 0.
    const uint32_t v = nWord == 0 ? 100000000u : 0xFFFFFFFFu;
    std::memcpy(&copy[4 * nWord], &v, 4);
    CPlayer p;
    EXPECT_EQ(p.Load(copy.data()), nullptr) << nWord;
    EXPECT_EQ(p.GetMoney(), 0);
  }
}

}  // namespace
