// The lessons of the first three campaign levels, run by the tip manager in
// place of a level's hints while the tutorial is on (and their reminders
// once it is over), and the hints of the later levels and of casual play.
// Each lesson step has the mayor say what to do, points at the control with
// a tip arrow, lets only that control work and waits for the player to use
// it. A lesson's position is held in the tip manager's level counters, so a
// saved game resumes it at the same step.
#pragma once

class CTipMgr;

// Levels 1, 2 and 3: the lesson, then its reminders; whether a step or a
// hint started this frame.
bool Tutorial_UpdateLevel(CTipMgr& mgr, int nLevel);
// Cuts the lesson of the current tutorial level short (the skip button):
// the next frame ends it with all input on, and the mayor says so. False
// off a tutorial level or once the lesson is over.
bool Tutorial_SkipInstructions(CTipMgr& mgr);

// What the lesson holds on the screen, kept in level counters of its own
// as the game is saved (so the saved game carries it): the marks it put on
// the open menu's buttons and its arrows. Restore puts them back on a continued
// game, once its bar menu is made. Both do nothing off the tutorial levels.
void Tutorial_KeepLessonState(CTipMgr& mgr);
void Tutorial_RestoreLessonState(CTipMgr& mgr);

// The hints of levels 4 to 10 and 16 (the last always answers false) and of
// casual play.
bool LevelHints_Update(CTipMgr& mgr, int nLevel);
bool LevelHints_UpdateEndless(CTipMgr& mgr);
