/*
 * Holds the player's money, workers, materials and blueprint flags, and runs four CPlrResGet
 * timers for rent, hiring, material delivery and blueprint drafting. A shop purchase goes through
 * Can* and then Start*. Can* checks the price and the cap, and Start* charges the money up front
 * and starts a timer that carries the amount, or the model number for a blueprint. Update runs
 * once a frame. It advances every timer, and each finished timer goes to its On*Completed handler,
 * which credits the result, signals the bar and clears the timer. Save and Load write and read one
 * fixed word order, and Load rejects values outside the caps.
 */
#include "game/sim/Player.h"

#include <cinttypes>
#include <cstdint>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/User.h"
#include "game/sim/BarSounds.h"
#include "game/sim/GameStats.h"
#include "game/sim/HouseData.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapPlotBase.h"
#include "game/sim/House.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"
#include "game/sim/TownLinks.h"
#include "platform/WinInput.h"

CPlayer g_Player;

// Price, amount, seconds. Workers, materials, then one blueprint per model.
const ResProduct_struct g_ResData[RD_NUM_PRODUCTS] = {
    // Workers.
    {50000, 1, 5},
    {90000, 2, 7},
    {120000, 3, 10},
    // Materials.
    {10000, 100, 4},
    {22500, 250, 5},
    {40000, 500, 6},
    {75000, 1000, 7},
    {150000, 2500, 8},
    {250000, 5000, 9},
    // Blueprints by model; the empty plot has none.
    {0, 0, 0},
    {15000, 1, 2},
    {30000, 1, 3},
    {60000, 1, 4},
    {120000, 1, 5},
    {240000, 1, 6},
    {500000, 1, 7},
    {75000, 1, 8},
    {75000, 1, 8},
    {75000, 1, 8},
    {25000, 1, 9},
    {50000, 1, 9},
    {75000, 1, 9},
    {100000, 1, 9},
    {125000, 1, 10},
    {125000, 1, 10},
    {150000, 1, 10},
    {200000, 1, 10},
    {200000, 1, 12},
    {75000, 1, 4},
    {100000, 1, 5},
    {125000, 1, 6},
    {150000, 1, 7},
    {25000, 1, 4},
    {50000, 1, 5},
    {75000, 1, 6},
    {100000, 1, 7},
    {25000, 1, 4},
    {50000, 1, 5},
    {75000, 1, 6},
    {100000, 1, 7},
};

namespace {

// Materials products begin at table index 3, right after the three worker products.
const int kFirstMaterialProduct = RD_NUM_WORKER_PRODUCTS;
// Blueprints begin at index 9, so model m sits at index 9+m, and index 9 is the placeholder for
// model 0.
const int kFirstBlueprintProduct = RD_NUM_WORKER_PRODUCTS + RD_NUM_MATERIAL_PRODUCTS;

// The first campaign level that starts with the model's blueprint; 0 never.
const int kBlueprintStartLevel[] = {
    0,  1,  5,  8, 13, 22, 32,                  // empty plot, houses
    0,  10, 0,  0, 0,  0,  0, 0, 0, 0, 0, 0,    // Bank .. Cost-Mart
    12, 17, 24, 27,                             // Recycling Center .. Business Center
    7,  16, 30, 34,                             // parks
    9,  21, 26, 33,                             // shops
};
// The table needs one entry per blueprint index 0..30 because RD_IsBlueprintOwnedAtLevelStart
// indexes it by model number.
static_assert(sizeof(kBlueprintStartLevel) / sizeof(kBlueprintStartLevel[0]) == PLAYER_NUM_BLUEPRINTS,
              "one start level per model");

const int kPlayerFastKey = 32;

// Bar tabs and menus that show what arrives.
const int kTabWorkers = 2, kTabMaterials = 3, kTabBlueprints = 4;
// ShowArrival compares against three menus, so a tab with only two menus passes its progress menu
// twice.
const int kMenuWorkers = 2, kMenuWorkersProgress = 6;
const int kMenuMaterials = 3, kMenuMaterialsProgress = 7;
const int kMenuBlueprints = 4, kMenuBlueprintsMore = 5, kMenuBlueprintsProgress = 8;

// A product's price, amount and seconds; price and time halved when the
// player owns the building that halves them.
int ProductCost(const ResProduct_struct* p, bool bHalved, int& nPrice, int& nAmount, int& nSeconds) {
  // An out-of-range product answers 0 and leaves the outputs as they were, so callers set them to
  // 0 first.
  if (!p) return 0;
  // The halving is integer division, e.g. 22500 becomes 11250.
  nPrice = bHalved ? p->nPrice / 2 : p->nPrice;
  nAmount = p->nAmount;
  nSeconds = bHalved ? Utils_GetPercentageInMultiple(p->nSeconds, 50, 0) : p->nSeconds;
  return 1;
}

// A purchase has arrived: the splash and flash of its tab unless one of its
// menus is open.
void ShowArrival(int nTab, int nMenu1, int nMenu2, int nMenu3) {
  // No splash when the bar already shows one of that tab's menus, because the player is already
  // looking at it.
  const int nMenu = Town()->GetBarMenuType();
  if (nMenu != nMenu1 && nMenu != nMenu2 && nMenu != nMenu3) Town()->DoTabArrivalSplash(nTab);
}

// Both tests are needed: a tutorial level whose tutorial has finished counts as normal play.
bool IsTutorialRunning() { return g_LevelMgr.IsTutorialLevel() && Town()->IsTutorialActive(); }

}  // namespace

const ResProduct_struct* RD_GetWorkerProduct(int n) {
  return n >= 0 && n < RD_NUM_WORKER_PRODUCTS ? &g_ResData[n] : nullptr;
}

const ResProduct_struct* RD_GetMaterialProduct(int n) {
  // Material n reads index 3+n, e.g. n=2 gives {40000, 500, 6}.
  return n >= 0 && n < RD_NUM_MATERIAL_PRODUCTS ? &g_ResData[kFirstMaterialProduct + n] : nullptr;
}

const ResProduct_struct* RD_GetBlueprintProduct(int nModel) {
  // Model 0 is refused so the placeholder is never sold; model 5 reads index 14, {240000, 1, 6}.
  return nModel >= 1 && nModel < PLAYER_NUM_BLUEPRINTS ? &g_ResData[kFirstBlueprintProduct + nModel] : nullptr;
}

bool RD_IsBlueprintOwnedAtLevelStart(int nModel, int nLevel, int nPlayMode) {
  // The 1BR model is owned in every mode and at every level, and it is checked before the range
  // test.
  if (nModel == HOUSE_MODEL_1BR) return true;
  if (nModel < 1 || nModel >= PLAYER_NUM_BLUEPRINTS) return false;
  // Outside play mode 0, no blueprint except the 1BR comes from the level number.
  if (nPlayMode != 0) return false;
  const int nFrom = kBlueprintStartLevel[nModel];
  // E.g. model 2 starts at level 5: level 4 answers false and level 5 true; an entry of 0 never
  // grants.
  return nFrom > 0 && nLevel >= nFrom;
}

// ---------------------------------------------------------------------------
// CPlrResGet

void CPlrResGet::Clear() {
  m_bValid = false;
  m_nData = 0;
  m_dwTime = 0;
  m_dwDuration = 0;
}

// Clear resets the elapsed time, so a re-Init restarts from zero even if the timer was running.
int CPlrResGet::Init(int nData, DWORD dwDuration) {
  Clear();
  m_nData = nData;
  m_dwDuration = dwDuration;
  m_bValid = true;
  return 1;
}

int CPlrResGet::Update() {
  // The clock is paused outside the play sub-state, and an invalid timer never reports completion.
  if (!m_bValid || Sim_GetPlaySubState() != SIM_SUBSTATE_PLAY) return 0;
  // Time stops accumulating once complete, but the timer keeps answering 1 every frame until its
  // owner clears it.
  if (!IsComplete()) {
    m_dwTime += g_dwDeltaTime;
    // In dev mode, holding the key makes the timer run at 8x speed, so a 15000 ms rent cycle takes
    // about 1875 ms.
    if (g_bDevMode && macIsKeyDown(kPlayerFastKey)) m_dwTime += 7 * g_dwDeltaTime;
  }
  // Elapsed time may overshoot the duration by up to one frame's delta.
  return IsComplete() ? 1 : 0;
}

int CPlrResGet::GetPercentComplete() const { return Sim_GetPercentComplete(m_dwTime, m_dwDuration); }

float CPlrResGet::GetPercentCompleteFloat() const { return Sim_GetPercentCompleteFloat(m_dwTime, m_dwDuration); }

// Saturates at 0 instead of wrapping when the time overshoots: duration 5000 with time 3000 gives
// 2000, and with time 5016 gives 0.
DWORD CPlrResGet::GetDeltaCompletionTime() const { return m_dwTime >= m_dwDuration ? 0 : m_dwDuration - m_dwTime; }

// Word order is valid, data, duration, elapsed, and Load must read in the same order.
BYTE* CPlrResGet::Save(BYTE* pOut) const {
  if (!pOut) return nullptr;
  pOut = SimRecord_PutInt(pOut, m_bValid ? 1 : 0);
  pOut = SimRecord_PutInt(pOut, m_nData);
  pOut = SimRecord_PutInt(pOut, int32_t(m_dwDuration));
  return SimRecord_PutInt(pOut, int32_t(m_dwTime));
}

const BYTE* CPlrResGet::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  pIn = SimRecord_GetBool(pIn, m_bValid);
  pIn = SimRecord_GetInt(pIn, m_nData);
  pIn = SimRecord_GetDword(pIn, m_dwDuration);
  return SimRecord_GetDword(pIn, m_dwTime);
}

// ---------------------------------------------------------------------------
// CPlayer: life cycle and accounts

void CPlayer::Clear() {
  m_nMoney = 0;
  m_nTotalWorkers = 0;
  m_nMaterials = 0;
  // Clear leaves every flag unowned, even the 1BR; SetupForLevel grants the starting blueprints
  // again.
  for (int& n : m_aryBlueprints) n = 0;
  m_MoneyResGet.Clear();
  m_WorkersResGet.Clear();
  m_MaterialsResGet.Clear();
  m_BlueprintResGet.Clear();
}

void CPlayer::Term() {
  m_MoneyResGet.Term();
  m_WorkersResGet.Term();
  m_MaterialsResGet.Term();
  m_BlueprintResGet.Term();
  Clear();
}

void CPlayer::AddMoney(int nAmount, bool bCareerEarnings) {
  // At the cap, nothing is added and no stats are recorded.
  if (m_nMoney > PLAYER_MAX_MONEY - 1) return;
  // The sum is taken in 64 bits so it cannot overflow int. E.g. 99999000 + 5000 is clamped to an
  // add of 999, ending at 99999999.
  if (int64_t(m_nMoney) + nAmount > PLAYER_MAX_MONEY) nAmount = PLAYER_MAX_MONEY - m_nMoney;
  m_nMoney += nAmount;
  // The stats and career earnings get the clamped amount, not the one requested.
  g_GameStats.AddMoneyIncome(nAmount);
  g_LevelStats.AddMoneyIncome(nAmount);
  if (bCareerEarnings) g_User.AddCareerEarnings(nAmount);
}

int CPlayer::SubMoney(int nAmount) {
  // All or nothing: with too little money nothing is charged and the call answers 0.
  if (m_nMoney < nAmount) return 0;
  m_nMoney -= nAmount;
  g_GameStats.AddMoneySpent(nAmount);
  g_LevelStats.AddMoneySpent(nAmount);
  return 1;
}

void CPlayer::AddMaterials(int nAmount) {
  if (m_nMaterials > PLAYER_MAX_MATERIALS - 1) return;
  if (int64_t(m_nMaterials) + nAmount > PLAYER_MAX_MATERIALS) nAmount = PLAYER_MAX_MATERIALS - m_nMaterials;
  m_nMaterials += nAmount;
  g_GameStats.AddMaterials(nAmount);
  g_LevelStats.AddMaterials(nAmount);
}

int CPlayer::SubMaterials(int nAmount) {
  // Unlike money, spent materials are not recorded in the stats.
  if (m_nMaterials < nAmount) return 0;
  m_nMaterials -= nAmount;
  return 1;
}

void CPlayer::AddWorkers(int nCount) {
  if (m_nTotalWorkers > PLAYER_MAX_WORKERS - 1) return;
  // Same clamp as money: 98 workers plus 3 adds only 1.
  if (int64_t(m_nTotalWorkers) + nCount > PLAYER_MAX_WORKERS) nCount = PLAYER_MAX_WORKERS - m_nTotalWorkers;
  m_nTotalWorkers += nCount;
  g_GameStats.AddWorkers(nCount);
  g_LevelStats.AddWorkers(nCount);
}

void CPlayer::SubWorkers(int nCount) {
  // Clamped so the total never goes below zero.
  if (nCount > m_nTotalWorkers) nCount = m_nTotalWorkers;
  m_nTotalWorkers -= nCount;
}

int CPlayer::GetNumWorkersOnJobs() const { return Town()->GetNumWorkersOnJobs(); }

int CPlayer::GetNumAvailableWorkers() const {
  // The town can report more workers on jobs than the total, e.g. after SubWorkers, so the result
  // is floored at 0.
  const int nFree = m_nTotalWorkers - GetNumWorkersOnJobs();
  return nFree > 0 ? nFree : 0;
}

void CPlayer::SetBlueprintOwned(int nModel) {
  // Out-of-range models are ignored without notice.
  if (nModel >= 0 && nModel < PLAYER_NUM_BLUEPRINTS) m_aryBlueprints[nModel] = 1;
}

bool CPlayer::IsBlueprintOwned(int nModel) const {
  return nModel >= 0 && nModel < PLAYER_NUM_BLUEPRINTS && m_aryBlueprints[nModel] > 0;
}

int CPlayer::GetNumBlueprints() const {
  int n = 0;
  for (int nFlag : m_aryBlueprints)
    if (nFlag > 0) n++;
  return n;
}

int CPlayer::GetNumHousesOwned(int nType) const { return Town()->GetNumHousesOwnedByPlayer(nType); }

// Needs an owned blueprint and a plot that holds a lot. The workers and materials the plot's job
// needs must be free; money is not part of the check.
bool CPlayer::CanConstructHouseModel(CMapPlotBase* pPlot, int nModel) const {
  if (!pPlot || !CHouse::IsValidModel(nModel) || !IsBlueprintOwned(nModel)) return false;
  if (!pPlot->GetHouse() || pPlot->GetHouse()->GetType() != HOUSE_TYPE_LOT) return false;
  int nWorkers = 0, nMaterials = 0, nSeconds = 0;
  if (!pPlot->GetConstructJobResources(nModel, nWorkers, nMaterials, nSeconds)) return false;
  return GetNumAvailableWorkers() >= nWorkers && m_nMaterials >= nMaterials;
}

// ---------------------------------------------------------------------------
// The shops

int CPlayer::GetCostForWorkers(int nProduct, int& nPrice, int& nCount, int& nSeconds) const {
  // Owning a Workshop halves the price and the time of every worker product.
  return ProductCost(RD_GetWorkerProduct(nProduct), Town()->IsHouseModelOwnedByPlayerEx(HOUSE_MODEL_WORKSHOP), nPrice,
                     nCount, nSeconds);
}

bool CPlayer::CanGetWorkers(int nProduct) const {
  int nPrice = 0, nCount = 0, nSeconds = 0;
  if (IsGettingWorkers() || !GetCostForWorkers(nProduct, nPrice, nCount, nSeconds)) return false;
  // The total may reach 99 but not pass it, e.g. 97 workers can hire product 1 (2) but not product
  // 2 (3). Only one hiring runs at a time, so no pending workers need counting.
  return m_nTotalWorkers + nCount < PLAYER_MAX_WORKERS + 1 && m_nMoney >= nPrice;
}

int CPlayer::StartGetWorkers(int nProduct) {
  int nPrice = 0, nCount = 0, nSeconds = 0;
  // The cost is read again to get its values; Can* has already validated it.
  if (!CanGetWorkers(nProduct) || !GetCostForWorkers(nProduct, nPrice, nCount, nSeconds)) return 0;
  // The timer's data is the worker count, and the seconds become milliseconds, e.g. 7 becomes
  // 7000.
  m_WorkersResGet.Init(nCount, DWORD(nSeconds) * 1000);
  SubMoney(nPrice);
  return 1;
}

int CPlayer::GetCostForMaterials(int nProduct, int& nPrice, int& nAmount, int& nSeconds) const {
  // Either the Sawmill or the Recycling Center halves the price and the time.
  const bool bHalved = Town()->IsHouseModelOwnedByPlayerEx(HOUSE_MODEL_SAWMILL) ||
                       Town()->IsHouseModelOwnedByPlayerEx(HOUSE_MODEL_RECYCLING);
  return ProductCost(RD_GetMaterialProduct(nProduct), bHalved, nPrice, nAmount, nSeconds);
}

bool CPlayer::CanGetMaterials(int nProduct) const {
  int nPrice = 0, nAmount = 0, nSeconds = 0;
  if (IsGettingMaterials() || !GetCostForMaterials(nProduct, nPrice, nAmount, nSeconds)) return false;
  return m_nMaterials + nAmount < PLAYER_MAX_MATERIALS + 1 && m_nMoney >= nPrice;
}

int CPlayer::StartGetMaterials(int nProduct) {
  int nPrice = 0, nAmount = 0, nSeconds = 0;
  if (!CanGetMaterials(nProduct) || !GetCostForMaterials(nProduct, nPrice, nAmount, nSeconds)) return 0;
  // A tutorial level replaces the product time, halved or not, with 7 s while the tutorial is
  // active and 4 s otherwise.
  if (g_LevelMgr.IsTutorialLevel()) nSeconds = Town()->IsTutorialActive() ? 7 : 4;
  m_MaterialsResGet.Init(nAmount, DWORD(nSeconds) * 1000);
  SubMoney(nPrice);
  return 1;
}

// Blueprints are never halved, and their amount is discarded.
int CPlayer::GetCostForBlueprint(int nModel, int& nPrice, int& nSeconds) const {
  int nAmount = 0;
  return ProductCost(RD_GetBlueprintProduct(nModel), false, nPrice, nAmount, nSeconds);
}

bool CPlayer::CanGetBlueprint(int nModel) const {
  int nPrice = 0, nSeconds = 0;
  // An owned blueprint cannot be bought again, and only one drafting runs at a time. Model 0 or an
  // out-of-range model fails through its null product.
  if (IsGettingBlueprint() || IsBlueprintOwned(nModel) || !GetCostForBlueprint(nModel, nPrice, nSeconds))
    return false;
  return m_nMoney >= nPrice;
}

int CPlayer::StartGetBlueprint(int nModel) {
  int nPrice = 0, nSeconds = 0;
  if (!CanGetBlueprint(nModel) || !GetCostForBlueprint(nModel, nPrice, nSeconds)) return 0;
  // The timer's data is the model number, which OnGetBlueprintCompleted marks owned.
  m_BlueprintResGet.Init(nModel, DWORD(nSeconds) * 1000);
  SubMoney(nPrice);
  return 1;
}

// ---------------------------------------------------------------------------
// Arrivals

int CPlayer::StartGetMoney() {
  DWORD dwDuration = 15000;
  if (IsTutorialRunning()) {
    // The tutorial starts the first collection itself and no other.
    if (g_LevelStats.GetNumRentCollections() > 0) return 0;
    dwDuration = 5000;
  }
  return m_MoneyResGet.Init(0, dwDuration);
}

void CPlayer::OnGetMoneyCompleted() {
  if (!m_MoneyResGet.IsComplete()) return;
  // The rent counts as career earnings and is clamped by AddMoney at the money cap.
  const int nRent = Town()->GetCollectableRentForPlayer();
  AddMoney(nRent, true);
  Utils_LogTrace("CPlayer: $%i of rent collected at %u ms of the level: $%i in the bank, career earnings $%" PRId64
                 "\n",
                 nRent, (unsigned)g_dwLevelTime, m_nMoney, g_User.GetCareerEarnings());
  Town()->DoCollectRentAnis();
  Town()->SetEventMinTimers(3000);
  // The count must be raised before StartGetMoney: in a tutorial the count of 1 makes it refuse,
  // which ends the cycle after the first collection.
  m_MoneyResGet.Term();
  g_GameStats.IncNumRentCollections();
  g_LevelStats.IncNumRentCollections();
  StartGetMoney();
}

void CPlayer::OnGetWorkersCompleted() {
  AddWorkers(m_WorkersResGet.GetData());
  // Workers have only two menus, so the progress menu fills the third place.
  ShowArrival(kTabWorkers, kMenuWorkers, kMenuWorkersProgress, kMenuWorkersProgress);
  BarSounds_WorkerResGetDone();
  m_WorkersResGet.Term();
}

void CPlayer::OnGetMaterialsCompleted() {
  AddMaterials(m_MaterialsResGet.GetData());
  ShowArrival(kTabMaterials, kMenuMaterials, kMenuMaterialsProgress, kMenuMaterialsProgress);
  BarSounds_MaterialResGetDone();
  m_MaterialsResGet.Term();
}

void CPlayer::OnGetBlueprintCompleted() {
  SetBlueprintOwned(m_BlueprintResGet.GetData());
  ShowArrival(kTabBlueprints, kMenuBlueprints, kMenuBlueprintsMore, kMenuBlueprintsProgress);
  BarSounds_BlueprintResGetDone();
  m_BlueprintResGet.Term();
}

void CPlayer::Update() {
  // Outside a running tutorial, play restarts a missing rent timer, e.g. after a load or once the
  // tutorial ends.
  if (!IsTutorialRunning() && Sim_GetPlaySubState() == SIM_SUBSTATE_PLAY && !m_MoneyResGet.IsValid()) StartGetMoney();
  // The bar is told once per frame, however many acquisitions finished.
  bool bAny = false;
  if (m_MoneyResGet.Update()) {
    OnGetMoneyCompleted();
    bAny = true;
  }
  if (m_WorkersResGet.Update()) {
    OnGetWorkersCompleted();
    bAny = true;
  }
  if (m_MaterialsResGet.Update()) {
    OnGetMaterialsCompleted();
    bAny = true;
  }
  if (m_BlueprintResGet.Update()) {
    OnGetBlueprintCompleted();
    bAny = true;
  }
  if (bAny) Town()->OnBarDataChange();
}

void CPlayer::SetupForLevel(int nMoney, int nWorkers, int nMaterials, int nLevel, int nPlayMode) {
  // Init wipes everything, including running timers, before the level's amounts are added.
  Init();
  // The starting money is not career earnings, but it does enter the game and level income stats.
  AddMoney(nMoney, false);
  AddMaterials(nMaterials);
  AddWorkers(nWorkers);
  // Starts at 1, so model 0 is never flagged.
  for (int nModel = 1; nModel < PLAYER_NUM_BLUEPRINTS; nModel++)
    if (RD_IsBlueprintOwnedAtLevelStart(nModel, nLevel, nPlayMode)) SetBlueprintOwned(nModel);
}

// ---------------------------------------------------------------------------
// The saved record

BYTE* CPlayer::Save(BYTE* pOut) const {
  // 3 + 31 + 4×4 = 50 words, in the order Load reads them.
  if (!pOut) return nullptr;
  pOut = SimRecord_PutInt(pOut, m_nMoney);
  pOut = SimRecord_PutInt(pOut, m_nTotalWorkers);
  pOut = SimRecord_PutInt(pOut, m_nMaterials);
  for (int nFlag : m_aryBlueprints) pOut = SimRecord_PutInt(pOut, nFlag);
  pOut = m_MoneyResGet.Save(pOut);
  pOut = m_WorkersResGet.Save(pOut);
  pOut = m_MaterialsResGet.Save(pOut);
  return m_BlueprintResGet.Save(pOut);
}

const BYTE* CPlayer::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  pIn = SimRecord_GetInt(pIn, m_nMoney);
  pIn = SimRecord_GetInt(pIn, m_nTotalWorkers);
  pIn = SimRecord_GetInt(pIn, m_nMaterials);
  for (int& nFlag : m_aryBlueprints) pIn = SimRecord_GetInt(pIn, nFlag);
  pIn = m_MoneyResGet.Load(pIn);
  pIn = m_WorkersResGet.Load(pIn);
  pIn = m_MaterialsResGet.Load(pIn);
  pIn = m_BlueprintResGet.Load(pIn);
  // Only the counts and the worker and material timer amounts are range-checked. Blueprint flags,
  // timer times and the data of the money and blueprint timers are taken as read.
  const bool bValid = m_nMoney >= 0 && m_nMoney <= PLAYER_MAX_MONEY && m_nTotalWorkers >= 0 &&
                      m_nTotalWorkers <= PLAYER_MAX_WORKERS && m_nMaterials >= 0 &&
                      m_nMaterials <= PLAYER_MAX_MATERIALS && m_WorkersResGet.GetData() >= 0 &&
                      m_WorkersResGet.GetData() <= PLAYER_MAX_WORKERS && m_MaterialsResGet.GetData() >= 0 &&
                      m_MaterialsResGet.GetData() <= PLAYER_MAX_MATERIALS;
  if (!bValid) {
    // A bad record clears the whole player, and answering null tells the caller the load failed.
    Clear();
    return nullptr;
  }
  return pIn;
}
