#include "game/screens/UserNameState.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "lib/font/ZepText.h"
#include "platform/WinMessages.h"

namespace {

const int kUserNameFieldX = 225, kUserNameFieldY = 167;
// The name's letters from the field's centre: they start a little way in
// from the left rim and stop short of the right one.
const int kFieldTextInsetLeft = 176, kFieldTextInsetRight = 180;
// The field's letters, drawn smaller for a long name (down to this share of
// their height) so that the whole name and its caret stay in the field.
const int kFieldTextHeight = 1200, kFieldTextMinPercent = 55, kFieldTextSpacing = 50;

void UserNamePostCommand(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

}  // namespace

void CUserNameState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_USERNAME, 0, nullptr, 0);
}

CUserNameState::~CUserNameState() { m_FieldBackground.Drop(g_pTrov); }

BOOL CUserNameState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", "USERNAME_DIALOG");
  m_nBoxFrame = 1;
  m_EditName.Init(0, kUserNameFieldX, kUserNameFieldY, kMaxNameLength, 250);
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
  // The field keeps the freshly composed box under it.
  MessageBox_TakePageCopy();
  DrawEditControl(&m_EditName);
  // OK and Cancel in the generic row.
  return BuildBoxFinish(bFromWorkPage);
}

RECT CUserNameState::GetTextRect() const {
  const int fx = m_nBoxLeft + m_EditName.GetX(), fy = m_nBoxTop + m_EditName.GetY() + 16;
  // Inside the field's rim, with room before the first letter.
  return RECT{fx - kFieldTextInsetLeft, fy - 18, fx + kFieldTextInsetRight, fy + 22};
}

namespace {

CImageSet* UserNameFieldSet() {
  return g_pTrov && g_pTrov->GetImageMgr() ? g_pTrov->GetImageMgr()->GetImageSet("USERNAME_EDIT") : nullptr;
}

}  // namespace

RECT CUserNameState::GetFieldRect() const {
  CImageSet* pSet = UserNameFieldSet();
  CImage* pImage = pSet ? pSet->GetImage(m_EditName.IsFocus() ? 2 : 1) : nullptr;
  if (!pImage) return GetTextRect();
  const int fx = m_nBoxLeft + m_EditName.GetX(), fy = m_nBoxTop + m_EditName.GetY() + 16;
  const int l = fx - pImage->GetWidth() / 2, t = fy - pImage->GetHeight() / 2;
  return RECT{l, t, l + pImage->GetWidth(), t + pImage->GetHeight()};
}

void CUserNameState::DrawEditControl(CBasicEditCtrl* pCtrl) {
  if (!pCtrl) return;
  pCtrl->SetDirty(false);
  CPageMgr* pPages = g_pTrov && g_pTrov->IsValid() ? g_pTrov->GetPageMgr() : nullptr;
  CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
  CDirectSurf* pTarget = pBack ? pBack->GetSurface() : nullptr;
  if (!pTarget || m_nBoxWidth <= 0) return;
  const int fx = m_nBoxLeft + pCtrl->GetX(), fy = m_nBoxTop + pCtrl->GetY() + 16;
  RECT rcText = GetTextRect();
  // The field's background, lit while it has the focus, centred on it.
  CImageSet* pSet = UserNameFieldSet();
  const int nFrame = pCtrl->IsFocus() ? 2 : 1;
  CImage* pImage = pSet ? pSet->GetImage(nFrame) : nullptr;
  // Whatever the last draw left (letters, their shadow, a cursor) goes with
  // the box's own picture under the field before the field is drawn again.
  RECT rcAll = rcText;
  if (pImage) {
    const int l = fx - pImage->GetWidth() / 2, t = fy - pImage->GetHeight() / 2;
    rcAll = RECT{std::min<int>(rcAll.left, l), std::min<int>(rcAll.top, t),
                 std::max<int>(rcAll.right, l + pImage->GetWidth()), std::max<int>(rcAll.bottom, t + pImage->GetHeight())};
  }
  m_FieldBackground.Keep(g_pTrov, rcAll);
  if (pImage) m_MBDraw.Draw(fx - pImage->GetWidth() / 2, fy - pImage->GetHeight() / 2, pSet, nFrame);
  // Light letters on the dark field, on one line from the left, clipped to
  // the field's text box.
  const bool bFocus = pCtrl->IsFocus();
  // The size is chosen with the caret in place, so it stays as the caret
  // blinks.
  char sWithCaret[CBasicEditCtrl::kBufferSize + 2];
  snprintf(sWithCaret, sizeof(sWithCaret), "%s_", pCtrl->GetText());
  const int nHeight = Utils_FitZepTextHeight(sWithCaret, "Primary", kFieldTextHeight,
                                             kFieldTextHeight * kFieldTextMinPercent / 100,
                                             rcText.right - rcText.left, kFieldTextSpacing);
  Utils_DrawZepTextToPages(bFocus ? pCtrl->GetTextWithCursor() : pCtrl->GetText(), &rcText, "Primary", 0, nHeight,
                           bFocus ? 0xFFFFFF : 0xC8C8C8, 255, 0, 0, 0x777777, 100, 0, 0xC14, kFieldTextSpacing);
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
  // Typed text comes byte by byte and then whole as its character: the
  // bytes beyond ASCII wait for the character.
  if (nChar >= 32 && nChar < 127 && !Utils_IsTypeableChar(nChar)) return 1;
  if (nChar < 128) m_EditName.OnTypedChar(nChar);
  return 1;
}

BOOL CUserNameState::OnUniChar(UINT nChar, LPARAM) {
  if (nChar >= 128 && Utils_IsTypeableChar(nChar)) m_EditName.OnTypedCodePoint(nChar);
  return 1;
}

BOOL CUserNameState::OnKeyDown(UINT nKey, LPARAM) {
  if (nKey == 13) UserNamePostCommand(MBCMD_OK, m_nID);
  if (nKey == 27) UserNamePostCommand(MBCMD_CANCEL, m_nID);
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
  UserNamePostCommand(USERNAMECMD_CLOSED, nCommand == MBCMD_OK ? (LPARAM)USERNAMECMD_OK : (LPARAM)MBCMD_CANCEL);
  return 1;
}
