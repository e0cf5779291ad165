/*
 * Starts each sound cue through the engine's sound manager, which is reached through g_pTrov; with
 * no engine or no name, a cue answers 0 without calling anything. Most cues are one-line functions
 * made by two macros. They play at the master volume, either at the centre or at a fixed pan. The
 * other cues pick a name, clamp or scale a volume, or set a fade on the sound object before or
 * after starting it. Every percent volume goes through one scaling helper onto the master or music
 * volume.
 */
#include "game/app/Sounds.h"

#include <cstdio>

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "lib/std/ZepRand.h"

namespace {

// Fixed pan of the bubble and person cues, towards the right on the -100..100 scale.
const int kPanPeople = 80;
// Fixed pan of the money cue, towards the left.
const int kPanMoney = -80;

// Null while there is no engine, and then every cue answers 0.
CSoundMgr* SoundMgr() { return g_pTrov ? g_pTrov->GetSoundMgr() : nullptr; }

// Used where the sound object itself is changed around playing. It is null for a null name as well
// as for a sound that is not loaded.
CSound* FindSound(const char* sName) {
  CSoundMgr* pMgr = SoundMgr();
  return pMgr && sName ? pMgr->GetSound(sName) : nullptr;
}

// 1..100 onto 1..nTop; 0 while the top is 0.
int ScaleOnto(int nTop, int nVolume) { return nTop == 0 ? 0 : Utils_ScaleToRange(1, 100, 1, nTop, nVolume); }

}  // namespace

// With no manager or no name, answers 0 without calling the manager.
BOOL Sounds_PlaySound(const char* sName) {
  CSoundMgr* pMgr = SoundMgr();
  return pMgr && sName ? pMgr->PlaySound(sName) : 0;
}

BOOL Sounds_PlaySoundEx(const char* sName, int nVolume, int nPan) {
  CSoundMgr* pMgr = SoundMgr();
  return pMgr && sName ? pMgr->PlaySound(sName, nVolume, nPan, 0, 0) : 0;
}

BOOL Sounds_PlaySoundPan(const char* sName, int nPan) {
  // The volume is a 100 % cue scaled onto the master, which is the master volume itself, or 0
  // while the master is 0.
  return Sounds_PlaySoundEx(sName, Sounds_ScaleVolumeToMaster(100), nPan);
}

BOOL Sounds_PlayBaseSound(const char* sBaseName, int n) {
  if (!sBaseName) return 0;
  char sName[128];
  // snprintf cuts a longer name at 127 characters. For example, base "GAME_STARRATING" with n 3
  // gives "GAME_STARRATING3".
  snprintf(sName, sizeof(sName), "%s%i", sBaseName, n);
  return Sounds_PlaySound(sName);
}

BOOL Sounds_PlayRandomBaseSound(const char* sBaseName, int nCount) {
  if (nCount < 1) return 0;
  // A null base name also answers 0, because Sounds_PlayBaseSound refuses it after the draw.
  return Sounds_PlayBaseSound(sBaseName, Zep_GetRandom(1, nCount));
}

// Scales onto CSound's master volume, which is shared by every sound.
int Sounds_ScaleVolumeToMaster(int nVolume) { return ScaleOnto(CSound::s_nMasterVolume, nVolume); }

// The same scaling, but onto g_nMusicVolume instead of the master.
int Sounds_ScaleMusicVolumeToMaster(int nVolume) { return ScaleOnto(g_nMusicVolume, nVolume); }

// ---------------------------------------------------------------------------
// Plain cues: the sound at the master volume.

#define GW_PLAIN_CUE(fn, name) \
  BOOL fn() { return Sounds_PlaySound(name); }
// Pan cues play at the master volume with a fixed pan. Both macros are undefined after the list,
// so they do not reach code below it.
#define GW_PAN_CUE(fn, name, pan) \
  BOOL fn() { return Sounds_PlaySoundPan(name, pan); }

GW_PLAIN_CUE(Sounds_ButtonClick, "GAME_BUTTONCLICK")
GW_PLAIN_CUE(Sounds_BadClick, "GAME_BADCLICK")
GW_PLAIN_CUE(Sounds_DialogPopup, "GAME_DIALOGPOPUP")
GW_PLAIN_CUE(Sounds_GameplayTip, "GAME_GAMEPLAYTIP")
GW_PLAIN_CUE(Sounds_GameplayTipNext, "GAME_GAMEPLAYTIPNEXT")
GW_PLAIN_CUE(Sounds_GameplayTipPrev, "GAME_GAMEPLAYTIPPREV")
GW_PLAIN_CUE(Sounds_PopupTip, "GAME_POPUPTIP")
GW_PLAIN_CUE(Sounds_Bad, "GAME_BAD")
GW_PLAIN_CUE(Sounds_Good, "GAME_GOOD")
GW_PLAIN_CUE(Sounds_Tick, "GAME_TICK")
GW_PLAIN_CUE(Sounds_Cheat, "GAME_CHEAT")
GW_PLAIN_CUE(Sounds_NumberCounterTick, "GAME_NUMBERCOUNTERTICK")
GW_PLAIN_CUE(Sounds_GameOver, "GAME_GAMEOVER")
GW_PLAIN_CUE(Sounds_LevelEndSignSlideIn, "GAME_BONUSSIGNUP")
GW_PLAIN_CUE(Sounds_LevelEndSignSlideOut, "GAME_BONUSSIGNDOWN")
GW_PLAIN_CUE(Sounds_LevelEndSignSlideInStop, "GAME_LEVELENDSLIDEINSTOP")
GW_PLAIN_CUE(Sounds_LevelEndSignFadeOut, "GAME_LEVELENDSIGNFADEOUT")
GW_PLAIN_CUE(Sounds_LevelEndBonusSignZoomIn, "GAME_LEVELENDBONUSSIGNZOOMIN")
GW_PLAIN_CUE(Sounds_LevelEndBonusSignAward, "GAME_LEVELENDBONUSSIGNAWARD")
GW_PLAIN_CUE(Sounds_LevelEndFanfare, "GAME_LEVELENDFANFARE")
GW_PLAIN_CUE(Sounds_GameOverSignSlideIn, "GAME_GAMEOVERSLIDEIN")
GW_PLAIN_CUE(Sounds_GameOverSignSlideInStop, "GAME_GAMEOVERSLIDEINSTOP")
GW_PLAIN_CUE(Sounds_GameOverSignSlideOut, "GAME_GAMEOVERSLIDEOUT")
// The item is spelt this way in the archive.
GW_PLAIN_CUE(Sounds_GameOverSignFadeOut, "GAME_GAMEOVERFADEEOUT")
GW_PLAIN_CUE(Sounds_GameOverSignUp, "GAME_GAMEOVERSIGNUP")
GW_PLAIN_CUE(Sounds_GameOverSignDown, "GAME_GAMEOVERSIGNDOWN")
GW_PLAIN_CUE(Sounds_PopupTipSignSlideIn, "GAME_POPUPTIPSIGNSLIDEIN")
GW_PLAIN_CUE(Sounds_PopupTipSignSlideStop, "GAME_POPUPTIPSIGNSLIDESTOP")
GW_PLAIN_CUE(Sounds_PopupTipSignFadeOut, "GAME_POPUPTIPSIGNFADEOUT")
GW_PLAIN_CUE(Sounds_WorkingDialog, "GAME_WORKINGDIALOG")
GW_PLAIN_CUE(Sounds_RentCollect, "GAME_RENTCOLLECT")
GW_PLAIN_CUE(Sounds_LevelPass, "GAME_LEVELPASS")
GW_PLAIN_CUE(Sounds_LevelFail, "GAME_LEVELFAIL")
GW_PLAIN_CUE(Sounds_GoalRevealed, "GAME_GOALREVEALED")
GW_PAN_CUE(Sounds_TextBubbleAppear, "GAME_BUBBLEAPPEAR", kPanPeople)
GW_PAN_CUE(Sounds_TextBubbleLeave, "GAME_BUBBLELEAVE", kPanPeople)
GW_PAN_CUE(Sounds_TextBubbleDismiss, "GAME_BUBBLEDISMISS", kPanPeople)
GW_PAN_CUE(Sounds_PersonAppear, "GAME_PERSONAPPEAR", kPanPeople)
GW_PAN_CUE(Sounds_PersonLeave, "GAME_PERSONLEAVE", kPanPeople)
GW_PLAIN_CUE(Sounds_BadBarButtonClick, "GAME_BADBARBUTTONCLICK")
GW_PLAIN_CUE(Sounds_SignFallStart, "GAME_SIGNFALLSTART")
GW_PLAIN_CUE(Sounds_SignFall, "GAME_SIGNFALL")
GW_PLAIN_CUE(Sounds_SignDock, "GAME_SIGNDOCK")
GW_PLAIN_CUE(Sounds_SignConfettiAppear, "GAME_SIGNCONFETTIAPPEAR")
GW_PLAIN_CUE(Sounds_SignStarBurstLaunch, "GAME_STARBURSTLAUNCH")
GW_PLAIN_CUE(Sounds_GlobeButtonAppear, "GAME_GLOBEBUTTONAPPEAR")
GW_PLAIN_CUE(Sounds_GlobeCityNameAppear, "GAME_GLOBECITYNAMEAPPEAR")
GW_PLAIN_CUE(Sounds_GlobeGiftAppear, "GAME_GLOBEGIFTAPPEAR")
GW_PLAIN_CUE(Sounds_GlobeAwardAppear, "GAME_GLOBEAWARDAPPEAR")
GW_PLAIN_CUE(Sounds_GlobeTrophyAppear, "GAME_GLOBETROPHYAPPEAR")
GW_PLAIN_CUE(Sounds_GlobeApplause, "GAME_GLOBEAPPLAUSE")
GW_PLAIN_CUE(Sounds_TitleHouseStart, "TITLE_HOUSESTART")
GW_PLAIN_CUE(Sounds_TitleHouseRise, "TITLE_HOUSERISE")
GW_PLAIN_CUE(Sounds_TitleHouseStop, "TITLE_HOUSESTOP")
GW_PLAIN_CUE(Sounds_TitleIntro, "TITLE_INTRO")
GW_PLAIN_CUE(Sounds_JobDriveStart, "GAME_JOBDRIVESTART")
GW_PLAIN_CUE(Sounds_JobWorkerArrive, "GAME_JOBWORKERARRIVE")
GW_PAN_CUE(Sounds_MoneyAdd, "GAME_MONEYADD", kPanMoney)
GW_PLAIN_CUE(Sounds_TitleJobWorkerArrive, "TITLE_JOBWORKERARRIVE")
GW_PLAIN_CUE(Sounds_StarRated, "GAME_STARRATED")

#undef GW_PLAIN_CUE
#undef GW_PAN_CUE

// ---------------------------------------------------------------------------
// Cues with a choice or an effect

BOOL Sounds_LevelEndSignDismiss(BOOL bWithStars) {
  // The choice is made only by the flag: any nonzero value picks the "WITHSTARS" sound.
  return Sounds_PlaySound(bWithStars ? "GAME_LEVELENDSIGNDISMISSWITHSTARS" : "GAME_LEVELENDSIGNDISMISS");
}

BOOL Sounds_TickTock(int nVolume) {
  const int nMaster = CSound::s_nMasterVolume;
  // The volume is clamped, not scaled. With a master of 80, a request of 150 plays at 80 and a
  // request of -5 plays at 0.
  if (nVolume < 0) nVolume = 0;
  if (nVolume > nMaster) nVolume = nMaster;
  CSound* pSound = FindSound("GAME_TICTOC");
  // A sound that is not loaded answers 0 before its no-replay time is touched.
  if (!pSound) return 0;
  // The no-replay time is cleared on every call, so ticks in quick succession each start a voice
  // instead of being refused.
  pSound->SetNoReplayTime(0);
  return Sounds_PlaySoundEx("GAME_TICTOC", nVolume, 0);
}

BOOL Sounds_GoalsCompleted(bool bFade) {
  // Without the fade, this is a plain cue with the usual replay rules.
  if (!bFade) return Sounds_PlaySound("GAME_GOALSCOMPLETED");
  CSound* pSound = FindSound("GAME_GOALSCOMPLETED");
  // A loop that is already playing is left alone and answers 0, so repeated calls never restart it
  // or reset its fade.
  if (!pSound || pSound->IsBufPlaying()) return 0;
  const int nTarget = Sounds_ScaleVolumeToMaster(100);
  // The loop starts first and the fade to the target is then set on the same buffer. The answer is
  // the start's result, and the fade is requested either way.
  const BOOL bStarted = pSound->PlayBuf(0, 0, 0, 1);
  pSound->FadeBufVolume(nTarget, 2000, 0);
  return bStarted;
}

BOOL Sounds_SignBounce(int n) {
  // n 0 plays at 100 % and n 4 at 30 % of the master scale. Any n above 4 plays nothing and
  // answers 0.
  if (n > 4) return 0;
  return Sounds_PlaySoundEx("GAME_SIGNBOUNCE", Sounds_ScaleVolumeToMaster(Utils_ScaleToRange(0, 4, 100, 30, n)), 0);
}

BOOL Sounds_SignRatingsAppear() {
  // The confetti fade is only started, not waited for, and is skipped when that sound is not
  // loaded. The ratings sound plays either way.
  if (CSound* pConfetti = FindSound("GAME_SIGNCONFETTIAPPEAR")) pConfetti->FadeBufVolume(0, 333, 1);
  return Sounds_PlaySound("GAME_SIGNRATINGSAPPEAR");
}

BOOL Sounds_StarRating(int n) { return Sounds_PlayBaseSound("GAME_STARRATING", n); }

BOOL Sounds_AppealFlowLand(int nDelta) {
  // The sign alone picks the sound; the size of the change does not matter.
  if (nDelta > 0) return Sounds_PlaySound("GAME_APPEALFLOWPOS");
  if (nDelta < 0) return Sounds_PlaySound("GAME_APPEALFLOWNEG");
  return 0;
}
