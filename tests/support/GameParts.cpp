/*
 * Puts the game's own play parts into the play harness's globals in place of its recorders. The
 * constructor registers the sprite logics and bar menus, adding the sign and screen logics only
 * for kSignsEventsScreens. Install() empties the play-part slots, then installs the hints, bar and
 * goals, plus the signs and events for the fuller set. The destructor ends play first, then takes
 * the parts out in roughly the reverse order.
 */
#include "tests/support/GameParts.h"

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/TipLinks.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuMgr.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayGoals.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayParts.h"
#include "game/play/PlaySigns.h"
#include "game/screens/Screens.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalLinks.h"

namespace gwtest {

GameParts::GameParts(Set nSet) : m_nSet(nSet) {
  if (m_nSet == kSignsEventsScreens) {
    Screens_Register();
    SignLogics_Register();
  }
  GoalLogics_Install();
  PersonLogics_Register();
  TipArrowLogic_Register();
  Bar_InstallLogics();
  BarMenuBuilding_Register();
  BarMenuOffer_Register();
  BarMenu_RegisterPlotMenus();
  BarMenuRes_Register();
}

void GameParts::Install() {
  // The harness's recorders leave these slots before the game's own parts are installed.
  g_PlayParts.pMayor = g_PlayParts.pWorker = nullptr;
  g_PlayParts.pTips = nullptr;
  g_PlayParts.pBar = nullptr;
  g_PlayParts.pGoals = nullptr;
  g_pGoalLinks = nullptr;
  if (m_nSet == kSignsEventsScreens) {
    g_PlayParts.pEvents = nullptr;
    g_PlayParts.pSigns = nullptr;
    PlaySigns_Install();
  }
  PlayHints_Install();
  Bar_RegisterPlayPart();
  PlayGoals_Install();
  if (m_nSet == kSignsEventsScreens) Events_RegisterPlayPart();
  // The bar posts its deferred menus to the game's window.
  m_hOldWnd = g_hWnd;
  // The address of m_nWnd serves as a window handle for the posted menus; the old handle is kept
  // so the destructor can restore it.
  g_hWnd = HWND(&m_nWnd);
}

GameParts::~GameParts() {
  // Play ends while every part is still installed.
  g_StateMgr.Term();
  g_hWnd = m_hOldWnd;
  if (m_nSet == kSignsEventsScreens) {
    Events_UnregisterPlayPart();
    PlaySigns_Uninstall();
  }
  PlayHints_Uninstall();
  Bar_UnregisterPlayPart();
  // Bar menus have no unregister call, so the maker for every type from 1 to BARMENU_NUM_TYPES is
  // cleared.
  for (int n = 1; n <= BARMENU_NUM_TYPES; n++) BarMenu_SetMaker(n, nullptr);
  g_pGoalLinks = nullptr;
  g_PlayParts.pGoals = nullptr;
  TipArrowLogic_Unregister();
  PersonLogics_Unregister();
  if (m_nSet == kSignsEventsScreens) {
    SignLogics_Unregister();
    Screens_Unregister();
  }
}

}  // namespace gwtest
