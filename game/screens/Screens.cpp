/*
 * Registers every built-in screen with the rest of the game: each state id gets a maker in
 * CStateMgr's table, and each sprite logic is bound to its name with Logics_SetFunction. The
 * title, title town and casual boxes register themselves. Screens_Unregister undoes the same
 * groups by setting each maker and logic back to nullptr. It uses the two lists in the anonymous
 * namespace, so those lists must name exactly what Screens_Register installs. The score-name hook
 * is installed on registering and is cleared only if it still points at this file's function.
 */
#include "game/screens/Screens.h"

#include <initializer_list>

#include "game/app/HighScoreMgr.h"
#include "game/app/Logics.h"
#include "game/app/StateMgr.h"
#include "game/screens/GameplayState.h"
#include "game/screens/GlobeLogics.h"
#include "game/screens/GlobeState.h"
#include "game/screens/LoadingState.h"
#include "game/screens/Logo2State.h"
#include "game/screens/LogoLogics.h"
#include "game/screens/LogoState.h"
#include "game/screens/MenuState.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/QuitState.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoresState.h"
#include "game/screens/UserNameState.h"
#include "game/screens/TitleState.h"
#include "game/screens/TitleTown.h"
#include "game/screens/CasualBoxes.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/AddEmailState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/TellFriendState.h"
#include "game/screens/WorkingTellAFriendState.h"

namespace {

// Each maker returns a new object of its screen's class; the state manager calls it through the
// table filled in below.
CZepGameState* MakeLogoState() { return new CLogoState; }
CZepGameState* MakeLogo2State() { return new CLogo2State; }
CZepGameState* MakeLoadingState() { return new CLoadingState; }
CZepGameState* MakeMessageBoxState() { return new CMessageBoxState; }
CZepGameState* MakeMenuState() { return new CMenuState; }
CZepGameState* MakeQuitState() { return new CQuitState; }
CZepGameState* MakeOptionsState() { return new COptionsState; }
CZepGameState* MakeGameplayState() { return new CGameplayState; }
CZepGameState* MakeUserNameState() { return new CUserNameState; }
CZepGameState* MakeGlobeState() { return new CGlobeState; }
CZepGameState* MakeNetCheckState() { return new CNetCheckState; }
CZepGameState* MakeNoNetState() { return new CNoNetState; }
CZepGameState* MakeNoCommState() { return new CNoCommState; }
CZepGameState* MakeTellFriendState() { return new CTellFriendState; }
CZepGameState* MakeWorkingTellAFriendState() { return new CWorkingTellAFriendState; }
CZepGameState* MakeEmailCaptureState() { return new CEmailCaptureState; }
// Lists the net box states in the order Screens_Register installs them. Screens_Unregister clears
// the makers from this list only, so a new net box state added above must be added here too or it
// stays registered.
const DWORD s_aryNetBoxStates[] = {GAMESTATE_NETCHECK, GAMESTATE_NONET, GAMESTATE_NOCOMM, GAMESTATE_TELLFRIEND,
                                   GAMESTATE_WORKINGTELLAFRIEND, GAMESTATE_EMAILCAPTURE};
CZepGameState* MakeScoreNameState() { return new CScoreNameState; }
CZepGameState* MakeScoresState() { return new CScoresState; }
// Hook for code that wants the score-name screen: it always pushes it with darkening on and always
// reports success.
bool PushScoreNameScreen() {
  CScoreNameState::Do(true);
  return true;
}

CZepGameState* MakeAddEmailState() { return new CAddEmailState; }

// Must hold the same names as the six Globe logics registered in Screens_Register, because
// Screens_Unregister clears the Globe logics from this list and not one by one.
const char* const s_aryGlobeLogicNames[] = {"GlobeButtonGlowLogic", "GlobeCityNameIntroLogic", "GlobeGiftLogic",
                                            "GlobeAwardLogic",      "GlobeTrophyLogic",        "GlobeCloudLogic"};

}  // namespace

void Screens_Register() {
  CStateMgr::SetStateMaker(GAMESTATE_LOGO, MakeLogoState);
  CStateMgr::SetStateMaker(GAMESTATE_LOGO2, MakeLogo2State);
  CStateMgr::SetStateMaker(GAMESTATE_LOADING, MakeLoadingState);
  CStateMgr::SetStateMaker(GAMESTATE_MESSAGEBOX, MakeMessageBoxState);
  CStateMgr::SetStateMaker(GAMESTATE_MENU, MakeMenuState);
  CStateMgr::SetStateMaker(GAMESTATE_QUIT, MakeQuitState);
  CStateMgr::SetStateMaker(GAMESTATE_OPTIONS, MakeOptionsState);
  CStateMgr::SetStateMaker(GAMESTATE_GAMEPLAY, MakeGameplayState);
  CStateMgr::SetStateMaker(GAMESTATE_USERNAME, MakeUserNameState);
  // The logo logics are bound by name, so these strings must match the names the sprites' logic
  // fields use.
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
  // The title, the title town and the casual boxes register their own states and logics; their
  // unregister calls come in the same order below.
  Title_Register();
  TitleTown_Register();
  CasualBoxes_Register();
  CStateMgr::SetStateMaker(GAMESTATE_NETCHECK, MakeNetCheckState);
  CStateMgr::SetStateMaker(GAMESTATE_NONET, MakeNoNetState);
  CStateMgr::SetStateMaker(GAMESTATE_NOCOMM, MakeNoCommState);
  CStateMgr::SetStateMaker(GAMESTATE_TELLFRIEND, MakeTellFriendState);
  CStateMgr::SetStateMaker(GAMESTATE_WORKINGTELLAFRIEND, MakeWorkingTellAFriendState);
  CStateMgr::SetStateMaker(GAMESTATE_EMAILCAPTURE, MakeEmailCaptureState);
  CStateMgr::SetStateMaker(GAMESTATE_SCORENAME, MakeScoreNameState);
  CStateMgr::SetStateMaker(GAMESTATE_SCORES, MakeScoresState);
  // Installs the hook that lets other code push the score-name screen without including its
  // header.
  g_pfnPushScoreNameScreen = PushScoreNameScreen;
  CStateMgr::SetStateMaker(GAMESTATE_ADDEMAIL, MakeAddEmailState);
}

void Screens_Unregister() {
  // Clears the makers of the nine screens registered first in Screens_Register; a screen added to
  // that group needs its id here as well.
  for (DWORD id : {GAMESTATE_LOGO, GAMESTATE_LOGO2, GAMESTATE_LOADING, GAMESTATE_MESSAGEBOX, GAMESTATE_MENU,
                    GAMESTATE_QUIT, GAMESTATE_OPTIONS, GAMESTATE_GAMEPLAY,
                    GAMESTATE_USERNAME})
    CStateMgr::SetStateMaker(id, nullptr);
  // The three logo logics are cleared by name here, not from a list, so these names must match
  // those registered above.
  for (const char* sName : {"LogoBallLogic", "LogoStarLogic", "LogoUrlLogic"}) Logics_SetFunction(sName, nullptr);
  CStateMgr::SetStateMaker(GAMESTATE_GLOBE, nullptr);
  for (const char* sName : s_aryGlobeLogicNames) Logics_SetFunction(sName, nullptr);
  Title_Unregister();
  TitleTown_Unregister();
  CasualBoxes_Unregister();
  for (DWORD id : s_aryNetBoxStates) CStateMgr::SetStateMaker(id, nullptr);
  CStateMgr::SetStateMaker(GAMESTATE_SCORENAME, nullptr);
  CStateMgr::SetStateMaker(GAMESTATE_SCORES, nullptr);
  // The hook is cleared only while it is still this file's function, so a hook installed by other
  // code after registering is left in place.
  if (g_pfnPushScoreNameScreen == PushScoreNameScreen) g_pfnPushScoreNameScreen = nullptr;
  CStateMgr::SetStateMaker(GAMESTATE_ADDEMAIL, nullptr);
}
