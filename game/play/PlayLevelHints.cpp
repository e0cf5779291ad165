// The hints of the campaign levels after the lessons (each introduces one
// feature as the player meets it) and of casual play (features a casual
// player meets before the campaign has taught them). Each script tries its
// hints in order and stops at the first that starts.
#include "game/app/GameGlobals.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/PlayState.h"
#include "game/play/PlayTutorial.h"
#include "game/sim/EventMgr.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseJob.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/Player.h"

namespace {

const int kHintsPlayer = PLAYER_OWNER_ID;
const int kHintsTown = 0;
const int kHouseType = 1;
const int kShopType = 3;
const int kTouchRadius = 170;
enum { kPointDown = 2, kPointDownRight = 3, kPointUp = 8, kPointDownLeft = 1 };

// Level counters.
enum {
  kUpgradesAppeal = 49,
  kDeadline = 51,
  kBlueprint = 52,
  kDamage = 53,
  kColonial = 55,
  kUpgradeHint = 56,
  kBlueprintTab = 61,
  kWorker = 62,
  kMaterials = 64,
  kReady = 65,
  kEmptyLot = 66,
  kDemolish = 67,
  kCategories = 68,
  kPaint = 70,
  kPark = 71,
  kHover = 72,
  kBuilt = 73,
  kConstruct = 74,
  kProfit = 75,
  kPaintNotUpgrade = 76,
  kForcedDamage = 77,
  kSellProperty = 78,
  kDamageMs = 82,
  kMenuMs = 83,
  kCategoriesMs = 84,
  kParkNext = 85,
  kParkPaint = 86,
  kLandscape = 87,
  kForceDamageMs = 88
};
// User counters.
enum { kUserTaxes = 2, kUserPrimeLots = 4, kUserInspections = 11, kUserDonations = 12, kUserPremier = 13,
       kUserPermits = 14, kUserFirstDamage = 15, kUserCompoundDamage = 16, kUserCompoundTaxes = 17 };

// Quiet time that Q() passes to CTipMgr::IsQuiet. LevelHints_Update sets it back to 2200 on every
// call, and Level4 raises it to 3500 for the rest of its own call, so only level 4's checks use
// the longer wait.
DWORD s_dwQuiet = 2200;
bool Q() { return CTipMgr::IsQuiet(s_dwQuiet); }
// Every hint here is spoken by g_Person, and dwDelay is passed on unchanged. A false result means
// nothing started; callers then leave their counters alone, so the hint is tried again on a later
// frame.
bool Say(const char* sTopic, DWORD dwDelay) { return CTipMgr::Speak(g_Person, sTopic, dwDelay, false); }
void StayAtButton(int nID, DWORD dwDelay = 0) { CTipMgr::AddTipArrowToButton(nID, kPointDownRight, true, dwDelay); }
void StayAtTab(int nTab, DWORD dwDelay = 0) { CTipMgr::AddTipArrowToTab(nTab, kPointDown, true, dwDelay); }

int Menu() { return g_Bar.GetCurMenuType(); }
int Tab() { return g_Bar.GetCurrentTabType(); }
bool Owned(int nModel) { return g_Player.IsBlueprintOwned(nModel); }
int NumOwned(int nModel) { return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel); }
int NumJobs() { return g_MapMgr.GetNumTotalJobs(); }

bool IsOwnEmptyLotSelected() {
  CMapPlot* p = g_MapMgr.GetSelectedPlot();
  // True only for a selected plot that the player owns and whose house model is 0; no selection
  // gives false.
  return p && p->GetOwner() == kHintsPlayer && p->GetHouseModel() == 0;
}

bool IsOwnPlotSelected() {
  CMapPlot* p = g_MapMgr.GetSelectedPlot();
  return p && p->GetOwner() == kHintsPlayer;
}

// An accumulator: grows by the frame time while bHolds, else starts again;
// true once it is above dwMs.
bool Accumulate(CTipMgr& mgr, int i, bool bHolds, int nMs) {
  // The counter lives in the manager's level tip slot i. With 16 ms frames and nMs 1000, the slot
  // reads 1008 after 63 holding frames and the call turns true, while one frame with bHolds false
  // puts it back to 0. Callers place this call after other tests in an && chain, so on frames
  // where those tests fail it is not called at all and the count neither grows nor resets.
  mgr.SetLevelTip(i, bHolds ? mgr.GetLevelTip(i) + (int)g_dwDeltaTime : 0);
  return mgr.GetLevelTip(i) > nMs;
}

// The model the only construction job builds, or 0.
int OnlyConstructionModel() {
  // Zero or several construction jobs give 0. With exactly one, the scan returns the job data of
  // the first plot whose job type is construction, or 0 if the scan finds none.
  if (g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) != 1) return 0;
  for (int i = 0; i < g_MapMgr.GetNumPlots(); i++) {
    CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
    if (p->GetJobType() == JOBTYPE_CONSTRUCT) return p->GetJobData();
  }
  return 0;
}

// Arrows at a random player plot of the model and at every plot near it.
void ArrowsAroundNewBuilding(int nModel) {
  CMapPlot* p = g_MapMgr.GetRandomPlotEx2(PLOTSTATE_NORMAL, kHintsPlayer, nModel);
  if (!p) return;
  CTipMgr::AddTipArrowAtPlot(p, false, 0);
  CMapPlot* aNear[MAP_MAX_PLOTS];
  const int n = g_MapMgr.FillArrayWithTouchingPlots(p, aNear, kTouchRadius);
  // The bound on MAP_MAX_PLOTS keeps the loop inside aNear whatever count
  // FillArrayWithTouchingPlots returns.
  for (int i = 0; i < n && i < MAP_MAX_PLOTS; i++) CTipMgr::AddTipArrowAtPlot(aNear[i], false, 0);
}

bool Level4(CTipMgr& mgr) {
  s_dwQuiet = 3500;
  const bool bBuying = g_Player.IsGettingBlueprint();
  // kDeadline walks 0, 1, 2: the first deadline hint comes after 2 s of level time, and the second
  // only after the first and after 60 s. Each places an arrow at a fixed screen point.
  if (mgr.GetLevelTip(kDeadline) == 0 && g_dwLevelTime > 2000 && Q() && Say("DeadlineMeter", 0)) {
    CTipMgr::AddTipArrowSprite(64, 38, kPointUp, false, 0);
    mgr.SetLevelTip(kDeadline, 1);
    return true;
  }
  if (mgr.GetLevelTip(kDeadline) == 1 && g_dwLevelTime > 60000 && Q() && Say("DeadlineMeterPerfect", 0)) {
    CTipMgr::AddTipArrowSprite(74, 38, kPointUp, false, 0);
    mgr.SetLevelTip(kDeadline, 2);
    return true;
  }
  // Only after 9 s, with tab 4 closed, blueprint 2 neither owned nor being bought, and neither
  // blueprint hint given yet; the tab arrow waits 1000 ms.
  if (mgr.GetLevelTip(kBlueprintTab) == 0 && mgr.GetLevelTip(kBlueprint) == 0 && !Owned(2) && !bBuying &&
      g_dwLevelTime > 9000 && Tab() != 4 && Say("ClickBlueprintTab", 0)) {
    StayAtTab(4, 1000);
    mgr.IncLevelTip(kBlueprintTab);
    return true;
  }
  // kCategoriesMs and kMenuMs time how long menu type 4 or 25 has stayed open while blueprint 2 is
  // neither owned nor being bought. Each hint speaks only after that lasts over 1000 ms.
  if (mgr.GetLevelTip(kCategories) == 0 &&
      Accumulate(mgr, kCategoriesMs, !bBuying && Menu() == 4 && !Owned(2), 1000) &&
      Say("BlueprintCategories", 0)) {
    StayAtButton(3359);
    mgr.IncLevelTip(kCategories);
    return true;
  }
  if (mgr.GetLevelTip(kBlueprint) == 0 && Accumulate(mgr, kMenuMs, !bBuying && Menu() == 25 && !Owned(2), 1000) &&
      Say("NewBlueprint", 0)) {
    StayAtButton(3102);
    mgr.IncLevelTip(kBlueprint);
    return true;
  }
  // Gives no speech, only an arrow at button 3045 after 500 ms. It needs no jobs, nothing built
  // this level, blueprint 2 owned and an owned plot of model 0 selected.
  if (mgr.GetLevelTip(kConstruct) == 0 && NumJobs() == 0 && g_LevelStats.GetNumConstructs() == 0 && Owned(2) &&
      IsOwnEmptyLotSelected()) {
    StayAtButton(3045, 500);
    mgr.IncLevelTip(kConstruct);
    return true;
  }
  // Speaks when the one running construction job builds model 1 and the player owns no house of
  // model 2, with at most one construction done this level.
  if (mgr.GetLevelTip(kColonial) == 0 && Q() && g_LevelStats.GetNumConstructs() <= 1 &&
      OnlyConstructionModel() == 1 && NumOwned(2) == 0 && Say("ColonialReminder", 1500)) {
    mgr.IncLevelTip(kColonial);
    return true;
  }
  if (mgr.GetLevelTip(kUpgradeHint) == 0 && g_dwLevelTime > 125000 && g_GameStats.GetNumUpgrades() == 0 &&
      g_GameStats.GetNumSells() == 0 && g_Player.GetMoney() <= 28999 && !Owned(2) && NumJobs() == 0 && Q() &&
      Say("UpgradeReminder", 0)) {
    CTipMgr::AddTipArrowsToPlots_ModelOwner(1, kHintsPlayer, false, true, 0);
    mgr.IncLevelTip(kUpgradeHint);
    return true;
  }
  return false;
}

bool Level5(CTipMgr& mgr) {
  if (mgr.GetLevelTip(kColonial) == 0 && Q() && g_LevelStats.GetNumConstructs() <= 2 &&
      OnlyConstructionModel() == 1 && NumOwned(2) <= 2 && Say("ColonialReminder", 1500)) {
    mgr.IncLevelTip(kColonial);
    return true;
  }
  if (mgr.GetLevelTip(kEmptyLot) == 0 && Q() && g_MapMgr.GetNumPlotsEx(PLOTSTATE_FORSALE, kHintsTown, 0) > 0 &&
      Say("TryBuyingEmptyLot", 1000)) {
    CTipMgr::AddTipArrowsToPlots_ModelStateOwner(0, PLOTSTATE_FORSALE, kHintsTown, false, true, 500);
    mgr.IncLevelTip(kEmptyLot);
    return true;
  }
  CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
  // kPaint steps from 0 to 4, and each case looks only for its own step, so the paint hints come
  // in order, at most one per frame. A failed Say leaves the step where it was and falls through
  // to the hint below the switch.
  switch (mgr.GetLevelTip(kPaint)) {
    case 0:
      if (g_MapMgr.GetNumPaintedModels(2, 0) == 0 && pSel && pSel->GetHouseModel() == 2 &&
          pSel->GetOwner() == kHintsPlayer && Menu() == 13 && Say("ClickPaintButton", 500)) {
        StayAtButton(3034);
        mgr.SetLevelTip(kPaint, 1);
        return true;
      }
      break;
    case 1:
      if (Menu() == 20 && Say("ClickColorButton", 500)) {
        for (int nID = 3411; nID <= 3415; nID++) CTipMgr::AddTipArrowToButton(nID, kPointDown, true, 0);
        mgr.SetLevelTip(kPaint, 2);
        return true;
      }
      break;
    case 2: {
      CMapPlot* p = g_MapMgr.GetRandomPaintedPlot(2, kHintsPlayer);
      if (p && Say("ExplainHouseAppealIcon", 700)) {
        CTipMgr::AddTipArrowSprite(p->GetMapX() - 70, p->GetMapY() + 40, kPointDownRight, false, 700);
        mgr.SetLevelTip(kPaint, 3);
        return true;
      }
      break;
    }
    case 3:
      if (g_MapMgr.GetNumPaintedModels(2, 0) >= 2) {
        // The mayor is stopped before Say on every frame that reaches this point with two painted
        // model 2 houses, even when Say then fails.
        g_Person.StopTalking();
        if (Say("ExplainHoodAppeal", 700)) {
          CTipMgr::AddTipArrowSprite(400, 44, kPointUp, false, 700);
          mgr.SetLevelTip(kPaint, 4);
          return true;
        }
      }
      break;
    default:
      break;
  }
  if (mgr.GetLevelTip(kPaintNotUpgrade) == 0 && g_MapMgr.GetNumPaintedModels(0, 0) == 0 &&
      g_MapMgr.GetNumPlayerHousesWithUpgradeLevel(1) > 0 && Say("PaintNotUpgrade", 500)) {
    mgr.IncLevelTip(kPaintNotUpgrade);
    return true;
  }
  return false;
}

bool Level6(CTipMgr& mgr) {
  const int nWorkers = g_Player.GetTotalWorkers();
  const bool bPark = Owned(23);
  if (mgr.GetLevelTip(kBlueprintTab) == 0 && mgr.GetLevelTip(kBlueprint) == 0 && Tab() != 4 && !bPark && Q() &&
      Say("ClickBlueprintTab", 0)) {
    StayAtTab(4, 500);
    mgr.SetLevelTip(kBlueprintTab, 1);
  }
  if (mgr.GetLevelTip(kBlueprint) == 0 && Accumulate(mgr, kMenuMs, Menu() == 4 && !bPark, 1000) &&
      Say("NewBlueprint", 0)) {
    StayAtButton(3357);
    // kMenuMs goes back to 0 so the next step, which needs menu type 23 for over 250 ms, counts
    // from zero and not from the time already spent on menu type 4.
    mgr.SetLevelTip(kMenuMs, 0);
    mgr.SetLevelTip(kBlueprint, 1);
    return true;
  }
  if (mgr.GetLevelTip(kBlueprint) == 1 && Accumulate(mgr, kMenuMs, Menu() == 23 && !bPark, 250)) {
    StayAtButton(3123);
    mgr.SetLevelTip(kBlueprint, 2);
    return true;
  }
  const bool bNoConstruct = g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0;
  if (mgr.GetLevelTip(kPark) == 0 && bPark && !g_MapMgr.IsHouseModelOwnedByPlayerEx(23) && bNoConstruct &&
      Menu() == 9 && IsOwnEmptyLotSelected() && Say("ClickConstructPark", 500)) {
    StayAtButton(3050, 500);
    mgr.IncLevelTip(kPark);
    return true;
  }
  // The worker hints need exactly three workers. kWorker goes from 0 to 1 with the tab arrow while
  // tab 2 is closed, then from 1 to 2 with the button arrow once tab 2 is open.
  if (mgr.GetLevelTip(kWorker) == 0 && nWorkers == 3 && bPark && Tab() != 2 && Q() && Say("BuyWorker", 0)) {
    StayAtTab(2, 500);
    mgr.SetLevelTip(kWorker, 1);
    return true;
  }
  if (mgr.GetLevelTip(kWorker) == 1 && nWorkers == 3 && Tab() == 2 && Say("ClickBuyWorkerButton", 0)) {
    StayAtButton(3004, 500);
    mgr.SetLevelTip(kWorker, 2);
    return true;
  }
  const int nMaterials = g_Player.GetMaterials();
  // The 350 materials mark splits two hints: below it the player is pointed at tab 3; at or above
  // it, with no construction running and no model 23 house, the player is told they are ready.
  if (mgr.GetLevelTip(kMaterials) == 0 && nWorkers >= 4 && bPark && Tab() != 3 && nMaterials < 350 &&
      NumJobs() == 0 && NumOwned(23) == 0 && Q() && Say("NeedMaterialsForPlayground", 0)) {
    StayAtTab(3, 500);
    mgr.IncLevelTip(kMaterials);
    return true;
  }
  if (mgr.GetLevelTip(kReady) == 0 && nWorkers >= 4 && bPark && nMaterials >= 350 &&
      !g_MapMgr.IsHouseModelOwnedByPlayerEx(23) && bNoConstruct && Q() && Say("ReadyForPlayground", 0)) {
    mgr.IncLevelTip(kReady);
    return true;
  }
  if (mgr.GetLevelTip(kHover) == 0 && Menu() == 21 && nWorkers >= 4 && bPark && nMaterials >= 350 &&
      IsOwnEmptyLotSelected() && Say("HoverOverParkButton", 0)) {
    mgr.IncLevelTip(kHover);
    return true;
  }
  if (mgr.GetLevelTip(kBuilt) == 0 && NumOwned(23) >= 1 && Say("PlaygroundConstructed", 0)) {
    ArrowsAroundNewBuilding(23);
    mgr.IncLevelTip(kBuilt);
    return true;
  }
  // kParkPaint serves as the timer here. The sell hint needs over 15000 ms of owning a model 23
  // house with appeal of at least 30 and money of at most 19999.
  if (mgr.GetLevelTip(kSellProperty) == 0 &&
      Accumulate(mgr, kParkPaint, NumOwned(23) >= 1 && g_nAppeal >= 30 && g_Player.GetMoney() <= 19999, 15000) &&
      Say("SellProperty", 0)) {
    mgr.IncLevelTip(kSellProperty);
    return true;
  }
  if (mgr.GetLevelTip(kUpgradesAppeal) == 0 && g_nAppeal <= 20 && g_LevelStats.GetNumUpgrades() >= 4 && Q() &&
      Say("UpgradesAndAppeal", 0)) {
    mgr.IncLevelTip(kUpgradesAppeal);
    return true;
  }
  return false;
}

bool Level7(CTipMgr& mgr) {
  const int nDamaged = g_MapMgr.GetNumPlotsEx(PLOTSTATE_DAMAGED, kHintsPlayer, kHouseType);
  const int nRepairing = g_MapMgr.GetNumPlotsEx(PLOTSTATE_REPAIRING, kHintsPlayer, kHouseType);
  // No damage by itself: after 10 s of owning two houses of model 3 with
  // none damaged, the town sends some, once a level.
  if (mgr.GetLevelTip(kForcedDamage) == 0 && g_LevelStats.GetNumRepairs() == 0 && NumOwned(3) > 1 &&
      nDamaged == 0 && nRepairing == 0) {
    mgr.SetLevelTip(kForceDamageMs, mgr.GetLevelTip(kForceDamageMs) + (int)g_dwDeltaTime);
    if (mgr.GetLevelTip(kForceDamageMs) > 10000) {
      g_EventMgr.ForceDamageEventEx(3000);
      mgr.SetLevelTip(kForcedDamage, 1);
      return true;
    }
  }
  // The damage intro waits until damaged player houses, with none under repair, have stood for
  // over 2000 ms of quiet. Arrows then mark every damaged player plot.
  if (mgr.GetLevelTip(kDamage) == 0 && Accumulate(mgr, kDamageMs, Q() && nDamaged > 0 && nRepairing == 0, 2000) &&
      Say("DamageIntro", 0)) {
    CTipMgr::AddTipArrowsToPlots_StateOwner(PLOTSTATE_DAMAGED, kHintsPlayer, false, true, 0);
    mgr.SetLevelTip(kDamage, 1);
    return true;
  }
  CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
  // Step 2 adds only the arrow at button 3028, once a damaged player plot is selected under menu
  // type 13.
  if (mgr.GetLevelTip(kDamage) == 1 && pSel && Menu() == 13 && pSel->GetOwner() == kHintsPlayer &&
      pSel->GetState() == PLOTSTATE_DAMAGED) {
    StayAtButton(3028);
    mgr.SetLevelTip(kDamage, 2);
    return true;
  }
  if (mgr.GetLevelTip(kParkNext) == 0 && NumOwned(3) > 1 && NumOwned(23) >= 1 && Q() &&
      Say(g_MapMgr.GetNumParksTouchingPlayerOwnedHouses() > 0 ? "ParkIsNextToHouse" : "ParkNotNextToHouse", 500)) {
    mgr.IncLevelTip(kParkNext);
    return true;
  }
  if (mgr.GetLevelTip(kParkPaint) == 0 && g_MapMgr.GetNumHouseModelsWithAppeal(3, 10) == 0 && Q() &&
      g_dwLevelTimer <= 179999 && Say("ParkAndPaintHint", 500)) {
    mgr.IncLevelTip(kParkPaint);
    return true;
  }
  return false;
}

bool Level8(CTipMgr& mgr) {
  if (mgr.GetLevelTip(kBlueprint) == 0 && Q() && !Owned(27) && Menu() == 4 && Say("ShopBlueprints", 500)) {
    StayAtButton(3358, 500);
    mgr.IncLevelTip(kBlueprint);
    return true;
  }
  if (mgr.GetLevelTip(kConstruct) == 0) {
    // A shop already owned: the construction hint counts as given.
    if (NumOwned(27) > 0) {
      mgr.SetLevelTip(kConstruct, 1);
      // Returning true spends the frame on this bookkeeping, so the profit hint waits for a later
      // frame.
      return true;
    }
    if (Q() && Owned(27) && Menu() == 9 && Say("ShopConstruction", 500)) {
      StayAtButton(3049, 500);
      mgr.IncLevelTip(kConstruct);
      return true;
    }
  }
  CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
  if (mgr.GetLevelTip(kProfit) == 0 && Q() && pSel && pSel->GetHouseType() == kShopType &&
      Say("ExplainProfitSharing", 500)) {
    CTipMgr::AddTipArrowSprite(400, 720, kPointDownLeft, true, 500);
    mgr.IncLevelTip(kProfit);
    return true;
  }
  return false;
}

bool Level9(CTipMgr& mgr) {
  if (mgr.GetLevelTip(kBlueprint) == 0 && Q() && !Owned(8) && Menu() == 4 && Say("BuildingBlueprints", 500)) {
    StayAtButton(3355, 500);
    mgr.IncLevelTip(kBlueprint);
    return true;
  }
  if (mgr.GetLevelTip(kConstruct) == 0 && Q() && Owned(8) && NumOwned(8) == 0 && Menu() == 9 &&
      Say("BuildingConstruction", 500)) {
    StayAtButton(3046, 500);
    mgr.IncLevelTip(kConstruct);
    return true;
  }
  if (mgr.GetLevelTip(kHover) == 0 && Menu() == 12 && IsOwnEmptyLotSelected() && Say("HoverOverBuildingButton", 0)) {
    mgr.IncLevelTip(kHover);
    return true;
  }
  if (mgr.GetLevelTip(kBuilt) == 0 && NumOwned(8) > 0 && Say("BuildingConstructed", 0)) {
    ArrowsAroundNewBuilding(8);
    mgr.IncLevelTip(kBuilt);
    return true;
  }
  return false;
}

bool Level10(CTipMgr& mgr) {
  // kDemolish goes from 0 to 1 with arrows at the player's normal model 1 plots, after 30 s with
  // no demolition and no jobs. It then goes from 1 to 2 with an arrow at button 3029 once a player
  // plot of model 1 is selected under menu type 13.
  if (mgr.GetLevelTip(kDemolish) == 0 && g_LevelStats.GetNumDemolishes() == 0 && g_dwLevelTime > 30000 &&
      NumOwned(1) >= 1 && NumJobs() == 0 && Say("DemolishHouses", 0)) {
    CTipMgr::AddTipArrowsToPlots_ModelStateOwner(1, PLOTSTATE_NORMAL, kHintsPlayer, false, true, 500);
    mgr.SetLevelTip(kDemolish, 1);
    return true;
  }
  CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
  if (mgr.GetLevelTip(kDemolish) == 1 && Menu() == 13 && pSel && pSel->GetHouseModel() == 1 &&
      pSel->GetOwner() == kHintsPlayer) {
    StayAtButton(3029);
    mgr.SetLevelTip(kDemolish, 2);
    return true;
  }
  return false;
}

// Always false: its hints never decide the frame.
bool Level16(CTipMgr& mgr) {
  // The once-only mark for this hint is user tip kUserPrimeLots, not a level tip; the landscape
  // hint is still tried in the same frame.
  if (CTipMgr::GetUserTip(kUserPrimeLots) == 0 && g_dwLevelTime > 1000 && Q() && g_MapMgr.GetNumPrimePlots() > 0 &&
      Say("FirstPrimeLots", 0)) {
    CTipMgr::IncUserTip(kUserPrimeLots);
    CTipMgr::AddTipArrowsToPrimePlots(0);
  }
  if (mgr.GetLevelTip(kLandscape) == 0 && Q() && g_LevelStats.GetNumLandscapes() == 0 && NumOwned(20) >= 1 &&
      IsOwnPlotSelected() && Menu() == 13 && Say("FirstLandscape", 250)) {
    mgr.SetLevelTip(kLandscape, 1);
    StayAtButton(3035, 250);
  }
  return false;
}

// ---------------------------------------------------------------- casual

bool CasualQuiet() { return CTipMgr::IsQuiet(6000) && g_dwLevelTime > 10000; }

// A nonzero user tip or a false condition returns false without calling Say, and the tip is
// counted only after Say starts, so each casual hint is given once per user tip.
bool CasualHint(int nUser, bool bCondition, const char* sTopic) {
  if (CTipMgr::GetUserTip(nUser) != 0 || !bCondition || !Say(sTopic, 0)) return false;
  CTipMgr::IncUserTip(nUser);
  return true;
}

}  // namespace

bool LevelHints_Update(CTipMgr& mgr, int nLevel) {
  s_dwQuiet = 2200;
  // Any level not listed gives false.
  switch (nLevel) {
    case 4: return Level4(mgr);
    case 5: return Level5(mgr);
    case 6: return Level6(mgr);
    case 7: return Level7(mgr);
    case 8: return Level8(mgr);
    case 9: return Level9(mgr);
    case 10: return Level10(mgr);
    case 16: return Level16(mgr);
    default: return false;
  }
}

bool LevelHints_UpdateEndless(CTipMgr& mgr) {
  // nProgress is the user's highest unlocked level and nMap is the tip manager's level; each hint
  // below needs nProgress small enough and nMap large enough.
  const int nProgress = g_User.GetHighestUnlockedLevel();
  const int nMap = mgr.GetLevel();
  const int nDamaged = g_MapMgr.GetNumPlotsEx(PLOTSTATE_DAMAGED, kHintsPlayer, kHouseType);

  // The first damage, once its quiet moment has lasted 2 s.
  if (nProgress <= 5 && CTipMgr::GetUserTip(kUserFirstDamage) == 0) {
    const bool bHolds = CTipMgr::IsQuiet(6000) && g_dwLevelTime > 10000 && nDamaged > 0 &&
                        g_MapMgr.GetNumPlotsEx(PLOTSTATE_REPAIRING, kHintsPlayer, kHouseType) == 0;
    // kDamageMs grows only while the user tip is still 0 and nProgress is at most 5. Once bHolds
    // has lasted over 2000 ms, the hint is spoken through CasualHint, which also counts it.
    if (Accumulate(mgr, kDamageMs, bHolds, 2000) && CasualHint(kUserFirstDamage, true, "EndlessIntro_FirstDamage")) {
      CTipMgr::AddTipArrowsToPlots_StateOwner(PLOTSTATE_DAMAGED, kHintsPlayer, false, true, 0);
      return true;
    }
  }
  // CasualQuiet needs 6000 ms of quiet and over 10 s of level time. Its one result gates all the
  // remaining hints, which are tried in order, so at most one of them speaks per frame.
  const bool bQuiet = CasualQuiet();
  if (CasualHint(kUserPremier, bQuiet && nMap >= 999 && nProgress <= 16 && g_MapMgr.GetNumPrimePlots() > 0,
                 "EndlessIntro_PremierLots"))
    return true;
  if (CasualHint(kUserInspections, bQuiet && nMap >= 3 && nProgress <= 12, "EndlessIntro_Inspections")) return true;
  if (CasualHint(kUserDonations, bQuiet && nMap >= 999 && nProgress <= 15, "EndlessIntro_Donations")) return true;
  if (CasualHint(kUserPermits, bQuiet && nMap >= 999 && nProgress <= 22, "EndlessIntro_Permits")) return true;
  // The compound damage hint comes only after the first damage hint has been counted.
  if (CasualHint(kUserCompoundDamage,
                 CTipMgr::GetUserTip(kUserFirstDamage) > 0 && bQuiet && nMap >= 5 && nDamaged > 0 && nProgress <= 16,
                 "EndlessIntro_CompoundDamage"))
    return true;
  const int nTaxed = g_MapMgr.GetNumPlotsEx(PLOTSTATE_TAXES, kHintsPlayer, kHouseType);
  return CasualHint(kUserCompoundTaxes,
                    CTipMgr::GetUserTip(kUserTaxes) > 0 && bQuiet && nMap >= 999 && nTaxed > 0 && nProgress <= 16,
                    "EndlessIntro_CompoundTaxes");
}
