#include "game/screens/AddEmailState.h"

#include <cstdio>

#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/WorkingNetCommBaseState.h"
#include "lib/font/ZepText.h"
#include "platform/WinMessages.h"

char g_sAddEmail[256] = "";

namespace {

const char* const kBoxSet = "ADDEMAIL_DIALOG";
const char* const kFieldSet = "ADDEMAIL_EDIT";
// The field's place relative to the box's top-left corner; its picture and
// text are centred 16 pixels lower.
const int kFieldX = 225, kFieldY = 167, kFieldDrop = 16;
const int kTextInsetLeft = 176, kTextInsetRight = 180;
const int kBlinkMs = 250;
const int kKeyEnter = 13, kKeyEscape = 27;

void PostCommand(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

}  // namespace

void CAddEmailState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_ADDEMAIL, 0, nullptr, 0);
}

BOOL CAddEmailState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kBoxSet);
  m_nBoxFrame = 1;
  m_EditEmail.Init(0, kFieldX, kFieldY, kMaxChars, kBlinkMs);
  m_EditEmail.SetFocus(true);
  SetupWithCommands(dwID, nParam, pParam, dwFlags, MBCMD_OK, MBCMD_CANCEL);
  return 1;
}

BOOL CAddEmailState::AddGuiControls() {
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_OK);
  m_nButton2 = ButtonTypeToButtonIndex(MBCMD_CANCEL);
  return CMessageBoxState::AddGuiControls();
}

BOOL CAddEmailState::BuildBox(bool bFromWorkPage) {
  // The words are part of the box's picture; the field goes over it.
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  s_bResetControlBackgrounds = true;
  DrawEditControl();
  return BuildBoxFinish(bFromWorkPage);
}

RECT CAddEmailState::GetFieldRect() const {
  const int cx = m_nBoxLeft + m_EditEmail.GetX(), cy = m_nBoxTop + m_EditEmail.GetY() + kFieldDrop;
  CImageSet* pSet = g_pTrov && g_pTrov->GetImageMgr() ? g_pTrov->GetImageMgr()->GetImageSet(kFieldSet) : nullptr;
  CImage* pImage = pSet ? pSet->GetImage(m_EditEmail.IsFocus() ? 2 : 1) : nullptr;
  if (!pImage) return RECT{cx - 187, cy - 20, cx + 188, cy + 21};
  return RECT{cx - pImage->GetWidth() / 2, cy - pImage->GetHeight() / 2, cx + (pImage->GetWidth() + 1) / 2,
              cy + (pImage->GetHeight() + 1) / 2};
}

void CAddEmailState::DrawEditControl() {
  m_EditEmail.SetDirty(false);
  CDirectSurf* pTarget = NetBoxes_BackSurface();
  if (!pTarget || m_nBoxWidth <= 0) return;
  const int cx = m_nBoxLeft + m_EditEmail.GetX(), cy = m_nBoxTop + m_EditEmail.GetY() + kFieldDrop;
  const bool bFocus = m_EditEmail.IsFocus();
  const int nFrame = bFocus ? 2 : 1;
  CImageSet* pSet = g_pTrov->GetImageMgr() ? g_pTrov->GetImageMgr()->GetImageSet(kFieldSet) : nullptr;
  CImage* pImage = pSet ? pSet->GetImage(nFrame) : nullptr;
  // A clean piece of the box under the field, then the field and its text.
  RECT rcField = GetFieldRect();
  NetBoxes_RestoreBoxPicture(m_MBDraw, kBoxSet, m_nBoxFrame, m_nBoxLeft, m_nBoxTop, rcField);
  if (pImage) m_MBDraw.DrawByCenter(cx, cy, pSet, nFrame);
  // Light letters in the dark field, dimmer without the focus, a little
  // way in from its rims.
  const RECT rcText = {cx - kTextInsetLeft, cy - 20, cx + kTextInsetRight, cy + 20};
  NetBoxes_DrawFieldText(pTarget, bFocus ? m_EditEmail.GetTextWithCursor() : m_EditEmail.GetText(), rcText, "Comic",
                         1300, bFocus ? 0xFFFFFF : 0xC8C8C8, 75);
  m_MBDraw.SetNeedToUpdateDisplay(true, rcField);
}

BOOL CAddEmailState::OnUpdate() {
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  m_EditEmail.UpdateCursor();
  if (m_EditEmail.IsDirty()) DrawEditControl();
  s_bResetControlBackgrounds = false;
  UpdateMBDisplay(true);
  return 1;
}

BOOL CAddEmailState::OnChar(UINT nChar, LPARAM) {
  m_EditEmail.OnTypedChar(nChar);
  return 1;
}

BOOL CAddEmailState::OnKeyDown(UINT nKey, LPARAM) {
  if (nKey == kKeyEnter) PostCommand(MBCMD_OK, m_nID);
  if (nKey == kKeyEscape) PostCommand(MBCMD_CANCEL, m_nID);
  return 1;
}

BOOL CAddEmailState::OnCommand(int, int nCommand, LPARAM) {
  if (nCommand == ADDEMAILCMD_PASTE) {
    // The clipboard's text is added as if typed: the field keeps its
    // maximum, and only characters the keyboard could type go in.
    char sClip[256] = "";
    if (Utils_GetClipboardText(sClip, sizeof(sClip))) {
      bool bChanged = false;
      for (const char* p = sClip; *p; p++)
        if ((unsigned char)*p >= 32 && (unsigned char)*p <= 126) bChanged = m_EditEmail.AddChar(*p) || bChanged;
      if (bChanged) DrawEditControl();
    }
    return 1;
  }
  if (nCommand != MBCMD_OK && nCommand != MBCMD_CANCEL) return 0;
  m_nButtonPressed = nCommand;
  OnUpdate();
  DrawEditControl();
  if (nCommand == MBCMD_OK) Utils_CopyUTF8(g_sAddEmail, m_EditEmail.GetText(), sizeof(g_sAddEmail));
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  PostCommand(ADDEMAILCMD_CLOSED, nCommand == MBCMD_OK ? (LPARAM)ADDEMAILCMD_OK : (LPARAM)MBCMD_CANCEL);
  return 1;
}
