/*
 * Runs the tell-a-friend form: six edit fields drawn over a message box picture, with Send and
 * Cancel from the message box base. Init refills the name and own-address fields from the globals,
 * which outlive the form, and empties the friend addresses. Typing goes to the focused field; Tab,
 * Shift+Tab and clicks move the focus; each update redraws only the dirty fields. On Send,
 * SendEmail copies the entries back into the globals, checks them and escapes them into
 * CWorkingTellAFriendState's static fields. OnCommand then draws the final look, pops the state
 * and posts the closed command.
 */
#include "game/screens/TellFriendState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameUtils.h"
#include "game/app/StateMgr.h"
#include "game/screens/MessageBoxCtrls.h"
#include "game/screens/WorkingNetCommBaseState.h"
#include "game/screens/WorkingTellAFriendState.h"
#include "lib/font/ZepText.h"
#include "lib/std/ZepHTTPEscape.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

// Each entry is stored in 99 bytes and kept between openings of the form, so the player's name and
// address come back the next time.
char g_sTellFriendYourName[99] = "";
char g_sTellFriendYourEmail[99] = "";
// The four friends' addresses are emptied by each Init, so they never carry over to a new form.
char g_sTellFriendFriendEmail[4][99] = {"", "", "", ""};
// Both flags are cleared by Init and set only by SendEmail: bad when an entry fails the check or
// does not fit its escaped field, ready when the exchange was requested.
bool g_bTellFriendBadParams = false;
bool g_bTellFriendReadyToSend = false;

namespace {

const char* const kTellBoxSet = "GAME_MESSAGEBOXES";
const char* const kTellBoxFolder = "GAME_IMAGES_MESSAGEBOXES";
const int kTellBoxFrame = 29;
const char* const kTellFieldSet = "TELLFRIEND_EDIT";
// Field centres relative to the box's top-left corner.
const int kTellFieldX[CTellFriendState::kNumFields] = {194, 556, 194, 556, 194, 556};
const int kTellFieldY[CTellFriendState::kNumFields] = {197, 197, 288, 288, 358, 358};
const int kTellBlinkMs = 250;
const int kKeyTab = 9, kTellKeyEnter = 13, kTellKeyEscape = 27, kMacKeyShift = 56;

// Posted to the main window, so the command is handled later from the message queue and not during
// the current call.
void TellPostCommand(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

}  // namespace

// Returns without pushing while the state manager already keeps a saved state. The darkening
// choice goes into the static member before the push, so it is in place when the pushed state sets
// up.
void CTellFriendState::Do(bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_TELLFRIEND, 0, nullptr, 0);
}

BOOL CTellFriendState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kTellBoxSet);
  m_nBoxFrame = kTellBoxFrame;
  // The box picture is loaded only while the engine and its image manager exist; otherwise drawing
  // later finds no picture.
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(kTellBoxSet, kTellBoxFrame, g_pStateRezMgr, kTellBoxFolder);
  // Every field is set up with its index, its centre offset, a 62-character limit and a 250 ms
  // cursor blink.
  for (int i = 0; i < kNumFields; i++)
    m_aryEditCtrl[i].Init(i, kTellFieldX[i], kTellFieldY[i], kMaxChars, kTellBlinkMs);
  m_aryEditCtrl[0].AppendText(g_sTellFriendYourName);
  m_aryEditCtrl[1].AppendText(g_sTellFriendYourEmail);
  // The name field starts with the focus; all others start without it.
  m_aryEditCtrl[0].SetFocus(true);
  for (char* sFriend : g_sTellFriendFriendEmail) sFriend[0] = 0;
  // Gives the base box its two command ids; AddGuiControls below maps the same ids to button
  // indices.
  SetupWithCommands(dwID, nParam, pParam, dwFlags, MBCMD_SEND, MBCMD_CANCEL);
  g_bTellFriendBadParams = false;
  g_bTellFriendReadyToSend = false;
  return 1;
}

BOOL CTellFriendState::AddGuiControls() {
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_SEND);
  m_nButton2 = ButtonTypeToButtonIndex(MBCMD_CANCEL);
  return CMessageBoxState::AddGuiControls();
}

BOOL CTellFriendState::BuildBox(bool bFromWorkPage) {
  // The labels are part of the picture; the fields are drawn over it.
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  // Makes the fields draw fresh backgrounds while the box is built; OnUpdate lowers the flag again
  // after its pass.
  s_bResetControlBackgrounds = true;
  DrawAllEditControls();
  return BuildBoxFinish(bFromWorkPage);
}

POINT CTellFriendState::GetFieldCenter(int n) const {
  // The box's top-left corner plus the field's offset; for example, a box at (100, 50) puts field
  // 3 at (656, 338).
  POINT pt = {m_nBoxLeft + kTellFieldX[n], m_nBoxTop + kTellFieldY[n]};
  return pt;
}

void CTellFriendState::DrawEditControl(int nField) {
  if (nField < 0 || nField >= kNumFields) return;
  CBasicEditCtrl& field = m_aryEditCtrl[nField];
  // The dirty mark is cleared first, so a field that cannot be drawn (no surface, no box yet) is
  // not retried on every update.
  field.SetDirty(false);
  CDirectSurf* pTarget = NetBoxes_BackSurface();
  if (!pTarget || m_nBoxWidth <= 0) return;
  const POINT c = GetFieldCenter(nField);
  const bool bFocus = field.IsFocus();
  // The field and its text are drawn on a clean piece of the box.
  const RECT rcField = {c.x - 166, c.y - 20, c.x + 166, c.y + 20};
  NetBoxes_RestoreBoxPicture(m_MBDraw, kTellBoxSet, kTellBoxFrame, m_nBoxLeft, m_nBoxTop, rcField);
  CImageSet* pSet = g_pTrov->GetImageMgr() ? g_pTrov->GetImageMgr()->GetImageSet(kTellFieldSet) : nullptr;
  // Frame 2 of the field set marks the focused field and frame 1 the others; the picture is left
  // out if that frame is missing.
  if (pSet && pSet->GetImage(bFocus ? 2 : 1)) m_MBDraw.DrawByCenter(c.x, c.y, pSet, bFocus ? 2 : 1);
  // Dark ink on the light field, paler without the focus, with a margin
  // inside the field's picture.
  const int kTextHalf = 148;
  const RECT rcText = {c.x - kTextHalf, c.y - 10, c.x + kTextHalf, c.y + 10};
  // Only the focused field shows the text with its cursor; the others show their plain text.
  NetBoxes_DrawFieldText(pTarget, bFocus ? field.GetTextWithCursor() : field.GetText(), rcText, "Primary", 900,
                         bFocus ? 0x000000 : 0x606060, 50);
  RECT rcChanged = rcField;
  // Only the field's rectangle is marked for the next display update.
  m_MBDraw.SetNeedToUpdateDisplay(true, rcChanged);
}

void CTellFriendState::DrawAllEditControls() {
  for (int i = 0; i < kNumFields; i++) DrawEditControl(i);
}

BOOL CTellFriendState::OnUpdate() {
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  for (int i = 0; i < kNumFields; i++) {
    // The cursor blink is advanced first, so a field whose cursor changed is dirty and redrawn in
    // the same pass.
    m_aryEditCtrl[i].UpdateCursor();
    if (m_aryEditCtrl[i].IsDirty()) DrawEditControl(i);
  }
  // The reset that BuildBox asked for lasts only until the first update.
  s_bResetControlBackgrounds = false;
  UpdateMBDisplay(true);
  return 1;
}

CBasicEditCtrl* CTellFriendState::GetActiveEditControl() {
  const int n = GetActiveEditControlIndex();
  return n < 0 ? nullptr : &m_aryEditCtrl[n];
}

int CTellFriendState::GetActiveEditControlIndex() const {
  // The first focused field wins; -1 means no field has the focus.
  for (int i = 0; i < kNumFields; i++)
    if (m_aryEditCtrl[i].IsFocus()) return i;
  return -1;
}

void CTellFriendState::SetActive(int nField) {
  for (int i = 0; i < kNumFields; i++)
    if (m_aryEditCtrl[i].IsFocus() != (i == nField)) m_aryEditCtrl[i].SetFocus(i == nField);
  // Forces the cursor on so the newly focused field shows it at once, not after the next blink.
  if (nField >= 0) m_aryEditCtrl[nField].ForceCursorOn();
}

void CTellFriendState::IncActiveEditControl() {
  const int n = GetActiveEditControlIndex();
  // Wraps round: from field 5 it goes to field 0, and with no focus it starts at 0.
  SetActive(n < 0 ? 0 : (n + 1) % kNumFields);
}

void CTellFriendState::DecActiveEditControl() {
  const int n = GetActiveEditControlIndex();
  // From field 0 it wraps to field 5; with no focus it starts at 0.
  SetActive(n < 0 ? 0 : (n + kNumFields - 1) % kNumFields);
}

void CTellFriendState::SetFieldText(int nField, const char* sText) {
  CBasicEditCtrl& field = m_aryEditCtrl[nField];
  const bool bFocus = field.IsFocus();
  // Init empties the field, so the new text replaces the old instead of adding to it; the focus is
  // saved above and put back after.
  field.Init(nField, kTellFieldX[nField], kTellFieldY[nField], kMaxChars, kTellBlinkMs);
  field.AppendText(sText);
  field.SetFocus(bFocus);
  if (bFocus) field.ForceCursorOn();
}

BOOL CTellFriendState::OnChar(UINT nChar, LPARAM) {
  CBasicEditCtrl* pField = GetActiveEditControl();
  // Typed characters go to the focused field; with no focus they are dropped.
  if (pField) pField->OnTypedChar(nChar);
  return 1;
}

BOOL CTellFriendState::OnKeyDown(UINT nKey, LPARAM) {
  // Enter and Escape are posted as Send and Cancel with this box's id, so OnCommand handles them
  // exactly like the buttons.
  if (nKey == kTellKeyEnter) TellPostCommand(MBCMD_SEND, m_nID);
  if (nKey == kTellKeyEscape) TellPostCommand(MBCMD_CANCEL, m_nID);
  if (nKey == kKeyTab) {
    // Shift held with Tab moves the focus back one field.
    if (macIsKeyDown(kMacKeyShift))
      DecActiveEditControl();
    else
      IncActiveEditControl();
  }
  return 1;
}

BOOL CTellFriendState::OnLButtonDown(UINT nFlags, int x, int y) {
  // The buttons get the click first; a click they take does not reach the fields.
  if (m_GuiMgr.OnLButtonDown((unsigned short)nFlags, x, y)) return 1;
  for (int i = 0; i < kNumFields; i++) {
    const POINT c = GetFieldCenter(i);
    // The hit box is 332 by 32 pixels, 8 pixels lower than the drawn field; the first field that
    // matches wins.
    if (x >= c.x - 166 && x <= c.x + 166 && y >= c.y - 16 && y <= c.y + 16) {
      if (!m_aryEditCtrl[i].IsFocus()) SetActive(i);
      break;
    }
  }
  return 1;
}

void CTellFriendState::SendEmail() {
  // The entries go into the globals before the check, so even rejected entries come back when the
  // form opens again.
  Utils_CopyUTF8(g_sTellFriendYourName, m_aryEditCtrl[0].GetText(), sizeof(g_sTellFriendYourName));
  Utils_CopyUTF8(g_sTellFriendYourEmail, m_aryEditCtrl[1].GetText(), sizeof(g_sTellFriendYourEmail));
  bool bFriend = false;
  for (int i = 0; i < 4; i++) {
    Utils_CopyUTF8(g_sTellFriendFriendEmail[i], m_aryEditCtrl[i + 2].GetText(), sizeof(g_sTellFriendFriendEmail[i]));
    // One friend's address holding an "@" is enough; the other friend fields may be empty.
    bFriend = bFriend || strchr(g_sTellFriendFriendEmail[i], '@');
  }
  if (!bFriend || !strchr(g_sTellFriendYourEmail, '@') || !g_sTellFriendYourName[0]) {
    g_bTellFriendBadParams = true;
    return;
  }
  typedef CWorkingTellAFriendState W;
  // Friend i goes to the i-th static destination field of the exchange state.
  char* const aryTo[4] = {W::m_sToEMail1, W::m_sToEMail2, W::m_sToEMail3, W::m_sToEMail4};
  // The conditions stop at the first entry whose escaped form does not fit; the loop below then
  // does not run.
  bool bFits = ZepEncodeSpecialHTTPChars(g_sTellFriendYourEmail, W::m_sFromEMail, sizeof(W::m_sFromEMail)) &&
               ZepEncodeSpecialHTTPChars(g_sTellFriendYourName, W::m_sFromName, sizeof(W::m_sFromName));
  for (int i = 0; i < 4 && bFits; i++)
    bFits = ZepEncodeSpecialHTTPChars(g_sTellFriendFriendEmail[i], aryTo[i], sizeof(W::m_sToEMail1));
  if (!bFits) {
    g_bTellFriendBadParams = true;
    return;
  }
  // The flag is raised before the command is posted, so the handler of GAMECMD_TELLFRIEND finds it
  // set.
  g_bTellFriendReadyToSend = true;
  TellPostCommand(GAMECMD_TELLFRIEND, 0);
}

BOOL CTellFriendState::OnCommand(int, int nID, LPARAM) {
  if (nID == TELLFRIENDCMD_PASTE) {
    char sClip[256] = "";
    CBasicEditCtrl* pField = GetActiveEditControl();
    // Pastes only into a focused field and only non-empty clipboard text read into 256 bytes.
    if (pField && Utils_GetClipboardText(sClip, sizeof(sClip)) && sClip[0]) {
      // The clipboard text is cut to 61 bytes and then replaces the field's whole text.
      sClip[kMaxPaste] = 0;
      SetFieldText(GetActiveEditControlIndex(), sClip);
      DrawEditControl(GetActiveEditControlIndex());
    }
    return 1;
  }
  // Other commands are left to the caller by returning 0.
  if (nID != MBCMD_SEND && nID != MBCMD_CANCEL) return 0;
  if (nID == MBCMD_SEND) SendEmail();
  // The pressed button is recorded and the box and fields are drawn once more, so the screen shows
  // the form's final look before it goes.
  m_nButtonPressed = nID;
  OnUpdate();
  DrawAllEditControls();
  // The saved state under the form repaints itself in full before the form is popped.
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  // The form is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  // Posted after every Send, also when SendEmail rejected the entries, so whoever handles it must
  // look at the two flags.
  if (nID == MBCMD_SEND) TellPostCommand(TELLFRIENDCMD_CLOSED, 0);
  return 1;
}
