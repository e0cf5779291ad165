// The game's entry: the screens built in join the state table and the logic
// list, then everything happens in Game_Main (game/app).
#include "game/GameLinks.h"
#include "game/app/GameApp.h"
#include "game/hints/Effects.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/Spotlights.h"
#include "game/hints/TipMgr.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayRegister.h"
#include "game/play/TopBar.h"
#include "game/screens/PopupTipState.h"
#include "game/screens/MailState.h"
#include "game/screens/Screens.h"
#include "game/sim/GoalBase.h"
#include "game/sim/ModeMgr.h"
#include "game/sim/PlotLogics.h"

int main() {
  Screens_Register();
  PlotLogics_Install();
  PersonLogics_Register();
  TipArrowLogic_Register();
  GoalLogics_Install();
  Bar_InstallLogics();
  Bar_RegisterPlayPart();
  PlayState_Register();
  SignLogics_Register();
  GameLinks_Install();
  Events_RegisterPlayPart();
  TopBar_Install();
  BarMenuBuilding_Register();
  BarMenuOffer_Register();
  BarMenu_RegisterPlotMenus();
  BarMenuRes_Register();
  ModeLogics_Install();
  Effects_Register();
  PopupTip_Register();
  Mail_Register();
  SpotlightLogic_Register();
  return Game_Main();
}
