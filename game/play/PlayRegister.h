// The play screen's place in the program: its state (4) joins the state
// table, and the functions behind the game's links to the play screen
// (the game manager's shutdown, the screen switch, the sprite logics'
// view of the input flags and the sub-state).
#pragma once

#include "platform/WinTypes.h"

class CZepGameState;

// Called once before the game starts: also installs the play screen's
// town, plot and map links (PlayTownLinks.h) where none is installed.
// PlayState_Unregister takes it all out again (tests).
void PlayState_Register();
void PlayState_Unregister();
// The levels' ambient tracks are drawn without repeats for the life of the
// program; a test that stands for a new run of it starts the draw afresh.
void PlayState_RestartAmbienceDraw();

// CGameLinks::ExistPlayState and TermPlayState: whether a play state is
// live, and ending it when the state manager has already let it go.
bool PlayState_Exist();
void PlayState_TermLive();
// CFrameLinks::PlayStateOnScreenChange: the play state's own rebuild after
// a window/full-screen switch.
BOOL PlayState_OnScreenChange(CZepGameState* pState);
// CLogicLinks: the one-frame input flags and the play sub-state.
bool PlayState_IsLeftClick();
bool PlayState_IsRightClick();
bool PlayState_IsKeyDown();
bool PlayState_IsGuiButtonClick();
int PlayState_GetPlaySubState();
