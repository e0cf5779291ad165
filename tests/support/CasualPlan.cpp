#include "tests/support/CasualPlan.h"

#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuHouse.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPaint.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarTab.h"
#include "game/play/PlayState.h"
#include "game/sim/GameStats.h"
#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"

namespace gwtest {

namespace {

const int kBusinessCenter = 22;
const int kFirstShop = 27, kLastShop = 30;

// The bar's buttons.
const int kFirstWorkersID = 3004, kFirstMaterialsID = 3008, kFirstBlueprintID = 3100, kMoreID = 3356;

// The blueprint menu's category button, the plot menu's construct button
// and the construct menu's button for the model; false when the bar sells
// no blueprint of it.
bool Buttons(int nModel, int& nCategory, int& nPlotCmd, int& nID) {
  if (nModel >= 1 && nModel <= 6) {
    nCategory = 3359, nPlotCmd = BARPLOT_CONSTRUCTHOUSE, nID = 3060 + nModel;
  } else if (nModel >= 23 && nModel <= 26) {
    nCategory = 3357, nPlotCmd = BARPLOT_CONSTRUCTPARK, nID = 3478 + nModel;
  } else if (nModel >= kFirstShop && nModel <= kLastShop) {
    nCategory = 3358, nPlotCmd = BARPLOT_CONSTRUCTSHOP, nID = 3574 + nModel;
  } else if (nModel == 8 || (nModel >= 19 && nModel <= 22)) {
    nCategory = 3355, nPlotCmd = BARPLOT_CONSTRUCTBUILDING, nID = 3194 + nModel;
  } else {
    return false;
  }
  return true;
}
const int kLastPark = 26;
const int kTouchRadius = 170;
// Above this money the player hires rather than waits for busy workers,
// up to this many.
const int kHireFreelyMoney = 400000, kMostWorkers = 40;
// What the player keeps in hand after buying a house from the town.
const int kBuyReserve = 300000;
// How long a house listed for sale takes to find its buyer.
const int kSaleMs = 9000;
// The appeal paint adds to a house.
const int kPaintAppeal = 5;

bool Mine(const CMapPlot* p) { return p->GetOwner() == PLAYER_OWNER_ID; }

// The plot's model, or the one being built on it.
int ModelOf(CMapPlot* p) {
  if (p->GetJobType() == JOBTYPE_CONSTRUCT) return p->GetJobData();
  return p->GetHouseModel();
}

bool Idle(CMapPlot* p) { return p->GetState() == PLOTSTATE_NORMAL && p->GetJobType() == JOBTYPE_NONE; }

CasualMove Move(CasualMove::Kind kind, CMapPlot* pPlot = nullptr, int nData = 0) {
  CasualMove m;
  m.kind = kind;
  m.pPlot = pPlot;
  m.nData = nData;
  return m;
}

// The player's houses not painted and not being painted.
int Unpainted() {
  int n = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (Mine(p) && p->GetHouseType() == 1 && !p->GetHouse()->IsPainted() && p->GetJobType() != JOBTYPE_PAINT) n++;
  }
  return n;
}

// A move that says "wait, something is on its way" (the drafting, a
// delivery): the plan spends nothing else meanwhile.
CasualMove Wait() { return Move(CasualMove::kNone); }

}  // namespace

std::string CasualMove::Describe() const {
  static const char* const kNames[] = {"wait",     "hire",      "materials", "blueprint", "construct",
                                       "paint",    "repair",    "taxes",     "clean",     "assign",
                                       "demolish", "landscape", "upgrade",   "sell",      "accept",
                                       "buy"};
  std::string s = kNames[kind];
  if (pPlot) s += " plot " + std::to_string(pPlot->GetPlotIndex());
  if (nData) s += " (" + std::to_string(nData) + ")";
  return s;
}

bool PlayCasualMove(const CasualMove& m, const CasualHands& hands) {
  CMapPlot* p = m.pPlot;
  if (p) {
    // The middle of the building's hit box.
    int nWidth = 0, nHeight = 0, nAdjust = 0;
    HD_GetModelRectInfo(ModelOf(p), nWidth, nHeight, nAdjust);
    hands.click(p->GetMapX(), p->GetMapY() + nAdjust);
    if (g_MapMgr.GetSelectedPlot() != p) return false;
  }
  switch (m.kind) {
    case CasualMove::kHireWorkers:
      return (g_Bar.GetCurMenuType() == BARMENU_WORKERS || hands.tab(BARTAB_WORKERS)) &&
             hands.press(kFirstWorkersID + m.nData);
    case CasualMove::kBuyMaterials:
      return (g_Bar.GetCurMenuType() == BARMENU_MATERIALS || hands.tab(BARTAB_MATERIALS)) &&
             hands.press(kFirstMaterialsID + m.nData);
    case CasualMove::kBuyBlueprint: {
      int nCategory = 0, nPlotCmd = 0, nID = 0;
      if (!Buttons(m.nData, nCategory, nPlotCmd, nID)) return false;
      return (g_Bar.GetCurMenuType() == BARMENU_BLUEPRINTS || hands.tab(BARTAB_BLUEPRINTS)) &&
             hands.press(nCategory) && hands.press(kFirstBlueprintID + m.nData);
    }
    case CasualMove::kConstruct: {
      int nCategory = 0, nPlotCmd = 0, nID = 0;
      if (!Buttons(m.nData, nCategory, nPlotCmd, nID) || !hands.press(nPlotCmd)) return false;
      return hands.press(nID) || (nPlotCmd == BARPLOT_CONSTRUCTHOUSE && hands.press(kMoreID) && hands.press(nID));
    }
    case CasualMove::kPaint: return hands.press(BARHOUSE_PAINT) && hands.press(BARPAINT_BASE_ID + m.nData);
    case CasualMove::kRepair: return hands.press(BARHOUSE_REPAIR);
    case CasualMove::kPayTaxes: return hands.press(BARCMD_TAX_PAY);
    case CasualMove::kClean: return hands.press(BARCMD_PARK_CLEAN);
    case CasualMove::kAssign: return hands.press(BARCMD_SHOP_ASSIGN);
    case CasualMove::kDemolish: {
      const int nType = p->GetHouseType();
      return hands.press(nType == 3   ? BARCMD_SHOP_DEMOLISH
                         : nType == 2 ? BARCMD_BUILDING_DEMOLISH
                         : nType == 4 ? BARCMD_PARK_DEMOLISH
                                      : BARHOUSE_DEMOLISH);
    }
    case CasualMove::kLandscape: return hands.press(BARHOUSE_LANDSCAPE);
    case CasualMove::kUpgrade: return hands.press(BARHOUSE_UPGRADE);
    case CasualMove::kSell: return hands.press(BARHOUSE_SELL);
    case CasualMove::kAccept: return hands.press(BARCMD_OFFER_ACCEPT);
    case CasualMove::kBuy: return hands.press(p->GetHouseType() == 0 ? (int)BARPLOT_BUY : (int)BARHOUSE_BUY);
    case CasualMove::kNone: return true;
  }
  return false;
}

CasualPlan::CasualPlan() {
  for (int n = 0; n < LEVEL_NUM_GOALS; n++) {
    int nType = 0, nData1 = 0, nData2 = 0;
    if (!g_LevelMgr.GetPlayerGoalInfo(n, nType, nData1, nData2)) continue;
    if (nType == 1) m_nMoneyGoal = nData1;
    if (nType == 22) m_nAppealGoal = nData1;
  }
}

int CasualPlan::TouchingHouses(const CMapPlot* pPlot) {
  CMapPlot* aryTouch[24];
  const int n = g_MapMgr.FillArrayWithTouchingPlots(pPlot, aryTouch, kTouchRadius);
  int nHouses = 0;
  for (int i = 0; i < n; i++) {
    const int nModel = ModelOf(aryTouch[i]);
    if (nModel >= 1 && nModel <= 6) nHouses++;
  }
  return nHouses;
}

int CasualPlan::PendingAppeal() {
  int nAppeal = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetJobType() == JOBTYPE_CONSTRUCT) {
      const int nSpread = CMapMgr::GetAppealForModel(p->GetJobData());
      nAppeal += nSpread * (1 + TouchingHouses(p));
    } else if (p->GetState() == PLOTSTATE_PARKDIRTY || p->GetState() == PLOTSTATE_CLEANING) {
      // A dirty park takes its appeal away until it is cleaned.
      nAppeal += 2 * CMapMgr::GetAppealForModel(p->GetHouseModel()) * (1 + TouchingHouses(p));
    } else if ((p->GetJobType() == JOBTYPE_PAINT && !p->GetHouse()->IsPainted()) ||
               p->GetJobType() == JOBTYPE_LANDSCAPE) {
      nAppeal += 5;
    }
  }
  return nAppeal;
}

int CasualPlan::NumType(int nType) const {
  int n = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    const int nModel = ModelOf(p);
    const int nIs = nModel >= 1 && nModel <= 6 ? 1 : nModel >= 7 && nModel <= 22 ? 2 : nModel >= 27 ? 3 : nModel ? 4 : 0;
    if (Mine(p) && nIs == nType) n++;
  }
  return n;
}

int CasualPlan::FreeLots() const {
  int n = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (Mine(p) && p->GetHouseModel() == 0 && Idle(p)) n++;
  }
  return n;
}

CasualMove CasualPlan::Upkeep() {
  const int nMoney = g_Player.GetMoney();
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetJobType() != JOBTYPE_NONE) continue;
    switch (p->GetState()) {
      case PLOTSTATE_PARKDIRTY:
        if (p->CanStartCleanJob()) return Move(CasualMove::kClean, p);
        break;
      case PLOTSTATE_HELPWANTED:
        if (p->CanStartAssignJob()) return Move(CasualMove::kAssign, p);
        break;
      case PLOTSTATE_DAMAGED: {
        // A damaged house pays no rent: what the repair needs is bought.
        int nWorkers = 0, nMaterials = 0, nSeconds = 0;
        if (!p->GetRepairJobResources(p->GetHouse()->GetDamageType(), nWorkers, nMaterials, nSeconds)) break;
        const CasualMove m = Resources(nWorkers, nMaterials, 0);
        if (m.kind != CasualMove::kNone) return m;
        if (m.nData == 1 && p->CanStartRepairJob()) return Move(CasualMove::kRepair, p);
        break;
      }
      case PLOTSTATE_OFFER:
        // Only a house the player listed gets an offer.
        return Move(CasualMove::kAccept, p);
      case PLOTSTATE_TAXES:
        if (p->GetHouse()->GetTaxAmount() * 10 <= nMoney) return Move(CasualMove::kPayTaxes, p);
        break;
      default:
        break;
    }
  }
  return Wait();
}

CMapPlot* CasualPlan::Lot(bool bNearHouses, bool bAllowDemolish, CMapPlot** ppDemolish) {
  CMapPlot* pBest = nullptr;
  int nBest = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetHouseModel() != 0 || !Idle(p)) continue;
    // Parks go where they reach the most houses; anything else where it
    // takes the least appeal away.
    const int nScore = bNearHouses ? TouchingHouses(p) : -TouchingHouses(p);
    if (!pBest || nScore > nBest) pBest = p, nBest = nScore;
  }
  if (pBest || !bAllowDemolish) return pBest;
  // No free lot: the player's cheapest idle small house makes room (a
  // large one earns more than a park brings).
  CMapPlot* pHouse = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetHouseType() != 1 || p->GetHouseModel() > 3 || !Idle(p)) continue;
    if (!pHouse || p->GetHouseModel() < pHouse->GetHouseModel()) pHouse = p;
  }
  // Once the money is there, a shop or a Business Center gives way to a
  // park.
  if (!pHouse && g_Player.GetMoney() >= m_nMoneyGoal) {
    for (int i = 0; i < g_MapMgr.GetNumPlots() && !pHouse; i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      const bool bShop = p->GetHouseType() == 3 && p->GetJobType() == JOBTYPE_PROFIT;
      const bool bBusiness = p->GetHouseModel() == kBusinessCenter && p->GetJobType() == JOBTYPE_NONE;
      if (Mine(p) && p->GetState() == PLOTSTATE_NORMAL && (bShop || bBusiness)) pHouse = p;
    }
  }
  *ppDemolish = pHouse;
  return nullptr;
}

CasualMove CasualPlan::Resources(int nWorkers, int nMaterials, int nSpare) {
  const int nFree = g_Player.GetNumAvailableWorkers();
  const int nMoney = g_Player.GetMoney() - nSpare;
  if (nFree < nWorkers) {
    // Workers come back when their jobs end; the player hires what the
    // idle town cannot give, and a town with money to spare hires rather
    // than waits.
    const int nTotal = g_Player.GetTotalWorkers();
    int nMissing = nWorkers - (nTotal > nWorkers ? nWorkers : nTotal);
    if (nMissing <= 0 && nMoney >= kHireFreelyMoney && nTotal < kMostWorkers) nMissing = 3;
    if (nMissing <= 0 || g_Player.IsGettingWorkers()) return Wait();
    for (int nProduct = nMissing >= 3 ? 2 : nMissing - 1; nProduct >= 0; nProduct--) {
      int nPrice = 0, nCount = 0, nSeconds = 0;
      g_Player.GetCostForWorkers(nProduct, nPrice, nCount, nSeconds);
      if (nPrice <= nMoney && g_Player.CanGetWorkers(nProduct)) return Move(CasualMove::kHireWorkers, nullptr, nProduct);
    }
    return Wait();
  }
  if (g_Player.GetMaterials() < nMaterials) {
    if (g_Player.IsGettingMaterials()) return Wait();
    // The smallest load that covers what is missing, or a larger one (the
    // unit is cheaper, and the next job needs no delivery: one load comes
    // at a time) while the money pays for it.
    const int nMissing = nMaterials - g_Player.GetMaterials();
    int nProduct = 0, nPrice = 0, nAmount = 0, nSeconds = 0;
    for (; nProduct < 5; nProduct++) {
      g_Player.GetCostForMaterials(nProduct, nPrice, nAmount, nSeconds);
      if (nAmount >= nMissing) break;
    }
    for (; nProduct < 5; nProduct++) {
      g_Player.GetCostForMaterials(nProduct + 1, nPrice, nAmount, nSeconds);
      if (nPrice > nMoney) break;
    }
    g_Player.GetCostForMaterials(nProduct, nPrice, nAmount, nSeconds);
    if (nPrice <= nMoney && g_Player.CanGetMaterials(nProduct)) return Move(CasualMove::kBuyMaterials, nullptr, nProduct);
    return Wait();
  }
  CasualMove m = Wait();
  m.nData = 1;  // everything is there
  return m;
}

CasualMove CasualPlan::Hire() {
  // Workers arrive a few at a time: a town with money to spare hires
  // before its jobs ask, up to a crew for every house.
  if (g_Player.IsGettingWorkers()) return Wait();
  const int nWanted = 2 * NumType(1) + 6;
  if (g_Player.GetTotalWorkers() >= (nWanted < kMostWorkers ? nWanted : kMostWorkers)) return Wait();
  int nPrice = 0, nCount = 0, nSeconds = 0;
  g_Player.GetCostForWorkers(2, nPrice, nCount, nSeconds);
  if (nPrice * 2 > g_Player.GetMoney() || !g_Player.CanGetWorkers(2)) return Wait();
  return Move(CasualMove::kHireWorkers, nullptr, 2);
}

int CasualPlan::ExpectedOffer(const CMapPlot* pPlot) {
  // Every other house on the market takes 10 per cent off a buyer's offer
  // when it is of the same model, 5 when not, down to 60 per cent.
  int nPercent = 100;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p == pPlot || p->GetState() != PLOTSTATE_FORSALE) continue;
    nPercent -= p->GetHouseModel() == pPlot->GetHouseModel() ? 10 : 5;
  }
  return int(double(pPlot->GetHouse()->GetValue(0)) * (nPercent < 60 ? 60 : nPercent) / 100);
}

double CasualPlan::Worth() {
  double d = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (Mine(p) && p->GetHouseType() == 1) d += p->GetHouse()->GetValue(0) * 0.99;
  }
  return d;
}

CasualMove CasualPlan::Sell() {
  // The houses are sold once the appeal stands (or will, when the jobs
  // under way are done) and their prices make up the money still missing;
  // one at a time, since a buyer offers less while other houses are on the
  // market. Meanwhile nothing is bought (nData 1).
  const int nShort = m_nMoneyGoal - g_Player.GetMoney();
  if (nShort <= 0 || g_nAppeal + PendingAppeal() < m_nAppealGoal) return Wait();
  double dOwned = 0;
  int nOwned = 0;
  bool bListed = false;
  CMapPlot* pBest = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetHouseType() != 1) continue;
    // (A house whose offer is in counts no more: the next may be listed.)
    if (p->GetState() == PLOTSTATE_FORSALE) bListed = true;
    if (!Idle(p)) continue;
    const int nValue = p->GetHouse()->GetValue(0);
    dOwned += nValue * 0.99;
    nOwned++;
    // The cheapest house that covers the rest, else the dearest.
    const int nBest = pBest ? pBest->GetHouse()->GetValue(0) : 0;
    const bool bCovers = nValue * 0.99 >= nShort, bBestCovers = nBest * 0.99 >= nShort;
    if (!pBest || (bCovers ? !bBestCovers || nValue < nBest : !bBestCovers && nValue > nBest)) pBest = p;
  }
  CasualMove m = Wait();
  if (bListed) {
    m.nData = 1;
    return m;
  }
  // The houses not sold yet pay their rent while the others find buyers
  // (a sale takes about kSaleMs).
  const double dSales = dOwned > 0 ? dOwned / pBest->GetHouse()->GetValue(0) : 0;
  const double dRent = g_MapMgr.GetCollectableRentForPlayer(&g_Player) * (dSales * kSaleMs / 15000.0) / 2;
  // Once a house is sold the rest follow (the rent falls as they go, the
  // money comes in steps): only a sum far off stops the sales.
  const bool bStarted = g_LevelStats.GetNumSells() > 0;
  if (!pBest || dOwned + dRent * (bStarted ? 2 : 1) < nShort) return m;
  // The last house goes only when what a buyer offers for it alone brings
  // the sum; until then its rent closes the gap.
  if (nOwned == 1 && ExpectedOffer(pBest) < nShort) return m;
  return Move(CasualMove::kSell, pBest);
}

CasualMove CasualPlan::Upgrade() {
  // The dearest houses first, the least upgraded of them first (the first
  // steps cost the least): an upgrade raises the rent and the price by far
  // more than its materials cost.
  CMapPlot* pBest = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetHouseType() != 1 || !Idle(p) || !p->GetHouse()->CanUpgradeAgain()) continue;
    const int nModel = p->GetHouseModel(), nBest = pBest ? pBest->GetHouseModel() : 0;
    if (!pBest || nModel > nBest ||
        (nModel == nBest && p->GetHouse()->GetUpgradeLevel() < pBest->GetHouse()->GetUpgradeLevel()))
      pBest = p;
  }
  if (!pBest) return Wait();
  int nWorkers = 0, nMaterials = 0, nSeconds = 0;
  if (!pBest->GetUpgradeJobResources(pBest->GetHouse()->GetUpgradeLevel(), nWorkers, nMaterials, nSeconds))
    return Wait();
  CasualMove m = Resources(nWorkers, nMaterials, 0);
  if (m.kind != CasualMove::kNone || m.nData != 1) return m;
  if (pBest->CanStartUpgradeJob()) return Move(CasualMove::kUpgrade, pBest);
  return Wait();
}

int CasualPlan::HouseModel() const {
  // At least the best house the player already has (its blueprint is
  // saved for); a better one once its blueprint costs at most half the
  // money.
  int nFloor = 1, nOwned = 1;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    const int nModel = ModelOf(p);
    if (Mine(p) && nModel >= 1 && nModel <= 6 && nModel > nFloor) nFloor = nModel;
  }
  for (int nModel = 1; nModel <= 6; nModel++)
    if (g_Player.IsBlueprintOwned(nModel)) nOwned = nModel;
  for (int nModel = 6; nModel > nOwned && nModel > nFloor; nModel--) {
    int nPrice = 0, nSeconds = 0;
    g_Player.GetCostForBlueprint(nModel, nPrice, nSeconds);
    if (nPrice * 2 <= g_Player.GetMoney()) return nModel;
  }
  return nOwned > nFloor ? nOwned : nFloor;
}

CasualMove CasualPlan::BuildHouse(int nReserve) {
  if (FreeLots() <= nReserve) return Wait();
  return Build(HouseModel(), false);
}

CasualMove CasualPlan::Buy() {
  // A lot or a house the town puts on the market, while the money leaves
  // a reserve: its rent, upgrades and paint raise its price by the time it
  // is sold again. (Not once the houses are to be sold.)
  // (Once every house is sold and the sum is still short, the player buys
  // again: a house's rent closes the gap.)
  const double dWorth = Worth();
  if (dWorth > 0 && (g_Player.GetMoney() + dWorth >= m_nMoneyGoal || g_LevelStats.GetNumSells() > 0)) return Wait();
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    const int nType = p->GetHouseType();
    if (Mine(p) || p->GetState() != PLOTSTATE_FORSALE || (nType != 0 && nType != 1)) continue;
    if (p->GetValue() + kBuyReserve <= g_Player.GetMoney()) return Move(CasualMove::kBuy, p);
  }
  return Wait();
}

CasualMove CasualPlan::Paint() {
  // Paint adds appeal to the house and to its rent and price, for little.
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetHouseType() != 1 || !Idle(p) || p->GetHouse()->IsPainted()) continue;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    if (!p->GetPaintJobResources(nWorkers, nMaterials, nSeconds)) continue;
    CasualMove m = Resources(nWorkers, nMaterials, 0);
    if (m.kind != CasualMove::kNone || m.nData != 1) return m;
    if (p->CanStartPaintJob()) return Move(CasualMove::kPaint, p, 1 + i % 5);
  }
  return Wait();
}

CasualMove CasualPlan::Build(int nModel, bool bNearHouses) {
  if (!g_Player.IsBlueprintOwned(nModel)) {
    if (g_Player.IsGettingBlueprint()) return Wait();
    if (g_Player.CanGetBlueprint(nModel)) return Move(CasualMove::kBuyBlueprint, nullptr, nModel);
    return Wait();
  }
  CMapPlot* pDemolish = nullptr;
  CMapPlot* pLot = Lot(bNearHouses, bNearHouses, &pDemolish);
  if (!pLot) {
    int nWorkers = 0, nSeconds = 0;
    if (!pDemolish || !pDemolish->GetDemolishJobResources(nWorkers, nSeconds)) return Wait();
    CasualMove m = Resources(nWorkers, 0, 0);
    if (m.kind != CasualMove::kNone || m.nData != 1) return m;
    if (pDemolish->CanStartDemolishJob()) return Move(CasualMove::kDemolish, pDemolish);
    return Wait();
  }
  int nWorkers = 0, nMaterials = 0, nSeconds = 0;
  if (!pLot->GetConstructJobResources(nModel, nWorkers, nMaterials, nSeconds)) return Wait();
  CasualMove m = Resources(nWorkers, nMaterials, 0);
  if (m.kind != CasualMove::kNone || m.nData != 1) return m;
  if (pLot->CanStartConstructJob(nModel)) return Move(CasualMove::kConstruct, pLot, nModel);
  return Wait();
}

CasualMove CasualPlan::Money() {
  if (g_Player.GetMoney() >= m_nMoneyGoal) return Wait();
  CasualMove m = Upgrade();
  if (m.kind != CasualMove::kNone) return m;
  // Every free lot gets a house but the ones the parks will want (what
  // paint cannot bring, about 60 a park).
  const int nAppealShort = m_nAppealGoal - g_nAppeal - PendingAppeal() - kPaintAppeal * Unpainted();
  m = BuildHouse(nAppealShort > 0 ? (nAppealShort + 59) / 60 : 0);
  if (m.kind != CasualMove::kNone) return m;
  return Buy();
}

CasualMove CasualPlan::Appeal() {
  CasualMove m = Paint();
  if (m.kind != CasualMove::kNone) return m;
  if (g_nAppeal + PendingAppeal() >= m_nAppealGoal) return Wait();
  // A park for what painting every house will not bring, where it reaches
  // the most houses: the smallest that brings it there, or the biggest
  // where none does; its blueprint is saved for while it costs more than a
  // third of the money.
  const int nShort = m_nAppealGoal - g_nAppeal - PendingAppeal() - kPaintAppeal * Unpainted();
  if (nShort > 0) {
    CMapPlot* pDemolish = nullptr;
    CMapPlot* pLot = Lot(true, false, &pDemolish);
    const int nTouch = pLot ? TouchingHouses(pLot) : 2;
    int nPark = kLastPark - 3;
    while (nPark < kLastPark && CMapMgr::GetAppealForModel(nPark) * (1 + nTouch) < nShort) nPark++;
    int nPrice = 0, nSeconds = 0;
    g_Player.GetCostForBlueprint(nPark, nPrice, nSeconds);
    if (g_Player.IsBlueprintOwned(nPark) || nPrice * 3 <= g_Player.GetMoney()) {
      m = Build(nPark, true);
      if (m.kind != CasualMove::kNone) return m;
    }
  }
  // Landscaping where a Garden Center stands.
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetHouseType() != 1 || !Idle(p) || p->GetHouse()->IsLandscaped()) continue;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    bool bGarden = false;
    if (!p->GetLandscapeJobResources(nWorkers, nMaterials, bGarden, nSeconds) || !bGarden) continue;
    m = Resources(nWorkers, nMaterials, 0);
    if (m.kind != CasualMove::kNone || m.nData != 1) return m;
    if (p->CanStartLandscapeJob()) return Move(CasualMove::kLandscape, p);
  }
  return Wait();
}

CasualMove CasualPlan::Next() {
  CasualMove m = Upkeep();
  if (m.kind != CasualMove::kNone) return m;
  m = Sell();
  if (m.kind != CasualMove::kNone || m.nData == 1) return m;
  m = Hire();
  if (m.kind != CasualMove::kNone) return m;
  // Once the houses' prices cover the money, the appeal comes first.
  const bool bAppealFirst = g_Player.GetMoney() + Worth() >= m_nMoneyGoal;
  m = bAppealFirst ? Appeal() : Money();
  if (m.kind != CasualMove::kNone) return m;
  return bAppealFirst ? Money() : Appeal();
}

}  // namespace gwtest
