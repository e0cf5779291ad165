// Trading plots: buying from the town at full price, offer-less and
// low-ball; listing; a buyer's offer; taxes; permits.
#include <algorithm>

#include "tests/game/sim/PlotTestTown.h"

using plottest::PlotTest;

namespace {

class PlotTradeTest : public PlotTest {
 protected:
  // Counts every occurrence of the name, so repeated effects show up as larger numbers.
  int Effects(const std::string& s) const { return (int)std::count(town.effects.begin(), town.effects.end(), s); }
};

TEST_F(PlotTradeTest, LoneBungalowRefusesCheaperOffersAndLeavesTheMarket) {
  GivePlayer(100000, 0, 0);
  Place(0, 1, 0);
  CMapPlot& plot = town.Plot(0);
  // The Bungalow is worth 50000. The offer-less price is 85% of that, 42500, and the low-ball
  // price 70%, 35000.
  EXPECT_EQ(50000, plot.GetValue());
  EXPECT_EQ(42500, plot.GetOfferLessPrice());
  EXPECT_EQ(35000, plot.GetLowBallPrice());

  plot.SetState(3);
  EXPECT_TRUE(plot.CanPlayerBuyPlot_OfferLess());
  // With no other house listed, offer-less is refused. The plot leaves the market, stays the
  // town's, and the offer-less sorry flag is set.
  EXPECT_EQ(0, plot.DoPlayerBuy_OfferLess());
  EXPECT_EQ(0, plot.GetState());
  EXPECT_EQ(0, plot.GetOwner());
  EXPECT_TRUE(g_bDoOfferLessSorryTip);
  EXPECT_FALSE(g_bDoLowBallSorryTip);
  EXPECT_EQ(1, Effects("reject@0"));

  plot.SetState(3);
  // Low-ball is refused as well; no money changes hands and no buy is counted.
  EXPECT_EQ(0, plot.DoPlayerBuy_LowBall());
  EXPECT_EQ(0, plot.GetState());
  EXPECT_TRUE(g_bDoLowBallSorryTip);
  EXPECT_EQ(100000, g_Player.GetMoney());
  EXPECT_EQ(0, g_LevelStats.GetNumBuys());
  // Off the market nothing can be bought, not even at full price.
  EXPECT_FALSE(plot.CanPlayerBuyPlot());
  EXPECT_EQ(0, plot.DoPlayerBuy());
}

TEST_F(PlotTradeTest, OtherListingsDecideCheaperOffers) {
  GivePlayer(200000, 0, 0);
  Place(0, 1, 0);
  Place(1, 1, 0);
  Place(2, 2, 0);
  CMapPlot& plot = town.Plot(0);
  // One other Bungalow listed: 2 points, enough for offer-less, not low-ball.
  plot.SetState(3);
  town.Plot(1).SetState(3);
  EXPECT_EQ(0, plot.DoPlayerBuy_LowBall());
  // The failed low-ball took the plot off the market, so it is listed again.
  plot.SetState(3);
  ASSERT_EQ(1, plot.DoPlayerBuy_OfferLess());
  EXPECT_EQ(200000 - 42500, g_Player.GetMoney());
  EXPECT_EQ(1, plot.GetOwner());
  EXPECT_EQ(0, plot.GetState());
  EXPECT_EQ(1, g_LevelStats.GetNumBuys());
  EXPECT_EQ(1, g_GameStats.GetNumBuys());
  EXPECT_EQ(1, Effects("sold@0"));

  // Two Bungalows listed (one with a pending offer): 4 points, low-ball.
  Place(0, 1, 0);
  plot.SetState(3);
  // Plot 1 stays counted in state 7, while it has an offer pending.
  town.Plot(1).SetState(7);
  town.Plot(2).GetHouse()->Init(2, 1, 0);
  town.Plot(2).SetState(3);
  int nMoney = g_Player.GetMoney();
  ASSERT_EQ(1, plot.DoPlayerBuy_LowBall());
  EXPECT_EQ(nMoney - 35000, g_Player.GetMoney());
}

TEST_F(PlotTradeTest, FullPriceNeedsTheMoneyAndAListing) {
  GivePlayer(49999, 0, 0);
  Place(0, 1, 0);
  CMapPlot& plot = town.Plot(0);
  plot.SetState(3);
  // 49999 is one short of 50000: the buy is refused and the listing stays.
  EXPECT_EQ(0, plot.DoPlayerBuy());
  EXPECT_EQ(3, plot.GetState());
  g_Player.AddMoney(1, false);
  // With exactly 50000 the buy succeeds and leaves 0.
  ASSERT_EQ(1, plot.DoPlayerBuy());
  EXPECT_EQ(0, g_Player.GetMoney());
  EXPECT_EQ(1, plot.GetOwner());
  EXPECT_EQ(0u, plot.GetNoSellTime());
  // The player's own plot is not for the player to buy.
  plot.SetState(3);
  EXPECT_FALSE(plot.CanPlayerBuyPlot());
}

TEST_F(PlotTradeTest, ListingUnlistingAndOffers) {
  Place(0, 1, 1);
  CMapPlot& plot = town.Plot(0);
  EXPECT_EQ(0, town.Plot(1).DoSell()) << "the town's plot";
  ASSERT_EQ(1, plot.DoSell());
  EXPECT_EQ(3, plot.GetState());
  EXPECT_TRUE(plot.IsForSale());
  ASSERT_EQ(1, plot.DoUnlist());
  EXPECT_EQ(0, plot.GetState());

  // No offer pending: nothing to accept.
  plot.DoSell();
  // Listed but with no offer set, accepting fails.
  EXPECT_EQ(0, plot.DoAcceptOffer(60000, 0));
  // A buyer's offer.
  plot.GetHouse()->SetOfferInfo(60000, 0);
  plot.SetState(7);
  EXPECT_TRUE(plot.IsForSale());
  ASSERT_EQ(1, plot.DoRejectOffer());
  EXPECT_EQ(3, plot.GetState());
  plot.SetState(7);
  struct Refused {
    int nPrice;
    int nOwner;
  } refused[] = {{0, 0}, {-5, 0}, {60000, 2}, {60000, -1}, {60000, 1}};
  for (const Refused& r : refused) {
    EXPECT_EQ(0, plot.DoAcceptOffer(r.nPrice, r.nOwner)) << r.nPrice << " " << r.nOwner;
    EXPECT_EQ(7, plot.GetState());
    EXPECT_EQ(0, g_Player.GetMoney());
  }
  // Accepting with the stored price and owner pays the player the 60000.
  ASSERT_EQ(1, plot.DoAcceptOffer(plot.GetHouse()->GetOfferPrice(), plot.GetHouse()->GetOfferOwner()));
  EXPECT_EQ(60000, g_Player.GetMoney());
  EXPECT_EQ(0, plot.GetOwner());
  EXPECT_EQ(0, plot.GetState());
  EXPECT_EQ(1, g_LevelStats.GetNumSells());
  EXPECT_EQ(1, g_GameStats.GetNumSells());
  // The town keeps what it bought off the market for two minutes.
  EXPECT_EQ(120000u, plot.GetNoSellTime());
  Run(119975);
  // The block counts down by frame time: after 119975 ms, 25 ms are left.
  EXPECT_EQ(25u, plot.GetNoSellTime());
  Run(1000);
  EXPECT_EQ(0u, plot.GetNoSellTime());
  // Unlisting now fails, since the plot belongs to owner 0.
  EXPECT_EQ(0, plot.DoUnlist()) << "no longer the player's";
}

TEST_F(PlotTradeTest, ChangeOwnerResetsTheHouseAndTheDamageClock) {
  Place(0, 1, 1);
  CMapPlot& plot = town.Plot(0);
  plot.GetHouse()->SetTaxed();
  plot.GetHouse()->SetInspected();
  plot.SetState(3);
  Run(20000);
  ASSERT_EQ(1, plot.ChangeOwner(0));
  EXPECT_EQ(0u, plot.GetDamageTime());
  EXPECT_FALSE(plot.GetHouse()->IsTaxed());
  EXPECT_FALSE(plot.GetHouse()->IsInspected());
  EXPECT_EQ(0u, plot.GetHouse()->GetExistTime());
  // Owner 2 is refused and the plot stays with owner 0.
  EXPECT_EQ(0, plot.ChangeOwner(2));
  EXPECT_EQ(0, plot.GetOwner());
}

TEST_F(PlotTradeTest, TaxesArePaidOnlyWithEnoughMoney) {
  Place(0, 1, 1);
  CMapPlot& plot = town.Plot(0);
  plot.GetHouse()->SetTaxed();
  plot.SetState(8);
  EXPECT_EQ(5000, plot.GetHouse()->GetTaxAmount());
  GivePlayer(4999, 0, 0);
  // 4999 is one short of the 5000 bill; nothing is paid and the plot stays in state 8.
  EXPECT_EQ(0, plot.DoPayTaxes());
  EXPECT_EQ(8, plot.GetState());
  EXPECT_EQ(4999, g_Player.GetMoney());
  g_Player.AddMoney(1, false);
  // Exactly 5000 pays the bill and leaves 0.
  ASSERT_EQ(1, plot.DoPayTaxes());
  EXPECT_EQ(0, g_Player.GetMoney());
  EXPECT_EQ(0, plot.GetState());
  EXPECT_TRUE(plot.GetHouse()->IsTaxed()) << "billed once per house";
  // Below level 999 the bill does not grow while unpaid.
  plot.SetState(8);
  Run(200000);
  EXPECT_EQ(5000, plot.GetHouse()->GetTaxAmount());
}

TEST_F(PlotTradeTest, PermitsNeedASawmillAndTheMoney) {
  GivePlayer(10000, 0, 0);
  Place(0, 2, 1);
  CMapPlot& plot = town.Plot(0);
  EXPECT_FALSE(plot.CanBuyPermit()) << "no Sawmill";
  Place(1, HOUSE_MODEL_SAWMILL, 1);
  ASSERT_TRUE(plot.CanBuyPermit());
  ASSERT_EQ(1, plot.DoBuyPermit());
  // The permit for model 2 costs 4000: 10000 - 4000 = 6000.
  EXPECT_EQ(6000, g_Player.GetMoney());
  EXPECT_TRUE(plot.GetHouse()->HasPermit());
  EXPECT_EQ(1, g_LevelStats.GetNumPermits());
  EXPECT_EQ(1, g_GameStats.GetNumPermits());
  EXPECT_FALSE(plot.CanBuyPermit()) << "one permit per house";
  EXPECT_EQ(0, plot.DoBuyPermit());
  Place(2, 3, 1);
  // Model 3's permit costs 7500, more than the 6000 left, so it is refused and no money moves.
  EXPECT_FALSE(town.Plot(2).CanBuyPermit()) << "7,500 with 6,000 at hand";
  EXPECT_EQ(6000, g_Player.GetMoney());
}

}  // namespace
