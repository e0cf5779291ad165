// The people, their talk and the tips as parts of the play screen: the mayor
// (g_Person) and the foreman (g_Worker), the talk files (g_TalkMgr) and the
// tip manager (g_TipMgr), and the play screen's answers to the tips (the
// sub-state, the level timer, the screen's buttons, the bar and the goals).
#pragma once

// Installs each where none is installed yet.
void PlayHints_Install();
// Takes out again what PlayHints_Install put in (tests).
void PlayHints_Uninstall();
