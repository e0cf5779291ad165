// The game's entry: the screens built in join the state table and the logic
// list, then everything happens in Game_Main (game/app).
#include "game/GameLinks.h"
#include "game/app/GameApp.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/TipMgr.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayRegister.h"
#include "game/screens/Screens.h"
#include "game/sim/GoalBase.h"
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
  GameLinks_Install();
  Events_RegisterPlayPart();
  return Game_Main();
}
