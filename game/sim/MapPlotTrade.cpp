// Trading plots: buying from the town at the asking price or cheaper,
// listing and unlisting, a buyer's offer, taxes and building permits.
#include "game/sim/GameStats.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLinks.h"
#include "game/sim/TownLinks.h"

namespace {

// The other plots on the market must be worth this many points (2 for each
// of the same model, 1 for any other) before the town takes a cheaper offer.
const int kOfferLessPoints = 2;
const int kLowBallPoints = 4;
// After the town buys a building it keeps it off the market this long.
const DWORD kTownNoSellMillis = 120000;

}  // namespace

int CMapPlot::GetValue() const { return m_House.GetValue(0); }
int CMapPlot::GetOfferLessPrice() const { return m_House.GetOfferLessPrice(); }
int CMapPlot::GetLowBallPrice() const { return m_House.GetLowBallPrice(); }

static bool CanBuyAt(const CMapPlot* pPlot, int nPrice) {
  return pPlot->IsValid() && !pPlot->IsOwnedByPlayer() && pPlot->IsForSale() && g_Player.GetMoney() >= nPrice;
}

bool CMapPlot::CanPlayerBuyPlot() { return CanBuyAt(this, GetValue()); }
bool CMapPlot::CanPlayerBuyPlot_OfferLess() { return CanBuyAt(this, GetOfferLessPrice()); }
bool CMapPlot::CanPlayerBuyPlot_LowBall() { return CanBuyAt(this, GetLowBallPrice()); }

int CMapPlot::DoPlayerBuy() {
  if (!CanPlayerBuyPlot()) return 0;
  if (!g_Player.SubMoney(GetValue())) return 0;
  ChangeOwner(PLAYER_OWNER_ID);
  CountInBoth(&CGameStats::IncBuys);
  PlotLinks()->DoSoldAni(this);
  return 1;
}

int CMapPlot::DoPlayerBuyCheaper(int nPrice, int nNeededPoints, bool* pSorryFlag) {
  if (!CanBuyAt(this, nPrice)) return 0;
  if (PlotLinks()->GetOfferLessLowBallSalePoints(this) < nNeededPoints) {
    // The town is offended and takes the plot off the market.
    SetState(PLOTSTATE_NORMAL);
    PlotLinks()->DoOfferRejectAni(this);
    *pSorryFlag = true;
    return 0;
  }
  if (!g_Player.SubMoney(nPrice)) return 0;
  ChangeOwner(PLAYER_OWNER_ID);
  CountInBoth(&CGameStats::IncBuys);
  PlotLinks()->DoSoldAni(this);
  return 1;
}

int CMapPlot::DoPlayerBuy_OfferLess() {
  return DoPlayerBuyCheaper(GetOfferLessPrice(), kOfferLessPoints, &g_bDoOfferLessSorryTip);
}

int CMapPlot::DoPlayerBuy_LowBall() {
  return DoPlayerBuyCheaper(GetLowBallPrice(), kLowBallPoints, &g_bDoLowBallSorryTip);
}

int CMapPlot::DoSell() {
  if (!IsValid() || !IsOwnedByPlayer()) return 0;
  SetState(PLOTSTATE_FORSALE);
  return 1;
}

int CMapPlot::DoUnlist() {
  if (!IsValid() || !IsOwnedByPlayer()) return 0;
  SetState(PLOTSTATE_NORMAL);
  HouseSounds_ForSaleUnlist();
  return 1;
}

int CMapPlot::DoRejectOffer() {
  if (!IsValid() || !IsOwnedByPlayer()) return 0;
  SetState(PLOTSTATE_FORSALE);
  return 1;
}

int CMapPlot::DoAcceptOffer(int nPrice, int nNewOwner) {
  // Only a pending offer can be accepted, and only by someone else.
  if (!IsValid() || !IsOwnedByPlayer() || nPrice <= 0 || nNewOwner < 0 || nNewOwner > 1) return 0;
  if (m_nState != PLOTSTATE_OFFER || nNewOwner == GetOwner()) return 0;
  g_Player.AddMoney(nPrice, true);
  ChangeOwner(nNewOwner);
  PlotLinks()->DoSoldAni(this);
  CountInBoth(&CGameStats::IncSells);
  return 1;
}

int CMapPlot::ChangeOwner(int nOwner) {
  if (!m_House.SetOwner(nOwner)) return 0;
  SetState(PLOTSTATE_NORMAL);
  m_dwDamageTime = 0;
  PlotLinks()->DrawPlotToScreen(this);
  m_dwNoSellTime = nOwner == PLAYER_OWNER_ID ? 0 : kTownNoSellMillis;
  return 1;
}

int CMapPlot::DoPayTaxes() {
  int nAmount = m_House.GetTaxAmount();
  if (nAmount <= 0) return 1;
  if (g_Player.GetMoney() < nAmount || !g_Player.SubMoney(nAmount)) return 0;
  // The house stays taxed: the tax event bills each house once.
  SetState(PLOTSTATE_NORMAL);
  Town()->OnBarDataChange();
  HouseSounds_TaxesPaid();
  return 1;
}

bool CMapPlot::CanBuyPermit() {
  if (!IsValid() || !IsOwnedByPlayer() || m_House.HasPermit()) return false;
  int nPrice = 0;
  bool bSawmill = false;
  if (!GetBuyPermitResources(nPrice, bSawmill)) return false;
  return bSawmill && g_Player.GetMoney() >= nPrice;
}

int CMapPlot::DoBuyPermit() {
  if (!CanBuyPermit()) return 0;
  int nPrice = 0;
  bool bSawmill = false;
  GetBuyPermitResources(nPrice, bSawmill);
  if (nPrice > 0 && !g_Player.SubMoney(nPrice)) return 0;
  m_House.SetHasPermit();
  Town()->OnBarDataChange();
  CountInBoth(&CGameStats::IncPermits);
  HouseSounds_BuyPermit();
  return 1;
}
