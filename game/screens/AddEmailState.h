// CAddEmailState (state 36, "ADDEMAIL"): a box that asks for one more e-mail
// address in a single field, with OK and Cancel. OK keeps the address in
// g_sAddEmail; either button closes the box and posts WM_COMMAND 45152 with
// the answer (44070 OK, 42033 Cancel). Nothing in the game opens it yet.
#pragma once

#include "game/app/CommandIds.h"
#include "game/screens/BasicEditCtrl.h"
#include "game/screens/MessageBoxState.h"

enum { ADDEMAILCMD_CLOSED = 45152, ADDEMAILCMD_OK = 44070, ADDEMAILCMD_PASTE = GAMECMD_PASTE };

extern char g_sAddEmail[256];

class CAddEmailState : public CMessageBoxState {
 public:
  static const int kMaxChars = 48;

  // Opens the box over the current screen; nothing while a state is pushed.
  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL OnChar(UINT nChar, LPARAM lParam) override;
  using CMessageBoxState::OnChar;
  using CMessageBoxState::OnKeyDown;

  // Draws the field (its picture and its text) and clears its dirty flag.
  void DrawEditControl();
  CBasicEditCtrl& GetEdit() { return m_EditEmail; }
  // Where the field's picture lies on the screen.
  RECT GetFieldRect() const;

 private:
  CBasicEditCtrl m_EditEmail;
};
