// CModeState: the small box (state 27, "MODE") the title opens once the
// player has chosen the career or the casual game (g_nPlayMode 0 or 1). It
// offers the ways into that mode that make sense for the current profile:
// continue the saved game, choose a level on the globe, start a new casual
// game or look at the high scores. It pops itself and posts one command to
// the title, which carries out the choice; its Cancel button, Esc and
// Backspace close it with nothing posted.
#pragma once

#include "game/screens/MessageBoxState.h"

// The box's buttons (control id = command) and what it posts.
enum {
  MODECMD_CONTINUE = 24100,
  MODECMD_SELECTLEVEL = 24102,
  MODECMD_NEWCASUAL = 24103,
  MODECMD_HIGHSCORES = 24104,
  MODE_POST_CONTINUE = 43078,
  MODE_POST_SAVEWARNING = 45163,
  MODE_POST_HIGHSCORES = 45243
};

class CModeState : public CMessageBoxState {
 public:
  // Opens the box over the current screen for g_nPlayMode; nothing while a
  // state is pushed.
  static void Do(bool bDarken);

  // The buttons of a mode as the profile and the save files allow, in
  // order, with their centre x relative to the box's centre; the count.
  struct Button {
    int nCommand;
    const char* sSet;
    int dx;
  };
  static int GetButtons(int nPlayMode, bool bSaveFile, bool bLevelUnlocked, Button* pButtons);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL AddGuiControls() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  using CMessageBoxState::OnKeyDown;
};
