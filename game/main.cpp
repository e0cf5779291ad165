// The game's entry: everything happens in Game_Main (game/app).
#include "game/app/GameApp.h"

int main() { return Game_Main(); }
