// COptionsState: the options box (state 7, "OPTIONS"): effects and music
// volumes heard at once while the sliders move, window or full screen, the
// internet high scores switched off, and the local records cleared. OK keeps
// the settings, Cancel puts the volumes back; either way the box pops and
// posts WM_COMMAND 42054 with the button (42032, 42033, or 42162 for clear
// records). Enter is OK, Esc is Cancel.
#pragma once

#include "game/screens/MessageBoxState.h"

class CMessageBoxRadioCtrl;
class CMessageBoxSliderCtrl;

enum {
  OPTCMD_WINDOWED = 42055,
  OPTCMD_FULLSCREEN = 42061,
  OPTCMD_EFFECTS_DOWN = 42112,
  OPTCMD_EFFECTS_UP = 42113,
  OPTCMD_EFFECTS_DRAG = 42114,
  OPTCMD_MUSIC_DOWN = 42115,
  OPTCMD_MUSIC_UP = 42116,
  OPTCMD_MUSIC_DRAG = 42117,
  OPTCMD_SCORESOFF = 42163,
  OPTCMD_SCORESON = 42164
};

class COptionsState : public CMessageBoxState {
 public:
  COptionsState();
  // Opens the box over the current screen; nothing while a state is pushed.
  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Clear() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnRePaint(bool bForce) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;

  // Reads the settings into the members and the controls; with bOnlyScreen
  // only the screen mode.
  void GetGameSettings(bool bOnlyScreen);
  // Applies the members (OK).
  void SetGameSettings();

  int GetEffectsVolume() const { return m_nEffectsVolume; }
  int GetMusicVolume() const { return m_nMusicVolume; }
  bool GetFullScreen() const { return m_bFullScreen; }
  CMessageBoxSliderCtrl* GetEffectsSlider() { return m_pEffectsSlider; }
  CMessageBoxSliderCtrl* GetMusicSlider() { return m_pMusicSlider; }
  CMessageBoxRadioCtrl* GetOnlineScoresCheck() { return m_pOnlineScoresCheck; }

 private:
  // Both volumes back to their values at opening.
  void RestoreVolumes();
  void Close(int nCommand);

  CMessageBoxRadioCtrl* m_pFullScreenCheck;
  CMessageBoxRadioCtrl* m_pOnlineScoresCheck;
  CMessageBoxSliderCtrl* m_pMusicSlider;
  CMessageBoxSliderCtrl* m_pEffectsSlider;
  int m_nEffectsVolume, m_nMusicVolume;
  int m_nEffectsVolumeOld, m_nMusicVolumeOld;
  bool m_bDisableOnlineScores;
  bool m_bFullScreen, m_bFullScreenOld;
};
