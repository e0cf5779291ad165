// The bottom bar's sound cues. One-shot cues play their sound once as a new
// voice at the master volume, centre pan. The purchase loops play while the
// player waits for workers, materials or a blueprint: a start fades the
// sound's main buffer in from 0 to 100 over 500 ms, looping (restarting it
// when it was playing); a stop fades it to 0 over the given time and stops
// it at the end. While sound is switched off they do nothing.
#pragma once

int BarSounds_DefaultResGetDone();
int BarSounds_WorkerResGetDone();
int BarSounds_MaterialResGetDone();
int BarSounds_BlueprintResGetDone();
int BarSounds_MoneyResGetDone();
int BarSounds_GoalCheck();
int BarSounds_GoalUncheck();
int BarSounds_TabSlideUp();
int BarSounds_TabClick();

// False when the sound does not exist; else the fade's answer.
bool BarSounds_StartResLoop(const char* sName);
bool BarSounds_StopResLoop(const char* sName, unsigned long dwMs);

bool BarSounds_StartTrainWorkersLoop();
bool BarSounds_StopTrainWorkersLoop(unsigned long dwMs);
bool BarSounds_StartDeliverMaterialsLoop();
bool BarSounds_StopDeliverMaterialsLoop(unsigned long dwMs);
bool BarSounds_StartDraftBlueprintLoop();
bool BarSounds_StopDraftBlueprintLoop(unsigned long dwMs);
bool BarSounds_StartCollectRentLoop();
bool BarSounds_StopCollectRentLoop(unsigned long dwMs);
