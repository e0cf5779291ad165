/*
 * Implements the goals. The base class keeps the met and hidden flags, a reveal timer, an optional
 * trigger goal that it owns, and up to GOAL_MAX_FIELDS data fields. Update calls CheckIfMet again
 * on each call, sounds a check or uncheck when a visible goal changes state, and silently updates
 * the trigger until the trigger reports met. Save and Load write the flags, the timer, the trigger
 * (nested one level at most) and then the data fields, and Accepts vets the fields before they are
 * stored. Each subclass gets its state from g_LevelStats, g_Player, g_MapMgr or GoalLinks and
 * builds its labels from string-table keys.
 */
#include "game/sim/GoalBase.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/core/Dynamic.h"
#include "game/app/GameGlobals.h"
#include "game/app/Logics.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/BarSounds.h"
#include "game/sim/GameStats.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/HouseData.h"
#include "game/sim/HouseJob.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/Player.h"
#include "game/sim/SimRecord.h"

namespace {

// How deep a record being read sits in triggers: a goal's trigger may not
// carry one of its own.
int s_nLoadDepth = 0;

// A model with no name yields "", so callers can pass the result to a format without a null check.
const char* ModelName(int nModel, bool bPlural) {
  const char* s = bPlural ? HD_GetPluralNameForModel(nModel) : HD_GetNameForModel(nModel);
  return s ? s : "";
}

// "<STEM>_<n>" into sKey.
void StemKey(char (&sKey)[48], const char* sStem, int n) { snprintf(sKey, sizeof(sKey), "ZPS_GOAL_%s_%i", sStem, n); }

}  // namespace

// Appends sAdd to sText within nSize bytes and keeps the result terminated. When bEscape is set,
// each '%' is doubled. Example: nSize 8, sText "abc", sAdd "5%x" with bEscape: '5' brings n to 4,
// "%%" to 6, 'x' to 7, and the terminator goes at 7.
void Goal_AppendText(char* sText, size_t nSize, const char* sAdd, bool bEscape) {
  if (!sText || !sAdd || nSize == 0) return;
  // strnlen is bounded by nSize - 1, so a buffer with no terminator counts as full: nothing is
  // appended and byte nSize - 1 becomes the terminator.
  size_t n = strnlen(sText, nSize - 1);
  for (const unsigned char* p = (const unsigned char*)sAdd; *p;) {
    // One character (a UTF-8 sequence, or '%' with its double) at a time.
    size_t nChar = 1;
    // A lead byte of 0xC0 or above takes all the continuation bytes after it. A stray continuation
    // byte is copied on its own as one character.
    if (*p >= 0xC0) {
      while ((p[nChar] & 0xC0) == 0x80) nChar++;
    }
    const size_t nOut = (*p == '%' && bEscape) ? 2 : nChar;
    // Characters are appended whole or not at all, so a cut label never ends in half a UTF-8
    // sequence or a lone escaped '%'.
    if (n + nOut > nSize - 1) break;
    if (*p == '%' && bEscape) sText[n++] = '%';
    memcpy(sText + n, p, nChar);
    n += nChar;
    p += nChar;
  }
  sText[n] = 0;
}

// ---------------------------------------------------------------------------
// The base

CGoalBase::CGoalBase(int nNumFields)
    : m_bMet(false), m_bHidden(false), m_pTrigger(nullptr), m_dwRevealTimer(0), m_aryData{0, 0, 0},
      m_nNumFields(nNumFields) {}

// The goal owns its trigger and deletes it with itself.
CGoalBase::~CGoalBase() { delete m_pTrigger; }

// Clear only nulls the trigger pointer, so Term deletes the trigger first.
void CGoalBase::Term() {
  delete m_pTrigger;
  m_pTrigger = nullptr;
  Clear();
}

void CGoalBase::Clear() {
  m_bMet = false;
  m_bHidden = false;
  m_pTrigger = nullptr;
  m_dwRevealTimer = 0;
  for (int& n : m_aryData) n = 0;
}

// Up to GOAL_MAX_FIELDS values are taken, extra ones are ignored and missing ones are 0, so {5}
// becomes {5, 0, 0}. Accepts sees the candidate before anything changes, so a rejected set leaves
// the goal untouched. A set that is accepted first resets the flags and the timer and drops the
// trigger through Term.
bool CGoalBase::SetData(std::initializer_list<int> values) {
  int aryData[GOAL_MAX_FIELDS] = {0, 0, 0};
  int n = 0;
  for (int v : values)
    if (n < GOAL_MAX_FIELDS) aryData[n++] = v;
  if (!Accepts(aryData)) return false;
  Term();
  for (int i = 0; i < GOAL_MAX_FIELDS; i++) m_aryData[i] = aryData[i];
  return true;
}

void CGoalBase::UpdateRevealTimer() {
  // Saturating countdown: a timer of 100 with a delta of 250 gives 0 instead of wrapping around.
  m_dwRevealTimer = m_dwRevealTimer > g_dwDeltaTime ? m_dwRevealTimer - g_dwDeltaTime : 0;
}

void CGoalBase::SetTrigger(CGoalBase* pTrigger) {
  // Installing the trigger already held must not delete it. Passing null deletes the current
  // trigger, and any other pointer becomes owned by this goal.
  if (pTrigger == m_pTrigger) return;
  delete m_pTrigger;
  m_pTrigger = pTrigger;
}

int CGoalBase::GetGoalIndex() const { return g_GoalMgr.GetGoalIndex(this); }

// Returns whether the met state changed on this call. Hidden goals, and calls with bSound false,
// change state without a sound.
bool CGoalBase::Update(bool bSound) {
  const bool bMet = CheckIfMet();
  const bool bChanged = bMet != m_bMet;
  m_bMet = bMet;
  if (bChanged && bSound && !m_bHidden) {
    if (bMet)
      BarSounds_GoalCheck();
    else
      BarSounds_GoalUncheck();
  }
  // The trigger is updated with sound off, and only while it does not report met, so it is no
  // longer re-checked after that.
  if (m_pTrigger && !m_pTrigger->IsMet()) m_pTrigger->Update(false);
  return bChanged;
}

bool CGoalBase::GetCustomLabelString(char* sOut) {
  // Custom labels exist only in career mode and only for goals that the manager can index.
  if (!sOut || g_nPlayMode != LEVEL_MODE_CAREER) return false;
  const int nIndex = GetGoalIndex();
  if (nIndex < 0) return false;
  char sKey[48];
  // The key uses the 1-based goal index: goal index 0 on level 3 looks up "ZPS_GOAL_1_LEVEL_3".
  snprintf(sKey, sizeof(sKey), "ZPS_GOAL_%i_LEVEL_%i", nIndex + 1, g_LevelMgr.GetLevel());
  char sText[GOAL_LABEL_SIZE];
  ZepInfoLoadString(sKey, sText, sizeof(sText), "");
  sText[sizeof(sText) - 1] = 0;
  // A key with no text counts as no custom label.
  if (!sText[0]) return false;
  Utils_CopyUTF8(sOut, sText, GOAL_LABEL_SIZE);
  return true;
}

// Returns true when sWork holds the level's custom text. Otherwise sWork is filled from sKey
// through zifstrncpy and the result is false.
bool CGoalBase::GetWorkText(char* sWork, const char* sKey) {
  if (GetCustomLabelString(sWork)) return true;
  zifstrncpy(sWork, GOAL_LABEL_SIZE, sKey);
  return false;
}

bool CGoalBase::AddNeededStringIfNeeded(char* sText, int nTarget, int nNeeded) {
  // No count is added for a single-item target, for nothing left to do, or when nothing is done
  // yet (needed equals target). Example: target 5 with 2 done appends a count of 3.
  if (!sText || nTarget == 1 || nNeeded <= 0 || nNeeded == nTarget) return false;
  AppendCountText(sText, "ZPS_GOAL_BASE_1", nNeeded, true);
  return true;
}

// Counts of zero or less add nothing. sBase holds at most 60 characters, so it fits after the
// leading space in the 64-byte sFormat, which then formats nCount into sCount before appending.
void CGoalBase::AppendCountText(char* sWork, const char* sKey, int nCount, bool bEscape) {
  if (nCount <= 0) return;
  char sBase[61];
  ZepInfoLoadString(sKey, sBase, sizeof(sBase), "");
  sBase[sizeof(sBase) - 1] = 0;
  // The leading space separates the count from the label text it follows.
  char sFormat[64] = " ";
  Goal_AppendText(sFormat, sizeof(sFormat), sBase, false);
  char sCount[GOAL_NEEDED_SIZE];
  zifsnprintf_text(sCount, sizeof(sCount), sFormat, sKey, nCount);
  Goal_AppendText(sWork, GOAL_LABEL_SIZE, sCount, bEscape);
}

// Returns a static buffer that the next call overwrites, so callers copy it. Model 0 means any
// house and is named only when bAnyHouseForZero is set. An invalid model gives "".
const char* CGoalBase::GetHouseModelName(int nModel, bool bPlural, bool bAnyHouseForZero) {
  static char sName[61];
  sName[0] = 0;
  if (!HD_IsValidModel(nModel)) return sName;
  // Real models return the model data's own name rather than the static buffer.
  if (nModel > 0) return ModelName(nModel, bPlural);
  if (bAnyHouseForZero) {
    ZepInfoLoadString(bPlural ? "ZPS_HOUSES" : "ZPS_HOUSE", sName, sizeof(sName), "");
    sName[sizeof(sName) - 1] = 0;
  }
  return sName;
}

const char* CGoalBase::GetHouseTypeName(int nType, bool bPlural) { return HD_GetHouseTypeName(nType, bPlural); }

// Layout: met, hidden, reveal timer, trigger flag, then the trigger's type and record when a
// trigger is present, then m_nNumFields data words. Each part is checked against pEnd, and the
// result is null when it does not fit. Example: no trigger and 2 fields take 6 words, 24 bytes.
BYTE* CGoalBase::Save(BYTE* pOut, const BYTE* pEnd) const {
  if (!pOut || !pEnd || pEnd - pOut < 4 * 4) return nullptr;
  pOut = SimRecord_PutInt(pOut, m_bMet ? 1 : 0);
  pOut = SimRecord_PutInt(pOut, m_bHidden ? 1 : 0);
  pOut = SimRecord_PutInt(pOut, (int32_t)m_dwRevealTimer);
  pOut = SimRecord_PutInt(pOut, m_pTrigger ? 1 : 0);
  if (m_pTrigger) {
    if (pEnd - pOut < 4) return nullptr;
    pOut = SimRecord_PutInt(pOut, m_pTrigger->GetType());
    pOut = m_pTrigger->Save(pOut, pEnd);
    if (!pOut) return nullptr;
  }
  // Only the class's own m_nNumFields fields are written, even though m_aryData holds
  // GOAL_MAX_FIELDS.
  if (pEnd - pOut < 4 * m_nNumFields) return nullptr;
  for (int i = 0; i < m_nNumFields; i++) pOut = SimRecord_PutInt(pOut, m_aryData[i]);
  return pOut;
}

// Reads the layout that Save writes and returns null on a short buffer, an unknown trigger type, a
// nested trigger or fields that Accepts rejects.
const BYTE* CGoalBase::Load(const BYTE* pIn, const BYTE* pEnd) {
  if (!pIn || !pEnd || pEnd - pIn < 4 * 4) return nullptr;
  DWORD dwTimer = 0;
  bool bHasTrigger = false;
  pIn = SimRecord_GetBool(pIn, m_bMet);
  pIn = SimRecord_GetBool(pIn, m_bHidden);
  pIn = SimRecord_GetDword(pIn, dwTimer);
  pIn = SimRecord_GetBool(pIn, bHasTrigger);
  m_dwRevealTimer = dwTimer;
  // Any trigger already held is deleted before the record's trigger flag is acted on.
  SetTrigger(nullptr);
  if (bHasTrigger) {
    // While a trigger's own record is being read, the depth is above 0, so a trigger that carries
    // a trigger is refused.
    if (s_nLoadDepth > 0 || pEnd - pIn < 4) return nullptr;
    int32_t nCode = 0;
    pIn = SimRecord_GetInt(pIn, nCode);
    CGoalBase* pTrigger = CGoalMgr::CreateGoalObjectFromType(nCode);
    if (!pTrigger) return nullptr;
    // The trigger is attached before it is read, so if its Load fails this goal still owns it and
    // frees it later.
    m_pTrigger = pTrigger;
    s_nLoadDepth++;
    pIn = pTrigger->Load(pIn, pEnd);
    s_nLoadDepth--;
    if (!pIn) return nullptr;
  }
  if (pEnd - pIn < 4 * m_nNumFields) return nullptr;
  // Fields beyond m_nNumFields stay 0. The values are stored only once Accepts takes them, so a
  // rejected record leaves the old data in place.
  int32_t aryData[GOAL_MAX_FIELDS] = {0, 0, 0};
  for (int i = 0; i < m_nNumFields; i++) pIn = SimRecord_GetInt(pIn, aryData[i]);
  if (!Accepts(aryData)) return nullptr;
  for (int i = 0; i < GOAL_MAX_FIELDS; i++) m_aryData[i] = aryData[i];
  return pIn;
}

// ---------------------------------------------------------------------------
// The classes

bool CGoalNone::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  strcpy(sOut, "None");
  return true;
}

// Counted goals.

bool CGoalCounted::FormatLabelString(char* sOut) {
  char sKey[48];
  // Suffix 1 is the singular key and 2 the plural one, so stem X with a count of 3 uses
  // "ZPS_GOAL_X_2". The needed number is count minus progress.
  StemKey(sKey, m_sStem, m_nCount == 1 ? 1 : 2);
  return FormatKeyLabelNeeded(sOut, sKey, m_nCount, m_nCount - GetProgress(), m_nCount);
}

bool CGoalCounted::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  char sKey[48];
  // The mini label uses suffixes 3 and 4 in the same way.
  StemKey(sKey, m_sStem, m_nCount == 1 ? 3 : 4);
  zifsnprintf(sOut, GOAL_LABEL_SIZE, sKey, m_nCount);
  return true;
}

// Some goals count live holdings (houses, prime plots, banks, workers), which can fall again,
// while others count actions in g_LevelStats, which only rise during the level.
int CGoalCount::GetProgress() { return g_Player.GetNumHousesOwned(HOUSE_TYPE_HOUSE); }
int CGoalBuy::GetProgress() { return g_LevelStats.GetNumBuys(); }
int CGoalSell::GetProgress() { return g_LevelStats.GetNumSells(); }
int CGoalConstruct::GetProgress() { return g_LevelStats.GetNumConstructs(); }
int CGoalInspect::GetProgress() { return g_LevelStats.GetNumInspections(); }
int CGoalPermit::GetProgress() { return g_LevelStats.GetNumPermits(); }
int CGoalDemolish::GetProgress() { return g_LevelStats.GetNumDemolishes(); }
int CGoalRepair::GetProgress() { return g_LevelStats.GetNumRepairs(); }
int CGoalPrime::GetProgress() { return g_MapMgr.GetNumPrimePlotsOwnedByPlayer(); }
int CGoalDonate::GetProgress() { return g_MapMgr.GetNumDonatingBanks(); }
int CGoalFourStar::GetProgress() { return g_MapMgr.GetNumPlayerHousesWithUpgradeLevel(4); }
int CGoalWorkers::GetProgress() { return g_Player.GetTotalWorkers(); }

// Empty plots: the label counts every empty plot, the test leaves out those
// being built on.

int CGoalEmpty::GetProgress() { return g_MapMgr.GetNumEmptyPlots() - g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT); }

bool CGoalEmpty::FormatLabelString(char* sOut) {
  // The needed number uses every empty plot, while GetProgress leaves out the plots under
  // construction. Example: target 6 with 5 empty plots, 2 of them being built, passes 1 as needed
  // while progress is 3.
  return FormatKeyLabelNeeded(sOut, "ZPS_GOAL_EMPTY_1", m_nCount, m_nCount - g_MapMgr.GetNumEmptyPlots(), m_nCount);
}

bool CGoalEmpty::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  zifsnprintf(sOut, GOAL_LABEL_SIZE, "ZPS_GOAL_EMPTY_2", m_nCount);
  return true;
}

// Money and rent.

bool CGoalMoney::CheckIfMet() { return g_Player.GetMoney() >= m_nAmount; }

// Met once the rent the player could collect reaches m_nAmount.
bool CGoalRent::CheckIfMet() { return g_MapMgr.GetCollectableRentForPlayer(&g_Player) >= m_nAmount; }

// The key comes from GetStem with suffix 1, or 2 for the mini label, and the amount is passed as a
// formatted money string.
bool CGoalMoney::FormatLabelString(char* sOut) {
  char sKey[48], sMoney[64];
  StemKey(sKey, GetStem(), 1);
  Utils_FormatMoneyString(sMoney, m_nAmount);
  return FormatKeyLabel(sOut, sKey, (const char*)sMoney);
}

bool CGoalMoney::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  char sKey[48], sMoney[64];
  StemKey(sKey, GetStem(), 2);
  Utils_FormatMoneyString(sMoney, m_nAmount);
  zifsnprintf(sOut, GOAL_LABEL_SIZE, sKey, (const char*)sMoney);
  return true;
}

// Houses of a model, and prime ones.

int CGoalHouse::GetProgress() { return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, m_nModel); }
// Counts only prime houses of the model.
int CGoalPremier::GetProgress() { return g_MapMgr.GetNumPrimeHouseModelOwnedByPlayer(m_nModel); }

bool CGoalHouse::FormatLabelString(char* sOut) {
  // A model with no house data gives no label. The plural name is used for any count other than 1,
  // including 0.
  if (!sOut || !HD_GetDataStructFromModel(m_nModel)) return false;
  char sKey[48];
  StemKey(sKey, GetStem(), m_nCount == 1 ? 1 : 2);
  return FormatKeyLabelNeeded(sOut, sKey, m_nCount, m_nCount - GetProgress(), m_nCount,
                              ModelName(m_nModel, m_nCount != 1));
}

bool CGoalHouse::FormatMiniLabelString(char* sOut) {
  if (!sOut || !HD_GetDataStructFromModel(m_nModel)) return false;
  char sKey[48];
  StemKey(sKey, GetStem(), m_nCount == 1 ? 3 : 4);
  zifsnprintf(sOut, GOAL_LABEL_SIZE, sKey, m_nCount, ModelName(m_nModel, m_nCount != 1));
  return true;
}

// Blueprints.

bool CGoalBlueprint::CheckIfMet() { return g_Player.IsBlueprintOwned(m_nModel); }

// The level's custom text takes the place of the stock text, and both then go through FormatWork
// with the model name.
bool CGoalBlueprint::FormatLabelString(char* sOut) {
  if (!sOut || !HD_GetDataStructFromModel(m_nModel)) return false;
  char sWork[GOAL_LABEL_SIZE];
  if (!GetCustomLabelString(sWork)) {
    // The string is loaded into 126 bytes and then terminated at 125 in case the load filled the
    // buffer.
    ZepInfoLoadString("ZPS_GOAL_BLUEPRINT_1", sWork, 126, "");
    sWork[125] = 0;
  }
  return FormatWork(sOut, sWork, "ZPS_GOAL_BLUEPRINT_1", ModelName(m_nModel, false));
}

bool CGoalBlueprint::FormatMiniLabelString(char* sOut) {
  if (!sOut || !HD_GetDataStructFromModel(m_nModel)) return false;
  char sWork[GOAL_LABEL_SIZE];
  ZepInfoLoadString("ZPS_GOAL_BLUEPRINT_2", sWork, 126, "");
  sWork[125] = 0;
  return FormatWork(sOut, sWork, "ZPS_GOAL_BLUEPRINT_2", ModelName(m_nModel, false));
}

// Tutorial steps.

bool CGoalTutorial::CheckIfMet() {
  // Kinds 1 to 6 are met by any one matching action in this level, and any other kind is never
  // met.
  switch (m_nKind) {
    case 1: return g_LevelStats.GetNumConstructs() > 0;
    case 2: return g_LevelStats.GetNumRepairs() > 0;
    case 3: return g_LevelStats.GetNumBuys() > 0;
    case 4: return g_LevelStats.GetNumSells() > 0;
    case 5: return g_LevelStats.GetNumUpgrades() > 0;
    case 6: return g_LevelStats.GetNumDemolishes() > 0;
    default: return false;
  }
}

bool CGoalTutorial::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  // Kinds 0 and 1 have no entry: kind 1 is built below with the model name, and kind 0 is refused
  // by the range check.
  static const char* const kTexts[] = {nullptr,        nullptr,       "Repair a damaged house", "Buy a house",
                                       "Sell a house", "Upgrade a house", "Demolish a house"};
  if (m_nKind == 1) {
    if (m_nModel == 0) {
      strcpy(sOut, "Construct a house");
      return true;
    }
    const char* sName = HD_GetNameForModel(m_nModel);
    if (!sName) return false;
    // Model 0 means any house. Other models are named, and a model without a name gives no label.
    snprintf(sOut, GOAL_LABEL_SIZE, "Construct a %s", sName);
    return true;
  }
  if (m_nKind < 2 || m_nKind > 6) return false;
  strcpy(sOut, kTexts[m_nKind]);
  return true;
}

// Upgrades.

bool CGoalUpgrade::CheckIfMet() {
  // A house at the goal's upgrade level or any higher level counts.
  return g_MapMgr.GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(m_nModel, m_nLevel) >= m_nCount;
}

void CGoalUpgrade::FillStarString(char* sOut) const {
  if (!sOut) return;
  sOut[0] = 0;
  char sKey[48];
  // Only levels 1 to 4 have stars. The short label uses keys ZPS_GOAL_UPGRADE_2 to _5 (level + 1),
  // and any other level leaves the string empty.
  if (m_nLevel >= 1 && m_nLevel <= 4) {
    StemKey(sKey, "UPGRADE", m_nLevel + 1);
    zifstrncpy(sOut, GOAL_LABEL_SIZE, sKey);
  }
}

void CGoalUpgrade::FillStarString2(char* sOut) const {
  if (!sOut) return;
  sOut[0] = 0;
  char sKey[48];
  if (m_nLevel >= 1 && m_nLevel <= 4) {
    // The long label uses keys ZPS_GOAL_UPGRADE_6 to _9 (level + 5).
    StemKey(sKey, "UPGRADE", m_nLevel + 5);
    zifstrncpy(sOut, GOAL_LABEL_SIZE, sKey);
  }
}

bool CGoalUpgrade::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  char sWork[GOAL_LABEL_SIZE];
  if (!GetCustomLabelString(sWork)) {
    // The first pass inserts names; their '%' are doubled so that the
    // second pass prints them as they read.
    char sStars[GOAL_LABEL_SIZE], sStarsEsc[GOAL_LABEL_SIZE] = "", sNameEsc[GOAL_LABEL_SIZE] = "";
    FillStarString2(sStars);
    Goal_AppendText(sStarsEsc, sizeof(sStarsEsc), sStars, true);
    Goal_AppendText(sNameEsc, sizeof(sNameEsc), ModelName(m_nModel, m_nCount != 1), true);
    zifsnprintf(sWork, sizeof(sWork), "ZPS_GOAL_UPGRADE_1", m_nCount, (const char*)sNameEsc,
                (const char*)sStarsEsc);
  }
  const int nHave = g_MapMgr.GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(m_nModel, m_nLevel);
  // Example: a target of 4 with 1 house already upgraded appends a needed count of 3.
  AddNeededStringIfNeeded(sWork, m_nCount, m_nCount - nHave);
  return FormatWork(sOut, sWork, "ZPS_GOAL_UPGRADE_1", m_nCount);
}

bool CGoalUpgrade::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  char sStars[GOAL_LABEL_SIZE];
  FillStarString(sStars);
  // "%i %s %s", cut to the label.
  char sCount[16];
  // Example: a count of 2 produces "2 ", then the stars, a space and the plural model name. Each
  // piece is appended only if it fits whole.
  snprintf(sCount, sizeof(sCount), "%i ", m_nCount);
  sOut[0] = 0;
  for (const char* s : {(const char*)sCount, (const char*)sStars, " ", ModelName(m_nModel, m_nCount != 1)})
    Goal_AppendText(sOut, GOAL_LABEL_SIZE, s, false);
  return true;
}

// A full town.

bool CGoalFull::CheckIfMet() { return g_MapMgr.GetNumEmptyPlots() == 0 && g_MapMgr.GetNumJobs(JOBTYPE_DEMOLISH) == 0; }

bool CGoalFull::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  char sWork[GOAL_LABEL_SIZE];
  GetWorkText(sWork, "ZPS_GOAL_FULL_1");
  // The count is the number of empty plots, and demolition jobs are not counted even though
  // CheckIfMet requires there to be none.
  AppendCountText(sWork, "ZPS_GOAL_BASE_1", g_MapMgr.GetNumEmptyPlots(), false);
  strcpy(sOut, sWork);
  return true;
}

bool CGoalFull::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  zifstrncpy(sOut, GOAL_LABEL_SIZE, "ZPS_GOAL_FULL_2");
  return true;
}

// Appeal.

bool CGoalAppeal::CheckIfMet() {
  const int nTown = GoalLinks()->GetTownAppeal();
  // A target of 0 or more means at least that appeal, and a negative target means at most: -3 is
  // met by a town appeal of -3 or lower.
  return m_nAppeal >= 0 ? nTown >= m_nAppeal : nTown <= m_nAppeal;
}

bool CGoalAppeal::FormatLabelString(char* sOut) {
  // A target of 0 takes the _NEG key, although CheckIfMet treats it as at least 0.
  const char* sKey = m_nAppeal > 0 ? "ZPS_GOAL_APPEAL_1" : "ZPS_GOAL_APPEAL_1_NEG";
  const int nTown = GoalLinks()->GetTownAppeal();
  // A needed number is shown only when both the target and the town's appeal are non-negative:
  // target 10 with town appeal 4 gives 6.
  if (m_nAppeal >= 0 && nTown >= 0) return FormatKeyLabelNeeded(sOut, sKey, m_nAppeal, m_nAppeal - nTown, m_nAppeal);
  return FormatKeyLabel(sOut, sKey, m_nAppeal);
}

bool CGoalAppeal::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  zifsnprintf(sOut, GOAL_LABEL_SIZE, m_nAppeal > 0 ? "ZPS_GOAL_APPEAL_3" : "ZPS_GOAL_APPEAL_3_NEG", m_nAppeal);
  return true;
}

bool CGoalNonNegAppeal::CheckIfMet() { return g_MapMgr.GetNumHousesWithNegativeAppeal(false) == 0; }

bool CGoalNonNegAppeal::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  char sWork[GOAL_LABEL_SIZE];
  GetWorkText(sWork, "ZPS_GOAL_NONNEGAPPEAL_1");
  // Appends the number of houses whose appeal is still negative. It adds nothing once there are
  // none.
  AppendCountText(sWork, "ZPS_GOAL_NONNEGAPPEAL_3", g_MapMgr.GetNumHousesWithNegativeAppeal(false), false);
  strcpy(sOut, sWork);
  return true;
}

bool CGoalNonNegAppeal::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  zifstrncpy(sOut, GOAL_LABEL_SIZE, "ZPS_GOAL_NONNEGAPPEAL_2");
  return true;
}

bool CGoalMinAppeal::CheckIfMet() { return g_MapMgr.GetNumHousesWithoutMinAppeal(m_nAppeal, false) == 0; }

bool CGoalMinAppeal::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  char sWork[GOAL_LABEL_SIZE];
  GetWorkText(sWork, "ZPS_GOAL_MINAPPEAL_1");
  // The count is escaped because the text then goes through FormatWork once more with m_nAppeal.
  AppendCountText(sWork, "ZPS_GOAL_MINAPPEAL_3", g_MapMgr.GetNumHousesWithoutMinAppeal(m_nAppeal, false), true);
  return FormatWork(sOut, sWork, "ZPS_GOAL_MINAPPEAL_1", m_nAppeal);
}

bool CGoalMinAppeal::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  zifsnprintf(sOut, GOAL_LABEL_SIZE, "ZPS_GOAL_MINAPPEAL_2", m_nAppeal);
  return true;
}

// Paint.

bool CGoalPaint::CheckIfMet() { return g_MapMgr.GetNumPaintedModels(m_nModel, m_nColor) >= m_nCount; }

const char* CGoalPaint::GetColorName(int nColor) {
  // Colours 1 to 5 have their own names, and any other colour falls back to the key at index 0.
  static const char* const kKeys[] = {"ZPS_GOAL_PAINT_PAINTED", "ZPS_COLOR_RED", "ZPS_COLOR_GREEN",
                                      "ZPS_COLOR_BLUE",         "ZPS_COLOR_YELLOW", "ZPS_COLOR_PINK"};
  // The static buffer is overwritten by the next call, so callers copy it at once.
  static char sColor[61];
  ZepInfoLoadString(kKeys[nColor >= 1 && nColor <= 5 ? nColor : 0], sColor, sizeof(sColor), "");
  sColor[sizeof(sColor) - 1] = 0;
  return sColor;
}

namespace {

// The colour's word in lower case.
void LowerColorWord(char (&sWord)[64], int nColor) {
  snprintf(sWord, sizeof(sWord), "%s", CGoalPaint::GetColorName(nColor));
  // Lowercasing goes byte by byte, and tolower leaves bytes outside its locale's letters
  // unchanged.
  for (char* p = sWord; *p; p++) *p = (char)tolower((unsigned char)*p);
}

}  // namespace

bool CGoalPaint::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  char sModel[64], sColor[64];
  snprintf(sModel, sizeof(sModel), "%s", GetHouseModelName(m_nModel, m_nCount > 1, true));
  LowerColorWord(sColor, m_nColor);
  const int nNeeded = m_nCount - g_MapMgr.GetNumPaintedModels(m_nModel, m_nColor);
  // Colour 0 uses key 1, which takes the colour word before the model. Other colours use key 2,
  // which takes the model first, so the argument order follows each key's text.
  if (m_nColor == 0)
    return FormatKeyLabelNeeded(sOut, "ZPS_GOAL_PAINT_1", m_nCount, nNeeded, m_nCount, (const char*)sColor,
                                (const char*)sModel);
  return FormatKeyLabelNeeded(sOut, "ZPS_GOAL_PAINT_2", m_nCount, nNeeded, m_nCount, (const char*)sModel,
                              (const char*)sColor);
}

bool CGoalPaint::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  char sModel[64], sColor[64];
  snprintf(sModel, sizeof(sModel), "%s", GetHouseModelName(m_nModel, m_nCount > 1, true));
  LowerColorWord(sColor, m_nColor);
  zifsnprintf(sOut, GOAL_LABEL_SIZE, "ZPS_GOAL_PAINT_3", m_nCount, (const char*)sColor, (const char*)sModel);
  return true;
}

// Landscaping.

bool CGoalLandscape::CheckIfMet() { return g_MapMgr.GetNumLandscapedModels(m_nModel) >= m_nCount; }

bool CGoalLandscape::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  char sModel[64];
  snprintf(sModel, sizeof(sModel), "%s", GetHouseModelName(m_nModel, m_nCount > 1, true));
  return FormatKeyLabelNeeded(sOut, "ZPS_GOAL_LANDSCAPE_1", m_nCount,
                              m_nCount - g_MapMgr.GetNumLandscapedModels(m_nModel), m_nCount, (const char*)sModel);
}

bool CGoalLandscape::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  // GetHouseModelName's pointer is used before any other call can overwrite its buffer.
  zifsnprintf(sOut, GOAL_LABEL_SIZE, "ZPS_GOAL_LANDSCAPE_2", m_nCount,
              GetHouseModelName(m_nModel, m_nCount > 1, true));
  return true;
}

// Houses with appeal.

bool CGoalHouseAppeal::CheckIfMet() { return g_MapMgr.GetNumHouseModelsWithAppeal(m_nModel, m_nAppeal) >= m_nCount; }

bool CGoalHouseAppeal::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  char sModel[64];
  snprintf(sModel, sizeof(sModel), "%s", GetHouseModelName(m_nModel, m_nCount > 1, true));
  return FormatKeyLabelNeeded(sOut, "ZPS_GOAL_HOUSEAPPEAL_1", m_nCount,
                              m_nCount - g_MapMgr.GetNumHouseModelsWithAppeal(m_nModel, m_nAppeal), m_nCount,
                              (const char*)sModel, m_nAppeal);
}

bool CGoalHouseAppeal::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  char sModel[64];
  snprintf(sModel, sizeof(sModel), "%s", GetHouseModelName(m_nModel, m_nCount > 1, true));
  // The mini label has no needed number.
  return FormatKeyLabel(sOut, "ZPS_GOAL_HOUSEAPPEAL_2", m_nCount, (const char*)sModel, m_nAppeal);
}

// House types.

bool CGoalOwnType::CheckIfMet() { return g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, m_nType) >= m_nCount; }

bool CGoalOwnType::FormatLabelString(char* sOut) {
  if (!sOut) return false;
  char sType[64];
  // Copies the type name into a buffer of its own before formatting.
  snprintf(sType, sizeof(sType), "%s", GetHouseTypeName(m_nType, m_nCount > 1));
  return FormatKeyLabelNeeded(sOut, "ZPS_GOAL_OWNTYPE_1", m_nCount,
                              m_nCount - g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, m_nType), m_nCount,
                              (const char*)sType);
}

bool CGoalOwnType::FormatMiniLabelString(char* sOut) {
  if (!sOut) return false;
  zifsnprintf(sOut, GOAL_LABEL_SIZE, "ZPS_GOAL_OWNTYPE_2", m_nCount, GetHouseTypeName(m_nType, m_nCount > 1));
  return true;
}

// ---------------------------------------------------------------------------
// The goal line's sprites

int GoalMiniLogic(CDynamic*) { return 1; }

int GoalMiniBarLogic(CDynamic* pObj) {
  // Removes the bar object once no sprite with the goal-line mini ID exists. It returns 1 in every
  // case.
  if (pObj && !Utils_ExistSpriteID(GOALMGR_MINI_SPRITE_ID)) pObj->Remove();
  return 1;
}

// Registers both logic functions by name, so objects that name them in Logics are run by them.
void GoalLogics_Install() {
  Logics_SetFunction("GoalMiniLogic", GoalMiniLogic);
  Logics_SetFunction("GoalMiniBarLogic", GoalMiniBarLogic);
}
