#include "game/app/StateMgr.h"

#include "game/app/GameUtils.h"

namespace {

struct StateEntry {
  DWORD dwID;
  const char* pName;
  const char* pClass;  // null: the id has no screen
  CStateMgr::StateMakerFn pMaker;
};

StateEntry s_aryStates[] = {
    {GAMESTATE_LOGO, "LOGO", "CLogoState", nullptr},
    {GAMESTATE_LOGO2, "LOGO2", "CLogo2State", nullptr},
    {GAMESTATE_TITLE, "TITLE", "CTitleState", nullptr},
    {GAMESTATE_PLAY, "PLAY", "CPlayState", nullptr},
    {GAMESTATE_MESSAGEBOX, "MESSAGEBOX", "CMessageBoxState", nullptr},
    {GAMESTATE_MENU, "MENU", "CMenuState", nullptr},
    {GAMESTATE_OPTIONS, "OPTIONS", "COptionsState", nullptr},
    {GAMESTATE_SCORENAME, "SCORENAME", "CScoreNameState", nullptr},
    {GAMESTATE_SCORES, "SCORES", "CScoresState", nullptr},
    {GAMESTATE_EMAILCAPTURE, "EMAILCAPTURE", "CEmailCaptureState", nullptr},
    {GAMESTATE_NETCHECK, "NETCHECK", "CNetCheckState", nullptr},
    {GAMESTATE_NONET, "NONET", "CNoNetState", nullptr},
    {GAMESTATE_SELECT, "SELECT", nullptr, nullptr},
    {GAMESTATE_LOADING, "LOADING", "CLoadingState", nullptr},
    {GAMESTATE_NOCOMM, "NOCOMM", "CNoCommState", nullptr},
    {GAMESTATE_GAMEPLAY, "GAMEPLAY", "CGameplayState", nullptr},
    {GAMESTATE_DOWNLOAD, "DOWNLOAD", nullptr, nullptr},
    {GAMESTATE_QUIT, "QUIT", "CQuitState", nullptr},
    {GAMESTATE_MODE, "MODE", "CModeState", nullptr},
    {GAMESTATE_POPUPTIP, "POPUPTIP", "CPopupTipState", nullptr},
    {GAMESTATE_USERNAME, "USERNAME", "CUserNameState", nullptr},
    {GAMESTATE_USERLIST, "USERLIST", "CUserListState", nullptr},
    {GAMESTATE_JOIN, "JOIN", nullptr, nullptr},
    {GAMESTATE_TELLFRIEND, "TELLFRIEND", "CTellFriendState", nullptr},
    {GAMESTATE_WORKINGTELLAFRIEND, "WORKINGTELLAFRIEND", "CWorkingTellAFriendState", nullptr},
    {GAMESTATE_GLOBE, "GLOBE", "CGlobeState", nullptr},
    {GAMESTATE_ENDLESS, "ENDLESS", "CEndlessState", nullptr},
    {GAMESTATE_MAIL, "MAIL", "CMailState", nullptr},
};

StateEntry* FindState(DWORD dwID) {
  for (StateEntry& e : s_aryStates)
    if (e.dwID == dwID) return &e;
  return nullptr;
}

}  // namespace

BOOL CStateMgr::SetState(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  return CZepGameStateMgr::SetState(dwID, nParam, pParam, dwFlags);
}

CZepGameState* CStateMgr::CreateGameState(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  if (!pEntry || !pEntry->pClass) {
    Utils_LogTrace("CStateMgr::CreateGameState() - No state class for id %u (%s)\n", (unsigned)dwID,
                   GetStateName(dwID));
    return nullptr;
  }
  if (!pEntry->pMaker) {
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

const char* CStateMgr::GetStateClassName(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  return pEntry ? pEntry->pClass : nullptr;
}

bool CStateMgr::SetStateMaker(DWORD dwID, StateMakerFn pMaker) {
  StateEntry* pEntry = FindState(dwID);
  if (!pEntry || !pEntry->pClass) return false;
  pEntry->pMaker = pMaker;
  return true;
}

bool CStateMgr::HasStateClass(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  return pEntry && pEntry->pClass;
}
