// The game's entry: the screens built in join the state table and the logic
// list, then everything happens in Game_Main (game/app).
#include "game/app/GameApp.h"
#include "game/hints/PersonLogics.h"
#include "game/screens/Screens.h"

int main() {
  Screens_Register();
  PersonLogics_Register();
  return Game_Main();
}
