// CUserNameState: the box (state 29, "USERNAME") that asks for the name of a
// new profile in one text field. OK makes the profile of that name current,
// creating it unless one of that name (in any case) exists; the box pops and
// posts WM_COMMAND 44069 with 44070 (OK) or 42033 (Cancel).
#pragma once

#include "game/screens/BasicEditCtrl.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/MessageBoxState.h"

enum { USERNAMECMD_CLOSED = 44069, USERNAMECMD_OK = 44070 };

class CUserNameState : public CMessageBoxState {
 public:
  static const int kMaxNameLength = 25;

  // Opens the box over the current screen; nothing while a state is pushed.
  static void Do(bool bDarken);
  ~CUserNameState() override;

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL BuildBox(bool bFromWorkPage) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL OnChar(UINT nChar, LPARAM lParam) override;
  BOOL OnUniChar(UINT nChar, LPARAM lParam) override;
  using CMessageBoxState::OnChar;
  using CMessageBoxState::OnKeyDown;

  // Draws the field (its background and its text) and clears its dirty flag.
  void DrawEditControl(CBasicEditCtrl* pCtrl);
  CBasicEditCtrl& GetEdit() { return m_EditName; }
  // The box the name is written in: one line, left-aligned, clipped.
  RECT GetTextRect() const;
  // Where the field's picture lies on the screen (the text box without one).
  RECT GetFieldRect() const;

 private:
  CBasicEditCtrl m_EditName;
  // What lies under the field and its text, put back before each redraw.
  CMessageBoxBackground m_FieldBackground;
};
