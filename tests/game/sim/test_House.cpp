// Houses: prices from the model table with the prime and appeal rules,
// taxes and their compounding, upgrades, random damage, the park and shop
// timers, and the saved record.
#include <gtest/gtest.h>

#include <vector>

#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "lib/std/ZepRand.h"
#include "platform/ByteOrder.h"
#include "tests/game/sim/SimTestEnv.h"

namespace {

using simtest::FakePlot;
using simtest::SetLevel;
using simtest::SimTest;

// These tests use m_Town, m_Links and SetLevel from SimTest; the fixture adds nothing to it.
class HouseTest : public SimTest {};

TEST_F(HouseTest, PricesFollowTheModelTablePrimeAndAppeal) {
  // nLevel is the number of leading upgrade slots switched on, and bPrime puts plot 4 in the
  // town's prime set.
  struct Case {
    int nModel, nLevel, nAppeal;
    bool bPrime;
    int nValue, nRent;
  } cases[] = {
      {HOUSE_MODEL_1BR, 2, 10, false, 66000, 1300},   // 60,000 x 110 %; 1,320 down to a multiple of 25
      {HOUSE_MODEL_1BR, 0, 0, true, 60000, 900},      // prime: 120 %, multiple of 100
      {HOUSE_MODEL_2BR, 0, 120, false, 146250, 2925}, // appeal counts as 95
      {HOUSE_MODEL_2BR, 0, -120, false, 3750, 75},    // appeal counts as -95
      {HOUSE_MODEL_6BR, 3, -7, false, 1450800, 46500},
      {HOUSE_MODEL_BANK, 0, 50, false, 1000000, 0},   // buildings ignore appeal and earn no rent
      {HOUSE_MODEL_CAFE, 0, -30, true, 3000000, 0},
  };
  // The prime case is 50,000 x 120 % = 60,000, with rent 750 raised to 900 and no appeal.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "model " << c.nModel << " level " << c.nLevel << " appeal " << c.nAppeal);
    // The prime set is cleared on each pass so that one prime case does not carry over to the
    // next.
    m_Town.prime.clear();
    if (c.bPrime) m_Town.prime.insert(4);
    CHouse house;
    // Init takes plot, model and owner and returns 1 on success. Owner 1 is the one whose houses
    // take upgrades, as the upgrade test shows.
    ASSERT_EQ(house.Init(4, c.nModel, 1), 1);
    for (int i = 0; i < c.nLevel; i++) house.SetUpgradeActive(i, true);
    house.SetAppeal(c.nAppeal);
    // The argument is extra appeal added to the house's own appeal; 0 leaves only the house's.
    EXPECT_EQ(house.GetValue(0), c.nValue);
    EXPECT_EQ(house.GetRent(0), c.nRent);
  }
}

TEST_F(HouseTest, ExtraAppealAddsToTheHousesOwnBeforeClamping) {
  CHouse house;
  house.Init(0, HOUSE_MODEL_1BR, 1);
  house.SetAppeal(90);
  EXPECT_EQ(house.GetAppeal(), 90);
  // 90 + 10 = 100 is clamped to 95 before the rent is computed.
  EXPECT_EQ(house.GetRent(10), 1450);  // 750 x 195 %, down to a multiple of 25
  // 90 - 200 = -110 is clamped to -95.
  EXPECT_EQ(house.GetRent(-200), 25);  // 750 x 5 %
  // SetAppeal stores the clamped value, not the value passed in.
  house.SetAppeal(400);
  EXPECT_EQ(house.GetAppeal(), 95);
}

TEST_F(HouseTest, TaxesAndBuyingPricesOfAHouse) {
  // The level's compounding interval is 30 s: 29,999 ms of exist time does not compound, 30,000
  // does.
  SetLevel(999, 0, {{simtest::kTaxesCompound, 30}});
  CHouse house;
  house.Init(2, HOUSE_MODEL_1BR, 1);
  house.SetUpgradeActive(0, true);
  house.SetUpgradeActive(1, true);
  house.SetAppeal(10);
  ASSERT_EQ(house.GetValue(0), 66000);
  // Both expected tax amounts fit steps of 500: 9,900 drops to 9,500, just as a tenth of 66,000
  // drops from 6,600 to 6,500.
  EXPECT_EQ(house.GetTaxAmount(), 6500);
  // 85 % of 66,000.
  EXPECT_EQ(house.GetOfferLessPrice(), 56100);
  // 70 % of 66,000.
  EXPECT_EQ(house.GetLowBallPrice(), 46200);
  // Does not depend on the house's value; it matches the empty plot's 25,000 in the model table.
  EXPECT_EQ(house.GetLiquidatePrice(), 25000);

  // Selecting plot 2 lets compounding change the info bar; the damage test shows that an
  // unselected house changes nothing.
  m_Town.nSelected = 2;
  house.UpdateCompoundTaxes(29999);
  EXPECT_EQ(house.GetTaxCompound(), 0);
  EXPECT_TRUE(m_Town.compoundAnis.empty());
  house.UpdateCompoundTaxes(30000);
  EXPECT_EQ(house.GetTaxCompound(), 1);
  EXPECT_EQ(house.GetTaxAmount(), 9500);  // 15 % = 9,900
  EXPECT_EQ(m_Town.compoundAnis, std::vector<int>({2}));
  EXPECT_EQ(m_Town.nBarChanges, 1);
  // 1,200,000 ms is 40 intervals, but the compound count stops at 5.
  house.UpdateCompoundTaxes(30000 * 40);
  EXPECT_EQ(house.GetTaxCompound(), 5);
  house.UpdateCompoundTaxes(30000 * 41);
  EXPECT_EQ(house.GetTaxCompound(), 5);
  // A single call that raises the count, even by four steps, adds one animation, and a call at the
  // cap adds none.
  EXPECT_EQ(m_Town.compoundAnis.size(), 2u);
}

TEST_F(HouseTest, DamageCompoundsUpToThreeAndNotAtAllWithoutAnInterval) {
  // The damage uses the same 20 s interval setting as the taxes.
  SetLevel(19, 0, {{simtest::kTaxesCompound, 20}});
  CHouse house;
  house.Init(1, HOUSE_MODEL_5BR, 1);
  house.SetDamage(HOUSEDAMAGE_PEST, 1);
  house.UpdateCompoundDamage(19999);
  EXPECT_EQ(house.GetCompoundDamage(), 0);
  house.UpdateCompoundDamage(20000);
  EXPECT_EQ(house.GetCompoundDamage(), 1);
  EXPECT_EQ(m_Town.nBarChanges, 0);  // not selected
  house.UpdateCompoundDamage(60000);
  // 60,000 ms is three intervals, which is the cap for damage.
  EXPECT_EQ(house.GetCompoundDamage(), 3);
  house.UpdateCompoundDamage(500000);
  EXPECT_EQ(house.GetCompoundDamage(), 3);
  // One animation was added at 20,000 ms and one at 60,000 ms.
  EXPECT_EQ(m_Town.compoundAnis.size(), 2u);
  // A repair clears category and compounding, not the type.
  house.ClearDamage();
  EXPECT_FALSE(house.IsDamaged());
  EXPECT_EQ(house.GetCompoundDamage(), 0);
  EXPECT_EQ(house.GetDamageType(), 1);

  // A level file may set the interval to 0: nothing compounds, nothing fails.
  SetLevel(19, 0, {{simtest::kTaxesCompound, 0}});
  house.SetDamage(HOUSEDAMAGE_PLUMBING, 1);
  house.UpdateCompoundDamage(100000);
  house.UpdateCompoundTaxes(100000);
  EXPECT_EQ(house.GetCompoundDamage(), 0);
  EXPECT_EQ(house.GetTaxCompound(), 0);
}

TEST_F(HouseTest, UpgradeLevelCountsLeadingActiveSlots) {
  CHouse house;
  house.Init(0, HOUSE_MODEL_1BR, 1);
  // The 1BR's slots hold upgrade IDs; slot 0 is 1 and slot 3 is 15. Indexes outside 0 to 3 give
  // nullptr.
  EXPECT_EQ(house.GetUpgrade(0)->GetID(), 1);
  EXPECT_EQ(house.GetUpgrade(3)->GetID(), 15);
  EXPECT_EQ(house.GetUpgrade(4), nullptr);
  EXPECT_EQ(house.GetUpgrade(-1), nullptr);
  // Slot 1 on its own does not count toward the level, because only an unbroken run from slot 0
  // does.
  house.SetUpgradeActive(1, true);
  EXPECT_EQ(house.GetUpgradeLevel(), 0);
  EXPECT_EQ(house.GetUpgradeLevelID(), 0);
  house.SetUpgradeActive(1, false);

  // Without the permit level every house stops at three upgrades.
  EXPECT_EQ(house.GetNextUpgradeValue(), 55000);
  EXPECT_EQ(house.GetNextUpgradeRent(0), 900);
  for (int i = 0; i < 3; i++) {
    EXPECT_TRUE(house.CanUpgradeAgain());
    // Returns 1 when it switches on the next slot and 0 when none can be added.
    EXPECT_EQ(house.IncUpgradeLevel(), 1);
  }
  EXPECT_EQ(house.GetUpgradeLevel(), 3);
  EXPECT_EQ(house.GetUpgradeLevelID(), 3);
  EXPECT_TRUE(house.AreUpgradesAtMax());
  EXPECT_FALSE(house.CanUpgradeAgain());
  EXPECT_EQ(house.IncUpgradeLevel(), 0);
  EXPECT_EQ(house.GetNextUpgradeValue(), 65000);  // the current value at the maximum
  EXPECT_EQ(house.GetNextUpgradeRent(0), 1650);

  // From the permit level on, the fourth needs a permit.
  SetLevel(999, 0);
  EXPECT_FALSE(house.AreUpgradesAtMax());
  EXPECT_FALSE(house.CanUpgradeAgain());
  house.SetHasPermit();
  EXPECT_TRUE(house.CanUpgradeAgain());
  EXPECT_EQ(house.IncUpgradeLevel(), 1);
  // The level ID is the ID of the highest active slot; slot 3 holds 15.
  EXPECT_EQ(house.GetUpgradeLevelID(), 15);
  EXPECT_EQ(house.GetValue(0), 70000);

  // Only the player's houses are upgraded; other models have no slots.
  CHouse town, bank;
  // Owner 0 is the town; its houses never offer an upgrade.
  town.Init(1, HOUSE_MODEL_3BR, 0);
  bank.Init(2, HOUSE_MODEL_BANK, 1);
  EXPECT_FALSE(town.CanUpgradeAgain());
  // A building's slots exist but hold ID 0, and nothing can be switched on.
  EXPECT_EQ(bank.GetUpgrade(0)->GetID(), 0);
  EXPECT_EQ(bank.IncUpgradeLevel(), 0);
}

TEST_F(HouseTest, InitOwnerAndRebuildReset) {
  CHouse house;
  // Before Init, a house has no plot, shown as -1.
  EXPECT_EQ(house.GetPlotIndex(), -1);
  // Init refuses plot -1, models outside 0 to 30 and owners other than 0 and 1.
  EXPECT_EQ(house.Init(-1, 1, 1), 0);
  EXPECT_EQ(house.Init(0, 31, 1), 0);
  EXPECT_EQ(house.Init(0, -1, 1), 0);
  EXPECT_EQ(house.Init(0, 1, 2), 0);
  ASSERT_EQ(house.Init(0, HOUSE_MODEL_4BR, 0), 1);
  house.SetTaxed();
  house.SetInspected();
  house.SetPaintColor(PAINTCOLOR_PINK);
  house.UpdateCompoundTaxes(0);
  // Update adds g_dwDeltaTime to the exist time.
  g_dwDeltaTime = 40;
  house.Update();
  EXPECT_EQ(house.GetExistTime(), 40u);
  // Owner 2 is refused and nothing changes.
  EXPECT_EQ(house.SetOwner(2), 0);
  EXPECT_EQ(house.SetOwner(0), 1);  // same owner: nothing reset
  EXPECT_TRUE(house.IsTaxed());
  // Changing the owner clears taxed, inspected and exist time but keeps the paint.
  EXPECT_EQ(house.SetOwner(1), 1);
  EXPECT_FALSE(house.IsTaxed());
  EXPECT_FALSE(house.IsInspected());
  EXPECT_EQ(house.GetExistTime(), 0u);
  EXPECT_EQ(house.GetPaintColor(), PAINTCOLOR_PINK);
  // A construction rebuilds the house: paint and the rest are gone.
  ASSERT_EQ(house.Init(0, HOUSE_MODEL_5BR, 1), 1);
  EXPECT_FALSE(house.IsPainted());
  // Init starts the house again with the new model's slots; the 5BR's slot 0 holds ID 13.
  EXPECT_EQ(house.GetUpgrade(0)->GetID(), 13);
}

TEST_F(HouseTest, RandomDamageAvoidsTheLastCategoryAndKeepsTheDiscardedDraw) {
  // The draws that follow come out as if the minor-or-major draw were made.
  Zep_Randomize(777);
  const int nCategory = Zep_GetRandom(1, 4);
  (void)Zep_GetRandom(0, 1);
  const int nNext = Zep_GetRandom(1, 1000000);
  Zep_Randomize(777);
  CHouse house;
  house.Init(0, HOUSE_MODEL_2BR, 1);
  ASSERT_EQ(house.SetRandomDamage(), 1);
  EXPECT_EQ(house.GetDamageCategory(), nCategory);
  // The damage type comes out as 1 whatever the discarded draw gave.
  EXPECT_EQ(house.GetDamageType(), 1);
  EXPECT_EQ(Zep_GetRandom(1, 1000000), nNext);
  EXPECT_EQ(house.SetRandomDamage(), 0);  // already damaged

  int nLast = house.GetDamageCategory();
  // Forty clear-and-damage rounds check that each category differs from the one before and stays
  // in 1 to 4.
  for (int i = 0; i < 40; i++) {
    house.ClearDamage();
    ASSERT_EQ(house.SetRandomDamage(), 1);
    EXPECT_NE(house.GetDamageCategory(), nLast);
    EXPECT_GE(house.GetDamageCategory(), 1);
    EXPECT_LE(house.GetDamageCategory(), 4);
    nLast = house.GetDamageCategory();
  }
  CHouse park;
  park.Init(1, HOUSE_MODEL_KIDPARK, 1);
  // A park never takes random damage.
  EXPECT_EQ(park.SetRandomDamage(), 0);
  EXPECT_STREQ(CHouse::GetDamageCategoryName(HOUSEDAMAGE_STRUCTURAL), "structural");
  // A category outside the known ones gives an empty name, not nullptr.
  EXPECT_STREQ(CHouse::GetDamageCategoryName(5), "");
  EXPECT_STREQ(CHouse::GetDamageTypeName(0), "minor");
}

TEST_F(HouseTest, ParkBecomesDirtyFirstAfterItsFirstTimeThenAfterTheInterval) {
  // The park first gets dirty after 60 s of exist time, and after that every 100 s.
  SetLevel(24, 0, {{simtest::kParkDirtyFirst, 60}, {simtest::kParkDirtyInterval, 100}});
  FakePlot plot(6);
  plot.house.Init(6, HOUSE_MODEL_ZENPARK, 1);
  // Exactly 60,000 ms does not count; the time must be past 60 s.
  plot.house.UpdateDirtyPark(&plot, 60000);
  EXPECT_TRUE(plot.states.empty());
  // Sub-state 5 holds the timer back; sub-state 2 lets it run.
  m_Links.nSubState = 5;
  plot.house.UpdateDirtyPark(&plot, 60001);
  EXPECT_TRUE(plot.states.empty());
  m_Links.nSubState = 2;
  m_Town.nSelected = 6;
  plot.house.UpdateDirtyPark(&plot, 60001);
  // State 14 is the dirty state the park asks of its plot.
  EXPECT_EQ(plot.states, std::vector<int>({14}));
  EXPECT_EQ(plot.house.GetDirtyParkCount(), 1);
  EXPECT_EQ(m_Town.nBarChanges, 1);

  // With nState put back to 0, the timer alone decides.
  plot.nState = 0;
  plot.house.UpdateDirtyPark(&plot, 99000);
  EXPECT_EQ(plot.states.size(), 1u);
  // The second dirtying comes at 100,001, not at 60 s plus 100 s.
  plot.house.UpdateDirtyPark(&plot, 100001);
  EXPECT_EQ(plot.states.size(), 2u);

  // A Garden Center keeps parks clean; only a park on its own plot counts.
  plot.nState = 0;
  m_Town.owned.insert(HOUSE_MODEL_GARDEN);
  plot.house.UpdateDirtyPark(&plot, 500000);
  CHouse other;
  other.Init(6, HOUSE_MODEL_ZENPARK, 1);
  m_Town.owned.clear();
  // The house has plot 6 but is not the plot's own house, so nothing happens even without the
  // Garden Center.
  other.UpdateDirtyPark(&plot, 500000);
  EXPECT_EQ(plot.states.size(), 2u);
}

TEST_F(HouseTest, ShopAsksForHelpKeepingItsProfitTimeUpToTheLevelsMaximum) {
  // Help is first wanted after 70 s, then every 240 s, at most twice in the level.
  SetLevel(22, 0, {{simtest::kHelpWantedFirst, 70}, {simtest::kHelpWantedInterval, 240}, {simtest::kHelpWantedMax, 2}});
  FakePlot plot(8);
  plot.house.Init(8, HOUSE_MODEL_FLORIST, 1);
  // A running profit job whose clock stands at 12,345 ms.
  plot.job.Init(8, JOBTYPE_PROFIT, 0, 30000, 0, false);
  plot.job.StartJob();
  plot.job.SetTime(12345);
  plot.house.UpdateHelpWanted(&plot, 70000);
  EXPECT_TRUE(plot.states.empty());
  plot.house.UpdateHelpWanted(&plot, 70001);
  // When help is wanted, the plot gets state 13, the house keeps the job's time, and the plot ends
  // the job.
  EXPECT_EQ(plot.states, std::vector<int>({13}));
  EXPECT_EQ(plot.house.GetJobSaveTime(), 12345u);
  EXPECT_EQ(plot.nTermJobs, 1);
  EXPECT_FALSE(plot.job.IsValid());

  // The second time waits the interval, not the first time.
  plot.nState = 0;
  plot.house.UpdateHelpWanted(&plot, 200000);
  EXPECT_EQ(plot.states.size(), 1u);
  // Owning a Business Center stops the request even though the interval has passed.
  m_Town.owned.insert(HOUSE_MODEL_BUSINESS);
  plot.house.UpdateHelpWanted(&plot, 240001);
  EXPECT_EQ(plot.states.size(), 1u);
  m_Town.owned.clear();
  plot.house.UpdateHelpWanted(&plot, 240001);
  EXPECT_EQ(plot.states.size(), 2u);
  // The level's maximum reached: never again.
  plot.nState = 0;
  // At the maximum, no time is long enough.
  plot.house.UpdateHelpWanted(&plot, 10000000);
  EXPECT_EQ(plot.states.size(), 2u);
  EXPECT_EQ(plot.house.GetHelpWantedCount(), 2);
}

TEST_F(HouseTest, RecordRoundTripsAndRefusesValuesOutOfRange) {
  CHouse house;
  house.Init(5, HOUSE_MODEL_3BR, 1);
  house.SetDamage(HOUSEDAMAGE_ELECTRICAL, 1);
  house.SetOfferInfo(123450, 0);
  house.SetTaxed();
  house.SetHasPermit();
  house.SetAppeal(-40);
  house.SetLotAppeal(12);
  house.SetPaintColor(PAINTCOLOR_BLUE);
  house.SetLandscaped(true);
  house.SetLightning();
  house.SetUpgradeActive(0, true);
  g_dwDeltaTime = 777;
  house.Update();

  // The buffer is one word longer than a record and filled with 0xAB, so a write past the end
  // would show.
  std::vector<BYTE> buf(4 * HOUSE_RECORD_WORDS + 4, 0xAB);
  BYTE* pEnd = house.Save(buf.data());
  // Save returns the cursor just past the 31 words it wrote.
  ASSERT_EQ(pEnd - buf.data(), 31 * 4);
  EXPECT_EQ(buf[31 * 4], 0xAB);
  // Reads word i as a signed little-endian 32-bit value, so negative fields such as appeal come
  // out as written.
  auto word = [&](int i) { return int32_t(ReadLE32(&buf[4 * i])); };
  EXPECT_EQ(word(0), 5);
  EXPECT_EQ(word(1), HOUSE_MODEL_3BR);
  EXPECT_EQ(word(3), HOUSEDAMAGE_ELECTRICAL);
  EXPECT_EQ(word(6), 123450);
  // Exist time is 777 because one Update ran with a delta of 777.
  EXPECT_EQ(word(8), 777);  // exist time before the compounding counts
  EXPECT_EQ(word(11), 1);
  EXPECT_EQ(word(15), -40);
  EXPECT_EQ(word(17), PAINTCOLOR_BLUE);
  EXPECT_EQ(word(23), 19);  // slot 0: Aquarium, active
  EXPECT_EQ(word(24), 1);

  CHouse back;
  // Load reads the same 31 words, and saving the result again gives identical bytes, trailing 0xAB
  // included.
  ASSERT_EQ(back.Load(buf.data()), buf.data() + 31 * 4);
  std::vector<BYTE> again(buf.size(), 0xAB);
  back.Save(again.data());
  EXPECT_EQ(again, buf);
  EXPECT_EQ(back.GetUpgradeLevel(), 1);
  EXPECT_TRUE(back.IsLightning());

  // A short buffer, a null cursor and values no game writes are refused.
  EXPECT_EQ(back.Load(buf.data(), buf.data() + 30 * 4), nullptr);
  EXPECT_EQ(back.Save(nullptr), nullptr);
  EXPECT_EQ(back.Load(nullptr), nullptr);
  struct Bad {
    int nWord, nValue;
  } bad[] = {{1, 31}, {2, 2}, {3, 5}, {9, 4}, {10, 6}, {15, 96}, {17, 6}, {23, 25}};
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.nWord);
    std::vector<BYTE> copy = buf;
    const uint32_t v = uint32_t(b.nValue);
    std::memcpy(&copy[4 * b.nWord], &v, 4);
    CHouse h;
    h.Init(1, HOUSE_MODEL_1BR, 1);
    EXPECT_EQ(h.Load(copy.data()), nullptr);
    // A refused load leaves the house without a plot even though it was set up on plot 1.
    EXPECT_EQ(h.GetPlotIndex(), -1);
  }
}

}  // namespace
