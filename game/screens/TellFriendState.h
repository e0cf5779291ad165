// CTellFriendState (state 43, "TELLFRIEND"): the form in which the player
// recommends the game to up to four friends: name, own address and four
// friends' addresses, Send and Cancel. Send checks the entries (a name, an
// "@" in the player's address and in at least one friend's), escapes them
// into the exchange's fields and asks the game manager for the exchange
// (45174); the form then closes and posts 45166, after which the title reads
// the two flags below. Cancel closes it and posts nothing.
#pragma once

#include "game/app/CommandIds.h"
#include "game/screens/BasicEditCtrl.h"
#include "game/screens/MessageBoxState.h"

enum { TELLFRIENDCMD_CLOSED = 45166, TELLFRIENDCMD_PASTE = GAMECMD_PASTE };

extern char g_sTellFriendYourName[99];
extern char g_sTellFriendYourEmail[99];
extern char g_sTellFriendFriendEmail[4][99];
extern bool g_bTellFriendBadParams;
extern bool g_bTellFriendReadyToSend;

class CTellFriendState : public CMessageBoxState {
 public:
  static const int kNumFields = 6;
  static const int kMaxChars = 62;
  static const int kMaxPaste = 61;

  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnChar(UINT nChar, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;
  using CMessageBoxState::OnChar;
  using CMessageBoxState::OnKeyDown;

  CBasicEditCtrl* GetActiveEditControl();
  int GetActiveEditControlIndex() const;
  void IncActiveEditControl();
  void DecActiveEditControl();
  void DrawEditControl(int nField);
  void DrawAllEditControls();
  // Checks and prepares the entries; see above.
  void SendEmail();
  CBasicEditCtrl& GetField(int n) { return m_aryEditCtrl[n]; }
  // The centre of field n on the screen.
  POINT GetFieldCenter(int n) const;

 private:
  void SetActive(int nField);
  void SetFieldText(int nField, const char* sText);

  CBasicEditCtrl m_aryEditCtrl[kNumFields];
};
