#include "tests/support/ScriptedPlayer.h"

#include <algorithm>
#include <cstdio>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuConstruct.h"
#include "game/play/BarMenuHouse.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPaint.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayParts.h"
#include "game/play/PlaySigns.h"
#include "game/play/PlayState.h"
#include "game/screens/GlobeCity.h"
#include "game/screens/GlobeMgr.h"
#include "game/screens/Screens.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/House.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "platform/WinTime.h"
#include "tests/support/CasualPlan.h"
#include "tests/support/GameParts.h"

namespace gwtest {

namespace {

// Commands of the bar's buttons and of the play screen's own controls.
enum {
  kCmdSkipLesson = 45233,
  kCmdBlueprintHouses = 3359,
  kCmdBlueprintParks = 3357,
  kCmdBlueprintShops = 3358,
  kCmdBlueprintAdvanced = 3355,
  kFirstBlueprintID = 3100,
  kFirstWorkersID = 3004,
  kFirstMaterialsID = 3008,
};

// Rent collections come every 15 s of play.
const DWORD kRentPeriodMs = 15000;
// At full speed the player glances at the town and acts every this much
// game time.
const DWORD kThinkMs = 200;
// At a person's pace: the pause after an action, how often the player looks
// again while there is nothing to do, and how long a change on a plot has
// been on the screen before the player reacts to it.
const DWORD kPersonPauseMs = 2000, kPersonLookMs = 500, kPersonNoticeMs = 1000;
// Casual maps have no limit: the player gives up after this.
const DWORD kCasualLimitMs = 30 * 60 * 1000;

bool IsMine(const CMapPlot* p) { return p->GetOwner() == PLAYER_OWNER_ID; }

// What the player's eyes have taken in: each plot's state, job, owner and
// building as last seen, and since when (game time). At full speed a change
// is noticed at once.
struct PlotLook {
  int nKey = -1;
  DWORD dwSince = 0;
};
PlotLook s_aryLooks[MAP_MAX_PLOTS];
DWORD s_dwNoticeMs = 0;

int LookKey(const CMapPlot* p) {
  return ((p->GetState() * 32 + p->GetJobType()) * 2 + p->GetOwner()) * 32 + p->GetHouseModel();
}

// The plot has looked as it does now for long enough to be noticed.
bool Noticed(const CMapPlot* p) {
  const int i = p->GetPlotIndex();
  if (s_dwNoticeMs == 0 || i < 0 || i >= MAP_MAX_PLOTS) return true;
  return s_aryLooks[i].nKey == LookKey(p) && g_dwGameTime - s_aryLooks[i].dwSince >= s_dwNoticeMs;
}

bool IsIdle(const CMapPlot* p) {
  return p->GetState() == PLOTSTATE_NORMAL && p->GetJobType() == JOBTYPE_NONE && Noticed(p);
}

bool IsHouseModel(int nModel) { return nModel >= HOUSE_MODEL_1BR && nModel <= HOUSE_MODEL_6BR; }

template <class Test>
CMapPlot* FindPlot(Test test) {
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (test(p)) return p;
  }
  return nullptr;
}

template <class Test>
int CountPlots(Test test) {
  int n = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    if (test(g_MapMgr.GetPlotAtIndex(i))) n++;
  return n;
}

int HouseRent(int nModel) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  return p ? p->nRent[0] : 0;
}

int HouseValue(int nModel) {
  const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
  return p ? p->nValue[0] : 0;
}

// The construct menu and the button that builds the model.
bool ConstructButton(int nModel, int& nPlotCmd, int& nMenu, int& nID) {
  if (IsHouseModel(nModel)) {
    nPlotCmd = BARPLOT_CONSTRUCTHOUSE, nMenu = BARMENU_CONSTRUCTHOUSE, nID = 3060 + nModel;
  } else if (nModel >= HOUSE_MODEL_KIDPARK && nModel <= HOUSE_MODEL_FORMALPARK) {
    nPlotCmd = BARPLOT_CONSTRUCTPARK, nMenu = BARMENU_CONSTRUCTPARK, nID = 3478 + nModel;
  } else if (nModel >= HOUSE_MODEL_COFFEE && nModel <= HOUSE_MODEL_CAFE) {
    nPlotCmd = BARPLOT_CONSTRUCTSHOP, nMenu = BARMENU_CONSTRUCTSHOP, nID = 3574 + nModel;
  } else if (nModel == HOUSE_MODEL_WORKSHOP || (nModel >= HOUSE_MODEL_RECYCLING && nModel <= HOUSE_MODEL_BUSINESS)) {
    nPlotCmd = BARPLOT_CONSTRUCTBUILDING, nMenu = BARMENU_CONSTRUCTBUILDING, nID = 3194 + nModel;
  } else {
    return false;
  }
  return true;
}

// The blueprints menu's category button for the model (0: none sold).
int BlueprintCategory(int nModel) {
  if (IsHouseModel(nModel)) return kCmdBlueprintHouses;
  if (nModel >= HOUSE_MODEL_KIDPARK && nModel <= HOUSE_MODEL_FORMALPARK) return kCmdBlueprintParks;
  if (nModel >= HOUSE_MODEL_COFFEE && nModel <= HOUSE_MODEL_CAFE) return kCmdBlueprintShops;
  if (nModel == HOUSE_MODEL_WORKSHOP || (nModel >= HOUSE_MODEL_RECYCLING && nModel <= HOUSE_MODEL_BUSINESS))
    return kCmdBlueprintAdvanced;
  return 0;
}

}  // namespace

// The game's parts, registered as main registers them, the signs, events
// and screens among them.
struct ScriptedPlayer::Parts : GameParts {
  Parts() : GameParts(kSignsEventsScreens) {}
};

ScriptedPlayer::ScriptedPlayer(unsigned nSeed, Pace pace) : m_pParts(new Parts), m_pace(pace) {
  // A new game, as a program just started has it: a game an earlier player
  // of the same program left on its way to the globe does not go on here
  // (it would keep that game's hint counters and statistics).
  g_bDoGlobeScreen = g_bGlobeSelectLevel = false;
  // The sell event's cursor goes on from level to level within a program: a
  // fresh program starts it at the start of the sequence.
  g_EventMgr.Sell() = CEventSell();
  // Nor what an earlier player's eyes took in.
  for (PlotLook& look : s_aryLooks) look = PlotLook();
  m_pHarness.reset(new PlayHarness(nSeed));
  s_dwNoticeMs = pace == Pace::kPerson ? kPersonNoticeMs : 0;
  if (m_pHarness->Ready()) m_pParts->Install();
}

ScriptedPlayer::~ScriptedPlayer() {
  g_StateMgr.Term();
  s_dwNoticeMs = 0;
  m_pHarness.reset();
  m_pParts.reset();
}

void ScriptedPlayer::Watch() {
  for (int i = 0; i < g_MapMgr.GetNumPlots() && i < MAP_MAX_PLOTS; i++) {
    const int nKey = LookKey(g_MapMgr.GetPlotAtIndex(i));
    if (s_aryLooks[i].nKey != nKey) s_aryLooks[i] = {nKey, g_dwGameTime};
  }
}

void ScriptedPlayer::Note(const std::string& s) {
  char sTime[32];
  snprintf(sTime, sizeof(sTime), "%6.1fs ", g_dwLevelTime / 1000.0);
  m_actions.push_back(sTime + s);
  if (m_actions.size() > 400) m_actions.erase(m_actions.begin());
}

// --- the player's hands ------------------------------------------------------

bool ScriptedPlayer::Press(int nID) {
  CZepGuiCtrl* p = g_pPlayState ? g_pPlayState->GetZepGui()->GetControlFromID(nID) : nullptr;
  if (!p || p->IsDisabled() || g_Bar.IsIgnoringMouseEvents()) return false;
  m_nClicks++;
  m_pHarness->Post(nID);
  return true;
}

bool ScriptedPlayer::PressSign(int nID) {
  CZepGuiCtrl* p = g_pPlayState ? g_pPlayState->GetZepGui()->GetControlFromID(nID) : nullptr;
  if (!p || p->IsDisabled() || p->IsFlagSet(ZEPGUI_FLAG_IGNOREINPUT)) return false;
  m_nClicks++;
  m_pHarness->Post(nID);
  return true;
}

bool ScriptedPlayer::PressGlobe(int nID) {
  CZepGuiMgr* pGui = g_GlobeMgr.GetGuiMgr();
  CZepGuiCtrl* p = pGui ? pGui->GetControlFromID(nID) : nullptr;
  if (!p || p->IsDisabled() || p->IsFlagSet(ZEPGUI_FLAG_IGNOREINPUT)) return false;
  m_nClicks++;
  m_pHarness->Post(nID);
  return true;
}

bool ScriptedPlayer::Tab(int nTab) {
  CBarTab* pTab = g_Bar.GetTab(nTab);
  if (!pTab || pTab->IsLocked() || g_Bar.IsIgnoringMouseEvents()) return false;
  m_nClicks++;
  m_pHarness->Post(BARTAB_COMMAND_BASE + nTab);
  return true;
}

bool ScriptedPlayer::Select(CMapPlot* pPlot) {
  if (!pPlot || g_MapMgr.IsIgnoreMouseEvents()) return false;
  if (g_MapMgr.GetSelectedPlot() == pPlot && g_Bar.GetCurMenuType() == g_MapMgr.GetBarMenuTypeForPlot(pPlot))
    return true;
  // The middle of the plot's picture, as the map finds it.
  const int nModel = pPlot->GetJobType() == JOBTYPE_CONSTRUCT ? pPlot->GetJobData() : pPlot->GetHouseModel();
  int w = 0, h = 0, d = 0;
  HD_GetModelRectInfo(nModel, w, h, d);
  m_nClicks++;
  m_pHarness->Click(pPlot->GetMapX(), pPlot->GetMapY() + d);
  m_pHarness->Drain();
  if (g_MapMgr.GetSelectedPlot() != pPlot) {
    m_pHarness->Click(pPlot->GetMapX(), pPlot->GetMapY());
    m_pHarness->Drain();
  }
  return g_MapMgr.GetSelectedPlot() == pPlot;
}

bool ScriptedPlayer::PressOn(CMapPlot* pPlot, int nMenu, int nID) {
  if (!Select(pPlot) || g_Bar.GetCurMenuType() != nMenu) return false;
  return Press(nID);
}

// --- what a player does -------------------------------------------------------

bool ScriptedPlayer::HandleEvents() {
  bool bWantSales = false;
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
    if (g && !g->IsMet() && g->GetType() == GOAL_SELL) bWantSales = true;
  }
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!IsMine(p) || !Noticed(p)) continue;
    CHouse* pHouse = p->GetHouse();
    switch (p->GetState()) {
      case PLOTSTATE_TAXES:
        if (g_Player.GetMoney() >= pHouse->GetTaxAmount() && PressOn(p, BARMENU_TAX, BARCMD_TAX_PAY)) {
          Note("pays the taxes of plot " + std::to_string(i));
          return true;
        }
        break;
      case PLOTSTATE_DAMAGED: {
        if (p->CanStartRepairJob()) {
          if (PressOn(p, BARMENU_HOUSE, BARHOUSE_REPAIR)) {
            Note("repairs plot " + std::to_string(i));
            return true;
          }
        } else {
          int w = 0, m = 0, s = 0;
          p->GetRepairJobResources(pHouse->GetDamageType(), w, m, s);
          if (KeepResources(w, m)) return true;
        }
        break;
      }
      case PLOTSTATE_OFFER: {
        const bool bAccept = bWantSales || m_bSelling || pHouse->GetOfferPrice() >= 2 * p->GetValue();
        if (PressOn(p, BARMENU_OFFER, bAccept ? BARCMD_OFFER_ACCEPT : BARCMD_OFFER_REJECT)) {
          Note(std::string(bAccept ? "accepts" : "rejects") + " the offer for plot " + std::to_string(i));
          return true;
        }
        break;
      }
      case PLOTSTATE_HELPWANTED:
        if (PressOn(p, BARMENU_SHOP, BARCMD_SHOP_ASSIGN)) {
          Note("sends help to the shop on plot " + std::to_string(i));
          return true;
        }
        break;
      case PLOTSTATE_PARKDIRTY:
        if (PressOn(p, BARMENU_PARK, BARCMD_PARK_CLEAN)) {
          Note("cleans the park on plot " + std::to_string(i));
          return true;
        }
        break;
      default:
        break;
    }
  }
  return false;
}

bool ScriptedPlayer::KeepResources(int nWorkersWanted, int nMaterialsWanted) {
  const int nMoney = g_Player.GetMoney();
  if (nWorkersWanted > g_Player.GetNumAvailableWorkers() && !g_Player.IsGettingWorkers()) {
    // Workers out on jobs come back; hire when they would not be enough.
    // Growing a town for a sum and a rent, the jobs run side by side.
    const bool bShort = nWorkersWanted > g_Player.GetTotalWorkers() || g_MapMgr.GetNumTotalJobsExceptContinuous() == 0 ||
                        (m_bGrowing && nMoney >= 1000000);
    int nBest = -1;
    for (int n = 0; n < 3; n++) {
      int nPrice = 0, nCount = 0, nSecs = 0;
      if (!g_Player.GetCostForWorkers(n, nPrice, nCount, nSecs) || !g_Player.CanGetWorkers(n)) continue;
      if (nPrice * 2 <= nMoney || (bShort && nBest < 0 && nPrice <= nMoney)) nBest = n;
    }
    if (nBest >= 0 && bShort) {
      if (g_Bar.GetCurMenuType() != BARMENU_WORKERS) Tab(BARTAB_WORKERS);
      if (g_Bar.GetCurMenuType() == BARMENU_WORKERS && Press(kFirstWorkersID + nBest)) {
        Note("hires workers (" + std::to_string(nBest + 1) + ")");
        return true;
      }
    }
  }
  if (nMaterialsWanted > g_Player.GetMaterials() && !g_Player.IsGettingMaterials()) {
    const int nNeeded = nMaterialsWanted - g_Player.GetMaterials();
    int nBest = -1;
    for (int n = 0; n < 6; n++) {
      int nPrice = 0, nAmount = 0, nSecs = 0;
      if (!g_Player.GetCostForMaterials(n, nPrice, nAmount, nSecs) || !g_Player.CanGetMaterials(n)) continue;
      if (nPrice > nMoney) continue;
      // Saving for a sum: the smallest load that covers the need (else the
      // largest one affordable). Otherwise larger loads, cheaper a unit:
      // the largest that leaves two thirds of the money.
      if (m_bGrowing) {
        // Growing, the jobs wait on materials: the largest load there is.
        nBest = n;
      } else if (m_bThrifty) {
        nBest = n;
        if (nAmount >= nNeeded) break;
      } else if (nBest < 0 || nAmount < nNeeded || nPrice * 3 <= nMoney) {
        nBest = n;
      } else {
        break;
      }
    }
    if (nBest >= 0) {
      if (g_Bar.GetCurMenuType() != BARMENU_MATERIALS) Tab(BARTAB_MATERIALS);
      if (g_Bar.GetCurMenuType() == BARMENU_MATERIALS && Press(kFirstMaterialsID + nBest)) {
        Note("buys materials (" + std::to_string(nBest + 1) + ")");
        return true;
      }
    }
  }
  return false;
}

bool ScriptedPlayer::BuyBlueprint(int nModel) {
  if (g_Player.IsBlueprintOwned(nModel) || g_Player.IsGettingBlueprint() || !g_Player.CanGetBlueprint(nModel))
    return false;
  const int nCategory = BlueprintCategory(nModel);
  if (!nCategory) return false;
  if (g_Bar.GetCurMenuType() != BARMENU_BLUEPRINTS && !Tab(BARTAB_BLUEPRINTS)) return false;
  if (g_Bar.GetCurMenuType() != BARMENU_BLUEPRINTS || !Press(nCategory)) return false;
  if (!Press(kFirstBlueprintID + nModel)) return false;
  Note("buys the blueprint of model " + std::to_string(nModel));
  return true;
}

bool ScriptedPlayer::ConstructSomewhere(int nModel, bool bPrime) {
  int nPlotCmd = 0, nMenu = 0, nID = 0;
  if (!ConstructButton(nModel, nPlotCmd, nMenu, nID)) return false;
  if (!g_Player.IsBlueprintOwned(nModel)) return BuyBlueprint(nModel);
  // The lots kept for the goals' buildings take no other house.
  if (IsHouseModel(nModel) && !HouseLotFree() && !GoalWantsHouse(nModel)) return false;
  CMapPlot* pLot = FindPlot([&](CMapPlot* p) {
    return IsMine(p) && p->IsEmpty() && IsIdle(p) && (!bPrime || p->IsPrime());
  });
  if (!pLot) return false;
  if (!pLot->CanStartConstructJob(nModel)) {
    int w = 0, m = 0, s = 0;
    if (!pLot->GetConstructJobResources(nModel, w, m, s)) return false;
    return KeepResources(w, m);
  }
  return ConstructOn(pLot, nModel);
}

bool ScriptedPlayer::ConstructOn(CMapPlot* pLot, int nModel) {
  int nPlotCmd = 0, nMenu = 0, nID = 0;
  if (!ConstructButton(nModel, nPlotCmd, nMenu, nID)) return false;
  if (!PressOn(pLot, BARMENU_PLOT, nPlotCmd) || g_Bar.GetCurMenuType() != nMenu) return false;
  bool bPressed = Press(nID);
  if (!bPressed && nMenu == BARMENU_CONSTRUCTHOUSE && Press(BARCONSTRUCT_MORE)) bPressed = Press(nID);
  if (!bPressed) return false;
  Note("builds model " + std::to_string(nModel) + " on plot " + std::to_string(pLot->GetPlotIndex()));
  return true;
}

bool ScriptedPlayer::BuyAPlot(bool bLotsOnly) {
  // The cheapest plot for sale that leaves money to build on it.
  CMapPlot* pBest = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (IsMine(p) || !p->IsForSale() || !p->CanPlayerBuyPlot() || !Noticed(p)) continue;
    if (bLotsOnly && !p->IsEmpty()) continue;
    if (!pBest || p->GetValue() < pBest->GetValue()) pBest = p;
  }
  if (!pBest) return false;
  const int nMenu = g_MapMgr.GetBarMenuTypeForPlot(pBest);
  const int nID = nMenu == BARMENU_PLOT ? int(BARPLOT_BUY) : int(BARHOUSE_BUY);
  if (!PressOn(pBest, nMenu, nID)) return false;
  Note("buys plot " + std::to_string(pBest->GetPlotIndex()) + " for " + std::to_string(pBest->GetValue()));
  return true;
}

// How many more of its model the house goal needs (those being built
// count as had).
int ScriptedPlayer::HousesWanted(CGoalBase* g) {
  const int nModel = g->GetField(0);
  const int nHave = g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel) +
                    g_MapMgr.GetNumPlotsStateOwnerModel(PLOTSTATE_CONSTRUCTING, PLAYER_OWNER_ID, nModel);
  return std::max(0, g->GetField(1) - nHave);
}

bool ScriptedPlayer::GoalWantsHouse(int nModel) {
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
    if (g && !g->IsMet() && !g->IsHidden() && g->GetType() == GOAL_HOUSE && g->GetField(0) == nModel &&
        HousesWanted(g) > 0)
      return true;
  }
  return false;
}

// The lots the goals' buildings and houses still need are kept from other
// houses.
bool ScriptedPlayer::HouseLotFree() const {
  return CountPlots([](CMapPlot* p) { return IsMine(p) && p->IsEmpty() && IsIdle(p); }) > m_nLotsKept;
}

// The house with the best rent the player can build, on a lot of its own
// (bought when it has none and money enough).
bool ScriptedPlayer::BestBuild() {
  // The house with the best rent among those the player can pay the
  // materials and the missing workers for (materials at about 80 a unit, a
  // worker at 50,000).
  int nBest = 0;
  for (int m = HOUSE_MODEL_1BR; m <= HOUSE_MODEL_6BR; m++) {
    const HouseData_struct* pData = HD_GetDataStructFromModel(m);
    if (!g_Player.IsBlueprintOwned(m) || !pData || HouseRent(m) <= HouseRent(nBest)) continue;
    const int nCost = std::max(0, pData->Construct.nMaterials - g_Player.GetMaterials()) * 80 +
                      std::max(0, pData->Construct.nWorkers - g_Player.GetTotalWorkers()) * 50000;
    if (nCost <= g_Player.GetMoney() || !nBest) nBest = m;
  }
  if (!nBest) return false;
  if (FindPlot([](CMapPlot* p) { return IsMine(p) && p->IsEmpty() && IsIdle(p); }))
    return ConstructSomewhere(nBest, false);
  return g_Player.GetMoney() > HouseValue(nBest) && BuyAPlot(true);
}

bool ScriptedPlayer::Improve(bool bForAppeal) {
  if (!bForAppeal && BestBuild()) return true;
  // Upgrades, permits, paint and gardens on the player's houses.
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!IsMine(p) || p->GetHouseType() != HOUSE_TYPE_HOUSE || !IsIdle(p)) continue;
    CHouse* pHouse = p->GetHouse();
    if (!bForAppeal && pHouse->CanUpgradeAgain()) {
      if (pHouse->GetUpgradeLevel() == 3 && p->CanBuyPermit() && PressOn(p, BARMENU_HOUSE, BARHOUSE_PERMIT)) {
        Note("buys a permit for plot " + std::to_string(i));
        return true;
      }
      if (p->CanStartUpgradeJob() && PressOn(p, BARMENU_HOUSE, BARHOUSE_UPGRADE)) {
        Note("upgrades plot " + std::to_string(i));
        return true;
      }
    }
    if (!pHouse->IsPainted() && p->CanStartPaintJob() && PressOn(p, BARMENU_HOUSE, BARHOUSE_PAINT)) {
      if (Press(BARPAINT_FIRST_ID + 1)) {
        Note("paints plot " + std::to_string(i));
        return true;
      }
    }
    if (!pHouse->IsLandscaped() && p->CanStartLandscapeJob() && PressOn(p, BARMENU_HOUSE, BARHOUSE_LANDSCAPE)) {
      Note("landscapes plot " + std::to_string(i));
      return true;
    }
  }
  return false;
}

// Once the town's houses are worth what the bank still lacks, selling them
// reaches the sum at once. An offer for a house alone on the market is its
// full value (two or more listed bring less, down to 60%), so the player
// lists one house at a time and waits for its offer: the smallest that
// covers what is missing, else the dearest. True when it listed one;
// m_bSelling says whether the player is selling.
bool ScriptedPlayer::SellForTarget(int nTarget) {
  const int nMoney = g_Player.GetMoney();
  double dOwned = 0;
  bool bListed = false;
  CMapPlot* pBest = nullptr;
  const double dShort = nTarget - nMoney;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!IsMine(p) || p->GetHouseType() != HOUSE_TYPE_HOUSE) continue;
    if (p->IsForSale()) bListed = true;
    if (!IsIdle(p)) continue;
    dOwned += p->GetValue();
    const double dValue = p->GetValue() * 0.99;
    if (!pBest || (dValue >= dShort ? pBest->GetValue() * 0.99 < dShort || p->GetValue() < pBest->GetValue()
                                    : pBest->GetValue() * 0.99 < dShort && p->GetValue() > pBest->GetValue()))
      pBest = p;
  }
  if (dShort <= 0 || bListed) {
    m_bSelling = bListed;
    return false;
  }
  if (!m_bSelling && dOwned * 0.99 < dShort) return false;
  m_bSelling = pBest != nullptr;
  // The last house stays when its sale would not reach the sum (offers can
  // come in below the value): its rent brings the rest.
  if (pBest && dOwned == pBest->GetValue() && pBest->GetValue() * 0.99 < dShort) return false;
  if (!pBest || !PressOn(pBest, BARMENU_HOUSE, BARHOUSE_SELL)) return false;
  Note("lists plot " + std::to_string(pBest->GetPlotIndex()) + " for sale to reach the sum");
  return true;
}

double ScriptedPlayer::RentCollectionsLeft() {
  const DWORD dwLeft = g_nPlayMode == 0 ? g_dwLevelTimer : kCasualLimitMs / 4;
  return dwLeft / double(kRentPeriodMs);
}

bool ScriptedPlayer::Invest(InvestAim aim) {
  // Each way to raise the rent, with what it costs in money (materials at
  // about 80 a unit, a missing worker at 50,000); the player takes the one
  // that pays back best: for a rent target the most rent per dollar, for a
  // money target the most money by the end of the level, for both the most
  // money and sale value by the end (the houses beyond the rent asked are
  // sold then).
  const bool bForRent = aim == kForRent;
  const double dLeft = RentCollectionsLeft();
  const int nMoney = g_Player.GetMoney();
  struct Option {
    double dScore = 0;
    int nKind = 0;  // 1 build, 2 upgrade, 3 paint, 4 landscape, 5 buy, 6 blueprint
    CMapPlot* pPlot = nullptr;
    int nModel = 0, nWorkers = 0, nMaterials = 0;
  } best;
  const int nRentNow = g_MapMgr.GetCollectableRentForPlayer(&g_Player);
  double dSaveFor = 0;
  auto consider = [&](int nKind, CMapPlot* p, int nModel, int nGain, int nValueGain, int nPrice, int w, int m) {
    if (nGain <= 0 && (aim != kForWorth || nValueGain <= 0)) return;
    int nCost = nPrice + (m > g_Player.GetMaterials() ? (m - g_Player.GetMaterials()) * 80 : 0);
    if (w > g_Player.GetTotalWorkers()) nCost += (w - g_Player.GetTotalWorkers()) * 50000;
    // A job takes a few collections before it pays.
    double dScore = nGain / double(nCost + 1000);
    // Saving for a sum, the houses are sold at the end: what a move adds to
    // their price counts too (a little less: offers come in below it).
    if (aim == kForMoney) dScore = nGain * (dLeft - 3) + 0.9 * nValueGain - nCost;
    if (aim == kForWorth) dScore = nGain * (dLeft - 3) + nValueGain - nCost;
    if (!bForRent && dScore <= 0) return;
    // Growing for worth, the player saves for a better move that two
    // collections of rent pay for.
    if (nCost > nMoney) {
      if (aim == kForWorth && nCost <= nMoney + 2 * nRentNow && dScore > dSaveFor) dSaveFor = dScore;
      return;
    }
    if (best.nKind == 0 || dScore > best.dScore) best = {dScore, nKind, p, nModel, w, m};
  };
  int nBestModel = 0;
  for (int m = HOUSE_MODEL_1BR; m <= HOUSE_MODEL_6BR; m++)
    if (g_Player.IsBlueprintOwned(m) && HouseRent(m) > HouseRent(nBestModel)) nBestModel = m;
  const bool bGarden = g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, HOUSE_MODEL_GARDEN) > 0;
  int nLots = 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    int w = 0, m = 0, secs = 0;
    if (!IsMine(p)) {
      if (p->IsForSale() && p->CanPlayerBuyPlot() && Noticed(p)) {
        if (p->IsEmpty() && nBestModel && p->GetConstructJobResources(nBestModel, w, m, secs))
          consider(5, p, 0, HouseRent(nBestModel), HouseValue(nBestModel) + p->GetValue(), p->GetValue(), w, m);
        else if (p->GetHouseType() == HOUSE_TYPE_HOUSE)
          consider(5, p, 0, p->GetHouse()->GetRent(), p->GetValue(), p->GetValue(), 0, 0);
      }
      continue;
    }
    if (!IsIdle(p)) continue;
    if (p->IsEmpty()) {
      if (!HouseLotFree()) continue;
      nLots++;
      // Any house the player can build here, weighed by what it brings for
      // what it costs (the best house is not always the one to build: its
      // materials and workers may be far off).
      for (int nModel = HOUSE_MODEL_1BR; nModel <= HOUSE_MODEL_6BR; nModel++)
        if (g_Player.IsBlueprintOwned(nModel) && p->GetConstructJobResources(nModel, w, m, secs))
          consider(1, p, nModel, HouseRent(nModel), HouseValue(nModel), 0, w, m);
      continue;
    }
    if (p->GetHouseType() != HOUSE_TYPE_HOUSE) continue;
    CHouse* pHouse = p->GetHouse();
    if (pHouse->CanUpgradeAgain() && p->GetUpgradeJobResources(pHouse->GetUpgradeLevel(), w, m, secs))
      consider(2, p, 0, pHouse->GetNextUpgradeRent() - pHouse->GetRent(),
               pHouse->GetNextUpgradeValue() - pHouse->GetValue(), 0, w, m);
    if (!pHouse->IsPainted() && g_LevelMgr.IsPaintAvailable() && p->GetPaintJobResources(w, m, secs))
      consider(3, p, 0, pHouse->GetRent(5) - pHouse->GetRent(), pHouse->GetValue(5) - pHouse->GetValue(), 0, w, m);
    bool bHasGarden = false;
    if (!pHouse->IsLandscaped() && bGarden && p->GetLandscapeJobResources(w, m, bHasGarden, secs))
      consider(4, p, 0, pHouse->GetRent(5) - pHouse->GetRent(), pHouse->GetValue(5) - pHouse->GetValue(), 0, w, m);
  }
  // A better house's blueprint pays on the lots at hand.
  for (int m = HOUSE_MODEL_1BR; m <= HOUSE_MODEL_6BR && nLots > 0; m++) {
    int nPrice = 0, nSecs = 0;
    if (g_Player.IsBlueprintOwned(m) || !g_Player.CanGetBlueprint(m) || !g_Player.GetCostForBlueprint(m, nPrice, nSecs))
      continue;
    consider(6, nullptr, m, (HouseRent(m) - HouseRent(nBestModel)) * nLots, (HouseValue(m) - HouseValue(nBestModel)) * nLots,
             nPrice, 0, 0);
  }
  if (!best.nKind || dSaveFor > best.dScore) return false;
  CMapPlot* p = best.pPlot;
  switch (best.nKind) {
    case 1:
      if (!p->CanStartConstructJob(best.nModel)) return KeepResources(best.nWorkers, best.nMaterials);
      return ConstructOn(p, best.nModel);
    case 5: {
      const int nMenu = g_MapMgr.GetBarMenuTypeForPlot(p);
      if (!PressOn(p, nMenu, nMenu == BARMENU_PLOT ? int(BARPLOT_BUY) : int(BARHOUSE_BUY))) return false;
      Note("buys plot " + std::to_string(p->GetPlotIndex()) + " for " + std::to_string(p->GetValue()));
      return true;
    }
    case 6:
      return BuyBlueprint(best.nModel);
    default:
      break;
  }
  if (g_Player.GetNumAvailableWorkers() < best.nWorkers || g_Player.GetMaterials() < best.nMaterials)
    return KeepResources(best.nWorkers, best.nMaterials);
  const int nIndex = p->GetPlotIndex();
  if (best.nKind == 2 && PressOn(p, BARMENU_HOUSE, BARHOUSE_UPGRADE)) {
    Note("upgrades plot " + std::to_string(nIndex));
    return true;
  }
  if (best.nKind == 3 && PressOn(p, BARMENU_HOUSE, BARHOUSE_PAINT) && Press(BARPAINT_FIRST_ID + 1)) {
    Note("paints plot " + std::to_string(nIndex));
    return true;
  }
  if (best.nKind == 4 && PressOn(p, BARMENU_HOUSE, BARHOUSE_LANDSCAPE)) {
    Note("landscapes plot " + std::to_string(nIndex));
    return true;
  }
  return false;
}

// Builds the model where the goal's job needs it (the Workshop for
// inspections, the Garden Center for landscaping).
bool ScriptedPlayer::EnsureOwned(int nModel) {
  if (g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel) > 0) return false;
  if (g_MapMgr.GetNumPlotsStateOwnerModel(PLOTSTATE_CONSTRUCTING, PLAYER_OWNER_ID, nModel) > 0) return false;
  if (ConstructSomewhere(nModel, false)) return true;
  return MakeRoom();
}

// A lot for a building a goal asks for: a lot for sale, else the player's
// cheapest plain house is pulled down (not one a goal counts). True while
// the room is on its way.
bool ScriptedPlayer::MakeRoom() {
  if (FindPlot([](CMapPlot* p) { return IsMine(p) && p->IsEmpty(); })) return false;
  if (g_MapMgr.GetNumJobs(JOBTYPE_DEMOLISH) > 0 || BuyAPlot(true)) return true;
  int aryKept[HOUSE_NUM_MODELS] = {};
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
    if (!g) continue;
    if ((g->GetType() == GOAL_HOUSE || g->GetType() == GOAL_PREMIER) && HD_IsValidModel(g->GetField(0)))
      aryKept[g->GetField(0)] = std::max(aryKept[g->GetField(0)], g->GetField(1));
    if (g->GetType() == GOAL_UPGRADE && HD_IsValidModel(g->GetField(1)))
      aryKept[g->GetField(1)] = std::max(aryKept[g->GetField(1)], g->GetField(0));
  }
  CMapPlot* pBest = nullptr;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!IsMine(p) || p->GetHouseType() != HOUSE_TYPE_HOUSE || !IsIdle(p) || !p->CanStartDemolishJob()) continue;
    // Not one of the houses a goal counts.
    const int nModel = p->GetHouseModel();
    if (g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel) <= aryKept[nModel]) continue;
    if (!pBest || p->GetValue() < pBest->GetValue()) pBest = p;
  }
  if (!pBest || !PressOn(pBest, BARMENU_HOUSE, BARHOUSE_DEMOLISH)) return false;
  Note("pulls down plot " + std::to_string(pBest->GetPlotIndex()) + " to make room");
  return true;
}

// A sum and a rent asked at once: the town grows for what it earns and what
// its houses sell for; once the money and the houses beyond the rent asked
// (and a margin: a damaged house pays no rent) reach the sum, those houses
// are sold one at a time, those that bring the most for the rent they cost
// first. Houses a goal counts are kept.
bool ScriptedPlayer::ActForSumAndRent(int nMoneyTarget, int nRentTarget) {
  const int nMoney = g_Player.GetMoney();
  const int nRent = g_MapMgr.GetCollectableRentForPlayer(&g_Player);
  const int nKeepRent = nRentTarget + nRentTarget / 8;
  int aryKept[HOUSE_NUM_MODELS] = {};
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
    if (g && (g->GetType() == GOAL_HOUSE || g->GetType() == GOAL_PREMIER) && HD_IsValidModel(g->GetField(0)))
      aryKept[g->GetField(0)] += g->GetField(1);
  }
  std::vector<CMapPlot*> houses;
  bool bListed = false;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (!IsMine(p) || p->GetHouseType() != HOUSE_TYPE_HOUSE) continue;
    if (p->IsForSale()) bListed = true;
    if (IsIdle(p) && p->GetHouse()->GetRent() > 0) houses.push_back(p);
  }
  // The most money for the rent lost first.
  std::sort(houses.begin(), houses.end(), [](CMapPlot* a, CMapPlot* b) {
    return double(a->GetValue()) * b->GetHouse()->GetRent() > double(b->GetValue()) * a->GetHouse()->GetRent();
  });
  int aryCount[HOUSE_NUM_MODELS] = {};
  for (CMapPlot* p : houses) aryCount[p->GetHouseModel()]++;
  double dSpare = 0;
  int nRentLeft = nRent, nSpare = 0;
  CMapPlot* pFirst = nullptr;
  for (CMapPlot* p : houses) {
    const int nModel = p->GetHouseModel();
    if (nRentLeft - p->GetHouse()->GetRent() < nKeepRent || aryCount[nModel] <= aryKept[nModel]) continue;
    nRentLeft -= p->GetHouse()->GetRent();
    aryCount[nModel]--;
    dSpare += p->GetValue() * 0.99;
    nSpare++;
    if (!pFirst) pFirst = p;
  }
  // Each sale takes some ten seconds: the last of the time goes to them.
  const bool bLate = g_dwLevelTimer < DWORD(nSpare * 10 + 40) * 1000;
  if (nMoney >= nMoneyTarget && nRent >= nRentTarget) return false;
  // Selling: one house on the market at a time, for its full price.
  if (bListed) {
    m_bSelling = true;
    return false;
  }
  // Once the houses go to market for the sum, the player buys no more.
  if (m_bCashingIn || (nMoney < nMoneyTarget && (bLate || nMoney + dSpare >= nMoneyTarget))) {
    m_bSelling = m_bCashingIn = true;
    if (!pFirst || !PressOn(pFirst, BARMENU_HOUSE, BARHOUSE_SELL)) return false;
    Note("lists plot " + std::to_string(pFirst->GetPlotIndex()) + " for sale to reach the sum");
    return true;
  }
  m_bSelling = false;
  // A lot of its own and no money to build on it: a house that brings the
  // most money for the rent it costs is sold to pay for a Palace-size build
  // (a new house is worth many times its materials).
  int nBestModel = 0;
  for (int m = HOUSE_MODEL_1BR; m <= HOUSE_MODEL_6BR; m++)
    if (g_Player.IsBlueprintOwned(m) && HouseValue(m) > HouseValue(nBestModel)) nBestModel = m;
  CMapPlot* pLot = FindPlot([](CMapPlot* p) { return IsMine(p) && p->IsEmpty() && IsIdle(p); });
  int w = 0, m = 0, secs = 0;
  if (pLot && nBestModel && RentCollectionsLeft() > 8 && pLot->GetConstructJobResources(nBestModel, w, m, secs)) {
    const int nCost = std::max(0, m - g_Player.GetMaterials()) * 80 +
                      std::max(0, w - g_Player.GetTotalWorkers()) * 50000;
    aryCount[0] = 0;
    for (CMapPlot* p : houses) {
      const int nModel = p->GetHouseModel();
      int nSame = 0;
      for (CMapPlot* q : houses) nSame += q->GetHouseModel() == nModel;
      if (nCost <= nMoney || nSame <= aryKept[nModel] || p->GetValue() >= HouseValue(nBestModel)) continue;
      if (PressOn(p, BARMENU_HOUSE, BARHOUSE_SELL)) {
        m_bSelling = true;
        Note("lists plot " + std::to_string(p->GetPlotIndex()) + " for sale to build on plot " +
             std::to_string(pLot->GetPlotIndex()));
        return true;
      }
    }
  }
  // The rent alone brings the sum in time: nothing more to spend.
  if (nRent >= nKeepRent && nMoney + nRent * (RentCollectionsLeft() - 1) >= nMoneyTarget * 1.05) return false;
  return Invest(kForWorth);
}

bool ScriptedPlayer::WorkOnGoal(CGoalBase* g) {
  switch (g->GetType()) {
    case GOAL_BLUEPRINT:
      return BuyBlueprint(g->GetField(0));
    case GOAL_HOUSE:
    case GOAL_PREMIER: {
      const int nModel = g->GetField(0);
      if (!g_Player.IsBlueprintOwned(nModel)) return BuyBlueprint(nModel);
      if (ConstructSomewhere(nModel, g->GetType() == GOAL_PREMIER)) return true;
      if (!FindPlot([](CMapPlot* p) { return IsMine(p) && p->IsEmpty(); })) return BuyAPlot(true);
      return false;
    }
    case GOAL_CONSTRUCT:
    case GOAL_COUNT:
      if (BestBuild()) return true;
      // No lot left to build on: a lot for sale, or a plain house pulled
      // down to build again.
      return g->GetType() == GOAL_CONSTRUCT && MakeRoom();
    case GOAL_BUY:
      return BuyAPlot(false);
    case GOAL_SELL: {
      // List the player's cheapest house for sale (a lot only when no goal
      // wants it built on).
      if (CountPlots([](CMapPlot* p) { return IsMine(p) && p->IsForSale(); }) > 0) return false;
      bool bLotsWanted = false;
      for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
        CGoalBase* pOther = g_GoalMgr.GetGoalAtIndex(i);
        const int nType = pOther ? pOther->GetType() : 0;
        if (pOther && !pOther->IsMet() &&
            (nType == GOAL_CONSTRUCT || nType == GOAL_HOUSE || nType == GOAL_COUNT || nType == GOAL_PREMIER))
          bLotsWanted = true;
      }
      CMapPlot* pBest = nullptr;
      for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (!IsMine(p) || !IsIdle(p) || p->GetHouseType() == HOUSE_TYPE_BUILDING) continue;
        if (bLotsWanted && p->IsEmpty()) continue;
        if (!pBest || (pBest->IsEmpty() && !p->IsEmpty()) ||
            (pBest->IsEmpty() == p->IsEmpty() && p->GetValue() < pBest->GetValue()))
          pBest = p;
      }
      if (!pBest) return false;
      const int nMenu = g_MapMgr.GetBarMenuTypeForPlot(pBest);
      if (nMenu != BARMENU_PLOT && nMenu != BARMENU_HOUSE) return false;
      if (!PressOn(pBest, nMenu, nMenu == BARMENU_PLOT ? int(BARPLOT_SELL) : int(BARHOUSE_SELL))) return false;
      Note("lists plot " + std::to_string(pBest->GetPlotIndex()) + " for sale");
      return true;
    }
    case GOAL_UPGRADE:
    case GOAL_FOURSTAR: {
      const int nModel = g->GetType() == GOAL_UPGRADE ? g->GetField(1) : 0;
      for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (!IsMine(p) || p->GetHouseType() != HOUSE_TYPE_HOUSE || !IsIdle(p)) continue;
        if (nModel && p->GetHouseModel() != nModel) continue;
        CHouse* pHouse = p->GetHouse();
        if (!pHouse->CanUpgradeAgain()) continue;
        if (pHouse->GetUpgradeLevel() == 3 && p->CanBuyPermit() && PressOn(p, BARMENU_HOUSE, BARHOUSE_PERMIT)) {
          Note("buys a permit for plot " + std::to_string(i));
          return true;
        }
        if (p->CanStartUpgradeJob()) {
          if (PressOn(p, BARMENU_HOUSE, BARHOUSE_UPGRADE)) {
            Note("upgrades plot " + std::to_string(i));
            return true;
          }
        } else {
          int w = 0, m = 0, s = 0;
          if (p->GetUpgradeJobResources(pHouse->GetUpgradeLevel(), w, m, s) && KeepResources(w, m)) return true;
        }
      }
      if (nModel && ConstructSomewhere(nModel, false)) return true;
      // Too few of the model and no lot to build one on: a lot for sale,
      // or a house no goal counts pulled down.
      if (nModel && g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel) < g->GetField(0) &&
          !FindPlot([](CMapPlot* p) { return IsMine(p) && p->IsEmpty(); }))
        return MakeRoom();
      return false;
    }
    case GOAL_PAINT: {
      const int nModel = g->GetField(1), nColor = g->GetField(2) ? g->GetField(2) : 1;
      for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (!IsMine(p) || p->GetHouseType() != HOUSE_TYPE_HOUSE || !IsIdle(p)) continue;
        if ((nModel && p->GetHouseModel() != nModel) || p->GetHouse()->GetPaintColor() == nColor) continue;
        if (!p->CanStartPaintJob()) {
          int w = 0, m = 0, s = 0;
          if (p->GetPaintJobResources(w, m, s) && KeepResources(w, m)) return true;
          continue;
        }
        if (PressOn(p, BARMENU_HOUSE, BARHOUSE_PAINT) && Press(BARPAINT_BASE_ID + nColor)) {
          Note("paints plot " + std::to_string(i) + " colour " + std::to_string(nColor));
          return true;
        }
      }
      return nModel ? ConstructSomewhere(nModel, false) : BestBuild();
    }
    case GOAL_LANDSCAPE: {
      if (EnsureOwned(HOUSE_MODEL_GARDEN)) return true;
      const int nModel = g->GetField(1);
      for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (!IsMine(p) || p->GetHouseType() != HOUSE_TYPE_HOUSE || !IsIdle(p)) continue;
        if ((nModel && p->GetHouseModel() != nModel) || p->GetHouse()->IsLandscaped()) continue;
        if (!p->CanStartLandscapeJob()) {
          int w = 0, m = 0, s = 0;
          bool bGarden = false;
          if (p->GetLandscapeJobResources(w, m, bGarden, s) && KeepResources(w, m)) return true;
          continue;
        }
        if (PressOn(p, BARMENU_HOUSE, BARHOUSE_LANDSCAPE)) {
          Note("landscapes plot " + std::to_string(i));
          return true;
        }
      }
      return nModel ? ConstructSomewhere(nModel, false) : BestBuild();
    }
    case GOAL_INSPECT:
      if (EnsureOwned(HOUSE_MODEL_WORKSHOP)) return true;
      for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
        CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
        if (!IsMine(p) || p->GetHouseType() != HOUSE_TYPE_HOUSE || !IsIdle(p) || p->GetHouse()->IsInspected())
          continue;
        if (p->CanStartInspectionJob() && PressOn(p, BARMENU_HOUSE, BARHOUSE_INSPECT)) {
          Note("inspects plot " + std::to_string(i));
          return true;
        }
      }
      return BestBuild();
    case GOAL_APPEAL:
    case GOAL_NONNEGAPPEAL:
    case GOAL_MINAPPEAL:
    case GOAL_HOUSEAPPEAL: {
      // Parks raise the neighbours' appeal; then paint and gardens.
      for (int m = HOUSE_MODEL_FORMALPARK; m >= HOUSE_MODEL_KIDPARK; m--)
        if (g_Player.IsBlueprintOwned(m) && ConstructSomewhere(m, false)) return true;
      if (Improve(true)) return true;
      for (int m = HOUSE_MODEL_KIDPARK; m <= HOUSE_MODEL_FORMALPARK; m++)
        if (!g_Player.IsBlueprintOwned(m) && BuyBlueprint(m)) return true;
      if (!FindPlot([](CMapPlot* p) { return IsMine(p) && p->IsEmpty(); })) return BuyAPlot(true);
      return false;
    }
    case GOAL_FULL:
      if (BestBuild()) return true;
      return BuyAPlot(true);
    case GOAL_WORKERS:
      return KeepResources(g->GetField(0), 0);
    case GOAL_REPAIR:
    case GOAL_DEMOLISH:
    case GOAL_PERMIT:
    case GOAL_DONATE:
    case GOAL_PRIME:
    case GOAL_EMPTY:
    case GOAL_OWNTYPE:
    case GOAL_TUTORIAL:
    default:
      return false;
  }
}

bool ScriptedPlayer::Act() {
  if (m_pHarness->SubState() != PLAYSUB_PLAY) return false;
  if (g_dwGameTime < m_dwNextThink) return false;
  const int nClicks = m_nClicks;
  const bool bActed = Think();
  const bool bClicked = m_nClicks != nClicks;
  if (bClicked) m_nActions++;
  if (m_pace == Pace::kFullSpeed) {
    m_dwNextThink = g_dwGameTime + kThinkMs;
  } else {
    m_dwNextThink = g_dwGameTime + (bClicked ? kPersonPauseMs : kPersonLookMs);
  }
  return bActed;
}

bool ScriptedPlayer::Think() {
  // A lesson holds the map and the bar: the player skips it.
  if (g_TipMgr.IsTutorialActive()) {
    Note("skips the lesson");
    m_nClicks++;
    m_pHarness->Post(kCmdSkipLesson);
    return true;
  }
  if (g_nPlayMode == 1) return ActCasual();
  if (HandleEvents()) return true;
  // Lots are kept for the buildings the goals ask for, houses among them
  // (while their blueprint is drawn, no lesser house takes their lot).
  m_nLotsKept = 0;
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
    if (!g || g->IsMet() || g->IsHidden()) continue;
    if (g->GetType() == GOAL_HOUSE) m_nLotsKept += HousesWanted(g);
    // The building whose job the goal needs (gardens, inspections).
    const int nHelper = g->GetType() == GOAL_LANDSCAPE ? HOUSE_MODEL_GARDEN
                        : g->GetType() == GOAL_INSPECT ? HOUSE_MODEL_WORKSHOP
                                                        : 0;
    if (nHelper && g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nHelper) == 0 &&
        g_MapMgr.GetNumPlotsStateOwnerModel(PLOTSTATE_CONSTRUCTING, PLAYER_OWNER_ID, nHelper) == 0)
      m_nLotsKept++;
  }

  // Goals first, in the order the goal list shows them; money and rent
  // goals are met by a town that earns more.
  bool bMoneyGoal = false, bRentGoal = false;
  int nMoneyTarget = 0, nRentTarget = 0, nOtherLeft = 0;
  std::vector<CGoalBase*> appeal;
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
    if (!g || g->IsMet() || g->IsHidden()) continue;
    if (g->GetType() != GOAL_MONEY) nOtherLeft++;
    switch (g->GetType()) {
      case GOAL_MONEY:
        bMoneyGoal = true;
        nMoneyTarget = g->GetField(0);
        continue;
      case GOAL_RENT:
        bRentGoal = true;
        nRentTarget = g->GetField(0);
        continue;
      case GOAL_APPEAL:
        appeal.push_back(g);
        continue;
      default:
        if (WorkOnGoal(g)) return true;
    }
  }
  // A rent asked and met now must still be met when the sum is.
  for (int i = 0; i < g_GoalMgr.GetNumGoals() && bMoneyGoal && !bRentGoal; i++) {
    CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
    if (g && g->GetType() == GOAL_RENT && !g->IsHidden()) {
      bRentGoal = true;
      nRentTarget = g->GetField(0);
      nOtherLeft++;
    }
  }
  m_bThrifty = bMoneyGoal && !bRentGoal;
  m_bGrowing = bMoneyGoal && bRentGoal;
  // Every house sold and the sum still short: the town is built up again.
  if ((m_bSelling || m_bCashingIn) &&
      !FindPlot([](CMapPlot* p) { return IsMine(p) && p->GetHouseType() == HOUSE_TYPE_HOUSE; })) {
    m_bSelling = m_bCashingIn = false;
  }
  if (m_bGrowing && (nOtherLeft == 1 || m_bCashingIn)) return ActForSumAndRent(nMoneyTarget, nRentTarget);
  // The other goals met, the houses sold bring the sum. Once selling, the
  // player spends no more on rent: a goal lost meanwhile (the appeal, as
  // houses change hands) is mended by its own work alone.
  if (bMoneyGoal && !bRentGoal && (nOtherLeft == 0 || m_bSelling)) {
    if (nOtherLeft == 0 && SellForTarget(nMoneyTarget)) return true;
    if (m_bSelling) {
      for (CGoalBase* g : appeal)
        if (WorkOnGoal(g)) return true;
      return false;
    }
  }
  // The town's appeal waits while the money to be saved still needs a
  // larger rent (the lots go to houses first).
  bool bSaving = false;
  if (bMoneyGoal && !bRentGoal) {
    // Saving beats spending once the rent still to come reaches the target.
    const int nRent = g_MapMgr.GetCollectableRentForPlayer(&g_Player);
    bSaving = g_Player.GetMoney() + nRent * RentCollectionsLeft() >= nMoneyTarget * 1.05;
  }
  if ((bMoneyGoal || bRentGoal) && !bSaving && Invest(m_bGrowing ? kForWorth : bRentGoal ? kForRent : kForMoney)) return true;
  for (CGoalBase* g : appeal)
    if (WorkOnGoal(g)) return true;
  return false;
}

bool ScriptedPlayer::ActCasual() {
  if (g_Bar.IsIgnoringMouseEvents() || g_MapMgr.IsIgnoreMouseEvents()) return false;
  CasualPlan plan;
  const CasualMove m = plan.Next();
  if (m.kind == CasualMove::kNone) return false;
  CasualHands hands;
  hands.click = [&](int x, int y) {
    m_nClicks++;
    m_pHarness->Click(x, y);
    m_pHarness->Drain();
  };
  hands.press = [&](int nID) { return Press(nID); };
  hands.tab = [&](int nTab) { return Tab(nTab); };
  const bool bDone = PlayCasualMove(m, hands);
  Note(m.Describe() + (bDone ? "" : " (not done)"));
  return bDone;
}

LevelResult ScriptedPlayer::PlayLevel(int nLevel, int nMode) {
  LevelResult r;
  r.nLevel = nLevel;
  r.nMode = nMode;
  if (!Ready() || !m_pHarness->StartLevel(nLevel, nMode)) {
    r.sWhy = "the level did not start";
    return r;
  }
  return PlayCurrent();
}

LevelResult ScriptedPlayer::PlayCurrent() {
  PlayHarness& h = *m_pHarness;
  LevelResult r;
  r.nLevel = g_nLevel;
  r.nMode = g_nPlayMode;
  r.nCity = g_LevelMgr.GetCityID();
  m_actions.clear();
  m_nActions = 0;
  m_dwNextThink = 0;
  m_dwNextSnapshot = 0;
  for (PlotLook& look : s_aryLooks) look = PlotLook();
  m_bSelling = false;
  m_bGrowing = false;
  m_bCashingIn = false;
  // The intro sign's button, once the sign is up.
  if (h.SubState() != PLAYSUB_PLAY) {
    if (!h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY || PressSign(SIGNCMD_INTRO_CONTINUE); }, 20000) ||
        !h.RunUntil([&] { return h.SubState() == PLAYSUB_PLAY; }, 20000)) {
      r.sWhy = "the level never came into play";
      return r;
    }
  }
  const bool bCampaign = g_nPlayMode == 0;
  r.dwLimitMs = bCampaign ? g_LevelMgr.GetLevelTimer() : kCasualLimitMs;
  r.dwExpertMs = g_LevelMgr.GetLevelExpertTimeInMillis();
  const DWORD dwStart = g_dwLevelTime;
  bool bMet = false;
  // Frames until the goals are met and the level passes, or time is up.
  for (DWORD t = 0; t < r.dwLimitMs + 600000; t += 100) {
    h.Step(100);
    const int nSub = h.SubState();
    if (!bMet && (nSub == PLAYSUB_LEVEL_PREPASS || nSub == PLAYSUB_LEVEL_EARNINGS || nSub == PLAYSUB_LEVEL_PASS)) {
      bMet = true;
      r.dwUsedMs = bCampaign ? r.dwLimitMs - g_dwLevelTimer : g_dwLevelTime - dwStart;
    }
    if (nSub == PLAYSUB_LEVEL_PASS) {
      r.bWon = true;
      r.nActions = m_nActions;
      return r;
    }
    if (nSub == PLAYSUB_LEVEL_FAIL || nSub == PLAYSUB_OVER_NAME || nSub == PLAYSUB_OVER_FINAL) break;
    if (!bCampaign && g_dwLevelTime - dwStart > r.dwLimitMs) break;
    Watch();
    if (g_dwLevelTime >= m_dwNextSnapshot) {
      m_dwNextSnapshot = g_dwLevelTime + 30000;
      Note("has " + std::to_string(g_Player.GetMoney()) + " and a rent of " +
           std::to_string(g_MapMgr.GetCollectableRentForPlayer(&g_Player)));
    }
    Act();
  }
  r.dwUsedMs = r.dwUsedMs ? r.dwUsedMs : g_dwLevelTime - dwStart;
  r.nActions = m_nActions;
  r.sWhy = "sub-state " + std::to_string(h.SubState()) + "\n" + DescribeTown();
  for (const std::string& s : m_actions) r.sWhy += "  " + s + "\n";
  return r;
}

bool ScriptedPlayer::GoOnTo(int nLevel) {
  PlayHarness& h = *m_pHarness;
  m_dwNextThink = 0;
  return h.RunUntil(
      [&] {
        if (g_dwGameTime < m_dwNextThink) return false;
        m_dwNextThink = g_dwGameTime + kThinkMs;
        const DWORD dwState = g_StateMgr.GetCurStateID();
        if (dwState == GAMESTATE_PLAY && g_pPlayState) {
          const int nSub = h.SubState();
          if (g_nLevel == nLevel && g_nPlayMode == 0 && (nSub == PLAYSUB_INTRO_LEVEL || nSub == PLAYSUB_PLAY))
            return true;
          if (g_nLevel == nLevel && PressSign(SIGNCMD_FAIL_RETRY)) {
            Note("tries the level again");
            return false;
          }
          for (int nID : {SIGNCMD_PASS_CONTINUE, SIGNCMD_GIFT_CONTINUE, SIGNCMD_RATE_CONTINUE})
            if (PressSign(nID)) {
              Note("presses sign button " + std::to_string(nID));
              return false;
            }
        } else if (dwState == GAMESTATE_GLOBE) {
          // After the last city the globe asks for a vote: the city voted
          // for opens its bonus level first.
          const int nCity = nLevel - GLOBE_NUM_LEVELS;
          if (nCity > 0 && PressGlobe(GLOBE_ID_VOTE + nCity)) {
            Note("votes for city " + std::to_string(nCity));
            return false;
          }
          const int nID = nCity > 0 ? GLOBE_ID_BONUS + nCity : GLOBE_ID_LEVEL + nLevel;
          if (PressGlobe(nID)) Note("presses the globe's button of level " + std::to_string(nLevel));
        }
        return false;
      },
      300000, 100);
}

std::string ScriptedPlayer::GoalsText() {
  std::string s;
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    char sLabel[GOAL_LABEL_SIZE] = "";
    if (!g_GoalMgr.GetGoalAtIndex(i)->FormatLabelString(sLabel)) continue;
    s += (s.empty() ? "" : "; ") + std::string(sLabel);
  }
  return s;
}

std::string ScriptedPlayer::DescribeTown() {
  std::string s;
  char sLine[256];
  for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++) {
    CGoalBase* g = g_GoalMgr.GetGoalAtIndex(i);
    if (!g) continue;
    char sLabel[GOAL_LABEL_SIZE] = "";
    g->FormatLabelString(sLabel);
    snprintf(sLine, sizeof(sLine), "goal %d (type %d %d %d %d)%s: %s\n", i + 1, g->GetType(), g->GetField(0),
             g->GetField(1), g->GetField(2), g->IsMet() ? " met" : "", sLabel);
    s += sLine;
  }
  snprintf(sLine, sizeof(sLine), "money %d, workers %d/%d, materials %d, rent %d, appeal %d, level time %u left %u\n",
           g_Player.GetMoney(), g_Player.GetNumAvailableWorkers(), g_Player.GetTotalWorkers(),
           g_Player.GetMaterials(), g_MapMgr.GetCollectableRentForPlayer(&g_Player),
           g_pGoalLinks ? g_pGoalLinks->GetTownAppeal() : 0, (unsigned)g_dwLevelTime, (unsigned)g_dwLevelTimer);
  s += sLine;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    const CHouse* pHouse = p->GetHouse();
    snprintf(sLine, sizeof(sLine), "  plot %2d owner %d model %2d state %2d job %d value %d appeal %d up %d%s%s%s%s\n",
             i, p->GetOwner(), p->GetHouseModel(), p->GetState(), p->GetJobType(), p->GetValue(),
             pHouse->GetAppeal(), pHouse->GetUpgradeLevel(), p->IsForSale() ? " for sale" : "",
             p->IsPrime() ? " prime" : "", pHouse->IsPainted() ? " painted" : "",
             pHouse->IsLandscaped() ? " landscaped" : "");
    s += sLine;
  }
  return s;
}

}  // namespace gwtest
