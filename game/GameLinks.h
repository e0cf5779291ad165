// The program's side of the links that the game manager, its frame and the
// generic sprite logics hold to the parts of the game in other folders
// (game/app/GameLinks.h, FrameLinks.h, LogicLinks.h). What is built in
// answers; what is not yet built answers "no" and says so once in the log.
#pragma once

// Installs the three link objects; called once before the game starts.
void GameLinks_Install();
