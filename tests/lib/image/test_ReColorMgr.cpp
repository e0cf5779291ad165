// The recolour manager: named recolours built from a "recolor.zif" fixture,
// the clamping of every key, chains of copies, lookups and ownership.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/image/ZepReColorMgr.h"
#include "lib/info/ZepInfo.h"

namespace {

// Each [recolor] section makes one named recolour of the given type, and lookups ignore case.
// Out-of-range keys test clamping. The sections at the end are dropped: a multi whose only member
// is unknown, one with no name, one with no type and one of an unknown type.
const char* const kFixture =
    "[recolor]\n"
    "name=Linear\n"
    "type=rangemap_linear\n"
    "fromlow=100 100 100\n"
    "fromhigh=200 200 200\n"
    "tolow=0 0 0\n"
    "tohigh=255 255 255\n"
    "[recolor]\n"
    "name=Raw\n"
    "type=RangeMap_Raw\n"
    "fromlow=0 0 -5\n"
    "fromhigh=2 0 0\n"
    "red=9 8 700\n"
    "green=5\n"
    "[recolor]\n"
    "name=Select\n"
    "type=rgbselect\n"
    "select=10 20 30\n"
    "color=255 128 -4\n"
    "[recolor]\n"
    "name=Clamped\n"
    "type=rgbselect\n"
    "select=100 0 0\n"
    "add=300 -300 5\n"
    "divisor=0\n"
    "[recolor]\n"
    "name=NoWeights\n"
    "type=rgbselect\n"
    "select=0 0 0\n"
    "[recolor]\n"
    "name=Chain\n"
    "type=multi\n"
    "recolor1=linear\n"
    "Recolor2 =Select\n"
    "recolor=Raw\n"
    "recolor3=Nowhere\n"
    "[recolor]\n"
    "name=Empty\n"
    "type=multi\n"
    "recolor1=Nowhere\n"
    "[recolor]\n"
    "type=rgbselect\n"
    "select=1 1 1\n"
    "[recolor]\n"
    "name=Untyped\n"
    "[recolor]\n"
    "name=Odd\n"
    "type=sparkle\n";

// The fixture is loaded before each test; Init is left to the tests so that the state before Init
// can be checked.
class ReColorMgrTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_info.LoadFromBuf(kFixture, (int)strlen(kFixture))); }
  void TearDown() override { m_mgr.Term(); }

  // A lookup of the wrong type answers null, so the ASSERT_NE checks stop the test instead of a
  // bad cast.
  const CDirectSurfReColorRangeMap* Map(const char* name) {
    CDirectSurfReColor* s = m_mgr.GetReColor(name);
    if (!s || s->m_nType != RECOLOR_TYPE_RANGEMAP) return nullptr;
    return static_cast<CDirectSurfReColorRangeMap*>(s);
  }
  const CDirectSurfReColorRGBSelect* Select(const char* name) {
    CDirectSurfReColor* s = m_mgr.GetReColor(name);
    if (!s || s->m_nType != RECOLOR_TYPE_RGBSELECT) return nullptr;
    return static_cast<CDirectSurfReColorRGBSelect*>(s);
  }
  // This counts the list of created steps, which owns every recolour the manager made and which
  // Term empties.
  int Count() const {
    int n = 0;
    for (CZepUserReColorElem* e = m_mgr.GetUserReColorList().GetFirst(); e; e = e->Next()) n++;
    return n;
  }

  CZepInfo m_info;
  CZepReColorMgr m_mgr;
};

TEST_F(ReColorMgrTest, RangeMaps) {
  EXPECT_EQ(m_mgr.GetReColor("Linear"), nullptr);  // not initialised yet
  ASSERT_EQ(m_mgr.Init(&m_info), 1);

  const CDirectSurfReColorRangeMap* lin = Map("LINEAR");
  ASSERT_NE(lin, nullptr);
  // Inside 100..200 each channel maps linearly onto 0..255, truncated: 150 gives 50 * 255 / 100 =
  // 127.5, so 127. Outside the bounds the map is the identity.
  for (int c : {RECOLOR_RED, RECOLOR_GREEN, RECOLOR_BLUE}) {
    const BYTE* map = lin->m_Map.m_abyMap[c];
    EXPECT_EQ(lin->m_Map.m_abyLow[c], 100);
    EXPECT_EQ(lin->m_Map.m_abyHigh[c], 200);
    EXPECT_EQ(map[100], 0);
    EXPECT_EQ(map[150], 127);
    EXPECT_EQ(map[200], 255);
    EXPECT_EQ(map[99], 99);
    EXPECT_EQ(map[201], 201);
    EXPECT_EQ(map[0], 0);
    EXPECT_EQ(map[255], 255);
  }

  // For raw maps, each colour key lists the outputs for the indices from low to high: red 9 8 700
  // fills 0, 1 and 2. Green has low and high both 0, so only index 0 takes 5.
  const CDirectSurfReColorRangeMap* raw = Map("raw");
  ASSERT_NE(raw, nullptr);
  EXPECT_EQ(raw->m_Map.m_abyLow[RECOLOR_BLUE], 0);  // -5 clamped
  EXPECT_EQ(raw->m_Map.m_abyMap[RECOLOR_RED][0], 9);
  EXPECT_EQ(raw->m_Map.m_abyMap[RECOLOR_RED][1], 8);
  EXPECT_EQ(raw->m_Map.m_abyMap[RECOLOR_RED][2], 255);  // 700 clamped
  EXPECT_EQ(raw->m_Map.m_abyMap[RECOLOR_RED][3], 3);    // outside the bounds: identity
  EXPECT_EQ(raw->m_Map.m_abyMap[RECOLOR_GREEN][0], 5);
  EXPECT_EQ(raw->m_Map.m_abyMap[RECOLOR_GREEN][1], 1);
  EXPECT_EQ(raw->m_Map.m_abyMap[RECOLOR_BLUE][0], 0);  // key missing: 0
}

TEST_F(ReColorMgrTest, RGBSelectClamps) {
  ASSERT_EQ(m_mgr.Init(&m_info), 1);
  const CDirectSurfReColorRGBSelect* sel = Select("select");
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(sel->m_abyWeight[RECOLOR_RED], 10);
  EXPECT_EQ(sel->m_abyWeight[RECOLOR_GREEN], 20);
  EXPECT_EQ(sel->m_abyWeight[RECOLOR_BLUE], 30);
  // Here 10 + 20 + 30 = 60. The blue target of -4 is clamped to 0.
  EXPECT_EQ(sel->m_wDivisor, 60);  // no divisor: the sum of the weights
  EXPECT_EQ(sel->m_abyTarget[RECOLOR_RED], 255);
  EXPECT_EQ(sel->m_abyTarget[RECOLOR_GREEN], 128);
  EXPECT_EQ(sel->m_abyTarget[RECOLOR_BLUE], 0);
  EXPECT_EQ(sel->m_anAdd[RECOLOR_RED], 0);  // no add

  const CDirectSurfReColorRGBSelect* cl = Select("Clamped");
  ASSERT_NE(cl, nullptr);
  // A weight of 100 is clamped to 63, a divisor of 0 becomes 1, and the adds are kept within
  // -255..255.
  EXPECT_EQ(cl->m_abyWeight[RECOLOR_RED], 63);
  EXPECT_EQ(cl->m_wDivisor, 1);
  EXPECT_EQ(cl->m_anAdd[RECOLOR_RED], 255);
  EXPECT_EQ(cl->m_anAdd[RECOLOR_GREEN], -255);
  EXPECT_EQ(cl->m_anAdd[RECOLOR_BLUE], 5);

  const CDirectSurfReColorRGBSelect* none = Select("NoWeights");
  ASSERT_NE(none, nullptr);
  // The weights sum to 0, which would otherwise give a divisor of 0.
  EXPECT_EQ(none->m_wDivisor, 1);  // never 0
}

TEST_F(ReColorMgrTest, MultiChainsCopiesAndTermFreesEachStepOnce) {
  ASSERT_EQ(m_mgr.Init(&m_info), 1);
  CDirectSurfReColor* chain = m_mgr.GetReColor("chain");
  ASSERT_NE(chain, nullptr);
  // recolor1 and "Recolor2 " count; a bare "recolor" and unknown names do not.
  ASSERT_NE(chain->m_pNext, nullptr);
  EXPECT_EQ(chain->m_pNext->m_pNext, nullptr);
  ASSERT_EQ(chain->m_nType, RECOLOR_TYPE_RANGEMAP);
  ASSERT_EQ(chain->m_pNext->m_nType, RECOLOR_TYPE_RGBSELECT);
  // Copies, not the singles themselves, with the same contents.
  EXPECT_NE(chain, m_mgr.GetReColor("Linear"));
  EXPECT_NE(chain->m_pNext, m_mgr.GetReColor("Select"));
  EXPECT_EQ(0, memcmp(&static_cast<CDirectSurfReColorRangeMap*>(chain)->m_Map, &Map("Linear")->m_Map,
                      sizeof(CDirectSurfReColorComplexRangeMapColor)));
  // The copied select step keeps Select's divisor, 60.
  EXPECT_EQ(static_cast<CDirectSurfReColorRGBSelect*>(chain->m_pNext)->m_wDivisor, 60);
  // The singles keep their own links clear.
  EXPECT_EQ(m_mgr.GetReColor("Linear")->m_pNext, nullptr);

  EXPECT_EQ(m_mgr.GetReColor("Empty"), nullptr);    // no member found: dropped
  EXPECT_EQ(m_mgr.GetReColor("Untyped"), nullptr);  // no type
  EXPECT_EQ(m_mgr.GetReColor("Odd"), nullptr);      // unknown type

  // Five singles (the nameless one is passed over) and two copies, each
  // owned once by the created-steps list.
  EXPECT_EQ(Count(), 7);
  for (CDirectSurfReColor* s = chain; s; s = s->m_pNext)
    EXPECT_NE(m_mgr.GetUserReColorList().FindByReColor(s), nullptr);

  // The 0 return and the unchanged count show that nothing was built twice.
  EXPECT_EQ(m_mgr.Init(&m_info), 0);  // a second Init changes nothing
  EXPECT_EQ(Count(), 7);

  // Term answers nonzero even when run a second time on an empty manager.
  EXPECT_NE(m_mgr.Term(), 0);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(m_mgr.GetReColor("chain"), nullptr);
  EXPECT_NE(m_mgr.Term(), 0);
  // Init may run again after Term.
  EXPECT_EQ(m_mgr.Init(&m_info), 1);
  EXPECT_EQ(Count(), 7);
}

TEST_F(ReColorMgrTest, LaterElementsHideEarlierOnesOfTheSameName) {
  const char* more =
      "[recolor]\nname=linear\ntype=rgbselect\nselect=1 2 3\n"
      "[recolor]\nname=M\ntype=multi\nrecolor1=chain\n";
  // The chain is still found below, so loading a second buffer adds to the fixture's sections
  // rather than replacing them.
  ASSERT_TRUE(m_info.LoadFromBuf(more, (int)strlen(more)));
  ASSERT_EQ(m_mgr.Init(&m_info), 1);
  ASSERT_NE(Select("Linear"), nullptr);
  // The divisor 6 is 1 + 2 + 3, from the later "linear" section, which wins the lookup.
  EXPECT_EQ(Select("Linear")->m_wDivisor, 6);
  // The earlier chain was built from the range map; a multi naming a multi
  // takes only its first step.
  CDirectSurfReColor* chain = m_mgr.GetReColor("chain");
  ASSERT_NE(chain, nullptr);
  CDirectSurfReColor* m = m_mgr.GetReColor("m");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->m_nType, chain->m_nType);
  EXPECT_EQ(m->m_pNext, nullptr);
}

TEST(ReColorMgr, EmptyStoresAndOwnSteps) {
  CZepReColorMgr mgr;
  // A null info store still counts as a successful Init; the [colors] section after Term is not
  // read as a recolour.
  EXPECT_EQ(mgr.Init(nullptr), 1);
  EXPECT_TRUE(mgr.IsValid());
  EXPECT_EQ(mgr.GetReColor("x"), nullptr);
  EXPECT_EQ(mgr.GetReColor(nullptr), nullptr);
  mgr.Term();
  CZepInfo info;
  const char* other = "[colors]\nname=x\n";
  info.LoadFromBuf(other, (int)strlen(other));
  EXPECT_EQ(mgr.Init(&info), 1);
  EXPECT_EQ(mgr.GetUserReColorList().GetFirst(), nullptr);

  // Steps made directly belong to the manager until freed.
  EXPECT_EQ(mgr.CreateReColor(2), nullptr);
  CDirectSurfReColor* map = mgr.CreateReColor(RECOLOR_TYPE_RANGEMAP);
  CDirectSurfReColor* sel = mgr.CreateReColor(RECOLOR_TYPE_RGBSELECT);
  ASSERT_NE(map, nullptr);
  ASSERT_NE(sel, nullptr);
  EXPECT_EQ(static_cast<CDirectSurfReColorRGBSelect*>(sel)->m_wDivisor, 1);
  const auto& m = static_cast<CDirectSurfReColorRangeMap*>(map)->m_Map;
  // A fresh range map spans 0..255 with the identity map; a fresh select divides by 1.
  EXPECT_EQ(m.m_abyHigh[RECOLOR_GREEN], 255);
  EXPECT_EQ(m.m_abyMap[RECOLOR_BLUE][77], 77);
  map->m_pNext = sel;
  // The copy has the same contents but a cleared link, even though map is linked to sel here.
  CDirectSurfReColor* copy = mgr.CloneDirectSurfReColor(map);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_pNext, nullptr);
  EXPECT_EQ(mgr.CloneDirectSurfReColor(nullptr), nullptr);

  CDirectSurfReColorRGBSelect foreign;
  // FreeReColor only frees steps found in the created-steps list, so an object on the stack is
  // passed over.
  mgr.FreeReColor(&foreign);  // not ours: left alone
  mgr.FreeReColor(copy);
  EXPECT_EQ(mgr.GetUserReColorList().FindByReColor(copy), nullptr);
  EXPECT_NE(mgr.GetUserReColorList().FindByReColor(map), nullptr);
  // map and sel go with Term (run by the destructor).
}

TEST(ReColorMgr, ComputeRangeMapFromColours) {
  CDirectSurfReColorRangeMap step;
  // The two bounds are swapped before use, so red runs from 10 to 50.
  step.m_Map.m_abyLow[RECOLOR_RED] = 50;  // bounds given high first still work
  step.m_Map.m_abyHigh[RECOLOR_RED] = 10;
  step.m_Map.m_abyLow[RECOLOR_GREEN] = step.m_Map.m_abyHigh[RECOLOR_GREEN] = 40;
  // red 200 -> 100 (falling), green 7 -> 9, blue 0 -> 255
  CZepReColorMgr::ComputeReColorRangeMapFromLowHighRGB(&step, RGB(200, 7, 0), RGB(100, 9, 255));
  EXPECT_EQ(step.m_Map.m_abyMap[RECOLOR_RED][10], 200);
  // At index 30, half way from 10 to 50, the falling red gives 200 - 100 / 2 = 150. Index 51 lies
  // outside the bounds and keeps the identity.
  EXPECT_EQ(step.m_Map.m_abyMap[RECOLOR_RED][30], 150);
  EXPECT_EQ(step.m_Map.m_abyMap[RECOLOR_RED][50], 100);
  EXPECT_EQ(step.m_Map.m_abyMap[RECOLOR_RED][51], 51);
  // When low equals high, the one index takes the low colour.
  EXPECT_EQ(step.m_Map.m_abyMap[RECOLOR_GREEN][40], 7);  // one-value range
  // Blue keeps its default bounds 0..255, and 0 to 255 over them gives the identity.
  EXPECT_EQ(step.m_Map.m_abyMap[RECOLOR_BLUE][128], 128);
  EXPECT_EQ(step.m_Map.m_abyMap[RECOLOR_BLUE][255], 255);
  // A null step and a step that is not a range map are both ignored.
  CZepReColorMgr::ComputeReColorRangeMapFromLowHighRGB(nullptr, 0, 0);
  CDirectSurfReColorRGBSelect sel;
  CZepReColorMgr::ComputeReColorRangeMapFromLowHighRGB(&sel, 0, 0);  // not a map: nothing
}

}  // namespace
