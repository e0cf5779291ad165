// Popup tips: a numbered piece of advice over the play screen, in one of
// three forms. The box (state 28, "POPUPTIP") is a message box with a
// title, a body and two buttons (resume, no more tips) whose arrow corner
// or edge touches a point of the screen; the picture is a floating sprite
// (1301); the sign slides down from the top of the play area
// (PopupTipSign.h). Showing tip n marks it shown in the profile.
#pragma once

#include "game/screens/MessageBoxState.h"

enum { POPUPTIP_CMD_RESUME = 44066, POPUPTIP_CMD_NOMORETIPS = 44067 };

#define POPUPTIP_SPRITE_ID 1301
#define POPUPTIP_SPRITE_Z 2120
// A click closes the box only this long after it opened (tick clock, ms).
#define POPUPTIP_DEAF_MS 1500
// Asks the box to choose its arrow from where the point lies.
#define POPUPTIP_DIR_AUTO 99

class CPopupTipState : public CMessageBoxState {
 public:
  CPopupTipState();
  ~CPopupTipState() override;

  // ---- The next box ----
  static char s_sTitleZifID[128];
  static char s_sBodyZifID[128];
  static int s_xArrowTip, s_yArrowTip;
  static int s_nArrowDir;

  // Opens the box pointing at (x, y) past a target of w x h; true and
  // nothing done while a state is pushed, else whether the box was pushed.
  static bool Do(const char* sTitleKey, const char* sBodyKey, int x, int y, int nDir, int w, int h, bool bDarken);
  // The box of tip n; false for tip 0, a tip the catalogue lacks, while the
  // left button is held, while a state is pushed or outside normal play.
  static bool Do(int nTip, int x, int y);
  // The picture of tip n beside (x, y) on the keypad side nPlacement (100:
  // it follows the cursor).
  static bool DoSprite(int nTip, int x, int y, int nPlacement);
  // The sign of tip n; refused while one is up.
  static bool DoSign(int nTip);
  static bool GetTipItemInfo(int nTip, char* sTitleKey, char* sBodyKey, int* pWidth, int* pHeight);
  // Writes the tip's text and the pictures of the two buttons onto the
  // sign's working image; false when an image or the text is missing.
  static bool DrawTipTextToSign(int nTip);
  static bool AddTipArrow(int x, int y, int nDir);
  // Redraws the sign's text after the pages were rebuilt.
  static void OnRestore();
  static void OnScreenChange();
  static void RemoveSignFade();
  static void RemoveSignInstant();

  // The direction of POPUPTIP_DIR_AUTO for a point.
  static int ChooseDirection(int x, int y);
  // The point moved off a w x h target for an arrow of that direction.
  static void OffsetFromTarget(int nDir, int w, int h, int& x, int& y);
  // The box centre for a frame of w x h whose arrow touches (x, y).
  static void BoxCentre(int nDir, int w, int h, int x, int y, int& cx, int& cy);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnLButtonUp(UINT nFlags, int x, int y) override;
  BOOL AddGuiControls() override;
  BOOL BuildBox(bool bFromWorkPage) override;

 private:
  DWORD m_dwOpenTick;
};

// Installs the popup tips: state 28, the sign and arrow logics, and the
// play screen's popup part.
void PopupTip_Register();
void PopupTip_Unregister();
