/*
 * Runs the e-mail entry box and the post that follows it. Dlg_DoEmailCapture opens the box through
 * Do. Init seeds the field with the blinking mark "_". OnChar edits the text, OnUpdate toggles the
 * mark every 250 ticks of g_dwGameTime, and DrawName repaints the field. Enter and Esc post the
 * same Submit and No thanks commands as the buttons. On a valid Submit or on No thanks, OnCommand
 * pops the box and posts GAMECMD_EMAILCAPTUREEXIT with the button id; Dlg_OnEmailCaptureExit then
 * formats g_sEmailPostString and queues the post. Its tracker stays in s_pEmailTracker until
 * EmailCapture_UpdatePost reads the outcome.
 */
#include "game/screens/EmailCaptureState.h"

#include <cstdio>
#include <cstring>

#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/Sounds.h"
#include "game/app/StateMgr.h"
#include "game/screens/WorkingNetCommBaseState.h"
#include "lib/font/ZepText.h"
#include "lib/net/ZepNetGlobals.h"
#include "lib/net/ZepServerPost.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"

namespace {

const char* const kCaptureBoxSet = "GAME_MESSAGEBOXES";
const char* const kCaptureBoxFolder = "GAME_IMAGES_MESSAGEBOXES";
const int kCaptureBoxFrame = 7;
const int kCaptureBlinkMs = 250;
const int kCaptureKeyEnter = 13, kCaptureKeyEscape = 27;
const size_t kBodySize = 512;

// True while m_szEmail ends with the mark "_"; every edit below keeps this flag in step with the
// text.
bool s_bCursorCharAppended = false;
// The post under way; the address counts as posted only once it arrived.
CZepServerPostTracker* s_pEmailTracker = nullptr;
DWORD s_nCursorCharAppendedTime = 0;

// Posted rather than sent, so the command is handled only after the current handler has returned.
void CapturePostCommand(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

}  // namespace

void Dlg_DoEmailCapture() {
  if (!g_bDoEmailCapture) return;
  CEmailCaptureState::Do(true);
  // Set even when Do declined to open the box because another state was already saved.
  g_bDidEmailDlg = true;
}

int EmailCapture_UpdatePost() {
  if (!s_pEmailTracker) return ZEPSERVERPOST_FREE;
  const int nState = g_ZepServerPost.GetState(s_pEmailTracker);
  // A post still running keeps its tracker, so a later call reads it again.
  if (nState == ZEPSERVERPOST_WORKING) return nState;
  // Only a delivered post sets the flag; any other finished state releases the tracker, so a later
  // exit may post again.
  if (nState == ZEPSERVERPOST_DONE) g_bEmailPosted = true;
  g_ZepServerPost.ReleaseTracker(s_pEmailTracker);
  s_pEmailTracker = nullptr;
  return nState;
}

void Dlg_OnEmailCaptureExit(LPARAM nResult) {
  // Refreshes first, so a finished post no longer blocks and g_bEmailPosted is current.
  EmailCapture_UpdatePost();
  if (g_bEmailPosted || s_pEmailTracker || !g_sEmail[0] || (nResult != MBCMD_SUBMIT && nResult != MBCMD_OK)) return;
  // The build's format must take the address once and leave room for it.
  const char* sFormat = g_sEmailPostString;
  const char* sAt = strstr(sFormat, "%s");
  // Exactly one "%s", and the result must fit with its terminator: a 100-character format and a
  // 30-character address give 98 + 30 = 128, under 512.
  if (!sAt || strstr(sAt + 2, "%s") || strlen(sFormat) - 2 + strlen(g_sEmail) >= kBodySize) {
    Utils_LogTrace("E-mail capture: EMAIL_POST_STRING cannot carry the address; nothing posted\n");
    return;
  }
  char sBody[kBodySize];
  // When formatting fails, nothing is queued.
  if (!zifsnprintf_text(sBody, sizeof(sBody), sFormat, "EMAIL_POST_STRING", (const char*)g_sEmail)) return;
  CZepServerPostTracker* pTracker = nullptr;
  bool bQueued;
  SetThemeCursor(THEME_CURSOR_BUSY);
  if (g_bRedundantEmailPost)
    bQueued = g_ZepServerPost.Post(g_sEmailServer, g_sEmailFile, sBody, 0, nullptr, 0, &pTracker, 0, 180, 3, 60,
                                   nullptr);
  else
    bQueued = g_ZepServerPost.Post(g_sEmailServer, g_sEmailFile, sBody,
                                   ZEPSERVERPOST_FIXED_NAME | ZEPSERVERPOST_RAW_BODY | ZEPSERVERPOST_RAW_REPLY |
                                       ZEPSERVERPOST_NO_CHECK,
                                   nullptr, 0, &pTracker, 0, 60, 1, 60, nullptr);
  SetThemeCursor(THEME_CURSOR_ARROW);
  // The tracker is kept only for a queued post; otherwise nothing is pending and a later exit
  // tries again.
  if (bQueued) s_pEmailTracker = pTracker;
}

void CEmailCaptureState::Do(bool bDarken) {
  // Another box is up, so nothing opens.
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_EMAILCAPTURE, 0, nullptr, 0);
}

BOOL CEmailCaptureState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kCaptureBoxSet);
  m_nBoxFrame = kCaptureBoxFrame;
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(kCaptureBoxSet, kCaptureBoxFrame, g_pStateRezMgr, kCaptureBoxFolder);
  // The field starts as the mark alone, so the flag is true and the blink clock restarts.
  memset(m_szEmail, 0, sizeof(m_szEmail));
  strcpy(m_szEmail, "_");
  s_bCursorCharAppended = true;
  s_nCursorCharAppendedTime = g_dwGameTime;
  SetupWithCommands(dwID, nParam, pParam, dwFlags, MBCMD_OK, MBCMD_CANCEL);
  return 1;
}

BOOL CEmailCaptureState::AddGuiControls() {
  // The base's buttons become Submit and No thanks before the base builds its controls.
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_SUBMIT);
  m_nButton2 = ButtonTypeToButtonIndex(MBCMD_NOTHANKS);
  return CMessageBoxState::AddGuiControls();
}

BOOL CEmailCaptureState::BuildBox(bool bFromWorkPage) {
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  // Drawn between setup and finish, so the field becomes part of the built box picture.
  DrawName(true);
  return BuildBoxFinish(bFromWorkPage);
}

void CEmailCaptureState::DrawName(bool bToScratch) {
  CDirectSurf* pTarget = bToScratch ? CMessageBoxDrawZepFontTrov32::GetScratchSurf() : nullptr;
  // Without the scratch surface, it draws on the net boxes' back surface.
  if (!pTarget) pTarget = NetBoxes_BackSurface();
  if (!pTarget || m_nBoxWidth <= 0) return;
  // The field is 378 by 23, placed 36 right and 140 down from the box's corner; it is cleared to
  // black, and the text is inset by 2.
  RECT rc = {m_nBoxLeft + 36, m_nBoxTop + 140, m_nBoxLeft + 36 + 378, m_nBoxTop + 140 + 23};
  pTarget->FillRect(&rc, Pixel32_FillValue(0, 0, 0));
  m_MBDraw.DrawColorShadowText(pTarget, m_szEmail, rc.left + 2, rc.top + 1, rc.right - 2, rc.bottom - 2, 16, 0, 0,
                               "Primary", &g_ZepText, 255, 0, 255, 255, 255, 0, 0, 0);
  UpdateMBDisplay(true);
}

BOOL CEmailCaptureState::OnUpdate() {
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  if (g_dwGameTime > s_nCursorCharAppendedTime + kCaptureBlinkMs) {
    const size_t n = strlen(m_szEmail);
    if (s_bCursorCharAppended) {
      // Removes the shown mark, or appends one when it fits: with n = 79 the mark goes at index 79
      // and the terminator at 80.
      if (n) m_szEmail[n - 1] = 0;
    } else if (n + 1 < sizeof(m_szEmail)) {
      m_szEmail[n] = '_';
      m_szEmail[n + 1] = 0;
    }
    s_bCursorCharAppended = !s_bCursorCharAppended;
    DrawName(false);
    s_nCursorCharAppendedTime = g_dwGameTime;
  }
  UpdateMBDisplay(true);
  return 1;
}

void CEmailCaptureState::RemoveCursorMark() {
  // Strips the mark before the text is checked, and restarts the clock so the mark reappears only
  // after a full period.
  if (!s_bCursorCharAppended) return;
  const size_t n = strlen(m_szEmail);
  if (n) m_szEmail[n - 1] = 0;
  s_bCursorCharAppended = false;
  s_nCursorCharAppendedTime = g_dwGameTime;
}

BOOL CEmailCaptureState::OnChar(UINT nChar, LPARAM) {
  const size_t n = strlen(m_szEmail);
  bool bChanged = false;
  if (nChar == 8) {
    if (n >= 2) {
      if (s_bCursorCharAppended) {
        // "ab_" becomes "a_"; with the mark shown, a lone "_" is left untouched.
        m_szEmail[n - 2] = '_';
        m_szEmail[n - 1] = 0;
      } else {
        m_szEmail[n - 1] = 0;
      }
      bChanged = true;
    } else if (n == 1 && !s_bCursorCharAppended) {
      m_szEmail[0] = 0;
      bChanged = true;
    }
  } else if (nChar >= 32 && nChar <= 126 && n <= (size_t)kMaxChars) {
    if (s_bCursorCharAppended) {
      m_szEmail[n - 1] = (char)nChar;
      m_szEmail[n] = '_';
    } else {
      m_szEmail[n] = (char)nChar;
    }
    m_szEmail[n + 1] = 0;
    bChanged = true;
  }
  // The tick sounds only when the text actually changed.
  if (bChanged) {
    DrawName(false);
    if (g_pTrov && g_pTrov->GetSoundMgr()) g_pTrov->GetSoundMgr()->PlaySound("GAME_TICK");
  }
  return 1;
}

BOOL CEmailCaptureState::OnKeyDown(UINT nKey, LPARAM) {
  // Keys post the buttons' commands with m_nID, so they take the same path through OnCommand.
  if (nKey == kCaptureKeyEnter) CapturePostCommand(MBCMD_SUBMIT, m_nID);
  if (nKey == kCaptureKeyEscape) CapturePostCommand(MBCMD_NOTHANKS, m_nID);
  return 1;
}

BOOL CEmailCaptureState::OnCommand(int, int nID, LPARAM) {
  if (nID == MBCMD_SUBMIT) {
    RemoveCursorMark();
    if (!Utils_IsValidEmail(m_szEmail)) {
      // A rejected address clears the field and the box stays open.
      m_szEmail[0] = 0;
      DrawName(false);
      Sounds_DialogPopup();
      return 1;
    }
    // g_sEmail takes the address only once it has passed the check.
    snprintf(g_sEmail, sizeof(g_sEmail), "%s", m_szEmail);
  } else if (nID != MBCMD_NOTHANKS) {
    return 0;
  }
  // Recorded before the pop; the box's owner reads it later.
  m_nButtonPressed = nID;
  OnUpdate();
  DrawName(true);
  if (CBaseState* pSaved = dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState())) pSaved->OnRePaint(true);
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  // nID travels as lParam; Dlg_OnEmailCaptureExit posts only for Submit or OK, so No thanks posts
  // nothing.
  CapturePostCommand(GAMECMD_EMAILCAPTUREEXIT, nID);
  return 1;
}
