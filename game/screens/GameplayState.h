// CGameplayState: the illustrated help over play (state 21, "GAMEPLAY"):
// full pages the player leafs through with Previous and Next and leaves with
// Resume (or Enter, Space, Esc). The page picture is the box. When it closes
// it posts WM_COMMAND 42200 with the closing command.
#pragma once

#include "game/screens/MessageBoxState.h"

enum { HELPCMD_PREVIOUS = 42204, HELPCMD_CLOSE = 42205, HELPCMD_NEXT = 42206 };

// The page shown (1 .. g_nHighestTipFrame) and the last page.
extern int g_nTipFrame;
extern int g_nHighestTipFrame;

class CGameplayState : public CMessageBoxState {
 public:
  static const int kMaxPages = 19;
  // The frame of "GAME_TIPS" shown for each page (index 0 unused), for the
  // campaign, the casual mode and the campaign's first levels (the
  // tutorial's, whose top bar shows no deadline).
  static const int s_aCareerFrames[kMaxPages + 1];
  static const int s_aEndlessFrames[kMaxPages + 1];
  static const int s_aTutorialFrames[kMaxPages + 1];
  static const int s_aMaxFrames[2];
  static const int kLastTutorialLevel = 3;

  // Opens the help over the current screen; nothing while a state is pushed.
  static void Do(bool bDarken);
  static int GetMaxTipFrame(int nMode);
  // The frame of the page for the play mode and level (1 in an unknown
  // mode).
  static int PageFrame(int nMode, int nLevel, int nPage);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;
  using CMessageBoxState::OnKeyDown;

  int GetBoxFrame() const { return m_nBoxFrame; }

 private:
  // The page set and frame for g_nTipFrame, loaded when first shown.
  void SetImageInfo();
  // The page over the back page as it is (no fresh copy of the screen).
  void DrawTheImage();
};
