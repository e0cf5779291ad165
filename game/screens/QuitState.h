// CQuitState: the box over play (state 25, "QUIT") that asks whether to quit
// to the title screen or to the desktop; its Cancel button, Esc, Enter and
// Space cancel. It
// posts nothing: the play screen reads the answer from the two statics when
// the box pops.
#pragma once

#include "game/screens/MessageBoxState.h"

enum { QUITCMD_TOTITLE = 44088, QUITCMD_TODESKTOP = 44089 };

class CQuitState : public CMessageBoxState {
 public:
  // True after Quit to desktop, false after Quit to title.
  static bool m_bExitApp;
  // True when the box was cancelled.
  static bool m_bEscDialog;

  // Opens the box over the current screen; nothing while a state is pushed.
  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL AddGuiControls() override;

 private:
  // The "Quit Game?" plaque as title; the body is the question, raised by
  // 30 pixels.
  static void LoadQuestion();
};
