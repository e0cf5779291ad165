// The registry of the game's named logics: every per-frame logic function of
// the game, registered with the engine under its own name at start-up, so
// that game code creates sprites by naming their logic. The order of the
// names is fixed: a logic's template id is its place in the list.
#pragma once

#include "engine/core/Logic.h"

class CTrov;

#define GAME_NUM_LOGICS 126

// Registers the 126 logics with the engine's logic manager in their order;
// nothing for a null engine or an engine without a logic manager. Returns
// the number registered.
int AddLogics(CTrov* pTrov);

// The name of logic i (0..125), or null.
const char* Logics_GetName(int i);
// The function registered for logic i, or null.
LOGICFUNC Logics_GetFunction(int i);
// Whether no function is installed for logic i: the program installs every
// one at start, so only a program that links part of the game (a test) has
// missing logics. Such a logic removes its sprite on its first call and logs
// the logic's name once.
bool Logics_IsMissing(int i);
// Installs the function of a named logic (the part of the game that owns it
// calls this before start-up registers the logics; null stands for missing
// again). False for a name not in the list.
bool Logics_SetFunction(const char* sName, LOGICFUNC pFunc);
