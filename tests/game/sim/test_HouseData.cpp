/*
 * Checks the static house table and the helpers that read it. Records, names and types are looked
 * up by model 0 to 30, and anything outside gives nullptr, 0 or an empty name. Value and rent
 * follow the prime and appeal rules, and the percentage helper works in single precision. Job
 * resource getters apply the Workshop and tutorial speed-ups and raise repair costs with compound
 * damage. Picture rectangles fall back to a default. HD_Setup swaps in names from loaded texts,
 * and those names stay in force for later tests, so the last test loads the English texts again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "SimTestEnv.h"
#include "game/app/GameUtils.h"
#include "game/sim/HouseData.h"

namespace {

using gwtest::GameTexts;

// A plot that only knows whether it is prime.
struct PrimePlot {
  // Fixed when the plot is built; IsPrime only reports it, so one struct covers the prime and the
  // plain case.
  bool bPrime;
  bool IsPrime() const { return bPrime; }
};

TEST(HouseData, RecordsByModel) {
  // The lookup takes the model number as the table index; 21 is the Refinery.
  const HouseData_struct* p = HD_GetDataStructFromModel(21);
  ASSERT_NE(nullptr, p);
  EXPECT_STREQ("Refinery", p->sName);
  EXPECT_STREQ("ZPS_HOUSE_NAME_REFINERY", p->sNameKey);
  EXPECT_STREQ("ZPS_HOUSE_NAME_PLURAL_REFINERY", p->sPluralNameKey);
  EXPECT_EQ(3000000, p->nValue[0]);
  EXPECT_EQ(500, p->nReturnedMaterials);
  ASSERT_NE(nullptr, HD_GetDataStructFromModel(22));
  EXPECT_STREQ("Business Center", HD_GetDataStructFromModel(22)->sName);
  // The table ends at model 30: 31 and negative models get nullptr from every record or name
  // lookup.
  EXPECT_EQ(nullptr, HD_GetDataStructFromModel(31));
  EXPECT_EQ(nullptr, HD_GetDataStructFromModel(-1));
  EXPECT_EQ(nullptr, HD_GetNameForModel(31));
  EXPECT_EQ(nullptr, HD_GetPluralNameForModel(-1));
  EXPECT_STREQ("Libraries", HD_GetPluralNameForModel(11));
  // The value and rent helpers answer 0 for a model outside the table instead of failing.
  EXPECT_EQ(0, HD_GetValueForModelEx(31, false));
  EXPECT_EQ(0, HD_GetRentForModelEx(-1, false, 10));

  // The empty plot has its value and nothing else.
  const HouseData_struct* pLot = HD_GetDataStructFromModel(0);
  ASSERT_NE(nullptr, pLot);
  EXPECT_EQ(25000, pLot->nValue[0]);
  HouseData_struct zero;
  memset(&zero, 0, sizeof(zero));
  // Compares every byte from nValue[1] to the end of the struct, padding included, with a zeroed
  // struct, so the lot's record holds only its base value.
  EXPECT_EQ(0, memcmp(&pLot->nValue[1], &zero.nValue[1], sizeof(zero) - offsetof(HouseData_struct, nValue[1])));

  // Types by model.
  const int types[31] = {0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 4, 4, 4, 4, 3, 3, 3, 3};
  for (int m = 0; m < 31; ++m) EXPECT_EQ(types[m], HD_GetTypeFromModel(m)) << m;
  EXPECT_EQ(0, HD_GetTypeFromModel(31));
  EXPECT_EQ(0, HD_GetTypeFromModel(-5));
  EXPECT_TRUE(HD_IsValidType(4));
  EXPECT_FALSE(HD_IsValidType(5));
}

TEST(HouseData, HouseNumbersByUpgradeLevel) {
  // The Villa's full record, and the Bungalow's minor repair above its major.
  const HouseData_struct* v = HD_GetDataStructFromModel(5);
  ASSERT_NE(nullptr, v);
  const int values[5] = {600000, 660000, 720000, 780000, 840000};
  const int rents[5] = {12000, 14400, 19200, 26400, 36000};
  EXPECT_EQ(0, memcmp(values, v->nValue, sizeof(values)));
  EXPECT_EQ(0, memcmp(rents, v->nRent, sizeof(rents)));
  EXPECT_EQ(30000, v->nPermit);
  EXPECT_EQ(4, v->Upgrade[3].nWorkers);
  EXPECT_EQ(18, v->Upgrade[3].nSeconds);
  EXPECT_EQ(960, v->Upgrade[3].nMaterials);
  EXPECT_EQ(360, v->Repair[1].nMaterials);
  EXPECT_EQ(7, v->Demolish.nWorkers);
  EXPECT_EQ(400, v->nReturnedMaterials);
  EXPECT_EQ(1200, v->Construct.nMaterials);
  EXPECT_EQ(125, v->Landscape.nMaterials);
  const HouseData_struct* b = HD_GetDataStructFromModel(1);
  // For model 1 the minor repair, Repair[0], costs more material than the major one, Repair[1].
  EXPECT_GT(b->Repair[0].nMaterials, b->Repair[1].nMaterials);
  EXPECT_EQ(211000, HD_GetDataStructFromModel(3)->nValue[4]);
}

TEST(HouseData, PrimeValueAndRentWithAppeal) {
  const PrimePlot prime{true}, plain{false};
  // Prime gives 120 %: 50,000 becomes 60,000 and model 6 goes from 1,200,000 to 1,440,000. A null
  // plot counts as not prime.
  EXPECT_EQ(60000, HD_GetValueForModel(&prime, 1));
  EXPECT_EQ(50000, HD_GetValueForModel(&plain, 1));
  EXPECT_EQ(50000, HD_GetValueForModel(nullptr, 1));
  EXPECT_EQ(1440000, HD_GetValueForModel(&prime, 6));
  EXPECT_EQ(900, HD_GetRentForModel(&prime, 1, 0));

  const struct {
    int nModel;
    bool bPrime;
    int nAppeal, nRent;
  } cases[] = {
      {1, false, 0, 750},      // appeal 0: no rounding to 25
      {1, false, 200, 1450},   // clamped to 95: 1462.5 -> 1450
      {1, false, -100, 25},    // clamped to -95: 37.5 -> 25
      {2, false, 10, 1650},    //
      {1, true, 10, 975},      // 900 x 110 % = 990 -> 975
      {3, false, -33, 2000},   // 2010 -> 2000
      {23, false, 50, 0},      // parks have no rent
  };
  for (const auto& c : cases) {
    const PrimePlot plot{c.bPrime};
    EXPECT_EQ(c.nRent, HD_GetRentForModel(&plot, c.nModel, c.nAppeal)) << c.nModel << " " << c.nAppeal;
  }
  // A null plot gives the plain rent, and the appeal is still clamped: 200 counts as 95, so the
  // result is 1,450.
  EXPECT_EQ(1450, HD_GetRentForModel(nullptr, 1, 200));
  // A plot whose IsPrime is not const, as a plain pointer.
  struct MutablePlot {
    bool IsPrime() { return true; }
  } mutablePlot;
  EXPECT_EQ(60000, HD_GetValueForModel(&mutablePlot, 1));
  EXPECT_EQ(900, HD_GetRentForModel(&mutablePlot, 1, 0));
}

TEST(HouseData, PercentagesAreSinglePrecision) {
  // Above 2^24 the float product differs from exact arithmetic
  // (16,777,219 x 120 % is 20,132,662 exactly).
  EXPECT_EQ(20132664, Utils_GetPercentageInMultiple(16777219, 120, 0));
  // 20,000,001 x 1.2 in float comes out as 24,000,000 with the third argument 0, so no multiple is
  // applied.
  EXPECT_EQ(24000000, Utils_GetPercentageInMultiple(20000001, 120, 0));
  // 99,999,999 x 120 % rounds in float and lands on a multiple of 100: 120,000,000.
  EXPECT_EQ(120000000, Utils_GetPercentageInMultiple(99999999, 120, 100));
  // At 100 % the input comes back exactly, even above 2^24 and even though it is not a multiple of
  // 100.
  EXPECT_EQ(16777219, Utils_GetPercentageInMultiple(16777219, 100, 100));
  // 360 x 160 % = 576, rounded down to a multiple of 5: 575.
  EXPECT_EQ(575, Utils_GetPercentageInMultiple(360, 160, 5));
  EXPECT_EQ(-37, Utils_GetPercentageInMultiple(-75, 50, 0));  // toward zero
}

TEST(HouseData, JobSpeedUpsAndCompoundDamage) {
  int w = 0, m = 0, s = 0;
  // Palace construction: 15 s, 12 with a Workshop, 7 on a tutorial level.
  ASSERT_EQ(1, HD_GetConstructJobResources(6, false, false, w, m, s));
  EXPECT_EQ(9, w);
  EXPECT_EQ(2500, m);
  EXPECT_EQ(15, s);
  HD_GetConstructJobResources(6, true, false, w, m, s);
  EXPECT_EQ(12, s);
  HD_GetConstructJobResources(6, true, true, w, m, s);
  EXPECT_EQ(7, s);
  HD_GetConstructJobResources(6, false, true, w, m, s);
  EXPECT_EQ(7, s);
  // Upgrades: 6 s there; the Workshop truncates (Modern step 1: 12 -> 9).
  ASSERT_EQ(1, HD_GetUpgradeJobResources(6, 3, true, true, w, m, s));
  EXPECT_EQ(6, s);
  EXPECT_EQ(2000, m);
  HD_GetUpgradeJobResources(4, 1, true, false, w, m, s);
  EXPECT_EQ(9, s);
  EXPECT_EQ(0, HD_GetUpgradeJobResources(4, 4, false, false, w, m, s));
  EXPECT_EQ(0, HD_GetUpgradeJobResources(4, -1, false, false, w, m, s));
  // Demolition of a building: 20 s, 16 with a Workshop.
  ASSERT_EQ(1, HD_GetDemolishJobResources(21, true, false, w, s));
  EXPECT_EQ(5, w);
  EXPECT_EQ(16, s);

  // Villa major repair by compound damage 0..3.
  const struct {
    int nCompound, nWorkers, nMaterials;
  } repairs[] = {{0, 6, 360}, {1, 6, 430}, {2, 6, 500}, {3, 7, 575}, {4, 6, 360}};
  for (const auto& c : repairs) {
    ASSERT_EQ(1, HD_GetRepairJobResources(5, 1, c.nCompound, false, false, w, m, s));
    EXPECT_EQ(c.nWorkers, w) << c.nCompound;
    EXPECT_EQ(c.nMaterials, m) << c.nCompound;
    EXPECT_EQ(12, s);
  }
  // A minor repair with both the Workshop and the tutorial also takes 7 s.
  HD_GetRepairJobResources(5, 0, 0, true, true, w, m, s);
  EXPECT_EQ(7, s);
  // Repair types are 0 and 1; type 2 is refused.
  EXPECT_EQ(0, HD_GetRepairJobResources(5, 2, 0, false, false, w, m, s));

  // Jobs without speed-ups, and failures leave the outputs alone.
  ASSERT_EQ(1, HD_GetInspectionJobResources(6, w, s));
  EXPECT_EQ(6, w);
  EXPECT_EQ(12, s);
  ASSERT_EQ(1, HD_GetPaintJobResources(5, w, m, s));
  EXPECT_EQ(4, w);
  EXPECT_EQ(120, m);
  EXPECT_EQ(10, s);
  ASSERT_EQ(1, HD_GetLandscapeJobResources(3, w, m, s));
  EXPECT_EQ(14, s);
  ASSERT_EQ(1, HD_GetCleanJobResources(26, w, s));
  EXPECT_EQ(4, w);
  EXPECT_EQ(10, s);
  ASSERT_EQ(1, HD_GetAssignJobResources(29, w, s));
  EXPECT_EQ(1, w);
  EXPECT_EQ(3, s);
  int nPrice = 0;
  ASSERT_EQ(1, HD_GetBuyPermitResources(4, nPrice));
  EXPECT_EQ(15000, nPrice);
  // Every output is set to -9 so the failing calls below can be shown to write nothing.
  w = m = s = nPrice = -9;
  EXPECT_EQ(0, HD_GetConstructJobResources(31, false, false, w, m, s));
  EXPECT_EQ(0, HD_GetRepairJobResources(-1, 0, 0, false, false, w, m, s));
  EXPECT_EQ(0, HD_GetDemolishJobResources(31, false, false, w, s));
  EXPECT_EQ(0, HD_GetInspectionJobResources(31, w, s));
  EXPECT_EQ(0, HD_GetPaintJobResources(31, w, m, s));
  EXPECT_EQ(0, HD_GetLandscapeJobResources(31, w, m, s));
  EXPECT_EQ(0, HD_GetCleanJobResources(31, w, s));
  EXPECT_EQ(0, HD_GetAssignJobResources(31, w, s));
  EXPECT_EQ(0, HD_GetBuyPermitResources(31, nPrice));
  EXPECT_EQ(-9, w + 0 * (m + s));
  EXPECT_EQ(-9, m);
  EXPECT_EQ(-9, s);
  EXPECT_EQ(-9, nPrice);
}

// Each case is model, width, height and adjustment; models 31 and -2 fall back to 132 x 112 x 15,
// the same as models 7 and 17.
TEST(HouseData, PictureRectangles) {
  const struct {
    int nModel, w, h, adjust;
  } cases[] = {{0, 108, 78, 34}, {6, 144, 142, 5}, {7, 132, 112, 15}, {8, 140, 100, 20},
               {17, 132, 112, 15}, {23, 122, 118, 3}, {30, 144, 132, 15}, {31, 132, 112, 15}, {-2, 132, 112, 15}};
  for (const auto& c : cases) {
    int w = 0, h = 0, a = 0;
    // The call returns 1 even for an unknown model.
    EXPECT_EQ(1, HD_GetModelRectInfo(c.nModel, w, h, a));
    EXPECT_EQ(c.w, w) << c.nModel;
    EXPECT_EQ(c.h, h) << c.nModel;
    EXPECT_EQ(c.adjust, a) << c.nModel;
  }
}

// GameTexts installs the given strings for its scope, and HD_Setup copies them over the defaults.
TEST(HouseData, SetupTakesLocalisedNamesBounded) {
  const std::string sLong(100, 'L');
  {
    GameTexts texts("[string]\nID=ZPS_HOUSE_NAME_1BR\nval=Cottage\n"
                   "[string]\nID=ZPS_HOUSE_NAME_PLURAL_1BR\nval=Cottages\n"
                   "[string]\nID=ZPS_HOUSE_NAME_2BR\nval=\n"
                   "[string]\nID=ZPS_HOUSE_NAME_PLURAL_CAFE\nval=" + sLong + "\n"
                   "[string]\nID=ZPS_TYPE_NAME_PARK\nval=Park\n"
                   "[string]\nID=ZPS_TYPE_NAME_PARK_PLURAL\nval=Parks\n");
    EXPECT_EQ(1, HD_Setup());
    EXPECT_STREQ("Cottage", HD_GetNameForModel(1));
    EXPECT_STREQ("Cottages", HD_GetPluralNameForModel(1));
    EXPECT_STREQ("Farmhouse", HD_GetNameForModel(2));  // empty text: the default stays
    EXPECT_STREQ("Villa", HD_GetNameForModel(5));      // no key: the default stays
    // A 100-character plural comes back cut to 63 characters.
    EXPECT_EQ(63u, strlen(HD_GetPluralNameForModel(30)));
    EXPECT_STREQ("Park", HD_GetHouseTypeName(4, false));
    EXPECT_STREQ("Parks", HD_GetHouseTypeName(4, true));
    // Only type 4 has a name loaded here; type 1, invalid type 5 and type -1 give an empty string.
    EXPECT_STREQ("", HD_GetHouseTypeName(1, false));
    EXPECT_STREQ("", HD_GetHouseTypeName(5, false));
    EXPECT_STREQ("", HD_GetHouseTypeName(-1, true));
  }
  // Later tests see the English names again.
  GameTexts english("[string]\nID=ZPS_HOUSE_NAME_1BR\nval=Bungalow\n"
                   "[string]\nID=ZPS_HOUSE_NAME_PLURAL_1BR\nval=Bungalows\n"
                   "[string]\nID=ZPS_HOUSE_NAME_PLURAL_CAFE\nval=Cafes\n");
  HD_Setup();
  EXPECT_STREQ("Bungalow", HD_GetNameForModel(1));
  EXPECT_STREQ("Cafes", HD_GetPluralNameForModel(30));
}

}  // namespace
