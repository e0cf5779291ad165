// The game's entry: the screens built in join the state table and the logic
// list, then everything happens in Game_Main (game/app).
#include "game/app/GameApp.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayRegister.h"
#include "game/screens/Screens.h"
#include "game/sim/PlotLogics.h"

int main() {
  Screens_Register();
  PlotLogics_Install();
  Bar_InstallLogics();
  Bar_RegisterPlayPart();
  PlayState_Register();
  return Game_Main();
}
