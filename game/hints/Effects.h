// The named logics of the sprite effects in this folder (exploding pieces,
// firework balls, the game-over sign) join the game's list of logics.
// Called before start-up registers the logics with the engine;
// Effects_Unregister takes them out again (tests).
#pragma once

void Effects_Register();
void Effects_Unregister();
