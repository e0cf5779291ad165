/*
 * Keeps the hint counters and runs the hint scripts once per frame. Update calls Update_Internal,
 * which acts only in play sub-state 2. It tries the common hints first, then only the endless
 * script in casual mode, or else the general hints and then the level's script, and stops at the
 * first that starts. Afterwards Update clears both sorry-tip flags, so a flag raised before a
 * frame's Update is seen by that Update only. Game and level counters live here and go through
 * Save and Load; user counters live in g_User.
 */
#include "game/hints/TipMgr.h"

#include <cstring>

#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/app/User.h"
#include "game/hints/Person.h"
#include "game/hints/TipLinks.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapPlot.h"

CTipMgr g_TipMgr;

namespace {

const int kPlaySubStatePlay = 2;
const int kTipCasualMode = 1;

// Four bytes, low byte first: 258 is written as 02 01 00 00, and GetInt reads them back in that
// order.
void PutInt(BYTE*& p, int32_t n) {
  const uint32_t u = (uint32_t)n;
  for (int k = 0; k < 4; k++) *p++ = (BYTE)(u >> (8 * k));
}

int32_t GetInt(const BYTE*& p) {
  uint32_t u = 0;
  for (int k = 0; k < 4; k++) u |= (uint32_t)*p++ << (8 * k);
  return (int32_t)u;
}

bool InRange(int i, int n) { return i >= 0 && i < n; }

}  // namespace

// The global manager outlives play and may outlive the engine at exit: the
// play screen's Term has removed the arrows by then, so only the counters go.
CTipMgr::~CTipMgr() { Clear(); }

bool CTipMgr::Init() {
  // Term removes the arrows and zeroes every counter held here first.
  Term();
  m_bTutorialActive = g_LevelMgr.IsTutorialLevel();
  g_bDoOfferLessSorryTip = false;
  g_bDoLowBallSorryTip = false;
  return true;
}

void CTipMgr::Term() {
  Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, true);
  Clear();
}

void CTipMgr::Clear() {
  m_nLevel = 0;
  m_bTutorialActive = false;
  memset(m_aGameTips, 0, sizeof(m_aGameTips));
  memset(m_aLevelTips, 0, sizeof(m_aLevelTips));
}

bool CTipMgr::ReInitForLevel(int nLevel) {
  // A new level keeps the game counters and zeroes only the level ones.
  m_bTutorialActive = false;
  memset(m_aLevelTips, 0, sizeof(m_aLevelTips));
  m_nLevel = nLevel;
  m_bTutorialActive = g_LevelMgr.IsTutorialLevel();
  return true;
}

bool CTipMgr::Update() {
  const bool bStarted = Update_Internal();
  g_bDoOfferLessSorryTip = false;
  g_bDoLowBallSorryTip = false;
  return bStarted;
}

bool CTipMgr::Update_Internal() {
  if (TipLinks()->GetPlaySubState() != kPlaySubStatePlay) return false;
  if (UpdateCommon()) return true;
  if (g_nPlayMode == kTipCasualMode) return UpdateEndless();
  if (UpdateGeneral()) return true;
  return UpdateLevel(m_nLevel);
}

bool CTipMgr::UpdateEndless() { return TipScripts()->UpdateEndless(*this); }

bool CTipMgr::UpdateLevel(int nLevel) {
  if ((nLevel < 1 || nLevel > 10) && nLevel != 16) return false;
  return TipScripts()->UpdateLevel(*this, nLevel);
}

int CTipMgr::GetLevelTimePercentRemaining() const {
  // A level without a time limit has all of its time left; the product is
  // taken in 64 bits so that long limits do not wrap.
  const uint64_t nLimit = g_LevelMgr.GetLevelTimer();
  if (nLimit == 0) return 100;
  // For a limit of 600000 with 150000 left, this gives 25.
  return (int)((uint64_t)TipLinks()->GetLevelTimer() * 100 / nLimit);
}

// An index out of range reads as 0, and writes to one are dropped.
int CTipMgr::GetGameTip(int i) const { return InRange(i, TIPMGR_NUM_GAME_TIPS) ? m_aGameTips[i] : 0; }
int CTipMgr::GetLevelTip(int i) const { return InRange(i, TIPMGR_NUM_LEVEL_TIPS) ? m_aLevelTips[i] : 0; }

void CTipMgr::IncGameTip(int i) {
  if (InRange(i, TIPMGR_NUM_GAME_TIPS)) m_aGameTips[i]++;
}

void CTipMgr::IncLevelTip(int i) {
  if (InRange(i, TIPMGR_NUM_LEVEL_TIPS)) m_aLevelTips[i]++;
}

void CTipMgr::SetLevelTip(int i, int nValue) {
  if (InRange(i, TIPMGR_NUM_LEVEL_TIPS)) m_aLevelTips[i] = nValue;
}

int CTipMgr::GetUserTip(int i) { return InRange(i, TIPMGR_NUM_USER_TIPS) ? g_User.GetUserTip(i) : 0; }

void CTipMgr::IncUserTip(int i) {
  if (InRange(i, TIPMGR_NUM_USER_TIPS)) g_User.IncUserTip(i);
}

BYTE* CTipMgr::Save(BYTE* p, const BYTE* pEnd) const {
  // Needs TIPMGR_SAVE_SIZE bytes and answers the byte past the last one written, or nullptr with
  // nothing written; Load reads back in the same order.
  if (!p || !pEnd || pEnd < p || pEnd - p < TIPMGR_SAVE_SIZE) return nullptr;
  PutInt(p, m_nLevel);
  PutInt(p, m_bTutorialActive ? 1 : 0);
  for (int32_t n : m_aGameTips) PutInt(p, n);
  for (int32_t n : m_aLevelTips) PutInt(p, n);
  return p;
}

const BYTE* CTipMgr::Load(const BYTE* p, const BYTE* pEnd) {
  if (!p || !pEnd || pEnd < p || pEnd - p < TIPMGR_SAVE_SIZE) return nullptr;
  m_nLevel = GetInt(p);
  m_bTutorialActive = GetInt(p) != 0;
  for (int32_t& n : m_aGameTips) n = GetInt(p);
  for (int32_t& n : m_aLevelTips) n = GetInt(p);
  return p;
}

bool CTipMgr::IsQuiet(DWORD dwMs) { return !g_Person.IsTalking() && g_Person.GetSilentTime() > dwMs; }

// A talk counts as started only when StartTalking answers 1.
bool CTipMgr::Speak(CPerson& who, const char* sTopic, DWORD dwDelay, bool bStay) {
  return who.StartTalking(sTopic, dwDelay, bStay) == 1;
}
