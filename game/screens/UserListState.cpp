#include "game/screens/UserListState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "lib/font/ZepDrawTextZepFontDirSurf.h"
#include "lib/font/ZepText.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

namespace {

const int kUserListButtonFlags = 640;
const int kUserButtonFlags = 128;
const int kRowTop = 400;
const int kFirstUserTop = 190;
// A name keeps this far from the ends of its bar; a long one is drawn
// smaller to fit, down to this share of its height.
const int kNameMargin = 14;
const int kNameMinPercent = 40;
const int kUserListKeyEnter = 13, kUserListKeyEscape = 27;

struct FixedButton {
  int nCommand;
  const char* sSet;
  int dx;
};
const FixedButton kFixedButtons[] = {
    {USERLISTCMD_NEW, "USERLIST_BUTTONS_NEW", -112},
    {USERLISTCMD_DELETE, "USERLIST_BUTTONS_DELETE", 0},
    {USERLISTCMD_ACCEPT, "USERLIST_BUTTONS_ACCEPT", 112},
};

void UserListPost(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

CImageSet* UserListFindSet(const char* sName) {
  CImageMgr* pImages = g_pTrov ? g_pTrov->GetImageMgr() : nullptr;
  return pImages ? pImages->GetImageSet(sName) : nullptr;
}

}  // namespace

void CUserListState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_USERLIST, 0, nullptr, 0);
}

BOOL CUserListState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", "USERLIST_DIALOG");
  m_nBoxFrame = 1;
  m_nDefaultCmd = MBCMD_OK;
  m_nCancelCmd = MBCMD_CANCEL;
  m_dwLastClickTime = 0;
  m_nSelectedIndex = 0;
  m_nSelectCount = 0;
  Setup(dwID, nParam, pParam, dwFlags);
  m_nDefaultCmd = MBCMD_OK;
  m_nCancelCmd = MBCMD_CANCEL;
  return 1;
}

BOOL CUserListState::BuildBox(bool bFromWorkPage) {
  // The box's picture carries its heading; the controls (with the profile
  // bars) are made by the finish.
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  s_bResetControlBackgrounds = true;
  return BuildBoxFinish(bFromWorkPage);
}

BOOL CUserListState::AddGuiControls() {
  m_GuiMgr.Term();
  m_GuiMgr.Init(g_hWnd, nullptr);
  s_bResetControlBackgrounds = false;
  const int cx = m_nBoxLeft + m_nBoxWidth / 2, y = m_nBoxTop + kRowTop;
  for (const FixedButton& b : kFixedButtons) {
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    if (!pButton->Init(b.nCommand, cx + b.dx, y, b.nCommand, g_pTrov, b.sSet, 0, kUserListButtonFlags) ||
        !m_GuiMgr.AddControl(pButton, true))
      delete pButton;
  }
  AddUserButtons();
  m_bControlsAdded = true;
  return 1;
}

bool CUserListState::CreateButtonImage(CImage* pImage, int nFrame, bool bSelected, const char* sName) {
  if (!pImage || !sName || !pImage->GetSurface()) return false;
  RECT rc = {0, 0, pImage->GetWidth() - 1, pImage->GetHeight() - 1};
  if (nFrame == 2) {
    rc.left += 2;
    rc.top += 1;
  }
  int nHeight = 1600;
  unsigned long dwColour = (202ul << 16) | (168ul << 8) | 229ul;
  if (nFrame == 2 || nFrame == 4) {
    dwColour = 0xE6E6E6;
    nHeight += 50;
  }
  if (bSelected) {
    dwColour = 0xFFFFFF;
    nHeight += 50;
  }
  // A long name is drawn smaller, on one line, inside the bar's ends.
  const int nRoom = rc.right - rc.left - 2 * kNameMargin;
  nHeight = Utils_FitZepTextHeight(sName, "Primary", nHeight, nHeight * kNameMinPercent / 100, nRoom, 0);
  // A name the font cannot draw leaves the bar plain.
  ZepDrawText(pImage->GetSurface(), sName, rc, "Primary", 0, nHeight, dwColour, 255, 1, 1, 0, 200, 0,
              ZEPTEXT_CLIP | ZEPTEXT_NO_WRAP, 0);
  return true;
}

bool CUserListState::UpdateUserButton(CUser* pUser, int nIndex, bool bSelected) {
  if (!pUser || nIndex < 0 || nIndex >= USER_MGR_MAX_USERS) return false;
  char sBars[64], sButton[64];
  snprintf(sBars, sizeof(sBars), "USERLIST_BARS_%s_%s", bSelected ? "WHITE" : "ORANGE",
           nIndex == 0 ? "TOP" : (nIndex == USER_MGR_MAX_USERS - 1 ? "BOT" : "MID"));
  snprintf(sButton, sizeof(sButton), "USERLIST_BUTTONS_USER%i", nIndex);
  CImageSet* pBars = UserListFindSet(sBars);
  CImageSet* pButton = UserListFindSet(sButton);
  if (!pBars || !pButton) return false;
  // The disabled frame (3) is left as it is.
  for (int nFrame : {1, 2, 4}) {
    CImage* pTarget = pButton->GetImage(nFrame);
    if (!pTarget || !pTarget->Copy(pBars->GetImage(nFrame == 1 ? 1 : 4))) return false;
    if (!CreateButtonImage(pTarget, nFrame, bSelected, pUser->GetName())) return false;
  }
  return true;
}

CMessageBoxButtonCtrl* CUserListState::AddUserButton(CUser* pUser, int nIndex, bool bSelected) {
  if (!UpdateUserButton(pUser, nIndex, bSelected)) return nullptr;
  char sButton[64];
  snprintf(sButton, sizeof(sButton), "USERLIST_BUTTONS_USER%i", nIndex);
  CImageSet* pSet = UserListFindSet(sButton);
  CImage* pStep = pSet ? pSet->GetImage(4) : nullptr;
  if (!pStep) return nullptr;
  const int h = pStep->GetHeight();
  const int x = m_nBoxLeft + m_nBoxWidth / 2 - 1;
  // Each bar one bar's height below the one before, the last one too: the
  // bars stand evenly apart down the whole list.
  const int y = m_nBoxTop + kFirstUserTop + nIndex * h;
  const int nCommand = USERLISTCMD_FIRSTUSER + nIndex;
  CMessageBoxButtonCtrl* pCtrl = new CMessageBoxButtonCtrl;
  if (!pCtrl->Init(nCommand, x, y, nCommand, g_pTrov, pSet, 0, kUserButtonFlags)) {
    delete pCtrl;
    return nullptr;
  }
  return pCtrl;
}

void CUserListState::AddUserButtons() {
  for (int i = 0; i < g_UserMgr.GetNumUsers() && i < USER_MGR_MAX_USERS; i++) {
    CUser* pUser = g_UserMgr.GetUserAt(i);
    if (!pUser) continue;
    const bool bSelected = strcmp(pUser->GetGuid(), g_User.GetGuid()) == 0;
    CMessageBoxButtonCtrl* pCtrl = AddUserButton(pUser, i, bSelected);
    if (pCtrl && !m_GuiMgr.AddControl(pCtrl, true)) delete pCtrl;
  }
}

void CUserListState::UpdateUserButtons() {
  for (int nID = USERLISTCMD_FIRSTUSER; nID <= USERLISTCMD_LASTUSER; nID++) m_GuiMgr.RemoveControl(nID);
  AddUserButtons();
}

BOOL CUserListState::OnUpdate() {
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  s_bResetControlBackgrounds = false;
  UpdateMBDisplay(true);
  return 1;
}

BOOL CUserListState::OnKeyDown(UINT nKey, LPARAM) {
  if (nKey == kUserListKeyEnter) UserListPost(MBCMD_OK, m_nID);
  if (nKey == kUserListKeyEscape) UserListPost(MBCMD_CANCEL, m_nID);
  return 1;
}

BOOL CUserListState::OnCommand(int, int nCommand, LPARAM) {
  switch (nCommand) {
    case MBCMD_OK:
    case MBCMD_CANCEL:
    case USERLISTCMD_ACCEPT:
    case USERLISTCMD_DELETE:
    case USERLISTCMD_NEW:
      OnUpdate();
      if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
      // The box is deleted here: nothing of it is touched afterwards.
      g_StateMgr.PopState();
      UserListPost(USERLISTCMD_CLOSED, nCommand);
      return 1;
    default:
      break;
  }
  if (nCommand < USERLISTCMD_FIRSTUSER || nCommand > USERLISTCMD_LASTUSER) return 0;
  const int nIndex = nCommand - USERLISTCMD_FIRSTUSER;
  CUser* pUser = nIndex < g_UserMgr.GetNumUsers() ? g_UserMgr.GetUserAt(nIndex) : nullptr;
  if (!pUser) return 0;
  const unsigned long dwNow = GetTickCount();
  if ((unsigned long)(DWORD)(dwNow - m_dwLastClickTime) > kDoubleClickMs) {
    m_dwLastClickTime = dwNow;
    m_nSelectedIndex = nIndex;
    if (strcmp(pUser->GetGuid(), g_User.GetGuid()) != 0) {
      // What the profile leaving did so far is kept, and the choice is
      // remembered for the next start.
      g_UserMgr.SaveCurrentUser();
      g_User.Copy(*pUser);
      g_UserMgr.SaveCurrentUser();
      // The screen under the list is the new player's at once (its greeting
      // and the buttons that follow the player's progress), not at Accept:
      // it is painted again, and the list over it.
      OnRePaint(true);
    }
    UpdateUserButtons();
    s_bResetControlBackgrounds = false;
    m_GuiMgr.Draw(true);
    UpdateMBDisplay(true);
    if (m_nSelectCount++ == 0)
      if (CZepGuiCtrl* pAccept = m_GuiMgr.GetControlFromID(USERLISTCMD_ACCEPT)) pAccept->SetFlashing(7000, 333);
  } else {
    UserListPost(MBCMD_OK, m_nID);
  }
  return 1;
}
