/*
 * Maps each bottom-bar cue to a named sound played through the sim sound helpers. All four
 * resource-done cues share GAME_BAR_RESGETDONE. Each purchase loop has a start and a stop that
 * look up their sound by name on every call and hand it to StartResLoop or StopResLoop. A loop is
 * therefore stopped through the same name it was started with.
 */
#include "game/sim/BarSounds.h"

#include "engine/core/Sound.h"
#include "game/sim/SimSounds.h"

int BarSounds_DefaultResGetDone() { return SimSounds_PlaySound("GAME_BAR_RESGETDONE"); }
int BarSounds_WorkerResGetDone() { return BarSounds_DefaultResGetDone(); }
int BarSounds_MaterialResGetDone() { return BarSounds_DefaultResGetDone(); }
int BarSounds_BlueprintResGetDone() { return BarSounds_DefaultResGetDone(); }
int BarSounds_MoneyResGetDone() { return BarSounds_DefaultResGetDone(); }
int BarSounds_GoalCheck() { return SimSounds_PlaySound("GAME_BAR_GOALCHECK"); }
int BarSounds_GoalUncheck() { return SimSounds_PlaySound("GAME_BAR_GOALUNCHECK"); }
int BarSounds_TabSlideUp() { return SimSounds_PlaySound("GAME_BAR_TABSLIDEUP"); }
int BarSounds_TabClick() { return SimSounds_PlaySound("GAME_BAR_TABCLICK"); }

bool BarSounds_StartResLoop(const char* sName) {
  CSound* pSound = SimSounds_GetSound(sName);
  if (!pSound) return false;
  // Playback is started before the fade is set, and only the fade's result is returned, so a
  // failed play is not reported.
  pSound->PlayBuf(0, 0, 0, 1);
  return pSound->FadeBufVolume(100, 500, 0) != 0;
}

bool BarSounds_StopResLoop(const char* sName, unsigned long dwMs) {
  CSound* pSound = SimSounds_GetSound(sName);
  if (!pSound) return false;
  // The last fade argument is 1 here and 0 in the start: this fade ends by stopping the sound.
  return pSound->FadeBufVolume(0, (DWORD)dwMs, 1) != 0;
}

// The loop sound names, each shared by one start and its stop.
static const char* const kTrainWorkers = "GAME_BAR_TRAININGWORKERS";
static const char* const kDeliverMaterials = "GAME_BAR_DELIVERINGMATERIALS";
static const char* const kDraftBlueprint = "GAME_BAR_DRAFTINGBLUEPRINT";
static const char* const kCollectRent = "GAME_BAR_COLLECTINGRENT";

bool BarSounds_StartTrainWorkersLoop() { return BarSounds_StartResLoop(kTrainWorkers); }
bool BarSounds_StopTrainWorkersLoop(unsigned long dwMs) { return BarSounds_StopResLoop(kTrainWorkers, dwMs); }
bool BarSounds_StartDeliverMaterialsLoop() { return BarSounds_StartResLoop(kDeliverMaterials); }
bool BarSounds_StopDeliverMaterialsLoop(unsigned long dwMs) { return BarSounds_StopResLoop(kDeliverMaterials, dwMs); }
bool BarSounds_StartDraftBlueprintLoop() { return BarSounds_StartResLoop(kDraftBlueprint); }
bool BarSounds_StopDraftBlueprintLoop(unsigned long dwMs) { return BarSounds_StopResLoop(kDraftBlueprint, dwMs); }
bool BarSounds_StartCollectRentLoop() { return BarSounds_StartResLoop(kCollectRent); }
bool BarSounds_StopCollectRentLoop(unsigned long dwMs) { return BarSounds_StopResLoop(kCollectRent, dwMs); }
