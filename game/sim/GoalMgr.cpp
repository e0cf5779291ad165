/*
 * Holds the level's goals in owned slots and builds them from goal codes with one or two raw
 * values, and from level files. Trigger goals read from the "Triggers" section hide goals until
 * they are revealed. Each frame in play, every goal is re-tested, and the top bar's goal line is
 * drawn into an image when any met state changes. A hidden goal is revealed through the mayor once
 * its trigger, or every visible goal, is met and its timer has run down. Init (or Load) must come
 * before goals are added, and ReadHiddenGoals after them. The cursor m_nIndex is shared by
 * GetFirstGoal/GetNextGoal, the goal line and the saved record.
 */
#include "game/sim/GoalMgr.h"

#include <cstdio>
#include <cstring>

#include "engine/core/DynamicMgr.h"
#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Logic.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/SpriteUtils.h"
#include "game/sim/GoalLinks.h"
#include "game/sim/GoalWords.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapLinks.h"
#include "game/sim/SimClock.h"
#include "game/sim/SimRecord.h"
#include "game/sim/TownLinks.h"
#include "lib/font/ZepText.h"
#include "lib/info/ZepInfo.h"

CGoalMgr g_GoalMgr;
bool g_bLoadGoalsFromFile = false;

namespace {

const int kMiniSpriteDepth = 1950;
const DWORD kRevealTalkDelay = 1000;
// The bar's money menu, whose goal list follows the goals.
const int kMoneyMenu = 1;

// Calls Init only when the goal really is a G (or derives from it). For example, a CGoalHouse
// given to InitAs<CGoalMoney> fails instead of being misread, while a CGoalRent passes as a
// CGoalMoney.
template <class G, class... A>
bool InitAs(CGoalBase* pGoal, A... args) {
  G* p = dynamic_cast<G*>(pGoal);
  return p && p->Init(args...);
}

}  // namespace

CGoalMgr::CGoalMgr() { Clear(); }

CGoalMgr::~CGoalMgr() { Term(); }

// Only forgets the pointers; deleting them is Term's job, so calling Clear alone on a filled
// manager leaks its goals.
void CGoalMgr::Clear() {
  for (CGoalBase*& p : m_aryGoals) p = nullptr;
  m_nNumGoals = 0;
  m_nIndex = 0;
  m_bForceNotMet = false;
  m_bForceMet = false;
}

// The sprite removal is skipped while g_Trov is not valid; the goals are deleted either way.
void CGoalMgr::Term() {
  for (int i = 0; i < m_nNumGoals; i++) delete m_aryGoals[i];
  if (g_Trov.IsValid()) {
    Utils_RemoveSpriteID(GOALMGR_MINI_SPRITE_ID, false);
    Utils_RemoveSpriteID(GOALMGR_MINI_BAR_SPRITE_ID, false);
  }
  Clear();
}

// Removes both goal-line sprites first, so only one mini sprite ever exists. Returns null when
// g_Trov is not valid.
CSprite* CGoalMgr::AddMiniSprite() {
  if (!g_Trov.IsValid()) return nullptr;
  Utils_RemoveSpriteID(GOALMGR_MINI_SPRITE_ID, false);
  Utils_RemoveSpriteID(GOALMGR_MINI_BAR_SPRITE_ID, false);
  return g_Trov.GetDynamicMgr()->AddSprite(GOALMGR_MINI_SPRITE_ID, 0, 0, kMiniSpriteDepth, "GoalMiniLogic", 0);
}

// Term drops the previous level's goals before the line's sprite is added again, so goals must be
// added after this.
bool CGoalMgr::Init() {
  Term();
  AddMiniSprite();
  return true;
}

// Takes ownership only on true; on false the caller keeps the goal and must delete it, as AddNew
// and AddGoalFromRawData do.
bool CGoalMgr::AddGoal(CGoalBase* pGoal) {
  if (!pGoal || m_nNumGoals >= GOALMGR_MAX_GOALS) return false;
  m_aryGoals[m_nNumGoals++] = pGoal;
  return true;
}

// A goal whose Init refuses the values, or one that does not fit once GOALMGR_MAX_GOALS are held,
// is deleted and never added.
template <class G, class... A>
bool CGoalMgr::AddNew(A... args) {
  G* p = new G;
  if (p->Init(args...) && AddGoal(p)) return true;
  delete p;
  return false;
}

bool CGoalMgr::AddMoneyGoal(int n) { return AddNew<CGoalMoney>(n); }
bool CGoalMgr::AddHouseGoal(int nModel, int nCount) { return AddNew<CGoalHouse>(nModel, nCount); }
bool CGoalMgr::AddCountGoal(int n) { return AddNew<CGoalCount>(n); }
bool CGoalMgr::AddBlueprintGoal(int nModel) { return AddNew<CGoalBlueprint>(nModel); }
bool CGoalMgr::AddTutorialGoal(int nKind, int nModel) { return AddNew<CGoalTutorial>(nKind, nModel); }
bool CGoalMgr::AddBuyGoal(int n) { return AddNew<CGoalBuy>(n); }
bool CGoalMgr::AddSellGoal(int n) { return AddNew<CGoalSell>(n); }
bool CGoalMgr::AddConstructGoal(int n) { return AddNew<CGoalConstruct>(n); }
bool CGoalMgr::AddRentGoal(int n) { return AddNew<CGoalRent>(n); }
bool CGoalMgr::AddPrimeGoal(int n) { return AddNew<CGoalPrime>(n); }
bool CGoalMgr::AddInspectGoal(int n) { return AddNew<CGoalInspect>(n); }
bool CGoalMgr::AddPermitGoal(int n) { return AddNew<CGoalPermit>(n); }
bool CGoalMgr::AddPremierGoal(int nModel, int nCount) { return AddNew<CGoalPremier>(nModel, nCount); }
bool CGoalMgr::AddDonateGoal(int n) { return AddNew<CGoalDonate>(n); }
bool CGoalMgr::AddUpgradeGoal(int n, int nModel, int nLevel) { return AddNew<CGoalUpgrade>(n, nModel, nLevel); }
bool CGoalMgr::AddFourStarGoal(int n) { return AddNew<CGoalFourStar>(n); }
bool CGoalMgr::AddFullGoal() { return AddNew<CGoalFull>(); }
bool CGoalMgr::AddEmptyGoal(int n) { return AddNew<CGoalEmpty>(n); }
bool CGoalMgr::AddWorkersGoal(int n) { return AddNew<CGoalWorkers>(n); }
bool CGoalMgr::AddDemolishGoal(int n) { return AddNew<CGoalDemolish>(n); }
bool CGoalMgr::AddRepairGoal(int n) { return AddNew<CGoalRepair>(n); }
bool CGoalMgr::AddAppealGoal(int n) { return AddNew<CGoalAppeal>(n); }
bool CGoalMgr::AddPaintGoal(int n, int nModel, int nColor) { return AddNew<CGoalPaint>(n, nModel, nColor); }
bool CGoalMgr::AddLandscapeGoal(int n, int nModel) { return AddNew<CGoalLandscape>(n, nModel); }
bool CGoalMgr::AddNonNegAppealGoal() { return AddNew<CGoalNonNegAppeal>(); }
bool CGoalMgr::AddHouseAppealGoal(int n, int nModel, int nAppeal) {
  return AddNew<CGoalHouseAppeal>(n, nModel, nAppeal);
}
bool CGoalMgr::AddMinAppealGoal(int n) { return AddNew<CGoalMinAppeal>(n); }
bool CGoalMgr::AddOwnTypeGoal(int n, int nType) { return AddNew<CGoalOwnType>(n, nType); }

// GOAL_NONE counts as success without adding a goal, so an empty slot in level data is not an
// error. An unknown code leaves p null, and deleting null does nothing.
bool CGoalMgr::AddGoalFromRawData(int nCode, int nData1, int nData2) {
  if (nCode == GOAL_NONE) return true;
  CGoalBase* p = CreateGoalObjectFromType(nCode);
  if (p && InitGoalObjectFromRawData(p, nCode, nData1, nData2) && AddGoal(p)) return true;
  delete p;
  return false;
}

// The three code ranges are tested before the switch; every code in a range shares one class.
// Codes that make no goal give null.
CGoalBase* CGoalMgr::CreateGoalObjectFromType(int nCode) {
  if (nCode >= GOAL_UPGRADE1 && nCode <= GOAL_UPGRADE4) return new CGoalUpgrade;
  if (nCode >= GOAL_RED && nCode <= GOAL_PINK) return new CGoalPaint;
  if (nCode >= GOAL_HOUSEAPPEAL_1BR && nCode <= GOAL_HOUSEAPPEAL_6BR) return new CGoalHouseAppeal;
  switch (nCode) {
    case GOAL_NONE: return new CGoalNone;
    case GOAL_MONEY: return new CGoalMoney;
    case GOAL_HOUSE: return new CGoalHouse;
    case GOAL_COUNT: return new CGoalCount;
    case GOAL_BLUEPRINT: return new CGoalBlueprint;
    case GOAL_TUTORIAL: return new CGoalTutorial;
    case GOAL_BUY: return new CGoalBuy;
    case GOAL_SELL: return new CGoalSell;
    case GOAL_CONSTRUCT: return new CGoalConstruct;
    case GOAL_RENT: return new CGoalRent;
    case GOAL_PRIME: return new CGoalPrime;
    case GOAL_INSPECT: return new CGoalInspect;
    case GOAL_PERMIT: return new CGoalPermit;
    case GOAL_PREMIER: return new CGoalPremier;
    case GOAL_DONATE: return new CGoalDonate;
    case GOAL_UPGRADE: return new CGoalUpgrade;
    case GOAL_FOURSTAR: return new CGoalFourStar;
    case GOAL_FULL: return new CGoalFull;
    case GOAL_EMPTY: return new CGoalEmpty;
    case GOAL_WORKERS: return new CGoalWorkers;
    case GOAL_DEMOLISH: return new CGoalDemolish;
    case GOAL_REPAIR: return new CGoalRepair;
    case GOAL_APPEAL: return new CGoalAppeal;
    case GOAL_PAINT: return new CGoalPaint;
    case GOAL_LANDSCAPE: return new CGoalLandscape;
    case GOAL_NONNEGAPPEAL: return new CGoalNonNegAppeal;
    case GOAL_HOUSEAPPEAL: return new CGoalHouseAppeal;
    case GOAL_MINAPPEAL: return new CGoalMinAppeal;
    case GOAL_OWNTYPE: return new CGoalOwnType;
    default: return nullptr;
  }
}

// Range codes carry a field in the code itself. For upgrades the level is nCode - 100, which
// CGoalUpgrade refuses unless it is 1..4. The paint colour is nCode - 200, and the house-appeal
// model is nCode - 300 (placed between count and appeal). Plain GOAL_PAINT gets colour 0 and plain
// GOAL_HOUSEAPPEAL gets model 0, both meaning any.
bool CGoalMgr::InitGoalObjectFromRawData(CGoalBase* p, int nCode, int d1, int d2) {
  if (!p) return false;
  if (nCode >= GOAL_UPGRADE1 && nCode <= GOAL_UPGRADE4) return InitAs<CGoalUpgrade>(p, d1, d2, nCode - 100);
  if (nCode >= GOAL_RED && nCode <= GOAL_PINK) return InitAs<CGoalPaint>(p, d1, d2, nCode - 200);
  if (nCode >= GOAL_HOUSEAPPEAL_1BR && nCode <= GOAL_HOUSEAPPEAL_6BR)
    return InitAs<CGoalHouseAppeal>(p, d1, nCode - 300, d2);
  switch (nCode) {
    case GOAL_NONE: return true;
    case GOAL_MONEY: return InitAs<CGoalMoney>(p, d1);
    case GOAL_HOUSE: return InitAs<CGoalHouse>(p, d1, d2);
    case GOAL_COUNT: return InitAs<CGoalCount>(p, d1);
    case GOAL_BLUEPRINT: return InitAs<CGoalBlueprint>(p, d1);
    case GOAL_TUTORIAL: return InitAs<CGoalTutorial>(p, d1, d2);
    case GOAL_BUY: return InitAs<CGoalBuy>(p, d1);
    case GOAL_SELL: return InitAs<CGoalSell>(p, d1);
    case GOAL_CONSTRUCT: return InitAs<CGoalConstruct>(p, d1);
    case GOAL_RENT: return InitAs<CGoalRent>(p, d1);
    case GOAL_PRIME: return InitAs<CGoalPrime>(p, d1);
    case GOAL_INSPECT: return InitAs<CGoalInspect>(p, d1);
    case GOAL_PERMIT: return InitAs<CGoalPermit>(p, d1);
    case GOAL_PREMIER: return InitAs<CGoalPremier>(p, d1, d2);
    case GOAL_DONATE: return InitAs<CGoalDonate>(p, d1);
    case GOAL_FOURSTAR: return InitAs<CGoalFourStar>(p, d1);
    case GOAL_FULL: return InitAs<CGoalFull>(p);
    case GOAL_EMPTY: return InitAs<CGoalEmpty>(p, d1);
    case GOAL_WORKERS: return InitAs<CGoalWorkers>(p, d1);
    case GOAL_DEMOLISH: return InitAs<CGoalDemolish>(p, d1);
    case GOAL_REPAIR: return InitAs<CGoalRepair>(p, d1);
    case GOAL_APPEAL: return InitAs<CGoalAppeal>(p, d1);
    case GOAL_PAINT: return InitAs<CGoalPaint>(p, d1, d2, 0);
    case GOAL_LANDSCAPE: return InitAs<CGoalLandscape>(p, d1, d2);
    case GOAL_NONNEGAPPEAL: return InitAs<CGoalNonNegAppeal>(p);
    case GOAL_HOUSEAPPEAL: return InitAs<CGoalHouseAppeal>(p, d1, 0, d2);
    case GOAL_MINAPPEAL: return InitAs<CGoalMinAppeal>(p, d1);
    case GOAL_OWNTYPE: return InitAs<CGoalOwnType>(p, d1, d2);
    default: return false;  // the plain upgrade code 15 names no level
  }
}

int CGoalMgr::GetGoalTypeFromString(const char* sWord) { return GoalWords_GetTypeFromString(sWord); }

// ---------------------------------------------------------------------------
// Hidden goals

bool CGoalMgr::ReadHiddenGoals() {
  // Hidden goals exist only in career play; other modes report false and leave every goal shown.
  if (g_nPlayMode != LEVEL_MODE_CAREER) return false;
  // The dev flag works once: it is cleared before the read, so later levels use the level file
  // again.
  if (g_bDevMode && g_bLoadGoalsFromFile) {
    g_bLoadGoalsFromFile = false;
    return ReadHiddenGoals_FromFile();
  }
  CZepInfo info;
  if (!g_LevelMgr.ReadLevelFile(info)) return false;
  ReadHiddenGoals_FromZepInfo(info);
  return true;
}

bool CGoalMgr::ReadHiddenGoals_FromFile() {
  CZepInfo info;
  return g_LevelMgr.ReadLevelFileFromDisk(info) && ReadHiddenGoals_FromZepInfo(info);
}

bool CGoalMgr::ReadHiddenGoals_FromZepInfo(CZepInfo& info) {
  // Each slot looks up its own trigger keys; a slot without one, or with a refused one, stays
  // shown and does not stop the others.
  for (int i = 0; i < m_nNumGoals; i++) ReadTriggerGoal(info, i);
  return true;
}

bool CGoalMgr::ReadTriggerGoal(CZepInfo& info, int nSlot) {
  static const char* const kTriggers = "Triggers";
  CGoalBase* pGoal = GetGoalAtIndex(nSlot);
  if (!pGoal) return false;
  // Keys count from 1, so slot 0 reads "TriggerGoal1_Type", "TriggerGoal1_Data1" and so on.
  // Missing data and timer read as 0.
  const int n = nSlot + 1;
  char sKey[48];
  snprintf(sKey, sizeof(sKey), "TriggerGoal%i_Type", n);
  const char* sWord = info.GetValString(kTriggers, nullptr, nullptr, sKey, nullptr);
  if (!sWord) return false;
  const int nCode = GetGoalTypeFromString(sWord);
  if (nCode < 0) return false;
  snprintf(sKey, sizeof(sKey), "TriggerGoal%i_Data1", n);
  const int nData1 = info.GetValInt(kTriggers, nullptr, nullptr, sKey, 0);
  snprintf(sKey, sizeof(sKey), "TriggerGoal%i_Data2", n);
  const int nData2 = info.GetValInt(kTriggers, nullptr, nullptr, sKey, 0);
  snprintf(sKey, sizeof(sKey), "TriggerGoal%i_RevealTimer", n);
  const int nTimer = info.GetValInt(kTriggers, nullptr, nullptr, sKey, 0);
  // A "none" trigger is accepted as a CGoalNone, which is never met, so such a goal is revealed
  // only once all visible goals are met.
  CGoalBase* pTrigger = CreateGoalObjectFromType(nCode);
  if (!pTrigger) return false;
  if (!InitGoalObjectFromRawData(pTrigger, nCode, nData1, nData2)) {
    Utils_LogTrace("CGoalMgr: level %i trigger %i (%s) is refused; goal %i stays shown\n", g_LevelMgr.GetLevel(), n,
                   sWord, n);
    delete pTrigger;
    return false;
  }
  pGoal->SetTrigger(pTrigger);
  pGoal->SetHidden();
  // A zero or negative timer leaves the goal's timer unchanged, so the reveal can follow as soon
  // as its condition holds.
  if (nTimer > 0) pGoal->SetRevealTimer((DWORD)nTimer);
  return true;
}

// ---------------------------------------------------------------------------
// Queries

int CGoalMgr::GetNumGoalsMet() const {
  int n = 0;
  // Hidden goals count as well.
  for (int i = 0; i < m_nNumGoals; i++) n += m_aryGoals[i]->IsMet() ? 1 : 0;
  return n;
}

// m_bForceNotMet outranks m_bForceMet. With no goals, or none left after the skips, the answer is
// true.
bool CGoalMgr::IsAllMet(bool bVisibleOnly, bool bExceptRent) const {
  if (m_bForceNotMet) return false;
  if (m_bForceMet) return true;
  for (int i = 0; i < m_nNumGoals; i++) {
    const CGoalBase* p = m_aryGoals[i];
    if (bVisibleOnly && p->IsHidden()) continue;
    if (bExceptRent && p->GetType() == GOAL_RENT) continue;
    if (!p->IsMet()) return false;
  }
  return true;
}

bool CGoalMgr::AreAllGoalsMet() const { return IsAllMet(false, false); }
bool CGoalMgr::AreAllVisibleGoalsMet() const { return IsAllMet(true, false); }
bool CGoalMgr::AreAllGoalsMetExceptRent() const { return IsAllMet(false, true); }

bool CGoalMgr::ExistGoal(int nCode) const {
  for (int i = 0; i < m_nNumGoals; i++)
    if (m_aryGoals[i]->GetType() == nCode) return true;
  return false;
}

CGoalBase* CGoalMgr::GetGoalAtIndex(int i) const {
  // Bounded by capacity, not count; slots at or past m_nNumGoals stay null from Clear and
  // AddGoal's in-order filling, so they return null.
  return i >= 0 && i < GOALMGR_MAX_GOALS ? m_aryGoals[i] : nullptr;
}

int CGoalMgr::GetGoalIndex(const CGoalBase* pGoal) const {
  if (!pGoal) return -1;
  for (int i = 0; i < m_nNumGoals; i++)
    if (m_aryGoals[i] == pGoal) return i;
  return -1;
}

// Resets the cursor that GetNextGoal advances; any other walk between the two calls moves it too.
CGoalBase* CGoalMgr::GetFirstGoal() {
  if (m_nNumGoals == 0) return nullptr;
  m_nIndex = 0;
  return m_aryGoals[0];
}

CGoalBase* CGoalMgr::GetNextGoal() {
  // The cursor stops at m_nNumGoals, so calls past the end keep returning null. With 2 goals,
  // index 1 goes to 2 and gives null, and a further call stays at 2.
  if (m_nIndex < m_nNumGoals) m_nIndex++;
  return m_nIndex >= 0 && m_nIndex < m_nNumGoals ? m_aryGoals[m_nIndex] : nullptr;
}

// ---------------------------------------------------------------------------
// Each frame

bool CGoalMgr::Update() {
  CGoalLinks* pLinks = GoalLinks();
  // Nothing is tested once the level is done or outside the play sub-state; that still counts as
  // success.
  if (pLinks->IsLevelDone() || Sim_GetPlaySubState() != SIM_SUBSTATE_PLAY) return true;
  bool bChanged = false;
  // The |= keeps every goal re-tested and ringing its sound even after an earlier one changed.
  for (int i = 0; i < m_nNumGoals; i++) bChanged |= m_aryGoals[i]->Update(true);
  if (bChanged) {
    UpdateMiniGoalSpriteText();
    // The money menu's goal list is refreshed only when that menu is the one open on the bar.
    if (Town()->GetBarMenuType() == kMoneyMenu) Town()->OnBarDataChange();
  }
  for (int i = 0; i < m_nNumGoals; i++) {
    CGoalBase* p = m_aryGoals[i];
    // A hidden goal moves on when its trigger is met or when all visible goals are met (force
    // flags included); otherwise its timer is left alone.
    if (!p->IsHidden() || !(p->IsTriggerMet() || AreAllVisibleGoalsMet())) continue;
    // The timer counts down only while the mayor is silent, so a reveal waits for any line in
    // progress to end.
    if (!pLinks->IsMayorTalking()) p->UpdateRevealTimer();
    if (!p->IsRevealTimerAtZero()) continue;
    char sTopic[32];
    snprintf(sTopic, sizeof(sTopic), "NewGoal%i", i + 1);
    // If the mayor refuses, the goal stays hidden and is tried again next frame; the fallback
    // links always refuse.
    if (!pLinks->MayorStartTalking(sTopic, kRevealTalkDelay, false)) continue;
    p->Reveal();
    Sounds_GoalRevealed();
    MapLinks()->SetTopBarDirty();
  }
  return true;
}

// Builds " # A     # C" for shown goals A and C with hidden B between them. A shown goal is still
// followed by the gap when its mini label fails or only hidden goals follow it. The walk moves
// m_nIndex, and every append is cut to nSize.
bool CGoalMgr::FillBarGoalText(char* sOut, size_t nSize) {
  if (!sOut || nSize == 0) return false;
  sOut[0] = 0;
  Goal_AppendText(sOut, nSize, " ", false);
  for (CGoalBase* p = GetFirstGoal(); p;) {
    // A hidden goal adds nothing, not even the gap to the next goal.
    const bool bShown = !p->IsHidden();
    char sLabel[GOAL_LABEL_SIZE];
    if (bShown && p->FormatMiniLabelString(sLabel)) {
      Goal_AppendText(sOut, nSize, "# ", false);
      Goal_AppendText(sOut, nSize, sLabel, false);
    }
    p = GetNextGoal();
    if (p && bShown) Goal_AppendText(sOut, nSize, "     ", false);
  }
  return true;
}

bool CGoalMgr::UpdateMiniGoalSpriteText() {
  char sLine[256];
  FillBarGoalText(sLine);
  CImageMgr* pImages = g_Trov.IsValid() ? g_Trov.GetImageMgr() : nullptr;
  CImage* pClean = pImages ? pImages->GetImage("GAME_GOALS_MINI", 0) : nullptr;
  CImage* pWork = pImages ? pImages->GetImage("GAME_GOALS_MINI", 1) : nullptr;
  // Both images are needed: the work image is reset from the clean one each time, so the old text
  // does not pile up under the new.
  if (!pClean || !pWork) return false;
  Utils_CopyImage(pWork, pClean, true, true);
  ZepFontInfo_struct font;
  memset(&font, 0, sizeof(font));
  snprintf(font.name, sizeof(font.name), "%s", "Primary");
  font.nCharWidth64 = 0;
  // A line over 128 characters is drawn at height 775 instead of 850 so more of it fits.
  font.nCharHeight64 = strlen(sLine) > 128 ? 775 : 850;
  font.dwColor = 0xFFFFFF;
  font.dwAlpha = 255;
  font.nShadowDx = 1;
  font.nShadowDy = 1;
  font.dwShadowColor = 0;
  font.dwShadowAlpha = 128;
  font.nFlags = 0x818;
  Utils_DrawZepTextToTransparentImage(sLine, pWork, &font);
  MapLinks()->SetTopBarDirty();
  return true;
}

// ---------------------------------------------------------------------------
// The saved record

BYTE* CGoalMgr::Save(BYTE* pOut, const BYTE* pEnd) const {
  // The header is four 4-byte words: goal count, cursor, then the two force flags. Each goal
  // follows as its code and then its own record, because Load needs the code to build the class
  // first. The result is null if any part does not fit.
  if (!pOut || !pEnd || pEnd - pOut < 4 * 4) return nullptr;
  pOut = SimRecord_PutInt(pOut, m_nNumGoals);
  pOut = SimRecord_PutInt(pOut, m_nIndex);
  pOut = SimRecord_PutInt(pOut, m_bForceNotMet ? 1 : 0);
  pOut = SimRecord_PutInt(pOut, m_bForceMet ? 1 : 0);
  for (int i = 0; i < m_nNumGoals && pOut; i++) {
    if (pEnd - pOut < 4) return nullptr;
    pOut = SimRecord_PutInt(pOut, m_aryGoals[i]->GetType());
    pOut = m_aryGoals[i]->Save(pOut, pEnd);
  }
  return pOut;
}

const BYTE* CGoalMgr::Load(const BYTE* pIn, const BYTE* pEnd) {
  // A record too short for the header is refused before anything changes; past this point the old
  // goals are dropped even when the record is refused.
  if (!pIn || !pEnd || pEnd - pIn < 4 * 4) return nullptr;
  Term();
  int32_t nCount = 0, nIndex = 0;
  pIn = SimRecord_GetInt(pIn, nCount);
  pIn = SimRecord_GetInt(pIn, nIndex);
  pIn = SimRecord_GetBool(pIn, m_bForceNotMet);
  pIn = SimRecord_GetBool(pIn, m_bForceMet);
  // Clear also resets the force flags just read, so a refused record leaves an empty manager.
  if (nCount < 0 || nCount > GOALMGR_MAX_GOALS || nIndex < 0) {
    Utils_LogTrace("CGoalMgr: a saved goal record with %i goals at %i is refused\n", (int)nCount, (int)nIndex);
    Clear();
    return nullptr;
  }
  m_nIndex = nIndex;
  for (int i = 0; i < nCount; i++) {
    int32_t nCode = 0;
    CGoalBase* p = nullptr;
    // Fewer than 4 bytes left means no code, which fails below like an unknown code.
    if (pEnd - pIn >= 4) {
      pIn = SimRecord_GetInt(pIn, nCode);
      p = CreateGoalObjectFromType(nCode);
    }
    // The goal is added before its record is read, so Term on failure deletes it along with the
    // earlier ones; AddGoal cannot fail here because nCount is at most GOALMGR_MAX_GOALS.
    if (p) AddGoal(p);
    pIn = p ? p->Load(pIn, pEnd) : nullptr;
    if (!pIn) {
      Utils_LogTrace("CGoalMgr: saved goal %i (code %i) cannot be read\n", i + 1, (int)nCode);
      Term();
      return nullptr;
    }
  }
  CSprite* pSprite = AddMiniSprite();
  UpdateMiniGoalSpriteText();
  m_nIndex = nIndex;  // the goal line's walk leaves the saved place as it was
  // The new sprite gets its logic function only after the goal line is drawn, and a time delay of
  // 250 when the logic exists.
  if (pSprite) {
    Utils_UpdateSpriteLogicFunction(pSprite);
    if (pSprite->GetLogic()) pSprite->GetLogic()->SetTimeDelay(250);
  }
  return pIn;
}
