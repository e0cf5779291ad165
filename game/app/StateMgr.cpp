/*
 * Maps each state id to a name, a screen class name and a maker function through one static table,
 * and makes the screen for an id when the framework asks for one. Makers start out null and are
 * installed at run time with SetStateMaker; CreateGameState then calls the maker, or logs the gap
 * once per entry and returns null. SetState first checks with the player files and the ending
 * flag, and only then writes the profile and hands the change to the framework.
 */
#include "game/app/StateMgr.h"

#include "game/app/GameUtils.h"
#include "game/app/PlayerFiles.h"
#include "platform/MessageBox.h"

namespace {

// One row of the table; the row is found by its id value, so rows need not follow the enum's
// order.
struct StateEntry {
  DWORD dwID;
  const char* pName;
  const char* pClass;  // null: the id has no screen
  CStateMgr::StateMakerFn pMaker;
  // The missing screen was named in the log already (it is asked for again
  // every frame while a screen waits for it).
  bool bMissingLogged;
};

// Every maker starts null. CreateGameState therefore makes nothing for an id until SetStateMaker
// has installed that id's maker.
StateEntry s_aryStates[] = {
    {GAMESTATE_LOGO, "LOGO", "CLogoState", nullptr, false},
    {GAMESTATE_LOGO2, "LOGO2", "CLogo2State", nullptr, false},
    {GAMESTATE_TITLE, "TITLE", "CTitleState", nullptr, false},
    {GAMESTATE_PLAY, "PLAY", "CPlayState", nullptr, false},
    {GAMESTATE_MESSAGEBOX, "MESSAGEBOX", "CMessageBoxState", nullptr, false},
    {GAMESTATE_MENU, "MENU", "CMenuState", nullptr, false},
    {GAMESTATE_OPTIONS, "OPTIONS", "COptionsState", nullptr, false},
    {GAMESTATE_SCORENAME, "SCORENAME", "CScoreNameState", nullptr, false},
    {GAMESTATE_SCORES, "SCORES", "CScoresState", nullptr, false},
    {GAMESTATE_EMAILCAPTURE, "EMAILCAPTURE", "CEmailCaptureState", nullptr, false},
    {GAMESTATE_NETCHECK, "NETCHECK", "CNetCheckState", nullptr, false},
    {GAMESTATE_NONET, "NONET", "CNoNetState", nullptr, false},
    {GAMESTATE_SELECT, "SELECT", nullptr, nullptr, false},
    {GAMESTATE_LOADING, "LOADING", "CLoadingState", nullptr, false},
    {GAMESTATE_NOCOMM, "NOCOMM", "CNoCommState", nullptr, false},
    {GAMESTATE_GAMEPLAY, "GAMEPLAY", "CGameplayState", nullptr, false},
    {GAMESTATE_DOWNLOAD, "DOWNLOAD", nullptr, nullptr, false},
    {GAMESTATE_QUIT, "QUIT", "CQuitState", nullptr, false},
    {GAMESTATE_MODE, "MODE", "CModeState", nullptr, false},
    {GAMESTATE_POPUPTIP, "POPUPTIP", "CPopupTipState", nullptr, false},
    {GAMESTATE_USERNAME, "USERNAME", "CUserNameState", nullptr, false},
    {GAMESTATE_USERLIST, "USERLIST", "CUserListState", nullptr, false},
    {GAMESTATE_JOIN, "JOIN", nullptr, nullptr, false},
    {GAMESTATE_ADDEMAIL, "ADDEMAIL", "CAddEmailState", nullptr, false},
    {GAMESTATE_TELLFRIEND, "TELLFRIEND", "CTellFriendState", nullptr, false},
    {GAMESTATE_WORKINGTELLAFRIEND, "WORKINGTELLAFRIEND", "CWorkingTellAFriendState", nullptr, false},
    {GAMESTATE_GLOBE, "GLOBE", "CGlobeState", nullptr, false},
    {GAMESTATE_ENDLESS, "ENDLESS", "CEndlessState", nullptr, false},
    {GAMESTATE_MAIL, "MAIL", "CMailState", nullptr, false},
};

// Linear search by id. The pointer it returns is into the static table itself, so setting a maker
// or a log flag through it lasts for the rest of the run. An id with no row gives null.
StateEntry* FindState(DWORD dwID) {
  for (StateEntry& e : s_aryStates)
    if (e.dwID == dwID) return &e;
  return nullptr;
}

}  // namespace

// Each refusal returns 0 before anything is written. The profile is written only once both checks
// have passed, just ahead of the framework's own SetState.
BOOL CStateMgr::SetState(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  // Leaving play writes the town first, and the player may choose to stay
  // when that fails. Whatever the screen changed of the profile reaches the
  // file before the next one shows.
  if (dwID != GAMESTATE_PLAY && !CPlayerFiles::ConfirmLeavingPlay()) return 0;
  // Told to end (at the box about the town, or before): the game ends
  // within moments, and loading the next screen would only hold it up.
  if (MessageBox_IsEnding()) {
    Utils_LogTrace("CStateMgr: the game is ending; the %s screen is not loaded\n", GetStateName(dwID));
    return 0;
  }
  CPlayerFiles::WriteThroughProfile();
  return CZepGameStateMgr::SetState(dwID, nParam, pParam, dwFlags);
}

// An id with no row has no flag to set, so it is logged on every request. A row with a null class
// is logged once and then returns null quietly. SetStateMaker refuses such rows, so only
// ForgetLoggedMissingStates lets it be logged again.
CZepGameState* CStateMgr::CreateGameState(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  if (!pEntry || !pEntry->pClass) {
    if (pEntry && pEntry->bMissingLogged) return nullptr;
    if (pEntry) pEntry->bMissingLogged = true;
    Utils_LogTrace("CStateMgr::CreateGameState() - No state class for id %u (%s)\n", (unsigned)dwID,
                   GetStateName(dwID));
    return nullptr;
  }
  // A row with a class but no maker goes the same way: logged once, null after that.
  if (!pEntry->pMaker) {
    if (pEntry->bMissingLogged) return nullptr;
    pEntry->bMissingLogged = true;
    Utils_LogTrace("CStateMgr::CreateGameState() - %s for state %s is not built in\n", pEntry->pClass,
                   pEntry->pName);
    return nullptr;
  }
  return pEntry->pMaker();
}

const char* CStateMgr::GetStateName(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  return pEntry ? pEntry->pName : "Unknown";
}

// Null both for an id outside the table and for a row such as "SELECT" whose class is null.
const char* CStateMgr::GetStateClassName(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  return pEntry ? pEntry->pClass : nullptr;
}

// Clearing the log flag means that if the maker is later removed with null, the next request is
// logged again.
bool CStateMgr::SetStateMaker(DWORD dwID, StateMakerFn pMaker) {
  StateEntry* pEntry = FindState(dwID);
  if (!pEntry || !pEntry->pClass) return false;
  pEntry->pMaker = pMaker;
  pEntry->bMissingLogged = false;
  return true;
}

void CStateMgr::ForgetLoggedMissingStates() {
  for (StateEntry& e : s_aryStates) e.bMissingLogged = false;
}

bool CStateMgr::HasStateClass(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  return pEntry && pEntry->pClass;
}

bool CStateMgr::HasStateMaker(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  return pEntry && pEntry->pMaker;
}
