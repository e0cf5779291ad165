#include "game/screens/UserNameState.h"

#include <cstdio>

#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "lib/font/ZepText.h"
#include "platform/WinMessages.h"

namespace {

const int kFieldX = 225, kFieldY = 167;

void PostCommand(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

}  // namespace

void CUserNameState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_USERNAME, 0, nullptr, 0);
}

BOOL CUserNameState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", "USERNAME_DIALOG");
  m_nBoxFrame = 1;
  m_EditName.Init(0, kFieldX, kFieldY, kMaxNameLength, 250);
  m_EditName.SetFocus(true);
  // OK and, beside it, Cancel: the way back to the profile list that Esc
  // also takes.
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_OK);
  m_nButton2 = ButtonTypeToButtonIndex(MBCMD_CANCEL);
  SetupWithCommands(dwID, nParam, pParam, dwFlags, MBCMD_OK, MBCMD_CANCEL);
  return 1;
}

BOOL CUserNameState::BuildBox(bool bFromWorkPage) {
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  s_bResetControlBackgrounds = true;
  DrawEditControl(&m_EditName);
  // OK and Cancel in the generic row.
  return BuildBoxFinish(bFromWorkPage);
}

void CUserNameState::DrawEditControl(CBasicEditCtrl* pCtrl) {
  if (!pCtrl) return;
  pCtrl->SetDirty(false);
  CPageMgr* pPages = g_pTrov && g_pTrov->IsValid() ? g_pTrov->GetPageMgr() : nullptr;
  CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
  CDirectSurf* pTarget = pBack ? pBack->GetSurface() : nullptr;
  if (!pTarget || m_nBoxWidth <= 0) return;
  const int fx = m_nBoxLeft + pCtrl->GetX(), fy = m_nBoxTop + pCtrl->GetY() + 16;
  // The field's background, lit while it has the focus, centred on it.
  CImageSet* pSet = g_pTrov->GetImageMgr() ? g_pTrov->GetImageMgr()->GetImageSet("USERNAME_EDIT") : nullptr;
  const int nFrame = pCtrl->IsFocus() ? 2 : 1;
  if (CImage* pImage = pSet ? pSet->GetImage(nFrame) : nullptr)
    m_MBDraw.Draw(fx - pImage->GetWidth() / 2, fy - pImage->GetHeight() / 2, pSet, nFrame);
  // Our field is light paper: the name is written in dark ink, paler
  // without the focus.
  const bool bFocus = pCtrl->IsFocus();
  const int r = bFocus ? 59 : 120, g = bFocus ? 42 : 100, b = bFocus ? 26 : 80;
  m_MBDraw.DrawColorShadowText(pTarget, bFocus ? pCtrl->GetTextWithCursor() : pCtrl->GetText(), fx - 150,
                               fy - 12, fx + 150, fy + 16, 19, 0, 0, "Primary", &g_ZepText, 255, 0, r, g, b, 0, 0,
                               0);
}

BOOL CUserNameState::OnUpdate() {
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  m_EditName.UpdateCursor();
  if (m_EditName.IsDirty()) DrawEditControl(&m_EditName);
  s_bResetControlBackgrounds = false;
  UpdateMBDisplay(true);
  return 1;
}

BOOL CUserNameState::OnChar(UINT nChar, LPARAM) {
  m_EditName.OnTypedChar(nChar);
  return 1;
}

BOOL CUserNameState::OnKeyDown(UINT nKey, LPARAM) {
  if (nKey == 13) PostCommand(MBCMD_OK, m_nID);
  if (nKey == 27) PostCommand(MBCMD_CANCEL, m_nID);
  return 1;
}

BOOL CUserNameState::OnCommand(int, int nCommand, LPARAM) {
  if (nCommand != MBCMD_OK && nCommand != MBCMD_CANCEL) return 0;
  if (nCommand == MBCMD_CANCEL) m_nButtonPressed = nCommand;
  OnUpdate();
  DrawEditControl(&m_EditName);
  if (nCommand == MBCMD_OK) {
    // An existing name, in any case, is chosen rather than made twice; an
    // empty name or a full list changes nothing.
    if (g_UserMgr.ExistUserName(m_EditName.GetText())) {
      // What the profile leaving did so far is kept first.
      g_UserMgr.SaveCurrentUser();
      g_User.Copy(*g_UserMgr.GetUserFromName(m_EditName.GetText()));
      g_UserMgr.SaveCurrentUser();
    } else {
      g_UserMgr.AddUser(m_EditName.GetText(), true);
    }
  }
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  PostCommand(USERNAMECMD_CLOSED, nCommand == MBCMD_OK ? (LPARAM)USERNAMECMD_OK : (LPARAM)MBCMD_CANCEL);
  return 1;
}
