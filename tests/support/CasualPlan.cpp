#include "tests/support/CasualPlan.h"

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

const int kBank = 7;
const int kGardenCenter = 20;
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
                                       "repair", "taxes", "clean",     "assign",    "demolish", "landscape"};
  std::string s = kNames[kind];
  if (pPlot) s += " plot " + std::to_string(pPlot->GetPlotIndex());
  if (nData) s += " (" + std::to_string(nData) + ")";
  return s;
}

bool PlayCasualMove(const CasualMove& m, const std::function<void(int, int)>& click) {
  CMapPlot* p = m.pPlot;
  if (p) {
    // The middle of the building's hit box.
    int nWidth = 0, nHeight = 0, nAdjust = 0;
    HD_GetModelRectInfo(p->GetHouseModel(), nWidth, nHeight, nAdjust);
    click(p->GetMapX(), p->GetMapY() + nAdjust);
    if (g_MapMgr.GetSelectedPlot() != p) return false;
  }
  switch (m.kind) {
    case CasualMove::kHireWorkers: return g_Player.StartGetWorkers(m.nData) == 1;
    case CasualMove::kBuyMaterials: return g_Player.StartGetMaterials(m.nData) == 1;
    case CasualMove::kBuyBlueprint: return g_Player.StartGetBlueprint(m.nData) == 1;
    case CasualMove::kConstruct: return p->StartConstructJob(m.nData) == 1;
    case CasualMove::kPaint: return p->StartPaintJob(m.nData) == 1;
    case CasualMove::kRepair: return p->StartRepairJob() == 1;
    case CasualMove::kPayTaxes: return p->DoPayTaxes() == 1;
    case CasualMove::kClean: return p->StartCleanJob() == 1;
    case CasualMove::kAssign: return p->StartAssignJob() == 1;
    case CasualMove::kDemolish: return p->StartDemolishJob() == 1;
    case CasualMove::kLandscape: return p->StartLandscapeJob() == 1;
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
  // No free lot: the player's cheapest idle house makes room.
  CMapPlot* pHouse = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!Mine(p) || p->GetHouseType() != 1 || !Idle(p)) continue;
    if (!pHouse || p->GetHouseModel() < pHouse->GetHouseModel()) pHouse = p;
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
  CMapPlot* pLot = Lot(bNearHouses, true, &pDemolish);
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
  // The money: one Bank first, a second once the cash is worth it (two
  // Banks pay 6 % each, more than one Bank's 10 %).
  const int nBanks = NumModel(kBank);
  if (nBanks == 0) return Build(kBank, false);
  if (nBanks == 1 && m_nMoneyGoal > 1000000 && nMoney >= 400000) return Build(kBank, false);

  // The appeal, once the cash has grown enough that it can be spared.
  const int nAppeal = g_nAppeal + PendingAppeal();
  const bool bHighAppeal = m_nAppealGoal >= 85;
  if (nAppeal >= m_nAppealGoal || nMoney * 100LL < m_nMoneyGoal * (bHighAppeal ? 10LL : 35LL)) return Wait();
  // Where much appeal is asked, a Garden Center first: it keeps the parks
  // from turning dirty (a dirty park takes its appeal away twice over) and
  // lets houses be landscaped.
  if (bHighAppeal && NumModel(kGardenCenter) == 0) return Build(kGardenCenter, false);
  // The biggest park the cash allows, where it reaches the most houses;
  // then paint, which costs little and adds less.
  for (int nPark = kLastPark; nPark >= kFirstPark; nPark--) {
    int nPrice = 0, nSeconds = 0;
    if (!g_Player.IsBlueprintOwned(nPark)) {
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
