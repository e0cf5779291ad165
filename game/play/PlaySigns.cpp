/*
 * Exposes the global sign manager as the play screen's sign part. Each method forwards its
 * arguments unchanged, and integer results become bools by comparison with zero. In the other
 * direction, the sign links give the sign manager what it needs from play: the play GUI, the bar's
 * input switches, the frame's click flag, the level timer, the globe flag and the music volume.
 * Each bar or sound call is skipped while that part is missing.
 */
#include "game/play/PlaySigns.h"

#include "game/hints/SignMgr.h"
#include "game/play/PlayParts.h"
#include "game/play/PlayState.h"

namespace {

class CSignMgrPart : public CSignPart {
 public:
  bool Init() override { return g_SignMgr.Init() != 0; }
  void Term() override { g_SignMgr.Term(); }
  void Update() override { g_SignMgr.Update(); }
  bool StartSign(int nSign, DWORD dwDelay) override { return g_SignMgr.StartSign(nSign, dwDelay) != 0; }
  bool IsSignActive() override { return g_SignMgr.IsSignActive(); }
  void StartConfetti() override { g_SignMgr.StartConfetti(); }
  void EndConfetti(bool bNow) override { g_SignMgr.EndConfetti(bNow); }
  bool ExistConfettiSprites() override { return g_SignMgr.ExistConfettiSprites(); }
  void DoStarBurst(int nPairs) override { g_SignMgr.DoStarBurst(nPairs); }
  void OnScreenChange() override { g_SignMgr.OnScreenChange(); }
  bool OnCommand(int nID) override { return g_SignMgr.OnCommand(nID) != 0; }
};

class CPlaySignLinks : public CSignLinks {
 public:
  // While no play state is live there is no GUI, so the sign manager gets null.
  CZepGuiMgr* GetPlayGui() override { return g_pPlayState ? g_pPlayState->GetZepGui() : nullptr; }
  void DisableAllInput() override {
    if (CBarPart* pBar = PlayBar()) pBar->DisableAllInput();
  }
  void EnableAllInput() override {
    if (CBarPart* pBar = PlayBar()) pBar->EnableAllInput();
  }
  bool IsLeftClick() override { return g_bLeftClick; }
  DWORD GetLevelTimer() override { return g_dwLevelTimer; }
  bool IsGlobeSelectLevel() override { return g_bGlobeSelectLevel; }
  void ScaleMusicTrackVolume(int nPercent, DWORD dwFade) override {
    if (CPlaySoundsPart* pSounds = PlaySounds()) pSounds->ScaleMusicTrackVolume(nPercent, dwFade);
  }
};

CSignMgrPart s_SignPart;
CPlaySignLinks s_SignLinks;

}  // namespace

// Each slot is filled only while empty, so a part or link installed earlier is kept.
void PlaySigns_Install() {
  if (!g_PlayParts.pSigns) g_PlayParts.pSigns = &s_SignPart;
  if (!g_pSignLinks) g_pSignLinks = &s_SignLinks;
}

// Only slots that still hold this file's objects are cleared.
void PlaySigns_Uninstall() {
  if (g_PlayParts.pSigns == &s_SignPart) g_PlayParts.pSigns = nullptr;
  if (g_pSignLinks == &s_SignLinks) g_pSignLinks = nullptr;
}
