// A lot's foot on the headless harness: with the play screen's number
// sprites installed, every plot the player lists for sale carries a number
// of its price; without them none is made. On every lot of every level and
// casual map, each badge under a building (whatever picture of its sets it
// shows) and the price stand above the bar's tab row, below the top bar.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/play/BarTab.h"
#include "game/play/HouseNumbers.h"
#include "game/play/PlayState.h"
#include "game/play/SpriteNum.h"
#include "game/sim/HouseLogics.h"
#include "game/sim/HouseSprites.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "tests/support/PlayHarness.h"

namespace {

// The price numbers on the engine and their values.
std::vector<int> PriceNumbers() {
  std::vector<int> values;
  CDynamicMgr* pDyn = g_Trov.GetDynamicMgr();
  for (CSprite* p = pDyn->GetFirstSprite(); p; p = pDyn->GetNextSprite())
    if (p->GetID() == HOUSESPRITE_PRICE_ID)
      if (CSpriteNum* pNum = dynamic_cast<CSpriteNum*>(p)) values.push_back(pNum->GetNumber());
  return values;
}

int NumPlotsForSale() {
  int n = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(i);
    if (pPlot && (pPlot->GetState() == PLOTSTATE_FORSALE || pPlot->GetState() == PLOTSTATE_OFFER)) n++;
  }
  return n;
}

TEST(HouseNumbers, EveryPlotForSaleCarriesItsPrice) {
  gwtest::PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  ASSERT_TRUE(h.StartLevel(4));
  h.Post(PLAYCMD_SIGNSUBSTATE, PLAYSUB_INTRO_GAMEPLAY);
  h.Run(1500);
  // The player lists every plot of theirs.
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    if (CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(i)) pPlot->DoSell();
  h.Run(1000);
  const int nForSale = NumPlotsForSale();
  ASSERT_GT(nForSale, 0) << "the player owns plots on level 4";
  EXPECT_TRUE(PriceNumbers().empty()) << "no numbers without the number sprites";

  HouseNumbers_Install();
  h.Run(1500);
  std::vector<int> shown = PriceNumbers(), prices;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(i);
    if (pPlot && pPlot->GetState() == PLOTSTATE_FORSALE) prices.push_back(pPlot->GetValue());
  }
  std::sort(shown.begin(), shown.end());
  std::sort(prices.begin(), prices.end());
  EXPECT_EQ(prices, shown);
  HouseNumbers_Uninstall();
}

// A badge under a building and the pictures it can show.
struct Badge {
  CHouseSprites::enKind nKind;
  std::vector<const char*> sets;
};
const Badge kBadges[] = {
    {CHouseSprites::UPGRADE, {"GAME_HOUSES_ICONS_UPGRADES"}},
    {CHouseSprites::WORKERS, {"GAME_HOUSES_ICONS_WORKERS", "GAME_HOUSES_ICONS_WORKERS_LIGHTNING"}},
    {CHouseSprites::PRIME, {"GAME_HOUSES_ICONS_PRIME"}},
    {CHouseSprites::INSPECTED, {"GAME_HOUSES_ICONS_INSPECTED"}},
    {CHouseSprites::PERMIT, {"GAME_HOUSES_ICONS_PERMIT"}},
    {CHouseSprites::DONATE, {"GAME_HOUSES_ICONS_DONATE"}},
    {CHouseSprites::APPEAL, {"GAME_HOUSES_ICONS_APPEAL_POS", "GAME_HOUSES_ICONS_APPEAL_NEG"}},
    {CHouseSprites::APPEALRING, {"GAME_HOUSES_ICONS_APPEAL_POS_RING", "GAME_HOUSES_ICONS_APPEAL_NEG_RING"}},
    {CHouseSprites::LIGHTNING, {"GAME_HOUSES_ICONS_LIGHTNING"}},
};

CImageSet* FindSet(const char* sName) { return g_Trov.GetImageMgr()->GetImageSet(sName); }

// The rows a picture of the sets covers when drawn at y: from the highest
// top to the lowest bottom of their frames. False without a frame.
bool RowsAt(const std::vector<const char*>& sets, int y, int& nTop, int& nBottom) {
  bool bAny = false;
  for (const char* sSet : sets) {
    CImageSet* pSet = FindSet(sSet);
    for (int n = pSet ? pSet->GetFirstImageIndex() : 1; pSet && n <= pSet->GetLastImageIndex(); n++) {
      CImage* p = pSet->GetImage(n);
      if (!p || p->GetHeight() <= 0) continue;
      const int t = y + p->GetAdjY() - p->GetHalfHeight();
      nTop = bAny ? std::min(nTop, t) : t;
      nBottom = bAny ? std::max(nBottom, t + p->GetHeight()) : t + p->GetHeight();
      bAny = true;
    }
  }
  return bAny;
}

TEST(HouseNumbers, EveryBadgeAndPriceOfEveryLotStandsAboveTheTabRow) {
  gwtest::PlayHarness h;
  if (!h.Ready()) GTEST_SKIP() << "the content pack is not built";
  HouseNumbers_Install();
  int nLots = 0, nBadges = 0;
  for (int nMode = 0; nMode <= 1; nMode++)
    for (int nLevel = 1; nLevel <= CLevelMgr::GetLastCustomLevel(nMode); nLevel++) {
      SCOPED_TRACE((nMode ? "casual map " : "level ") + std::to_string(nLevel));
      ASSERT_TRUE(h.StartLevel(nLevel, nMode));
      h.Step();
      // The tab row: the headers' pictures about their line.
      CImageSet* pTabs = FindSet("GAME_BAR_TABS_MONEY");
      ASSERT_TRUE(pTabs && pTabs->GetImage(2));
      const int yTabRow = BARTAB_HEADER_Y - pTabs->GetImage(2)->GetHalfHeight();
      for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
        CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(i);
        SCOPED_TRACE("the lot at " + std::to_string(pPlot->GetMapX()) + "," + std::to_string(pPlot->GetMapY()));
        nLots++;
        for (const Badge& b : kBadges) {
          SCOPED_TRACE(b.sets[0]);
          CSprite* p = g_Trov.GetDynamicMgr()->GetSpriteFromBrand(pPlot->GetSprites().GetBrand(b.nKind));
          if (!p) continue;  // a badge only some lots carry
          nBadges++;
          int nTop = 0, nBottom = 0;
          ASSERT_TRUE(RowsAt(b.sets, p->GetY() + p->GetAdjY(), nTop, nBottom));
          EXPECT_LE(nBottom, yTabRow) << "under the tab row";
          EXPECT_GE(nTop, 35) << "under the top bar";
        }
        int nTop = 0, nBottom = 0;
        ASSERT_TRUE(RowsAt({"GAME_NUMBERS_GOLD"}, HouseLogics_GetPriceY(pPlot->GetMapY()), nTop, nBottom));
        EXPECT_LE(nBottom, yTabRow) << "the price under the tab row";
      }
    }
  EXPECT_GT(nLots, 40 * 12);
  EXPECT_GE(nBadges, nLots * 6) << "the stars, workers, inspected, appeal, ring and lightning of each lot";
  HouseNumbers_Uninstall();
}

}  // namespace
