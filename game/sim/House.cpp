/*
 * Keeps one house's state on a town plot: its model, owner, damage, offer, taxes, appeal, paint,
 * landscaping, park and shop event counts, and four upgrade slots. Prices start from the model's
 * data row for the current upgrade level, rise on a prime plot, and are then scaled by appeal.
 * Taxes and damage grow in steps with time through UpdateCompound. Init must run before the
 * upgrade slots hold ids. Save and Load write and read the same 23 words, followed by an id word
 * and an active word per upgrade slot, in the same order.
 */
#include "game/sim/House.h"

#include <cstdio>

#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/HouseSounds.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapPlotBase.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"
#include "game/sim/TownLinks.h"
#include "lib/std/ZepRand.h"

namespace {

const int kPlotStateNormal = 0;
const int kPlotStateHelpWanted = 13;
const int kPlotStateParkDirty = 14;
// Compounding stops at these counts.
const int kMaxCompoundDamage = 3;
const int kMaxTaxCompound = 5;
// The highest upgrade id in kUpgradeIDs. kUpgradeWords has one more entry, so that id 0 maps to
// "DEFAULT".
const int kNumUpgradeIDs = 24;

// The upgrade ids of the four slots of each house model (1..6).
const int kUpgradeIDs[6][HOUSE_NUM_UPGRADES] = {
    {1, 2, 3, 15}, {4, 23, 5, 14}, {19, 16, 17, 21}, {20, 6, 7, 22}, {13, 18, 8, 24}, {10, 11, 12, 9},
};

// Indexed by upgrade id, so id 1 is "WALLPAPER"; each word completes a ZPS_HOUSE_UPGRADE_ string
// key.
const char* const kUpgradeWords[kNumUpgradeIDs + 1] = {
    "DEFAULT",          "WALLPAPER",       "HARDWOOD_FLOORS", "BATHROOM_REMODEL", "DESIGNER_CLOSET",
    "KITCHEN_REMODEL",  "HOME_GYM",        "MOVIE_THEATER",   "BOWLING_ALLEY",    "RECORDING_STUDIO",
    "CLIMBING_WALL",    "BASKETBALL_COURT", "INDOOR_POOL",    "GRAND_STAIRCASE",  "NURSERY",
    "DRAPES",           "FIREPLACE",       "GAME_ROOM",       "PLANETARIUM",      "AQUARIUM",
    "ELEVATOR",         "PLAYROOM",        "MUSIC_ROOM",      "FRENCH_DOORS",     "GOKART_TRACK",
};

// Index 0 is empty, so damage categories 1..4 index the table directly; the two colour tables
// share that layout.
const char* const kDamageWords[5] = {"", "plumbing", "electrical", "structural", "pest"};
const char* const kColorWords[6] = {"", "red", "green", "blue", "yellow", "pink"};
const char* const kColorKeys[6] = {"", "ZPS_COLOR_RED", "ZPS_COLOR_GREEN", "ZPS_COLOR_BLUE", "ZPS_COLOR_YELLOW",
                                   "ZPS_COLOR_PINK"};

int ClampAppeal(int nAppeal) {
  if (nAppeal > HOUSE_MAX_APPEAL) return HOUSE_MAX_APPEAL;
  if (nAppeal < -HOUSE_MAX_APPEAL) return -HOUSE_MAX_APPEAL;
  return nAppeal;
}

// Appeal sums may come from anywhere; add them without overflowing.
int AddAppeal(int a, int b) {
  // Summed in 64 bits so that two extreme ints cannot wrap. For example, INT_MAX + 1 becomes 1000
  // before ClampAppeal narrows it to the house limit.
  const long long n = (long long)a + b;
  return ClampAppeal(n > 1000 ? 1000 : (n < -1000 ? -1000 : int(n)));
}

}  // namespace

// ---------------------------------------------------------------------------
// CHouseUpgrade

const char* CHouseUpgrade::GetName() const { return GetNameForID(m_nID); }

const char* CHouseUpgrade::GetNameForID(int nID) {
  // The name lives in one static buffer, so each call overwrites the text that an earlier call
  // returned. For id 3 the key is "ZPS_HOUSE_UPGRADE_HARDWOOD_FLOORS". An id outside 1..24 reads
  // the DEFAULT key, with "None" passed as the fallback.
  static char s_sName[125];
  char sKey[64];
  snprintf(sKey, sizeof(sKey), "ZPS_HOUSE_UPGRADE_%s",
           kUpgradeWords[nID >= 1 && nID <= kNumUpgradeIDs ? nID : 0]);
  ZepInfoLoadString(sKey, s_sName, sizeof(s_sName), "None");
  return s_sName;
}

// ---------------------------------------------------------------------------
// CHouse: life cycle and queries

int CHouse::GetTypeForModel(int nModel) { return HD_GetTypeFromModel(nModel); }

void CHouse::Clear() {
  // -1 marks a house on no plot. Load accepts it, and IsOnPrimePlot answers false for it.
  m_nPlotIndex = -1;
  m_nModel = 0;
  m_nOwner = 0;
  m_nDamageCategory = HOUSEDAMAGE_NONE;
  m_nDamageType = 0;
  m_nLastDamageCategory = 0;
  m_nOfferPrice = 0;
  m_nOfferOwner = 0;
  m_nCompoundDamage = 0;
  m_nTaxCompound = 0;
  m_dwExistTime = 0;
  m_bTaxed = false;
  m_bInspected = false;
  m_bHasPermit = false;
  m_bDonating = false;
  for (CHouseUpgrade& u : m_aryUpgrades) u.Clear();
  m_nAppeal = 0;
  m_nLotAppeal = 0;
  m_nPaintColor = PAINTCOLOR_NONE;
  m_bLandscaped = false;
  m_bLightning = false;
  m_nDirtyParkCount = 0;
  m_nHelpWantedCount = 0;
  m_dwJobSaveTime = 0;
}

void CHouse::Term() {
  for (CHouseUpgrade& u : m_aryUpgrades) u.Term();
  Clear();
}

int CHouse::Init(int nPlotIndex, int nModel, int nOwner) {
  if (nPlotIndex < 0 || !IsValidModel(nModel) || nOwner < 0 || nOwner > 1) return 0;
  // Arguments are checked before Term, so a refused Init leaves the house as it was. An accepted
  // Init resets every field before the upgrade slots get their ids.
  Term();
  m_nPlotIndex = nPlotIndex;
  m_nModel = nModel;
  m_nOwner = nOwner;
  InitUpgrades();
  return 1;
}

int CHouse::SetOwner(int nOwner) {
  if (nOwner < 0 || nOwner > 1) return 0;
  // Only a real change of owner restarts the time held and the tax and inspection state; setting
  // the same owner keeps them.
  if (nOwner != m_nOwner) {
    m_dwExistTime = 0;
    m_nTaxCompound = 0;
    m_bTaxed = false;
    m_bInspected = false;
  }
  m_nOwner = nOwner;
  return 1;
}

void CHouse::Update() { m_dwExistTime += g_dwDeltaTime; }

const char* CHouse::GetName() const {
  const char* s = HD_GetNameForModel(m_nModel);
  return s ? s : "";
}

CHouseUpgrade* CHouse::GetUpgrade(int nSlot) {
  return nSlot >= 0 && nSlot < HOUSE_NUM_UPGRADES ? &m_aryUpgrades[nSlot] : nullptr;
}

int CHouse::GetUpgradeLevel() const {
  int n = 0;
  while (n < HOUSE_NUM_UPGRADES && m_aryUpgrades[n].IsActive()) n++;
  return n;
}

int CHouse::GetUpgradeLevelID() const {
  const int nLevel = GetUpgradeLevel();
  // Returns the id of the last active slot in that run, or 0 when no upgrade is active.
  return nLevel > 0 ? m_aryUpgrades[nLevel - 1].GetID() : 0;
}

void CHouse::SetUpgradeActive(int nSlot, bool bFlag) {
  if (nSlot >= 0 && nSlot < HOUSE_NUM_UPGRADES) m_aryUpgrades[nSlot].SetActive(bFlag);
}

void CHouse::SetAppeal(int nAppeal) { m_nAppeal = ClampAppeal(nAppeal); }
void CHouse::SetLotAppeal(int nAppeal) { m_nLotAppeal = ClampAppeal(nAppeal); }

const char* CHouse::GetDamageCategoryName(int nCategory) {
  return nCategory >= 1 && nCategory <= 4 ? kDamageWords[nCategory] : "";
}

const char* CHouse::GetDamageTypeName(int nType) {
  if (nType == 0) return "minor";
  if (nType == 1) return "major";
  return "";
}

const char* CHouse::GetPaintColorNameForText(int nColor) {
  static char s_sName[60];
  s_sName[0] = 0;
  if (nColor >= PAINTCOLOR_RED && nColor <= PAINTCOLOR_PINK)
    ZepInfoLoadString(kColorKeys[nColor], s_sName, sizeof(s_sName), "");
  return s_sName;
}

const char* CHouse::GetPaintColorNameForCode(int nColor) {
  return nColor >= PAINTCOLOR_RED && nColor <= PAINTCOLOR_PINK ? kColorWords[nColor] : "";
}

// ---------------------------------------------------------------------------
// Prices

bool CHouse::IsOnPrimePlot() const { return m_nPlotIndex >= 0 && Town()->IsPlotPrime(m_nPlotIndex); }

int CHouse::GetBaseValue(int nLevel) const {
  const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
  if (!p || nLevel < 0 || nLevel >= HOUSE_NUM_UPGRADE_LEVELS) return 0;
  const int nValue = p->nValue[nLevel];
  // On a prime plot, the model's figure is raised with a percentage of 120 before any appeal
  // applies. An unknown model, or a level outside the table, gives 0.
  return IsOnPrimePlot() ? Utils_GetPercentageInMultiple(nValue, 120, 100) : nValue;
}

int CHouse::GetBaseRent(int nLevel) const {
  const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
  if (!p || nLevel < 0 || nLevel >= HOUSE_NUM_UPGRADE_LEVELS) return 0;
  const int nRent = p->nRent[nLevel];
  return IsOnPrimePlot() ? Utils_GetPercentageInMultiple(nRent, 120, 100) : nRent;
}

int CHouse::ApplyValueAppeal(int nValue, int nExtra, bool bAllTypes) const {
  // Only HOUSE_TYPE_HOUSE values take appeal, unless bAllTypes is set; a zero sum skips the
  // scaling. Appeal 10 with nExtra 5 scales the value by 115 percent.
  if (!bAllTypes && GetType() != HOUSE_TYPE_HOUSE) return nValue;
  const int nSum = AddAppeal(m_nAppeal, nExtra);
  return nSum != 0 ? Utils_GetPercentageInMultiple(nValue, 100 + nSum, 50) : nValue;
}

int CHouse::ApplyRentAppeal(int nRent, int nExtra) const {
  const int nSum = AddAppeal(m_nAppeal, nExtra);
  // Unlike value, rent takes appeal for every type, and it passes 25 as the helper's multiple
  // where value passes 50.
  return nSum != 0 ? Utils_GetPercentageInMultiple(nRent, 100 + nSum, 25) : nRent;
}

int CHouse::GetValue(int nExtra) const { return ApplyValueAppeal(GetBaseValue(GetUpgradeLevel()), nExtra, false); }

int CHouse::GetRent(int nExtra) const { return ApplyRentAppeal(GetBaseRent(GetUpgradeLevel()), nExtra); }

int CHouse::GetNextUpgradeValue() const {
  // When no level is left, the next-upgrade figure is simply the current value.
  if (AreUpgradesAtMax()) return GetValue(0);
  return ApplyValueAppeal(GetBaseValue(GetUpgradeLevel() + 1), 0, false);
}

int CHouse::GetNextUpgradeRent(int nExtra) const {
  if (AreUpgradesAtMax()) return GetRent(nExtra);
  return ApplyRentAppeal(GetBaseRent(GetUpgradeLevel() + 1), nExtra);
}

int CHouse::GetValueWithoutUpgrades(int nExtra) const { return ApplyValueAppeal(GetBaseValue(0), nExtra, true); }

int CHouse::GetRentWithoutUpgrades(int nExtra) const { return ApplyRentAppeal(GetBaseRent(0), nExtra); }

int CHouse::GetOfferLessPrice() const { return Utils_GetPercentageInMultiple(GetValue(0), 85, 50); }

int CHouse::GetLowBallPrice() const { return Utils_GetPercentageInMultiple(GetValue(0), 70, 50); }

int CHouse::GetLiquidatePrice() const {
  const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
  // Half the model's level-0 value, with no prime-plot raise and no appeal: a value of 1000 gives
  // 500.
  return p ? p->nValue[0] / 2 : 0;
}

int CHouse::GetTaxAmount() const {
  // The rate grows by 5 per compound step, from 10 with no steps up to 35 at the cap of 5.
  return Utils_GetPercentageInMultiple(GetValue(0), 10 + 5 * m_nTaxCompound, 500);
}

// ---------------------------------------------------------------------------
// Upgrades

int CHouse::GetPermitLevel() { return 999; }

bool CHouse::AreUpgradesAtMax() const {
  const int nLevel = GetUpgradeLevel();
  // Below GetPermitLevel a house stops at three upgrades; at or above it, a house can reach four.
  return g_nLevel >= GetPermitLevel() ? nLevel >= 4 : nLevel >= 3;
}

bool CHouse::CanUpgradeAgain() const {
  // Only owner 1's plain houses can be upgraded, and the fourth upgrade also needs the permit
  // flag.
  if (m_nOwner != 1 || GetType() != HOUSE_TYPE_HOUSE) return false;
  const int nLevel = GetUpgradeLevel();
  if (nLevel < 3) return true;
  return g_nLevel >= GetPermitLevel() && m_bHasPermit && nLevel < 4;
}

int CHouse::IncUpgradeLevel() {
  if (GetType() != HOUSE_TYPE_HOUSE || AreUpgradesAtMax()) return 0;
  const int nLevel = GetUpgradeLevel();
  if (nLevel >= HOUSE_NUM_UPGRADES) return 0;
  // Activating slot nLevel extends the leading run by one; at level 2, for example, slot 2 becomes
  // active.
  m_aryUpgrades[nLevel].SetActive(true);
  return 1;
}

void CHouse::InitUpgrades() {
  // Models outside 1BR..6BR keep their slots without ids. Model 2 gets ids 4, 23, 5 and 14.
  if (m_nModel < HOUSE_MODEL_1BR || m_nModel > HOUSE_MODEL_6BR) return;
  for (int i = 0; i < HOUSE_NUM_UPGRADES; i++) m_aryUpgrades[i].Init(kUpgradeIDs[m_nModel - 1][i]);
}

// ---------------------------------------------------------------------------
// Damage and taxes

int CHouse::SetRandomDamage() {
  if (GetType() != HOUSE_TYPE_HOUSE || IsDamaged()) return 0;
  int nCategory = Zep_GetRandom(1, 4);
  // Redraws at most five times to avoid repeating the previous category, so a repeat is still
  // possible after five equal draws.
  for (int i = 0; i < 5 && nCategory == m_nLastDamageCategory; i++) nCategory = Zep_GetRandom(1, 4);
  m_nLastDamageCategory = nCategory;
  // This draw chose minor or major damage once; damage is always major now,
  // but the draw stays so that every later draw comes out as it always has.
  (void)Zep_GetRandom(0, 1);
  SetDamage(nCategory, 1);
  return 1;
}

bool CHouse::UpdateCompound(int& nCount, int nMax, DWORD dwStateTime) {
  // A count that has already reached nMax stops compounding.
  if (nCount > nMax - 1) return false;
  const DWORD dwInterval = g_LevelMgr.GetTaxesCompoundIntervalMillis();
  // A level file may set the interval to 0: nothing compounds then.
  if (dwInterval == 0) return false;
  // The count becomes the number of whole intervals passed, capped at nMax: with a 10000 ms
  // interval, 25000 ms of state time gives 2. The animation and the bar refresh run only when that
  // number differs from the stored count.
  DWORD dwSteps = dwStateTime / dwInterval;
  if (dwSteps > DWORD(nMax)) dwSteps = DWORD(nMax);
  if (int(dwSteps) == nCount) return false;
  nCount = int(dwSteps);
  Town()->DoPlotCompoundAni(m_nPlotIndex);
  if (Town()->IsPlotSelected(m_nPlotIndex)) Town()->OnBarDataChange();
  return true;
}

void CHouse::UpdateCompoundDamage(DWORD dwStateTime) {
  if (UpdateCompound(m_nCompoundDamage, kMaxCompoundDamage, dwStateTime)) HouseSounds_DamageCompound();
}

void CHouse::UpdateCompoundTaxes(DWORD dwStateTime) {
  if (UpdateCompound(m_nTaxCompound, kMaxTaxCompound, dwStateTime)) HouseSounds_TaxesCompound();
}

// ---------------------------------------------------------------------------
// Parks and shops

void CHouse::UpdateDirtyPark(CMapPlotBase* pPlot, DWORD dwStateTime) {
  if (Sim_GetPlaySubState() != SIM_SUBSTATE_PLAY || !pPlot || pPlot->GetState() != kPlotStateNormal) return;
  if (pPlot->GetHouse() != this || GetType() != HOUSE_TYPE_PARK) return;
  // The first dirty event waits the level's first-time delay and later ones wait its interval,
  // both measured against dwStateTime.
  const DWORD dwDue =
      m_nDirtyParkCount == 0 ? g_LevelMgr.GetParkDirtyFirstTimeMillis() : g_LevelMgr.GetParkDirtyIntervalMillis();
  // While the player owns a garden model, no park turns dirty. The time test fires only when the
  // state time is strictly past the due time.
  if (dwStateTime <= dwDue || Town()->IsHouseModelOwnedByPlayer(HOUSE_MODEL_GARDEN)) return;
  pPlot->SetState(kPlotStateParkDirty);
  m_nDirtyParkCount++;
  if (Town()->IsPlotSelected(m_nPlotIndex)) Town()->OnBarDataChange();
}

void CHouse::UpdateHelpWanted(CMapPlotBase* pPlot, DWORD dwStateTime) {
  if (Sim_GetPlaySubState() != SIM_SUBSTATE_PLAY || !pPlot || pPlot->GetState() != kPlotStateNormal) return;
  if (pPlot->GetHouse() != this || GetType() != HOUSE_TYPE_SHOP) return;
  // Help-wanted events stop at the level's maximum, and owning a business model prevents them.
  if (m_nHelpWantedCount >= g_LevelMgr.GetHelpWantedMaxEvents()) return;
  if (Town()->IsHouseModelOwnedByPlayer(HOUSE_MODEL_BUSINESS)) return;
  const DWORD dwDue = m_nHelpWantedCount == 0 ? g_LevelMgr.GetHelpWantedFirstTimeMillis()
                                              : g_LevelMgr.GetHelpWantedIntervalMillis();
  if (dwStateTime <= dwDue) return;
  // The job's time must be kept before TermJob discards the job; when there is no job, 0 is kept.
  m_dwJobSaveTime = pPlot->GetJob() ? pPlot->GetJob()->GetTime() : 0;
  pPlot->TermJob();
  pPlot->SetState(kPlotStateHelpWanted);
  m_nHelpWantedCount++;
  if (Town()->IsPlotSelected(m_nPlotIndex)) Town()->OnBarDataChange();
}

// ---------------------------------------------------------------------------
// The saved record

BYTE* CHouse::Save(BYTE* pOut) const {
  if (!pOut) return nullptr;
  // The order of these 23 words is the record layout, and Load reads them in exactly this order.
  // Times are cut to 32 bits.
  const int32_t aryWords[23] = {m_nPlotIndex,
                                m_nModel,
                                m_nOwner,
                                m_nDamageCategory,
                                m_nDamageType,
                                m_nLastDamageCategory,
                                m_nOfferPrice,
                                m_nOfferOwner,
                                int32_t(m_dwExistTime),
                                m_nCompoundDamage,
                                m_nTaxCompound,
                                m_bTaxed ? 1 : 0,
                                m_bInspected ? 1 : 0,
                                m_bHasPermit ? 1 : 0,
                                m_bDonating ? 1 : 0,
                                m_nAppeal,
                                m_nLotAppeal,
                                m_nPaintColor,
                                m_bLandscaped ? 1 : 0,
                                m_bLightning ? 1 : 0,
                                m_nDirtyParkCount,
                                m_nHelpWantedCount,
                                int32_t(m_dwJobSaveTime)};
  for (int32_t n : aryWords) pOut = SimRecord_PutInt(pOut, n);
  // Each slot adds two words after the 23: its id and its active flag.
  for (const CHouseUpgrade& u : m_aryUpgrades) {
    pOut = SimRecord_PutInt(pOut, u.GetID());
    pOut = SimRecord_PutInt(pOut, u.IsActive() ? 1 : 0);
  }
  return pOut;
}

const BYTE* CHouse::Load(const BYTE* pIn) {
  if (!pIn) return nullptr;
  pIn = SimRecord_GetInt(pIn, m_nPlotIndex);
  pIn = SimRecord_GetInt(pIn, m_nModel);
  pIn = SimRecord_GetInt(pIn, m_nOwner);
  pIn = SimRecord_GetInt(pIn, m_nDamageCategory);
  pIn = SimRecord_GetInt(pIn, m_nDamageType);
  pIn = SimRecord_GetInt(pIn, m_nLastDamageCategory);
  pIn = SimRecord_GetInt(pIn, m_nOfferPrice);
  pIn = SimRecord_GetInt(pIn, m_nOfferOwner);
  pIn = SimRecord_GetDword(pIn, m_dwExistTime);
  pIn = SimRecord_GetInt(pIn, m_nCompoundDamage);
  pIn = SimRecord_GetInt(pIn, m_nTaxCompound);
  pIn = SimRecord_GetBool(pIn, m_bTaxed);
  pIn = SimRecord_GetBool(pIn, m_bInspected);
  pIn = SimRecord_GetBool(pIn, m_bHasPermit);
  pIn = SimRecord_GetBool(pIn, m_bDonating);
  pIn = SimRecord_GetInt(pIn, m_nAppeal);
  pIn = SimRecord_GetInt(pIn, m_nLotAppeal);
  pIn = SimRecord_GetInt(pIn, m_nPaintColor);
  pIn = SimRecord_GetBool(pIn, m_bLandscaped);
  pIn = SimRecord_GetBool(pIn, m_bLightning);
  pIn = SimRecord_GetInt(pIn, m_nDirtyParkCount);
  pIn = SimRecord_GetInt(pIn, m_nHelpWantedCount);
  pIn = SimRecord_GetDword(pIn, m_dwJobSaveTime);
  // Every field is read before any check, and validation then runs on the values read. A plot
  // index of -1 is allowed.
  bool bValid = m_nPlotIndex >= -1 && IsValidModel(m_nModel) && m_nOwner >= 0 && m_nOwner <= 1 &&
                m_nDamageCategory >= 0 && m_nDamageCategory <= 4 && m_nDamageType >= 0 && m_nDamageType <= 1 &&
                m_nLastDamageCategory >= 0 && m_nLastDamageCategory <= 4 && m_nOfferOwner >= 0 &&
                m_nOfferOwner <= 1 && m_nCompoundDamage >= 0 && m_nCompoundDamage <= kMaxCompoundDamage &&
                m_nTaxCompound >= 0 && m_nTaxCompound <= kMaxTaxCompound && m_nAppeal == ClampAppeal(m_nAppeal) &&
                m_nLotAppeal == ClampAppeal(m_nLotAppeal) && m_nPaintColor >= 0 && m_nPaintColor <= 5 &&
                m_nDirtyParkCount >= 0 && m_nHelpWantedCount >= 0;
  // Upgrades are read and set even when earlier fields failed. An id outside 0..24 also fails the
  // record.
  for (CHouseUpgrade& u : m_aryUpgrades) {
    int32_t nID = 0;
    bool bActive = false;
    pIn = SimRecord_GetInt(pIn, nID);
    pIn = SimRecord_GetBool(pIn, bActive);
    if (nID < 0 || nID > kNumUpgradeIDs) bValid = false;
    u.Init(nID);
    u.SetActive(bActive);
  }
  if (!bValid) {
    // A failed record leaves the house cleared rather than half loaded, and the null return tells
    // the caller to stop.
    Clear();
    return nullptr;
  }
  return pIn;
}
