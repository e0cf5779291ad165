// The game's sound cues: every sound effect of the screens starts through one
// of these functions, so that the name of each sound (an item loaded into the
// engine's sound manager under its state's prefix, "GAME_BUTTONCLICK",
// "TITLE_HOUSERISE") is written in one place.
//
// Volumes are percent 0..100, pans -100 (left) .. 100 (right). Every cue
// answers the sound manager: nonzero when a voice started, 0 when the sound
// is not loaded, the manager has no device, sound is off or the sound is
// still inside its no-replay time. Nothing is reported. Main thread only.
#pragma once

#include "platform/WinTypes.h"

// ---------------------------------------------------------------------------
// Base operations

// A voice at the master volume, centre pan, own rate, not looping.
BOOL Sounds_PlaySound(const char* sName);
BOOL Sounds_PlaySoundEx(const char* sName, int nVolume, int nPan);
// A voice at the master volume (scaled as a 100 % cue) and the pan.
BOOL Sounds_PlaySoundPan(const char* sName, int nPan);
// The sound named by the base name followed by n ("%s%i", at most 127
// characters).
BOOL Sounds_PlayBaseSound(const char* sBaseName, int n);
// The base sound followed by a number drawn from 1..nCount; nothing for a
// count below 1.
BOOL Sounds_PlayRandomBaseSound(const char* sBaseName, int nCount);

// A cue volume mapped onto the master volume M: 0 while M is 0; otherwise
// 1 at or below 1 %, M at or above 100 %, linear (truncated) in between.
int Sounds_ScaleVolumeToMaster(int nVolume);
// The same onto the music volume.
int Sounds_ScaleMusicVolumeToMaster(int nVolume);

// ---------------------------------------------------------------------------
// Cues

BOOL Sounds_ButtonClick();
BOOL Sounds_BadClick();
BOOL Sounds_DialogPopup();
BOOL Sounds_GameplayTip();
BOOL Sounds_GameplayTipNext();
BOOL Sounds_GameplayTipPrev();
BOOL Sounds_PopupTip();
BOOL Sounds_Bad();
BOOL Sounds_Good();
BOOL Sounds_Tick();
BOOL Sounds_Cheat();
BOOL Sounds_NumberCounterTick();
BOOL Sounds_GameOver();
BOOL Sounds_LevelEndSignSlideIn();
BOOL Sounds_LevelEndSignSlideOut();
BOOL Sounds_LevelEndSignSlideInStop();
BOOL Sounds_LevelEndSignFadeOut();
BOOL Sounds_LevelEndSignDismiss(BOOL bWithStars);
BOOL Sounds_LevelEndBonusSignZoomIn();
BOOL Sounds_LevelEndBonusSignAward();
BOOL Sounds_LevelEndFanfare();
BOOL Sounds_GameOverSignSlideIn();
BOOL Sounds_GameOverSignSlideInStop();
BOOL Sounds_GameOverSignSlideOut();
BOOL Sounds_GameOverSignFadeOut();
BOOL Sounds_GameOverSignUp();
BOOL Sounds_GameOverSignDown();
BOOL Sounds_PopupTipSignSlideIn();
BOOL Sounds_PopupTipSignSlideStop();
BOOL Sounds_PopupTipSignFadeOut();
// "GAME_TICTOC" at the volume kept within 0..master (not scaled); every
// call starts a voice (its no-replay time is set to 0).
BOOL Sounds_TickTock(int nVolume);
BOOL Sounds_WorkingDialog();
BOOL Sounds_RentCollect();
BOOL Sounds_LevelPass();
BOOL Sounds_LevelFail();
// With bFade the sound's main buffer loops, fading in from 0 to the master
// volume over 2 s; it starts only when it is not playing already.
BOOL Sounds_GoalsCompleted(bool bFade);
BOOL Sounds_GoalRevealed();
BOOL Sounds_TextBubbleAppear();
BOOL Sounds_TextBubbleLeave();
BOOL Sounds_TextBubbleDismiss();
BOOL Sounds_PersonAppear();
BOOL Sounds_PersonLeave();
BOOL Sounds_BadBarButtonClick();
BOOL Sounds_SignFallStart();
// Bounce n (from 0) of a falling sign: quieter each time, from 100 % to
// 30 % at the fifth; nothing after it.
BOOL Sounds_SignBounce(int n);
BOOL Sounds_SignFall();
BOOL Sounds_SignDock();
BOOL Sounds_SignConfettiAppear();
// Fades the confetti sound out over 333 ms, then plays the ratings sound.
BOOL Sounds_SignRatingsAppear();
BOOL Sounds_SignStarBurstLaunch();
BOOL Sounds_GlobeButtonAppear();
BOOL Sounds_GlobeCityNameAppear();
BOOL Sounds_GlobeGiftAppear();
BOOL Sounds_GlobeAwardAppear();
BOOL Sounds_GlobeTrophyAppear();
BOOL Sounds_GlobeApplause();
BOOL Sounds_TitleHouseStart();
BOOL Sounds_TitleHouseRise();
BOOL Sounds_TitleHouseStop();
BOOL Sounds_TitleIntro();
BOOL Sounds_JobDriveStart();
BOOL Sounds_JobWorkerArrive();
BOOL Sounds_MoneyAdd();
BOOL Sounds_TitleJobWorkerArrive();
// "GAME_STARRATING" followed by n.
BOOL Sounds_StarRating(int n);
BOOL Sounds_StarRated();
// Up for a positive change, down for a negative one, nothing for 0.
BOOL Sounds_AppealFlowLand(int nDelta);
