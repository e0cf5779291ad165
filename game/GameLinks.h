// The program's side of the links that the game manager, its frame and the
// generic sprite logics hold to the parts of the game in other folders
// (game/app/GameLinks.h, FrameLinks.h, LogicLinks.h). Every part is built
// into the program, so every link answers here; the "no" answers with a log
// line belong to test programs that link only some folders.
#pragma once

// Installs the three link objects; called once before the game starts.
void GameLinks_Install();

// Wires the whole program: every screen and part built in joins the state
// table and the logic list, and the links are installed. Called once
// before Game_Main; the benchmark's game and the wired window tests call it
// the same way.
void Game_RegisterParts();
