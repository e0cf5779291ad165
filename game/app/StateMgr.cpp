#include "game/app/StateMgr.h"

#include <cstddef>

namespace {

struct StateEntry {
  DWORD dwID;
  const char* pName;
  bool bHasClass;
  CStateMgr::StateMakerFn pMaker;
};

StateEntry s_aryStates[] = {
    {GAMESTATE_LOGO, "LOGO", true, nullptr},
    {GAMESTATE_LOGO2, "LOGO2", true, nullptr},
    {GAMESTATE_TITLE, "TITLE", true, nullptr},
    {GAMESTATE_PLAY, "PLAY", true, nullptr},
    {GAMESTATE_MESSAGEBOX, "MESSAGEBOX", true, nullptr},
    {GAMESTATE_MENU, "MENU", true, nullptr},
    {GAMESTATE_OPTIONS, "OPTIONS", true, nullptr},
    {GAMESTATE_SCORENAME, "SCORENAME", true, nullptr},
    {GAMESTATE_SCORES, "SCORES", true, nullptr},
    {GAMESTATE_EMAILCAPTURE, "EMAILCAPTURE", true, nullptr},
    {GAMESTATE_NETCHECK, "NETCHECK", true, nullptr},
    {GAMESTATE_NONET, "NONET", true, nullptr},
    {GAMESTATE_SELECT, "SELECT", false, nullptr},
    {GAMESTATE_LOADING, "LOADING", true, nullptr},
    {GAMESTATE_NOCOMM, "NOCOMM", true, nullptr},
    {GAMESTATE_GAMEPLAY, "GAMEPLAY", true, nullptr},
    {GAMESTATE_DOWNLOAD, "DOWNLOAD", false, nullptr},
    {GAMESTATE_QUIT, "QUIT", true, nullptr},
    {GAMESTATE_MODE, "MODE", true, nullptr},
    {GAMESTATE_POPUPTIP, "POPUPTIP", true, nullptr},
    {GAMESTATE_USERNAME, "USERNAME", true, nullptr},
    {GAMESTATE_USERLIST, "USERLIST", true, nullptr},
    {GAMESTATE_JOIN, "JOIN", false, nullptr},
    {GAMESTATE_TELLFRIEND, "TELLFRIEND", true, nullptr},
    {GAMESTATE_WORKINGTELLAFRIEND, "WORKINGTELLAFRIEND", true, nullptr},
    {GAMESTATE_GLOBE, "GLOBE", true, nullptr},
    {GAMESTATE_ENDLESS, "ENDLESS", true, nullptr},
    {GAMESTATE_MAIL, "MAIL", true, nullptr},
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
  if (!pEntry || !pEntry->bHasClass || !pEntry->pMaker) return nullptr;
  return pEntry->pMaker();
}

const char* CStateMgr::GetStateName(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  return pEntry ? pEntry->pName : "Unknown";
}

bool CStateMgr::SetStateMaker(DWORD dwID, StateMakerFn pMaker) {
  StateEntry* pEntry = FindState(dwID);
  if (!pEntry || !pEntry->bHasClass) return false;
  pEntry->pMaker = pMaker;
  return true;
}

bool CStateMgr::HasStateClass(DWORD dwID) {
  StateEntry* pEntry = FindState(dwID);
  return pEntry && pEntry->bHasClass;
}
