// CEmailCaptureState (state 10, "EMAILCAPTURE"): asks the player once for
// an e-mail address (one field, Submit and No thanks); after it has closed
// the address is handed to the game's shared server post. The whole feature
// hangs on g_bDoEmailCapture, which the build parameter "EMAIL_CAPTURE"
// turns on (off in the shipped pack).
#pragma once

#include "game/app/GameOptions.h"
#include "game/screens/MessageBoxState.h"



// Opens the box when the feature is on (and notes that it was shown).
void Dlg_DoEmailCapture();
// The box's result: 42103 (Submit) or the title's 42032 (send a stored
// address again) post the address unless it was delivered before.
void Dlg_OnEmailCaptureExit(LPARAM nResult);
// Reads the outcome of the post under way: g_bEmailPosted is set once the
// server has taken the address (2); a failed post is let go, so a later run
// tries again. Returns the post's state (0 when none is under way). Whoever
// saves the flag calls this first, while the server post still runs.
int EmailCapture_UpdatePost();

class CEmailCaptureState : public CMessageBoxState {
 public:
  static const int kMaxChars = 78;

  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnChar(UINT nChar, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;
  using CMessageBoxState::OnChar;
  using CMessageBoxState::OnKeyDown;

  void DrawName(bool bToScratch);
  // The field's text, the blinking mark "_" at its end while shown.
  const char* GetEmailText() const { return m_szEmail; }

 private:
  void RemoveCursorMark();

  char m_szEmail[81];
};
