#include "game/play/PlayRegister.h"

#include "game/app/StateMgr.h"
#include "game/play/PlayState.h"

namespace {

CZepGameState* MakePlayState() { return new CPlayState; }

}  // namespace

void PlayState_Register() { CStateMgr::SetStateMaker(GAMESTATE_PLAY, MakePlayState); }

void PlayState_Unregister() { CStateMgr::SetStateMaker(GAMESTATE_PLAY, nullptr); }

bool PlayState_Exist() { return g_pPlayState != nullptr; }

void PlayState_TermLive() {
  if (g_pPlayState) g_pPlayState->Term();
}

BOOL PlayState_OnScreenChange(CZepGameState* pState) {
  CPlayState* pPlay = dynamic_cast<CPlayState*>(pState);
  return pPlay ? pPlay->OnScreenChange() : 0;
}

bool PlayState_IsLeftClick() { return g_bLeftClick; }
bool PlayState_IsRightClick() { return g_bRightClick; }
bool PlayState_IsKeyDown() { return g_bKeyDown; }
bool PlayState_IsGuiButtonClick() { return g_bGuiButtonClick; }
int PlayState_GetPlaySubState() { return g_nPlaySubState; }
