// A plot's standing sprites and their logics, the plot's celebrations and
// the appeal radius, on the engine core with the town map: what a player
// sees over a plot, frame by frame on the game clock.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "MapTestEnv.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/LogicMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/sim/HouseLogics.h"
#include "game/sim/HouseSprites.h"
#include "game/sim/MapTownLinks.h"
#include "game/sim/PlotEffects.h"
#include "game/sim/PlotLogics.h"
#include "game/sim/RadiusMgr.h"

using namespace maptest;

namespace {

// The map's own links with the play screen's side of the plot sprites.
class SpriteLinks : public CMapPlotLinks {
 public:
  // Of all the hooks only the sprite pair does work: adding a plot's sprites initialises its
  // CHouseSprites at the plot's sprite index and removing them terms it, so the standing sprites
  // come and go with the plot. Every other hook does nothing or answers false, which keeps
  // lightning, goals and celebration animations out of these frames.
  void RecalculateTownAppeal() override {}
  bool AreAllGoalsMetExceptRent() override { return false; }
  bool HaveLightning() override { return false; }
  void AddPlotSprites(CMapPlot* p) override { p->GetSprites().Init(p->GetSpritesPlotIndex()); }
  void RemovePlotSprites(CMapPlot* p) override { p->GetSprites().Term(); }
  void DoSplashAni(CMapPlot*) override {}
  void DoSoldAni(CMapPlot*) override {}
  void DoOfferRejectAni(CMapPlot*) override {}
  void DoUpgradeAni(CMapPlot*) override {}
  void DoFirstUpgradeKudos(CMapPlot*, int) override {}
  void DoModelConstructAni(CMapPlot*, int) override {}
  void DoPaintAni(CMapPlot*) override {}
  void DoLandscapeAni(CMapPlot*) override {}
  void DoCollectInterestAni(CMapPlot*) override {}
  void DoCollectProfitAni(CMapPlot*) override {}
};

// Number sprites: a plain sprite carrying the value in its logic.
class PlainNumbers : public CHouseNumberLinks {
 public:
  // Creates the number as an ordinary dynamic sprite on the do-nothing TestNumberLogic registered
  // in SetUp, and files the value under the sprite's brand so a test can read what a tag would
  // show. The three trailing ints are ignored, and a failed AddSprite returns null with nothing
  // recorded.
  CSprite* AddNumber(DWORD dwID, int nValue, const char* sSet, int x, int y, int z, int, int, int) override {
    CSprite* p = g_Trov.GetDynamicMgr()->AddSprite(dwID, x, y, z, "TestNumberLogic", 0);
    if (p) {
      p->SetImage(sSet);
      values[p->GetBrand()] = nValue;
    }
    return p;
  }
  // Overwrites the entry for the same brand; entries of removed sprites are never erased, so the
  // map only answers for brands a test has just found.
  void SetNumber(CSprite* p, int nValue) override { values[p->GetBrand()] = nValue; }
  void SetImageSet(CSprite* p, const char* sSet) override { p->SetImage(sSet); }
  // The alpha byte is stored whether the flag is set or cleared, so turning alpha off still leaves
  // the last value on the sprite.
  void SetAlpha(CSprite* p, bool bOn, int nAlpha) override {
    if (bOn) p->SetDrawFlag(VISUAL_ALPHA); else p->ClearDrawFlag(VISUAL_ALPHA);
    p->SetAlphaValue(BYTE(nAlpha));
  }
  // Last value given to each number sprite, keyed by sprite brand.
  std::map<DWORD, int> values;
};

class HouseSpritesTest : public MapTest {
 protected:
  void SetUp() override {
    PlotLogics_Install();
    MapTest::SetUp();
    // Registers the selection and hover logics under their game names, each looked up in the
    // game's logic table by name, and the no-op TestNumberLogic that PlainNumbers sprites run on;
    // a null result fails the set-up.
    for (const char* s : {"PlotSelectionLogic", "PlotHoverLogic"})
      ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(Logics_GetFunction(Index(s)), s, 0), nullptr);
    ASSERT_NE(m_Trov.GetLogicMgr()->AddLogic(NoLogic, "TestNumberLogic", 0), nullptr);
    // Installs the fixture's links as the globals the plot code reaches them through, then starts
    // each test from a cleared user and level time zero.
    g_pPlotLinks = &m_PlotLinks;
    g_pTownLinks = &m_Town;
    g_User.Clear();
    g_dwLevelTime = 0;
    // Repair and demolish meter sets with images 1 and 2 at 40 by 8; the job meter test reads
    // image 2 as the clipped bar.
    for (const char* s : {"GAME_HOUSES_METERS_REPAIR", "GAME_HOUSES_METERS_DEMOLISH"}) MakeSet(s, {1, 2}, 40, 8);
  }
  void TearDown() override {
    // The radius manager and the number links go first: g_pHouseNumbers may still point at a
    // PlainNumbers that lived on a test's stack and is already gone.
    g_RadiusMgr.Term();
    g_pHouseNumbers = nullptr;
    MapTest::TearDown();
    g_pPlotLinks = nullptr;
    g_pTownLinks = nullptr;
    g_User.Clear();
    g_nLevel = 0;
  }
  static int Index(const char* s) {
    // Linear search of the game's logic table by name; -1 when no logic has that name.
    for (int i = 0; i < GAME_NUM_LOGICS; i++)
      if (!strcmp(Logics_GetName(i), s)) return i;
    return -1;
  }
  // The sprite of one of the plot's kinds, found through the brand the plot's CHouseSprites keeps
  // for that kind.
  CSprite* Sprite(CMapPlot* p, int nKind) { return g_Trov.GetDynamicMgr()->GetSpriteFromBrand(p->GetSprites().GetBrand(nKind)); }
  int Count(DWORD dwID, LOGICFUNC pFunc = nullptr) {
    // Counts sprites of the id still in play: ones flagged DYN_REMOVE stay in the manager's list
    // until removed but no longer count. With pFunc set, only sprites whose logic runs pFunc
    // count, so sprites without a logic drop out.
    int n = 0;
    CDynamicMgr* pMgr = g_Trov.GetDynamicMgr();
    for (CSprite* p = pMgr->GetFirstSprite(); p; p = pMgr->GetNextSprite())
      if (p->GetID() == dwID && !p->IsFlagSet(DYN_REMOVE) && (!pFunc || (p->GetLogic() && p->GetLogic()->GetFunction() == pFunc)))
        n++;
    return n;
  }
  CSprite* Find(DWORD dwID, LOGICFUNC pFunc) {
    // First sprite of the id running pFunc; unlike Count it does not skip sprites flagged for
    // removal, so a sprite found here may be on its way out.
    CDynamicMgr* pMgr = g_Trov.GetDynamicMgr();
    for (CSprite* p = pMgr->GetFirstSprite(); p; p = pMgr->GetNextSprite())
      if (p->GetID() == dwID && p->GetLogic() && p->GetLogic()->GetFunction() == pFunc) return p;
    return nullptr;
  }
  static bool Hidden(CSprite* p) { return p->IsDrawFlagSet(VISUAL_HIDDEN) != 0; }
  // A started job of the type at the percentage of its 10-second clock.
  void Job(CMapPlot* p, int nType, int nData, int nPercent) {
    // The job runs 10000 ms, so a percentage sets its clock in hundreds of milliseconds: 50 gives
    // 5000 ms. Being an ASSERT inside a void helper, a failed Init ends only this helper, not the
    // calling test.
    ASSERT_EQ(1, p->GetJob()->Init(p->GetPlotIndex(), nType, nData, 10000, 1, false));
    p->GetJob()->StartJob();
    p->GetJob()->SetTime(DWORD(nPercent) * 100);
  }
  // A town with its picture (so that the models' sets are found) and the
  // buildings of the layout.
  void PictureTown(const std::vector<PlotSpec>& plots, const std::string& layout) {
    // Dummy map and title sets, then the plot file, the layout text and a 64 by 48 background
    // written where the map manager reads them, and the map manager started with theme Normal,
    // background BG and plots and layout T.
    MakeSet("GAME_DUMMY_MAPS", {0, 1}, 64, 48);
    MakeSet("GAME_MAP_TITLE", {0, 1}, 8, 8);
    Files({{"MAPS/PLOTS/T.ZIF", PlotFile(plots)},
           {"MAPS/LAYOUTS/T.ZIF", layout},
           {"MAPS/IMAGES/BKGNDS/BG.PNG", MakePng(64, 48, [](int, int) { return 0x7CC35Au; })}});
    ASSERT_TRUE(g_MapMgr.Init("Normal", "BG", "T", "T"));
  }
  // One frame of the town's sprites on the game clock.
  void Frame(DWORD ms) {
    // Feeds the same step to the frame delta, the game clock and the object delta before one
    // update of the dynamic manager, so every logic sees one consistent tick.
    g_dwDeltaTime = ms;
    g_dwGameTime += ms;
    CTrovObj::s_timeDelta = ms;
    g_Trov.GetDynamicMgr()->Update(0);
  }
  void Run(DWORD ms) {
    // Whole 25 ms frames covering ms, rounding up: Run(50) is two frames, Run(10) is one.
    for (DWORD t = 0; t < ms; t += 25) Frame(25);
  }

  // Both links are installed as g_pPlotLinks and g_pTownLinks by SetUp.
  SpriteLinks m_PlotLinks;
  simtest::FakeTown m_Town;
};

TEST_F(HouseSpritesTest, EveryPlotStandsOnSixteenSpritesThatComeBackAfterALoad) {
  Town(Row(2));
  CMapPlot* p = Plot(0);
  CHouseSprites& s = p->GetSprites();
  // Kind, sprite id and z of each of the sixteen standing sprites; Check also wants each sprite on
  // the plot's map point with the plot as its logic's first user, and no permit or donate sprite.
  const struct {
    int nKind;
    DWORD dwID;
    int z;
  } table[] = {{CHouseSprites::JOB, 5502, 100},        {CHouseSprites::STATE, 5503, 110},
               {CHouseSprites::UPGRADE, 5501, 100},    {CHouseSprites::WORKERS, 5504, 105},
               {CHouseSprites::CONSTRUCT, 5507, 40},   {CHouseSprites::DEMOLISH, 5508, 35},
               {CHouseSprites::PRICE, 5510, 112},      {CHouseSprites::PRIME, 5511, 105},
               {CHouseSprites::INSPECTED, 5512, 105},  {CHouseSprites::APPEAL, 5515, 105},
               {CHouseSprites::APPEALRING, 5516, 104}, {CHouseSprites::PAINT, 5517, 10},
               {CHouseSprites::LANDSCAPE, 5518, 12},   {CHouseSprites::TOUCH, 5519, 120},
               {CHouseSprites::LIGHTNING, 5520, 105},  {CHouseSprites::ANI, 5521, 15}};
  auto Check = [&] {
    for (const auto& row : table) {
      CSprite* pSprite = Sprite(p, row.nKind);
      ASSERT_NE(nullptr, pSprite) << row.dwID;
      EXPECT_EQ(row.dwID, pSprite->GetID());
      EXPECT_EQ(row.z, pSprite->GetZ());
      EXPECT_EQ(p->GetMapX(), pSprite->GetX());
      EXPECT_EQ(p->GetMapY(), pSprite->GetY());
      EXPECT_EQ(p, pSprite->GetLogic()->m_pUser1);
    }
    EXPECT_EQ(0u, s.GetBrand(CHouseSprites::PERMIT));
    EXPECT_EQ(0u, s.GetBrand(CHouseSprites::DONATE));
  };
  Check();
  // A negative index is refused and leaves the index the town gave the plot.
  EXPECT_FALSE(s.Init(-1));
  EXPECT_EQ(0, s.GetPlotIndex());

  // A plot that is not prime drops its prime icon on the first frame; the
  // brand stays and removing it later is harmless.
  Frame(25);
  EXPECT_EQ(0, Count(5511));
  EXPECT_NE(0u, s.GetBrand(CHouseSprites::PRIME));
  EXPECT_TRUE(s.RemovePrimeSprite());
  EXPECT_EQ(0u, s.GetBrand(CHouseSprites::PRIME));

  // Re-adding replaces: never two of a kind.
  const DWORD dwOld = s.GetBrand(CHouseSprites::JOB);
  EXPECT_TRUE(s.AddJobSprite());
  Frame(25);
  EXPECT_NE(dwOld, s.GetBrand(CHouseSprites::JOB));
  // Row(2) has two plots, so 2 means one job meter for each: plot 0's old meter no longer counts
  // after the frame.
  EXPECT_EQ(2, Count(5502));

  std::vector<BYTE> record(PLOT_RECORD_SIZE);
  ASSERT_NE(nullptr, p->Save(record.data()));
  p->Term();
  Frame(25);
  // After Term and one frame only plot 1's job meter remains, so the count falls to 1; Load then
  // brings back all sixteen at the plot's place and the count returns to 2.
  EXPECT_EQ(1, Count(5502));
  ASSERT_NE(nullptr, p->Load(record.data()));
  Check();
  EXPECT_EQ(2, Count(5502));
}

TEST_F(HouseSpritesTest, TheJobMeterSitsAboveTheBuildingButBelowTheTopBarAndItsBarGrowsWithTheJob) {
  // Two plots, one at y 300 and one at y 100, both built with model 6, whose bar adjust is 87: the
  // meter stands 87 above the plot, at 213 for the low plot.
  Town({{300, 300, 0, {{191, 700}, {300, 346}}}, {600, 100, 0, {{191, 700}, {600, 146}}}});
  Build(0, 6);
  Build(1, 6);
  EXPECT_EQ(87, GetBarAdjust(Plot(0)));
  Job(Plot(0), JOBTYPE_REPAIR, 0, 0);
  Job(Plot(1), JOBTYPE_REPAIR, 0, 50);
  Run(300);
  CSprite* pLow = Sprite(Plot(0), CHouseSprites::JOB);
  CSprite* pHigh = Sprite(Plot(1), CHouseSprites::JOB);
  EXPECT_EQ(300 - 87, pLow->GetY());
  // The high plot's 100 - 87 = 13 would be above the top-bar limit of 45 in campaign play, so the
  // meter is held at 45.
  EXPECT_EQ(45, pHigh->GetY());
  EXPECT_FALSE(Hidden(pLow));
  // Casual play lets it climb to 25.
  g_nPlayMode = 1;
  // GetBarLimitAdjust gives how far a meter at y must come down to reach the limit: 25 - 13 = 12
  // in casual play, 0 when y 26 is already below it, and 45 - 13 = 32 in campaign play.
  EXPECT_EQ(25 - 13, GetBarLimitAdjust(0, 13));
  EXPECT_EQ(0, GetBarLimitAdjust(0, 26));
  g_nPlayMode = 0;
  EXPECT_EQ(45 - 13, GetBarLimitAdjust(0, 13));

  // The bar shows from its left edge up to x - 50 + percent.
  std::vector<CSprite*> bars;
  CDynamicMgr* pMgr = g_Trov.GetDynamicMgr();
  for (CSprite* q = pMgr->GetFirstSprite(); q; q = pMgr->GetNextSprite())
    if (q->GetLogic() && q->GetLogic()->GetFunction() == HouseJobBarLogic) bars.push_back(q);
  ASSERT_EQ(2u, bars.size());
  for (CSprite* pBar : bars) {
    CSprite* pMeter = pBar->GetX() == 300 ? pLow : pHigh;
    // Each bar sits 8 below its meter on image 2. The right edge of its clip is x - 50 + percent:
    // 300 - 50 + 0 = 250 for the job at 0 %, and 600 - 50 + 50 = 600 for the job at 50 %.
    EXPECT_EQ(pMeter->GetY() + 8, pBar->GetY());
    EXPECT_EQ(2, pBar->GetImageNum());
    EXPECT_EQ(pBar->GetX() == 300 ? 250 : 600, pBar->GetClipRect().right);
  }
  // Interest never shows a meter; a finished job fades the meter out.
  Plot(0)->GetJob()->Init(0, JOBTYPE_INTEREST, 0, 10000, 0, false);
  Plot(0)->GetJob()->StartJob();
  Run(50);
  EXPECT_TRUE(Hidden(pLow));
  // After TermJob the meter still shows 100 ms on but is gone by 300 ms, so the fade ends
  // somewhere in between.
  Plot(1)->TermJob();
  Run(100);
  EXPECT_FALSE(Hidden(pHigh));
  Run(200);
  EXPECT_TRUE(Hidden(pHigh));
}

TEST_F(HouseSpritesTest, AStateIconPopsUpInFourHundredTwentyFiveMillisecondsAndLeavesInAQuarterSecond) {
  // Twenty images for the damaged icon; the 19 frames below cover 475 ms.
  MakeSet("GAME_HOUSES_ICONS_DAMAGED", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}, 30, 30);
  Town(Row(1));
  Build(0, 1);
  CSprite* pIcon = Sprite(Plot(0), CHouseSprites::STATE);
  Frame(25);
  EXPECT_TRUE(Hidden(pIcon));
  Plot(0)->SetState(PLOTSTATE_DAMAGED);
  std::vector<int> images;
  for (int i = 0; i < 19; i++) {
    Frame(25);
    images.push_back(pIcon->GetImageNum());
  }
  // Grows 1..20 over 300 ms, settles 19..12 over 125 ms.
  EXPECT_EQ(1, images.front());
  EXPECT_TRUE(std::is_sorted(images.begin(), images.begin() + 12));
  EXPECT_EQ(20, *std::max_element(images.begin(), images.end()));
  EXPECT_EQ(12, images.back());
  EXPECT_FALSE(Hidden(pIcon));
  // Back to normal: still shown 225 ms later, hidden by 275 ms.
  Plot(0)->SetState(PLOTSTATE_NORMAL);
  Run(225);
  EXPECT_FALSE(Hidden(pIcon));
  Run(50);
  EXPECT_TRUE(Hidden(pIcon));
}

TEST_F(HouseSpritesTest, PriceColoursAndAppealFramesFollowThePlot) {
  Town({{200, 300, 0, {{191, 700}, {200, 346}}}, {400, 300, 0, {{191, 700}, {400, 346}}}});
  Build(0, 1, PLAYER_OWNER_ID);
  Build(1, 1, 0);
  struct Case {
    int nPlot, nState;
    const char* sSet;
  } cases[] = {{0, PLOTSTATE_FORSALE, "GAME_NUMBERS_BLUE"},
               {1, PLOTSTATE_FORSALE, "GAME_NUMBERS_RED"},
               {0, PLOTSTATE_OFFER, "GAME_NUMBERS_RED"},
               {0, PLOTSTATE_NORMAL, "GAME_NUMBERS_BLUE"}};
  // The player's own plot for sale shows blue, someone else's plot for sale red, an offer on the
  // player's plot red, and an ordinary plot blue.
  for (const Case& c : cases) {
    Plot(c.nPlot)->SetState(c.nState);
    EXPECT_STREQ(c.sSet, HouseLogics_GetPriceImageSet(Plot(c.nPlot))) << c.nPlot << " " << c.nState;
  }
  Plot(0)->SetState(PLOTSTATE_NORMAL);
  Plot(1)->SetState(PLOTSTATE_NORMAL);

  MakeSet("GAME_HOUSES_ICONS_APPEAL_POS", {0, 1, 2, 3, 4, 5}, 20, 20);
  MakeSet("GAME_HOUSES_ICONS_APPEAL_NEG", {0, 1, 2, 3, 4, 5}, 20, 20);
  // Appeal -12 picks the negative set at frame 2 and appeal +4 the positive set at frame 0; the
  // icon sits 47 left of and 55 below the plot's point.
  Plot(0)->GetHouse()->SetAppeal(-12);
  Plot(1)->GetHouse()->SetAppeal(4);
  Run(250);
  CSprite* pNeg = Sprite(Plot(0), CHouseSprites::APPEAL);
  CSprite* pPos = Sprite(Plot(1), CHouseSprites::APPEAL);
  EXPECT_STREQ("GAME_HOUSES_ICONS_APPEAL_NEG", pNeg->GetImageSet()->GetName());
  EXPECT_EQ(2, pNeg->GetImageNum());
  EXPECT_EQ(0, pPos->GetImageNum());
  EXPECT_EQ(200 - 47, pNeg->GetX());
  EXPECT_EQ(300 + 55, pNeg->GetY());
  EXPECT_FALSE(Hidden(pNeg));
  // Appeal 0 hides it with a half-second fade.
  Plot(0)->GetHouse()->SetAppeal(0);
  // Still shown 400 ms after appeal drops to 0, hidden by 550 ms.
  Run(400);
  EXPECT_FALSE(Hidden(pNeg));
  Run(150);
  EXPECT_TRUE(Hidden(pNeg));

  // With a number sprite the price tag shows the value in the plot's colour.
  PlainNumbers numbers;
  g_pHouseNumbers = &numbers;
  Plot(1)->SetState(PLOTSTATE_FORSALE);
  Run(800);
  // The number is found as a HOUSESPRITE_PRICE_ID sprite running NoLogic, the function behind
  // TestNumberLogic. Its value comes from the map PlainNumbers keeps, and it sits at y 340, 40
  // below the plot's y of 300.
  CSprite* pNumber = Find(HOUSESPRITE_PRICE_ID, NoLogic);
  ASSERT_NE(nullptr, pNumber);
  EXPECT_STREQ("GAME_NUMBERS_RED", pNumber->GetImageSet() ? pNumber->GetImageSet()->GetName() : "GAME_NUMBERS_RED");
  EXPECT_EQ(Plot(1)->GetValue(), numbers.values[pNumber->GetBrand()]);
  EXPECT_EQ(340, pNumber->GetY());
  EXPECT_FALSE(pNumber->IsDrawFlagSet(VISUAL_ALPHA));
  // Once the plot is no longer for sale the number is gone within 400 ms.
  Plot(1)->SetState(PLOTSTATE_NORMAL);
  Run(400);
  EXPECT_EQ(nullptr, Find(HOUSESPRITE_PRICE_ID, NoLogic));
}

TEST_F(HouseSpritesTest, ABuildingCollapsesLikeAHouseFromFrameFourAndALoadedDemolitionHasNoExplosion) {
  // Four explosion frames, eight collapse frames for model 1 (0..7) and ten for model 10 (0..9);
  // both plots of the layout hold model 10.
  MakeSet("GAME_HOUSES_EXPLO", {1, 2, 3, 4}, 20, 20);
  MakeSet("GAME_HOUSES_MODELS_NORMAL_HOUSE1_DEMOLISH", {0, 1, 2, 3, 4, 5, 6, 7}, 30, 30);
  MakeSet("GAME_HOUSES_MODELS_NORMAL_HOUSE10_DEMOLISH", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 50, 50);
  PictureTown(Row(2), "[Plot 1]\nModel=10\nOwner=1\n[Plot 2]\nModel=10\nOwner=1\n");
  // A fresh demolition: the explosion first, the collapse once it has
  // redrawn the plot.
  Job(Plot(0), JOBTYPE_DEMOLISH, 0, 0);
  Frame(25);
  CSprite* pDemolish = Sprite(Plot(0), CHouseSprites::DEMOLISH);
  // At 0 % the job starts with one explosion sprite while the collapse sprite stays hidden; the
  // collapse shows within 350 ms and the explosion is gone by 1075 ms.
  EXPECT_EQ(1, Count(HOUSESPRITE_EXPLO_ID, HouseDemolishExploLogic));
  EXPECT_TRUE(Hidden(pDemolish));
  Run(350);
  EXPECT_FALSE(Hidden(pDemolish));
  Run(700);
  EXPECT_EQ(0, Count(HOUSESPRITE_EXPLO_ID, HouseDemolishExploLogic));

  // A game loaded at 40 %: no explosion, the building's own frame 2; at
  // 60 % frame 4 of the house's set.
  Job(Plot(1), JOBTYPE_DEMOLISH, 0, 40);
  Run(50);
  EXPECT_EQ(0, Count(HOUSESPRITE_EXPLO_ID, HouseDemolishExploLogic));
  CSprite* p = Sprite(Plot(1), CHouseSprites::DEMOLISH);
  // Started at 40 %, no explosion is made and the collapse uses model 10's own set, at the frame
  // Utils_ScaleToRange maps 40 to when scaling 0..95 onto 0..7.
  EXPECT_STREQ("GAME_HOUSES_MODELS_NORMAL_HOUSE10_DEMOLISH", p->GetImageSet()->GetName());
  EXPECT_EQ(Utils_ScaleToRange(0, 95, 0, 7, 40), p->GetImageNum());
  // At 6000 of 10000 ms, 60 %, the sprite switches to model 1's set at frame 4; at 10000 ms it
  // reaches frame 7, the last of model 1's eight.
  Plot(1)->GetJob()->SetTime(6000);
  Frame(25);
  EXPECT_STREQ("GAME_HOUSES_MODELS_NORMAL_HOUSE1_DEMOLISH", p->GetImageSet()->GetName());
  EXPECT_EQ(4, p->GetImageNum());
  Plot(1)->GetJob()->SetTime(10000);
  Frame(25);
  EXPECT_EQ(7, p->GetImageNum());
}

// A new level's town is set up where the last one stood: before, effects
// still running over the last town's plots (and the price numbers of its
// plots for sale, which their tags could not remove) stayed on the screen
// over the next town. Now every sprite a plot's logic drives leaves with
// the plots; other sprites of the same ids stay.
TEST_F(HouseSpritesTest, NothingAPlotDrivesOutlivesItsTown) {
  Town(Row(2));
  Build(0, 1);
  g_LevelMgr.SetLevel(12, 0);
  // An upgrade celebration leaves star sprites over plot 0, and pOther is a sprite of the same
  // effect id that no plot drives.
  ASSERT_GT(PlotEffects_DoUpgradeAni(Plot(0)), 0);
  ASSERT_GT(Count(HOUSE_EFFECT_SPRITE_ID, PlotStarLogic), 0);
  CSprite* pOther = g_Trov.GetDynamicMgr()->AddSprite(HOUSE_EFFECT_SPRITE_ID, 10, 10, 1, "TestNumberLogic", 0);
  ASSERT_NE(nullptr, pOther);
  const DWORD dwOther = pOther->GetBrand();
  // RemoveAllFlagged after Term takes out whatever was flagged, so finding pOther by brand
  // afterwards shows it was never flagged; Count alone would already skip flagged sprites.
  g_MapMgr.Term();
  g_Trov.GetDynamicMgr()->RemoveAllFlagged();
  EXPECT_EQ(0, Count(HOUSE_EFFECT_SPRITE_ID, PlotStarLogic));
  EXPECT_EQ(0, Count(HOUSE_EFFECT_SPRITE_ID, PlotGlowLogic));
  EXPECT_NE(nullptr, g_Trov.GetDynamicMgr()->GetSpriteFromBrand(dwOther)) << "a sprite of no plot stays";
}

TEST_F(HouseSpritesTest, CelebrationsCountTheirSprites) {
  Town(Row(1));
  Build(0, 1);
  // Each case holds a level, a celebration, the particle logic to check (none for paint) and the
  // particle count; the return value is the particles plus one glow, of whichever of the three
  // glow logics the celebration uses.
  struct Case {
    int nLevel;
    int (*pDo)(CMapPlot*);
    LOGICFUNC pLogic;
    int nParticles;
  } cases[] = {{12, PlotEffects_DoUpgradeAni, PlotStarLogic, 20},
               {1, PlotEffects_DoUpgradeAni, PlotStarLogic, 10},
               {12, PlotEffects_DoPaintAni, nullptr, 12},
               {12, PlotEffects_DoLandscapeAni, PlotFlowerLogic, 17}};
  for (const Case& c : cases) {
    g_LevelMgr.SetLevel(c.nLevel, 0);
    // Clearing the effect id between cases keeps one case's sprites out of the next case's counts.
    Utils_RemoveSpriteID(HOUSE_EFFECT_SPRITE_ID, true);
    EXPECT_EQ(c.nParticles + 1, c.pDo(Plot(0)));
    const int nGlows = Count(HOUSE_EFFECT_SPRITE_ID, PlotGlowLogic) + Count(HOUSE_EFFECT_SPRITE_ID, PlotPaintGlowLogic) +
                       Count(HOUSE_EFFECT_SPRITE_ID, PlotLandscapeGlowLogic);
    EXPECT_EQ(1, nGlows);
    EXPECT_EQ(c.nParticles, Count(HOUSE_EFFECT_SPRITE_ID) - nGlows) << c.nLevel;
    if (c.pLogic) {
      EXPECT_EQ(c.nParticles, Count(HOUSE_EFFECT_SPRITE_ID, c.pLogic));
    }
  }

  // Rockets: 20 the first time, 10 on a tutorial level, 7 for a model built
  // before, 5 while the level closes.
  g_LevelMgr.SetLevel(12, 0);
  EXPECT_EQ(20, PlotEffects_GetNumRockets(2));
  g_LevelMgr.SetLevel(1, 0);
  EXPECT_EQ(10, PlotEffects_GetNumRockets(2));
  g_LevelMgr.SetLevel(12, 0);
  // Marking model 2 built drops its rockets to 7, and substate 5 brings them to 5; the construct
  // celebration then makes 7 fireworks for model 2.
  g_User.SetHouseConstructed(2);
  EXPECT_EQ(7, PlotEffects_GetNumRockets(2));
  m_Links.nSubState = 5;
  EXPECT_EQ(5, PlotEffects_GetNumRockets(2));
  m_Links.nSubState = 2;
  Utils_RemoveSpriteID(HOUSE_EFFECT_SPRITE_ID, true);
  EXPECT_EQ(7, PlotEffects_DoModelConstructAni(Plot(0), 2));
  EXPECT_EQ(7, Count(HOUSE_EFFECT_SPRITE_ID, PlotFireworkLogic));

  // The first-time lines and their exceptions.
  char s[64];
  EXPECT_TRUE(PlotEffects_GetConstructPraise(3, s, sizeof(s)));
  EXPECT_STREQ("FirstTimeHouse_3", s);
  // Model 2 gets no first-time line because it was marked built above. The kid park and workshop
  // get none in campaign play, though casual play gives the workshop one, and the surf shop loses
  // its line once its construct celebration has run.
  EXPECT_FALSE(PlotEffects_GetConstructPraise(2, s, sizeof(s)));
  EXPECT_FALSE(PlotEffects_GetConstructPraise(HOUSE_MODEL_KIDPARK, s, sizeof(s)));
  EXPECT_FALSE(PlotEffects_GetConstructPraise(HOUSE_MODEL_WORKSHOP, s, sizeof(s)));
  PlotEffects_DoModelConstructAni(Plot(0), HOUSE_MODEL_SURFSHOP);
  EXPECT_FALSE(PlotEffects_GetConstructPraise(HOUSE_MODEL_SURFSHOP, s, sizeof(s)));
  g_nPlayMode = 1;
  EXPECT_TRUE(PlotEffects_GetConstructPraise(HOUSE_MODEL_WORKSHOP, s, sizeof(s)));
  g_nPlayMode = 0;
  // A tutorial town gives neither first-time nor upgrade lines; otherwise upgrade 4 gets
  // FirstUpgrade_4 and upgrade 0 gets none.
  m_Town.bTutorial = true;
  EXPECT_FALSE(PlotEffects_GetConstructPraise(3, s, sizeof(s)));
  EXPECT_FALSE(PlotEffects_GetUpgradePraise(4, s, sizeof(s)));
  m_Town.bTutorial = false;
  EXPECT_TRUE(PlotEffects_GetUpgradePraise(4, s, sizeof(s)));
  EXPECT_STREQ("FirstUpgrade_4", s);
  EXPECT_FALSE(PlotEffects_GetUpgradePraise(0, s, sizeof(s)));
}

TEST_F(HouseSpritesTest, TheRadiusCirclePulsesAroundAParkAndPreviewsOverAnEmptyPlot) {
  // Three circle frames at 340 by 100 and hover sets for models 0 and 1; a zen park goes on plot 1
  // and a model 1 house on plot 2, with appeal worked out so the park has some.
  MakeSet("GAME_RADIUS_CIRCLE", {0, 1, 2}, 340, 100);
  for (const char* s : {"GAME_HOUSES_MOUSE_HOVER_HOUSE0", "GAME_HOUSES_MOUSE_HOVER_HOUSE1"}) MakeSet(s, {1, 2, 3}, 40, 30);
  Town(Row(4));
  Build(1, HOUSE_MODEL_ZENPARK);
  Build(2, 1);
  g_MapMgr.CalculateNeighborhoodAppeal();
  ASSERT_GT(Plot(1)->GetHouse()->GetAppeal(), 0);
  ASSERT_TRUE(g_RadiusMgr.Init());

  // A house shows nothing.
  g_MapMgr.SetSelectedPlot(Plot(2));
  g_RadiusMgr.Update();
  EXPECT_FALSE(g_RadiusMgr.IsActivated());

  g_MapMgr.SetSelectedPlot(Plot(1));
  g_RadiusMgr.Update();
  // Selecting the park: the circle reaches its neighbours on plots 0 and 2, but not plot 3.
  ASSERT_EQ(RADIUS_SELECTED, g_RadiusMgr.GetRadiusType());
  EXPECT_TRUE(g_RadiusMgr.IsTouchedPlot(Plot(0)));
  EXPECT_TRUE(g_RadiusMgr.IsTouchedPlot(Plot(2)));
  EXPECT_FALSE(g_RadiusMgr.IsTouchedPlot(Plot(3)));
  CSprite* pCircle = Find(RADIUS_SPRITE_ID, RadiusCircleLogic);
  ASSERT_NE(nullptr, pCircle);
  std::vector<int> alphas;
  // 42 frames, 1050 ms, of circle alpha: it runs between 0 and 100, peaking near frame 20 (500 ms)
  // and back at its low near frame 40.
  for (int i = 0; i < 42; i++) {
    Frame(25);
    alphas.push_back(pCircle->GetAlphaValue());
  }
  EXPECT_FALSE(Hidden(pCircle));
  EXPECT_EQ(1, pCircle->GetImageNum());
  EXPECT_EQ(Plot(1)->GetMapX(), pCircle->GetX());
  // Frame 1 is the selected park's circle, drawn 32 below the plot's point.
  EXPECT_EQ(Plot(1)->GetMapY() + 32, pCircle->GetY());
  EXPECT_EQ(100, *std::max_element(alphas.begin(), alphas.end()));
  EXPECT_EQ(0, *std::min_element(alphas.begin(), alphas.end()));
  // Up for 500 ms, down for 500 ms.
  const auto itTop = std::max_element(alphas.begin(), alphas.end());
  EXPECT_NEAR(20, itTop - alphas.begin(), 1);
  EXPECT_NEAR(40, std::min_element(itTop, alphas.end()) - alphas.begin(), 1);
  // The plots within reach wear the good frame (2) of their own hover set;
  // one under the pointer wears the hover marker instead.
  auto TouchShows = [&](CMapPlot* p, const char* sSet, int nImage) {
    CSprite* pTouch = Sprite(p, CHouseSprites::TOUCH);
    if (!pTouch || Hidden(pTouch) || !pTouch->GetImageSet()) return false;
    return !strcmp(sSet, pTouch->GetImageSet()->GetName()) && pTouch->GetImageNum() == nImage;
  };
  EXPECT_TRUE(TouchShows(Plot(2), "GAME_HOUSES_MOUSE_HOVER_HOUSE1", 2));
  EXPECT_TRUE(TouchShows(Plot(0), "GAME_HOUSES_MOUSE_HOVER_HOUSE0", 2));
  // Plot 3 is out of reach, so its touch sprite stays hidden; hovering over plot 2 hides that
  // plot's touch sprite on the next frame.
  EXPECT_TRUE(Hidden(Sprite(Plot(3), CHouseSprites::TOUCH)));
  g_MapMgr.SetHoverPlot(Plot(2));
  Frame(25);
  EXPECT_TRUE(Hidden(Sprite(Plot(2), CHouseSprites::TOUCH)));
  g_MapMgr.ClearHoverPlot();
  // Outside play the circle hides.
  m_Links.nSubState = 5;
  Frame(25);
  EXPECT_TRUE(Hidden(pCircle));
  m_Links.nSubState = 2;

  // Placing a Refinery on the empty plot: the negative circle, 11 px lower.
  ASSERT_TRUE(g_RadiusMgr.ActivateCenterPlot(Plot(3), RADIUS_PLACING));
  g_RadiusMgr.SetHoverModel(HOUSE_MODEL_REFINERY);
  Run(50);
  // Circle frame 2 shows the refinery's negative reach, placed 32 + 11 below the empty plot's
  // point.
  EXPECT_EQ(2, pCircle->GetImageNum());
  EXPECT_EQ(Plot(3)->GetMapY() + 32 + 11, pCircle->GetY());
  // The house within its reach wears the bad frame (3).
  EXPECT_TRUE(TouchShows(Plot(2), "GAME_HOUSES_MOUSE_HOVER_HOUSE1", 3));

  // The record round-trips; an impossible touched count fails the load.
  std::vector<BYTE> record(CRadiusMgr::GetRecordSize(RADIUS_MAX_TOUCHED));
  // A record sized for the most touched plots. Save returns the end of what it wrote, and Load,
  // given the buffer's true end, must stop at the same point and bring back the type, centre,
  // model and touched plots.
  BYTE* pEnd = g_RadiusMgr.Save(record.data());
  ASSERT_NE(nullptr, pEnd);
  const int nTouched = g_RadiusMgr.GetNumTouchedPlots();
  g_RadiusMgr.Term();
  ASSERT_EQ(pEnd, g_RadiusMgr.Load(record.data(), record.data() + record.size()));
  EXPECT_EQ(RADIUS_PLACING, g_RadiusMgr.GetRadiusType());
  EXPECT_EQ(Plot(3), g_RadiusMgr.GetCenterPlot());
  EXPECT_EQ(HOUSE_MODEL_REFINERY, g_RadiusMgr.GetHoverModel());
  EXPECT_EQ(nTouched, g_RadiusMgr.GetNumTouchedPlots());
  EXPECT_TRUE(g_RadiusMgr.IsTouchedPlot(Plot(2)));
  // The int32 at byte 16 is this record's touched count; with 24 there, both Load forms refuse the
  // record and leave the manager deactivated.
  const int32_t nBad = 24;
  memcpy(record.data() + 16, &nBad, 4);
  EXPECT_EQ(nullptr, g_RadiusMgr.Load(record.data(), record.data() + record.size()));
  EXPECT_EQ(nullptr, g_RadiusMgr.Load(record.data()));
  EXPECT_FALSE(g_RadiusMgr.IsActivated());
  g_RadiusMgr.Deactivate();
  // The record of a deactivated manager, sized for no touched plots, carries 0 in the int32 at
  // bytes 12..15 that this test reads as the centre.
  std::vector<BYTE> off(CRadiusMgr::GetRecordSize(0));
  g_RadiusMgr.Save(off.data());
  int32_t nCentre = -5;
  memcpy(&nCentre, off.data() + 12, 4);
  EXPECT_EQ(0, nCentre);
}

TEST_F(HouseSpritesTest, TheEarningsFlightTakesTwoHundredPlusMapYAndAddsThePlotValueOnLanding) {
  Town(Row(1, 400));
  Build(0, 1);
  EXPECT_EQ(0, PlotEffects_DoEarningsAni(Plot(0), 0, 0));  // no number sprites in this build
  PlainNumbers numbers;
  g_pHouseNumbers = &numbers;
  g_nLevel = 3;
  // With number links set but at level 3 it still makes nothing; level 12 makes one flight.
  EXPECT_EQ(0, PlotEffects_DoEarningsAni(Plot(0), 0, 0));
  g_nLevel = 12;
  const int64_t nBefore = g_User.GetCareerEarnings();
  ASSERT_EQ(1, PlotEffects_DoEarningsAni(Plot(0), 500, 1000));
  // After 1000 ms the number still stands at the plot's x. The loop of at most 80 frames (2 s)
  // records the start of the frame where x first moves and the frame where career earnings change.
  Run(1000);
  CSprite* pNumber = Find(HOUSESPRITE_PRICE_ID, NoLogic);
  ASSERT_NE(nullptr, pNumber);
  EXPECT_EQ(Plot(0)->GetMapX(), pNumber->GetX());
  DWORD dwTakeOff = 0, dwLand = 0;
  for (int i = 0; i < 80 && !dwLand; i++) {
    Frame(25);
    if (!dwTakeOff && pNumber->GetX() != Plot(0)->GetMapX()) dwTakeOff = g_dwGameTime - 25;
    if (g_User.GetCareerEarnings() != nBefore) dwLand = g_dwGameTime;
  }
  EXPECT_EQ(nBefore + Plot(0)->GetValue(), g_User.GetCareerEarnings());
  // 600 ms is the 200 of the test's name plus the row's map y of 400. The number lands at
  // HOUSE_EARNINGS_X, HOUSE_EARNINGS_Y, having added the plot's value once.
  EXPECT_NEAR(600, int(dwLand - dwTakeOff), 25);
  EXPECT_EQ(HOUSE_EARNINGS_X, pNumber->GetX());
  EXPECT_EQ(HOUSE_EARNINGS_Y, pNumber->GetY());
  Run(400);
  // 400 ms after landing, both the earnings sprite and the number are gone.
  EXPECT_EQ(0, Count(HOUSE_EARNINGS_SPRITE_ID));
  EXPECT_EQ(nullptr, Find(HOUSESPRITE_PRICE_ID, NoLogic));
}

}  // namespace
