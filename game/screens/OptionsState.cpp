/*
 * Runs the options box. AddGuiControls builds two check boxes, a clear-records button and two
 * volume sliders, then GetGameSettings copies the current settings into the members and the
 * controls and keeps a snapshot of both volumes. Slider moves set the sound volumes at once, while
 * the check boxes only change members, which SetGameSettings applies on OK. Cancel puts the
 * snapshot volumes back, and every way out goes through Close, which pops the box and posts
 * OPTCMD_CLOSED with the button.
 */
#include "game/screens/OptionsState.h"

#include <cstdio>

#include "engine/core/ImageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "platform/WinMessages.h"

namespace {

const int kOptionsBoxFrame = 4;
const int kOptionsButtonFlags = 640;

// Keeps a volume within 0..100: -5 gives 0 and 130 gives 100.
int Clamp100(int n) { return n < 0 ? 0 : (n > 100 ? 100 : n); }

CSoundMgr* Sound() { return g_pTrov ? g_pTrov->GetSoundMgr() : nullptr; }

// Reads 100 when there is no sound manager.
int MasterVolume() {
  CSoundMgr* p = Sound();
  return Clamp100(p ? p->GetMasterVolume() : 100);
}

// The effects slider drives the sound manager's master volume.
void SetEffectsVolume(int n) {
  if (CSoundMgr* p = Sound()) p->SetMasterVolume(n);
}

void SetMusicVolume(int n) {
  if (CSoundMgr* p = Sound()) p->SetVolumeForType(2, n);
}

void PlayAt(const char* sName, int nVolume) {
  if (CSoundMgr* p = Sound()) p->PlaySound(sName, nVolume, 0, 0, 0);
}

}  // namespace

COptionsState::COptionsState() { COptionsState::Clear(); }

void COptionsState::Clear() {
  m_pFullScreenCheck = m_pOnlineScoresCheck = nullptr;
  m_pMusicSlider = m_pEffectsSlider = nullptr;
  m_nEffectsVolume = m_nMusicVolume = 0;
  // The old volumes start at 100 until GetGameSettings takes the real ones.
  m_nEffectsVolumeOld = m_nMusicVolumeOld = 100;
  m_bDisableOnlineScores = false;
  m_bFullScreen = m_bFullScreenOld = false;
  CMessageBoxState::Clear();
}

void COptionsState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_OPTIONS, 0, nullptr, 0);
}

BOOL COptionsState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  m_nEffectsVolumeOld = m_nMusicVolumeOld = 100;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", "GAME_MESSAGEBOXES");
  m_nBoxFrame = kOptionsBoxFrame;
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(m_szBoxImageSet, m_nBoxFrame, g_pStateRezMgr, "GAME_IMAGES_MESSAGEBOXES");
  SetupWithCommands(dwID, nParam, pParam, dwFlags, MBCMD_OK, MBCMD_CANCEL);
  return 1;
}

BOOL COptionsState::BuildBox(bool bFromWorkPage) {
  // The labels are in the box's picture.
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  // Set only between the two build steps; Init clears it again.
  s_bResetControlBackgrounds = true;
  return BuildBoxFinish(bFromWorkPage);
}

BOOL COptionsState::AddGuiControls() {
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_OK);
  m_nButton2 = ButtonTypeToButtonIndex(MBCMD_CANCEL);
  CMessageBoxState::AddGuiControls();
  // The pointers start null, so a control that fails to build stays null, and every later use
  // checks for that.
  m_pFullScreenCheck = m_pOnlineScoresCheck = nullptr;
  m_pMusicSlider = m_pEffectsSlider = nullptr;
  const int L = m_nBoxLeft, T = m_nBoxTop;

  auto AddRadio = [&](int y, int nOff, int nOn, int nWiden) -> CMessageBoxRadioCtrl* {
    CMessageBoxRadioCtrl* p = new CMessageBoxRadioCtrl;
    // Each check box stands at x +69 and posts nOff in state 0 and nOn in state 1; for the scores
    // box, state 1 posts SCORESOFF, meaning online scores are switched off.
    if (!p->Init(2, L + 69, T + y, nOff, nOn, g_pTrov, "GAME_CHECKBOXES", 0, kOptionsButtonFlags) ||
        !m_GuiMgr.AddControl(p, true)) {
      delete p;
      return nullptr;
    }
    // The label beside it is clickable too.
    p->ExtendRectToRight(nWiden);
    return p;
  };
  m_pFullScreenCheck = AddRadio(113, OPTCMD_WINDOWED, OPTCMD_FULLSCREEN, 100);
  // Without online high scores this row is never built and m_pOnlineScoresCheck stays null.
  if (!g_bForceDisableInternetHighScores) m_pOnlineScoresCheck = AddRadio(138, OPTCMD_SCORESON, OPTCMD_SCORESOFF, 168);

  CMessageBoxButtonCtrl* pClear = new CMessageBoxButtonCtrl;
  if (!pClear->Init(99, L + m_nBoxWidth / 2 + 1, T + 210, OPTCMD_CLEARRECORDS, g_pTrov, "GAME_BUTTONS_CLEARRECORDS", 0,
                    kOptionsButtonFlags) ||
      !m_GuiMgr.AddControl(pClear, true))
    delete pClear;

  auto AddSlider = [&](int y, int nDown, int nDrag, int nUp, int nValue) -> CMessageBoxSliderCtrl* {
    CMessageBoxSliderCtrl* p = new CMessageBoxSliderCtrl;
    // The track runs from x +61 to +313 on row y with values 0..100, and the start value is
    // clamped.
    if (!p->Init(3, nDown, nDrag, nUp, g_pTrov, "GAME_SLIDERKNOB", L + 61, T + y, L + 313, T + y, 0, 100,
                 Clamp100(nValue), L + 187, T + y, true, g_hWnd, 0, 0) ||
        !m_GuiMgr.AddControl(p, true)) {
      delete p;
      return nullptr;
    }
    return p;
  };
  m_pEffectsSlider = AddSlider(295, OPTCMD_EFFECTS_DOWN, OPTCMD_EFFECTS_DRAG, OPTCMD_EFFECTS_UP, MasterVolume());
  m_pMusicSlider = AddSlider(363, OPTCMD_MUSIC_DOWN, OPTCMD_MUSIC_DRAG, OPTCMD_MUSIC_UP, g_nMusicVolume);
  // Called once the controls exist so their states can be set; it also takes the volume snapshot
  // that Cancel later restores.
  GetGameSettings(false);
  return 1;
}

void COptionsState::GetGameSettings(bool bOnlyScreen) {
  if (!bOnlyScreen) {
    m_nEffectsVolume = m_nEffectsVolumeOld = MasterVolume();
    m_nMusicVolume = m_nMusicVolumeOld = Clamp100(g_nMusicVolume);
    if (!g_bForceDisableInternetHighScores) {
      m_bDisableOnlineScores = g_bDisableRecordsServerCommunications;
      if (m_pOnlineScoresCheck) m_pOnlineScoresCheck->SetState(m_bDisableOnlineScores ? 1 : 0);
    }
  }
  // Read on every call, so a repaint resets both the check box and the pending choice to the
  // screen's actual mode.
  m_bFullScreenOld = m_bFullScreen = g_pTrov && g_pTrov->IsFullScreen();
  if (m_pFullScreenCheck) m_pFullScreenCheck->SetState(m_bFullScreen ? 1 : 0);
}

void COptionsState::SetGameSettings() {
  if (!g_bForceDisableInternetHighScores) g_bDisableRecordsServerCommunications = m_bDisableOnlineScores;
  // The volumes are passed on only when either one has moved; for example, effects going from 80
  // to 60 with music unchanged still passes both values.
  if (m_nEffectsVolume != m_nEffectsVolumeOld || m_nMusicVolume != m_nMusicVolumeOld)
    g_GameMgr.UpdateAudioVolumes(m_nEffectsVolume, m_nMusicVolume);
  // Posted, so the switch is handled after this handler returns, ahead of the OPTCMD_CLOSED that
  // Close posts.
  if (m_bFullScreen != m_bFullScreenOld) PostMessage(g_hWnd, WM_COMMAND, GAMECMD_TOGGLE_SCREEN, 0);
}

BOOL COptionsState::OnRePaint(bool bForce) {
  GetGameSettings(true);
  return CMessageBoxState::OnRePaint(bForce);
}

void COptionsState::RestoreVolumes() {
  SetEffectsVolume(m_nEffectsVolumeOld);
  SetMusicVolume(m_nMusicVolumeOld);
}

void COptionsState::Close(int nCommand) {
  // The pressed button is stored and drawn once more, and the suspended screen is repainted before
  // the pop.
  m_nButtonPressed = nCommand;
  OnUpdate();
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  PostMessage(g_hWnd, WM_COMMAND, OPTCMD_CLOSED, (LPARAM)nCommand);
}

BOOL COptionsState::OnCommand(int, int nCommand, LPARAM) {
  switch (nCommand) {
    case OPTCMD_FULLSCREEN:
    case OPTCMD_WINDOWED:
      m_bFullScreen = nCommand == OPTCMD_FULLSCREEN;
      return 1;
    case OPTCMD_SCORESOFF:
    case OPTCMD_SCORESON:
      m_bDisableOnlineScores = nCommand == OPTCMD_SCORESOFF;
      return 1;
    case OPTCMD_EFFECTS_DOWN:
    case OPTCMD_EFFECTS_DRAG:
      // Press and drag read the slider and set the volume live; only a drag ticks, at the new
      // volume, so the player hears the level being chosen.
      if (m_pEffectsSlider) m_nEffectsVolume = Clamp100(m_pEffectsSlider->GetVal());
      SetEffectsVolume(m_nEffectsVolume);
      if (nCommand == OPTCMD_EFFECTS_DRAG) PlayAt("GAME_TICK", m_nEffectsVolume);
      return 1;
    case OPTCMD_EFFECTS_UP:
      // Releasing the effects knob plays this sample with no volume given.
      if (CSoundMgr* p = Sound()) p->PlaySound("GAME_CHEAT");
      return 1;
    case OPTCMD_MUSIC_DOWN:
    case OPTCMD_MUSIC_DRAG:
      if (m_pMusicSlider) m_nMusicVolume = Clamp100(m_pMusicSlider->GetVal());
      SetMusicVolume(m_nMusicVolume);
      if (nCommand == OPTCMD_MUSIC_DRAG) PlayAt("GAME_TICK", m_nMusicVolume);
      return 1;
    case OPTCMD_MUSIC_UP:
      return 1;
    case MBCMD_OK:
      SetGameSettings();
      Close(nCommand);
      return 1;
    case MBCMD_CANCEL:
      // Only the volumes need undoing, because the check box choices were never applied.
      RestoreVolumes();
      Close(nCommand);
      return 1;
    case OPTCMD_CLEARRECORDS:
      // Nothing is applied, but the volumes the player has just set and
      // heard stay as they sound.
      Close(nCommand);
      return 1;
    default:
      return 0;
  }
}
