// CMenuState: the in-game menu (state 6, "MENU"), five buttons stacked in
// the middle of its box: Resume, Quit and save, Restart, Options, Help. It
// only reports the choice: it pops itself and posts PLAYCMD_MENUBUTTON
// (42053) whose lParam is the chosen command; the play screen acts on it.
// Enter, Space and Esc resume.
#pragma once

// Its choices (MENUCMD_*) are named in game/app/CommandIds.h.
#include "game/screens/MessageBoxState.h"

class CMenuState : public CMessageBoxState {
 public:
  // Opens the menu over the current screen; nothing while a state is pushed.
  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;
};
