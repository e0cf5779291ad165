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
#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"

namespace gwtest {

namespace {

const int kGardenCenter = 20;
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
const int kFirstPark = 23, kLastPark = 26;
const int kTouchRadius = 170;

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

// A move that says "wait, something is on its way" (the drafting, a
// delivery): the plan spends nothing else meanwhile.
CasualMove Wait() { return Move(CasualMove::kNone); }

}  // namespace

std::string CasualMove::Describe() const {
  static const char* const kNames[] = {"wait",   "hire",  "materials", "blueprint", "construct", "paint",
                                       "repair", "taxes", "clean",     "assign",    "demolish", "landscape", "upgrade"};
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

int CasualPlan::NumModel(int nModel) const {
  int n = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (Mine(p) && ModelOf(p) == nModel) n++;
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
    // Workers come back when their jobs end; hire only what the idle
    // town cannot give.
    int nMissing = nWorkers - (g_Player.GetTotalWorkers() > nWorkers ? nWorkers : g_Player.GetTotalWorkers());
    // A rich town hires rather than waits.
    if (nMoney >= 2000000 && g_Player.GetTotalWorkers() < 30) nMissing = 3;
    if (nMissing <= 0 || g_Player.IsGettingWorkers()) return Wait();
    const int nProduct = nMissing >= 3 ? 2 : nMissing - 1;
    int nPrice = 0, nCount = 0, nSeconds = 0;
    g_Player.GetCostForWorkers(nProduct, nPrice, nCount, nSeconds);
    if (nPrice <= nMoney && g_Player.CanGetWorkers(nProduct)) return Move(CasualMove::kHireWorkers, nullptr, nProduct);
    return Wait();
  }
  if (g_Player.GetMaterials() < nMaterials) {
    if (g_Player.IsGettingMaterials()) return Wait();
    const int nMissing = nMaterials - g_Player.GetMaterials();
    int nProduct = 0;
    for (; nProduct < 5; nProduct++) {
      int nPrice = 0, nAmount = 0, nSeconds = 0;
      g_Player.GetCostForMaterials(nProduct, nPrice, nAmount, nSeconds);
      if (nAmount >= nMissing) break;
    }
    int nPrice = 0, nAmount = 0, nSeconds = 0;
    g_Player.GetCostForMaterials(nProduct, nPrice, nAmount, nSeconds);
    if (nPrice <= nMoney && g_Player.CanGetMaterials(nProduct)) return Move(CasualMove::kBuyMaterials, nullptr, nProduct);
    return Wait();
  }
  CasualMove m = Wait();
  m.nData = 1;  // everything is there
  return m;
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

CasualMove CasualPlan::Next() {
  CasualMove m = Upkeep();
  if (m.kind != CasualMove::kNone) return m;

  const int nMoney = g_Player.GetMoney();
  if (nMoney < m_nMoneyGoal) {
    // The money: a shop on every free lot but the ones the parks will want,
    // the best shop the cash allows; a Business Center once two stand.
    const int nAppealShort = m_nAppealGoal - g_nAppeal - PendingAppeal();
    const int nReserve = nAppealShort > 0 ? (nAppealShort + 59) / 60 : 0;
    if (FreeLots() > nReserve) {
      // (It takes appeal away: only where the money asked is large.)
      if (m_nMoneyGoal >= 5000000 && NumType(3) >= 2 && NumModel(kBusinessCenter) == 0)
        return Build(kBusinessCenter, false);
      for (int nShop = kLastShop; nShop >= kFirstShop; nShop--) {
        int nPrice = 0, nSeconds = 0;
        if (!g_Player.IsBlueprintOwned(nShop)) {
          g_Player.GetCostForBlueprint(nShop, nPrice, nSeconds);
          if (nPrice * 2 > nMoney && nShop > kFirstShop) continue;
        }
        return Build(nShop, false);
      }
    }
    // Upgrades raise the rent.
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
      CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
      if (!Mine(p) || p->GetHouseType() != 1 || !Idle(p) || !p->GetHouse()->CanUpgradeAgain()) continue;
      int nWorkers = 0, nMaterials = 0, nSeconds = 0;
      if (!p->GetUpgradeJobResources(p->GetHouse()->GetUpgradeLevel(), nWorkers, nMaterials, nSeconds)) continue;
      m = Resources(nWorkers, nMaterials, 0);
      if (m.kind != CasualMove::kNone || m.nData != 1) return m;
      if (p->CanStartUpgradeJob()) return Move(CasualMove::kUpgrade, p);
    }
  }

  // The appeal.
  const int nAppeal = g_nAppeal + PendingAppeal();
  const bool bHighAppeal = m_nAppealGoal >= 85;
  if (nAppeal >= m_nAppealGoal) return Wait();
  // Where much appeal is asked, a Garden Center first: it keeps the parks
  // from turning dirty (a dirty park takes its appeal away twice over) and
  // lets houses be landscaped.
  if (bHighAppeal && NumModel(kGardenCenter) == 0) return Build(kGardenCenter, false);
  // The biggest park the cash allows, where it reaches the most houses;
  // then paint, which costs little and adds less.
  // (A park already drafted is built again; another is bought only when
  // none is.)
  bool bParkOwned = g_Player.IsGettingBlueprint();
  for (int nPark = kFirstPark; nPark <= kLastPark; nPark++) bParkOwned = bParkOwned || g_Player.IsBlueprintOwned(nPark);
  for (int nPark = kLastPark; nPark >= kFirstPark; nPark--) {
    int nPrice = 0, nSeconds = 0;
    if (!g_Player.IsBlueprintOwned(nPark)) {
      if (bParkOwned) continue;
      g_Player.GetCostForBlueprint(nPark, nPrice, nSeconds);
      if (nPrice * 3 > nMoney) continue;
    }
    m = Build(nPark, true);
    if (m.kind != CasualMove::kNone) return m;
    break;
  }
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetHouseType() != 1 || !Idle(p) || p->GetHouse()->IsPainted()) continue;
    int nWorkers = 0, nMaterials = 0, nSeconds = 0;
    if (!p->GetPaintJobResources(nWorkers, nMaterials, nSeconds)) continue;
    m = Resources(nWorkers, nMaterials, 0);
    if (m.kind != CasualMove::kNone || m.nData != 1) return m;
    if (p->CanStartPaintJob()) return Move(CasualMove::kPaint, p, 1 + i % 5);
  }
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

}  // namespace gwtest
