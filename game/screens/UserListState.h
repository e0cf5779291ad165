// CUserListState: the profile list (state 30, "USERLIST"). Every profile is
// a bar with its name written on it, made when the box is built; the
// current one is drawn lit. One click makes that profile current at once
// (and the first such click sets Accept flashing); a second click within
// 349 ms accepts. New, Delete and Accept, Enter and Esc pop the box and
// post WM_COMMAND 44074 with the choice (44073, 44072, 44071, 42032,
// 42033); the title acts on it.
#pragma once

#include "game/screens/MessageBoxState.h"

class CImage;
class CMessageBoxButtonCtrl;
class CUser;

enum {
  USERLISTCMD_CLOSED = 44074,
  USERLISTCMD_ACCEPT = 44071,
  USERLISTCMD_DELETE = 44072,
  USERLISTCMD_NEW = 44073,
  USERLISTCMD_FIRSTUSER = 51001,
  USERLISTCMD_LASTUSER = 51006
};

class CUserListState : public CMessageBoxState {
 public:
  // Clicks on profiles closer together than this accept.
  static const unsigned long kDoubleClickMs = 349;

  // Opens the box over the current screen; nothing while a state is pushed.
  static void Do(bool bDarken);

  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  BOOL BuildBox(bool bFromWorkPage) override;
  BOOL AddGuiControls() override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nKey, LPARAM lParam) override;
  using CMessageBoxState::OnKeyDown;

  // Writes a profile's name on one frame of a button image (frame 2 is the
  // pressed one, its text a little lower and to the right); false without
  // image or name.
  static bool CreateButtonImage(CImage* pImage, int nFrame, bool bSelected, const char* sName);
  // The images of one profile's button, and a new control not yet added;
  // null when a picture is missing or the drawing fails.
  CMessageBoxButtonCtrl* AddUserButton(CUser* pUser, int nIndex, bool bSelected);
  void AddUserButtons();
  void UpdateUserButtons();
  // Makes the images of one profile's button again (no control).
  bool UpdateUserButton(CUser* pUser, int nIndex, bool bSelected);

  int GetSelectCount() const { return m_nSelectCount; }
  int GetSelectedIndex() const { return m_nSelectedIndex; }

 private:
  unsigned long m_dwLastClickTime = 0;
  int m_nSelectedIndex = 0;
  int m_nSelectCount = 0;
};
