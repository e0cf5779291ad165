// The screens built into this program: their states join the state table
// and their sprite logics the game's list of named logics. Called once
// before the game starts (the logics are registered with the engine during
// start-up); Screens_Unregister takes them out again (tests).
#pragma once

void Screens_Register();
void Screens_Unregister();
