// CMailState: the letter screen (state 48, "MAIL") over play. The envelope
// (or a royalty cheque) zooms from the plot to the middle of the screen, the
// letter with its text fades in, then its OK button; OK (or Esc, Return)
// fades it out, the screen pops itself and a letter with money has the play
// screen pay it (45248). The letter's sprites live in a secondary engine
// world drawn over the play screen, which keeps moving underneath while its
// own update waits and its bottom bar ignores the mouse.
#pragma once

#include "game/app/BaseState.h"

class CDynamic;
class CMailItem;
class CSprite;

enum {
  MAILCMD_CLOSED = 45228,
  MAILCMD_NEXT_LETTER = 45250,
};

// The dialog sprite's logic states.
enum {
  MAILLOGIC_ZOOM = 48001,
  MAILLOGIC_FADEIN = 48002,
  MAILLOGIC_READ = 48003,
  MAILLOGIC_FADEOUT = 48004,
};

// Sprite ids of the letter and its cover.
enum { MAIL_DIALOG_SPRITE_ID = 5601, MAIL_COVER_SPRITE_ID = 5602 };

class CMailState : public CBaseState {
 public:
  // Opens the letter of the plot at (x, y); false while a state is pushed
  // or the screen cannot open.
  static bool Do(int x, int y);
  // The same with a royalty cheque, counted in the statistics.
  static bool DoRoyaltyCheck(int x, int y);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  BOOL OnMouseMove(UINT nFlags, int x, int y) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnLButtonUp(UINT nFlags, int x, int y) override;
  BOOL OnRePaint(bool bForce) override;
  BOOL OnScreenChange();
  BOOL OnRestore();

  // The letter shown (tests).
  static const CMailItem& GetShownLetter();
  static bool IsRoyaltyCheck();
  static int GetSubState();
  // The letter's sprites (MAIL_DIALOG_SPRITE_ID, MAIL_COVER_SPRITE_ID) in
  // its own world; null when absent.
  static CSprite* GetSprite(int nID);
};

// The dialog sprite's logic ("MailDialogLogic").
int MailDialogLogic(CDynamic* pObj);

// The state and its logic join the game (before start-up registers the
// logics), and leave again.
void Mail_Register();
void Mail_Unregister();
// Puts the letters into g_PlayParts where none are installed, and takes them
// out again.
void Mail_InstallPlayPart();
void Mail_UninstallPlayPart();
