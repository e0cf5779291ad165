#include "game/screens/Screens.h"

#include <initializer_list>

#include "game/app/Logics.h"
#include "game/app/StateMgr.h"
#include "game/screens/LoadingState.h"
#include "game/screens/Logo2State.h"
#include "game/screens/LogoLogics.h"
#include "game/screens/LogoState.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/TitleState.h"

namespace {

CZepGameState* MakeLogoState() { return new CLogoState; }
CZepGameState* MakeLogo2State() { return new CLogo2State; }
CZepGameState* MakeLoadingState() { return new CLoadingState; }
CZepGameState* MakeMessageBoxState() { return new CMessageBoxState; }

}  // namespace

void Screens_Register() {
  CStateMgr::SetStateMaker(GAMESTATE_LOGO, MakeLogoState);
  CStateMgr::SetStateMaker(GAMESTATE_LOGO2, MakeLogo2State);
  CStateMgr::SetStateMaker(GAMESTATE_LOADING, MakeLoadingState);
  CStateMgr::SetStateMaker(GAMESTATE_MESSAGEBOX, MakeMessageBoxState);
  Logics_SetFunction("LogoBallLogic", LogoBallLogic);
  Logics_SetFunction("LogoStarLogic", LogoStarLogic);
  Logics_SetFunction("LogoUrlLogic", LogoUrlLogic);
  Title_Register();
}

void Screens_Unregister() {
  for (DWORD id : {GAMESTATE_LOGO, GAMESTATE_LOGO2, GAMESTATE_LOADING, GAMESTATE_MESSAGEBOX}) CStateMgr::SetStateMaker(id, nullptr);
  for (const char* sName : {"LogoBallLogic", "LogoStarLogic", "LogoUrlLogic"}) Logics_SetFunction(sName, nullptr);
  Title_Unregister();
}
