/*
 * Thin wrappers that hand fixed choices to the box states. The generic boxes are always darkened,
 * use body font 16 and take a header picture. The quit answer is read from the statics the quit
 * box leaves behind.
 */
#include "game/screens/BoxLinks.h"

#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/OptionsState.h"
#include "game/screens/QuitState.h"

void Boxes_DoZifBox(int nBoxID, const char* sHeader, const char* sBodyKey, int nButton1, int nButton2) {
  CMessageBoxState::DoZif(nBoxID, sHeader, sBodyKey, nButton1, nButton2, 0, 0, true, 16, true);
}

void Boxes_DoBox(int nBoxID, const char* sHeader, int nStringNumber, int nButton1, int nButton2) {
  CMessageBoxState::Do(nBoxID, sHeader, (UINT)nStringNumber, nButton1, nButton2, 0, 0, true, 16, true);
}

int Boxes_GetButtonPressed() { return CMessageBoxState::m_nButtonPressed; }

void Boxes_RestoreDrawStatics() {}

void Boxes_OnScreenChange() { MessageBox_ForgetSurfaces(); }

int Boxes_GetQuitAnswer() {
  // The Escape flag is checked before the exit flag, so a cancelled box reads as 0 whatever the
  // exit flag holds.
  if (CQuitState::m_bEscDialog) return 0;
  return CQuitState::m_bExitApp ? 2 : 1;
}

void Boxes_DoOptions(bool bDarken) { COptionsState::Do(bDarken); }
