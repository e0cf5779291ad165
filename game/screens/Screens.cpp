#include "game/screens/Screens.h"

#include <initializer_list>

#include "game/app/Logics.h"
#include "game/app/StateMgr.h"
#include "game/screens/GlobeLogics.h"
#include "game/screens/GlobeState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/Logo2State.h"
#include "game/screens/LogoLogics.h"
#include "game/screens/LogoState.h"
#include "game/screens/MessageBoxState.h"

namespace {

CZepGameState* MakeLogoState() { return new CLogoState; }
CZepGameState* MakeLogo2State() { return new CLogo2State; }
CZepGameState* MakeLoadingState() { return new CLoadingState; }
CZepGameState* MakeMessageBoxState() { return new CMessageBoxState; }
CZepGameState* MakeGlobeState() { return new CGlobeState; }

const char* const s_aryGlobeLogicNames[] = {"GlobeButtonGlowLogic", "GlobeCityNameIntroLogic", "GlobeGiftLogic",
                                            "GlobeAwardLogic",      "GlobeTrophyLogic",        "GlobeCloudLogic"};

}  // namespace

void Screens_Register() {
  CStateMgr::SetStateMaker(GAMESTATE_LOGO, MakeLogoState);
  CStateMgr::SetStateMaker(GAMESTATE_LOGO2, MakeLogo2State);
  CStateMgr::SetStateMaker(GAMESTATE_LOADING, MakeLoadingState);
  CStateMgr::SetStateMaker(GAMESTATE_MESSAGEBOX, MakeMessageBoxState);
  Logics_SetFunction("LogoBallLogic", LogoBallLogic);
  Logics_SetFunction("LogoStarLogic", LogoStarLogic);
  Logics_SetFunction("LogoUrlLogic", LogoUrlLogic);
  CStateMgr::SetStateMaker(GAMESTATE_GLOBE, MakeGlobeState);
  Logics_SetFunction("GlobeButtonGlowLogic", GlobeButtonGlowLogic);
  Logics_SetFunction("GlobeCityNameIntroLogic", GlobeCityNameIntroLogic);
  Logics_SetFunction("GlobeGiftLogic", GlobeGiftLogic);
  Logics_SetFunction("GlobeAwardLogic", GlobeAwardLogic);
  Logics_SetFunction("GlobeTrophyLogic", GlobeTrophyLogic);
  Logics_SetFunction("GlobeCloudLogic", GlobeCloudLogic);
}

void Screens_Unregister() {
  for (DWORD id : {GAMESTATE_LOGO, GAMESTATE_LOGO2, GAMESTATE_LOADING, GAMESTATE_MESSAGEBOX}) CStateMgr::SetStateMaker(id, nullptr);
  for (const char* sName : {"LogoBallLogic", "LogoStarLogic", "LogoUrlLogic"}) Logics_SetFunction(sName, nullptr);
  CStateMgr::SetStateMaker(GAMESTATE_GLOBE, nullptr);
  for (const char* sName : s_aryGlobeLogicNames) Logics_SetFunction(sName, nullptr);
}
