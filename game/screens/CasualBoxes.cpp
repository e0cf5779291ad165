/*
 * Installs a maker function for each of three state ids in the state manager's table. Each maker
 * allocates a fresh state with new whenever it is called.
 */
#include "game/screens/CasualBoxes.h"

#include <initializer_list>

#include "game/app/StateMgr.h"
#include "game/screens/EndlessState.h"
#include "game/screens/ModeState.h"
#include "game/screens/UserListState.h"

namespace {

CZepGameState* MakeModeState() { return new CModeState; }
CZepGameState* MakeUserListState() { return new CUserListState; }
CZepGameState* MakeEndlessState() { return new CEndlessState; }

}  // namespace

void CasualBoxes_Register() {
  CStateMgr::SetStateMaker(GAMESTATE_MODE, MakeModeState);
  CStateMgr::SetStateMaker(GAMESTATE_USERLIST, MakeUserListState);
  CStateMgr::SetStateMaker(GAMESTATE_ENDLESS, MakeEndlessState);
}

void CasualBoxes_Unregister() {
  // Setting a null maker takes each of the same three ids back out of the table.
  for (DWORD dwID : {GAMESTATE_MODE, GAMESTATE_USERLIST, GAMESTATE_ENDLESS}) CStateMgr::SetStateMaker(dwID, nullptr);
}
