// The price tags on the headless harness: with the play screen's number
// sprites installed, every plot the player lists for sale carries a number
// of its price; without them none is made.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/play/HouseNumbers.h"
#include "game/play/PlayState.h"
#include "game/play/SpriteNum.h"
#include "game/sim/HouseSprites.h"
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

}  // namespace
