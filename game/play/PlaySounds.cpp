/*
 * Exposes the play screen's music and sound cues as its sound part, mostly by forwarding to the
 * Sounds_ functions. Install and Uninstall follow the same rule as the other parts: they fill an
 * empty slot and clear only their own object.
 */
#include "game/play/PlaySounds.h"

#include "engine/core/Sound.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/Sounds.h"
#include "game/hints/Music.h"
#include "game/play/PlayParts.h"

namespace {

class CPlaySounds : public CPlaySoundsPart {
 public:
  void MusicTrack(int nCity, DWORD dwFade) override { Sounds_MusicTrack(nCity, dwFade); }
  void StopMusicTrack(DWORD dwFade) override { Sounds_StopMusicTrack(dwFade); }
  void ScaleMusicTrackVolume(int nPercent, DWORD dwFade) override { Sounds_ScaleMusicTrackVolume(nPercent, dwFade); }
  void GoalsCompleted(bool bFade) override { Sounds_GoalsCompleted(bFade); }
  void FadeGoalsCompleted(int nPercent, DWORD dwFade) override {
    // The cue is looked up by name; if the engine, its sound manager or the sound is absent,
    // nothing happens.
    CSoundMgr* pMgr = g_pTrov ? g_pTrov->GetSoundMgr() : nullptr;
    CSound* pSound = pMgr ? pMgr->GetSound("GAME_GOALSCOMPLETED") : nullptr;
    if (!pSound) return;
    // A percent of 0 or below fades to volume 0 and passes 1 as the last argument. Any other
    // percent is scaled to the master volume first and passes 0.
    const bool bStop = nPercent <= 0;
    pSound->FadeBufVolume(bStop ? 0 : Sounds_ScaleVolumeToMaster(nPercent), dwFade, bStop ? 1 : 0);
  }
};

CPlaySounds s_SoundsPart;

}  // namespace

void PlaySounds_Install() {
  if (!g_PlayParts.pSounds) g_PlayParts.pSounds = &s_SoundsPart;
}

void PlaySounds_Uninstall() {
  if (g_PlayParts.pSounds == &s_SoundsPart) g_PlayParts.pSounds = nullptr;
}
