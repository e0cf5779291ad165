// The game's entry: the screens and parts built in join the state table and
// the logic list, then everything happens in Game_Main (game/app).
#include "game/GameLinks.h"
#include "game/app/GameApp.h"

int main() {
  Game_RegisterParts();
  return Game_Main();
}
