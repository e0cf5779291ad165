/*
 * Guards a web link with three message boxes that share g_sNetCheckUrl, g_bAlreadyCheckedAndPassed
 * and g_bAlwaysNetConnected. Dlg_DoNetCheck stores the address and either opens it at once or
 * pushes the net-check box. That box starts a connection check in Init and polls it from OnUpdate
 * until DoUpdateCheck pops the box and posts GAMECMD_NETCHECKEXIT with OK or Cancel.
 * Dlg_OnNetCheckExit opens the address on OK and otherwise shows the no-net box, whose Yes or No
 * is posted as GAMECMD_NONETEXIT. The no-comm box shares the pictures and the closing path but
 * only switches the online records.
 */
#include "game/screens/NetCheckState.h"

#include <cstdio>

#include "engine/core/ImageMgr.h"
#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/StateMgr.h"
#include "game/screens/DialogUtils.h"
#include "game/screens/MessageBoxCtrls.h"
#include "lib/std/ZepTime.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

// Kept between the boxes, since each result arrives as a posted command that carries no address;
// snprintf cuts longer addresses to 255 characters.
char g_sNetCheckUrl[256] = "";
// Once any address has been opened, through the check or through the no-net box, this stays set
// for the rest of the run.
bool g_bAlreadyCheckedAndPassed = false;

namespace {

const char* const kNetCheckBoxSet = "GAME_MESSAGEBOXES";
const char* const kNetCheckBoxFolder = "GAME_IMAGES_MESSAGEBOXES";
const char* const kCheckSet = "GAME_CHECKBOXES";
const int kNetCheckFrame = 9, kNoNetFrame = 10, kNoCommFrame = 12;
const int kCheckFlags = 128;
const int kNetCheckKeyEnter = 13, kNetCheckKeyEscape = 27, kNetCheckKeySpace = 32;

void NetCheckPostCommand(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

CBaseState* NetCheckSuspendedState() { return dynamic_cast<CBaseState*>(g_StateMgr.GetSaveState()); }

void LoadBoxFrame(int nFrame) {
  if (g_pTrov && g_pTrov->GetImageMgr())
    g_pTrov->GetImageMgr()->LoadImage(kNetCheckBoxSet, nFrame, g_pStateRezMgr, kNetCheckBoxFolder);
}

// Nothing opens while a state is already suspended; the darken flag is a single value shared by
// all message boxes.
void Push(DWORD dwState, bool bDarken) {
  if (g_StateMgr.ExistSaveState()) return;
  CMessageBoxState::m_bDoDarken = bDarken;
  g_StateMgr.PushState(dwState, 0, nullptr, 0);
}

void OpenCheckedUrl() {
  // Set before browsing, so it holds even when the browser fails to start and the error box is
  // shown instead.
  g_bAlreadyCheckedAndPassed = true;
  if (!Utils_BrowseWeb(g_sNetCheckUrl)) Dlg_DoZifMessage("ZPS_ERROR_CANTLAUNCHWEBLINK", false, GAMEBOX_OK);
}

// A check box at (x, y) of the box whose label to its right is clickable too.
void AddCheckBox(CZepGuiMgr& gui, int x, int y, int nWiden, bool bOn) {
  CMessageBoxRadioCtrl* pCheck = new CMessageBoxRadioCtrl;
  if (!pCheck->Init(2, x, y, NETCMD_CHECKOFF, NETCMD_CHECKON, g_pTrov, kCheckSet, 0, kCheckFlags) ||
      !gui.AddControl(pCheck, true)) {
    delete pCheck;
    return;
  }
  pCheck->ExtendRectToRight(nWiden);
  pCheck->SetState(bOn ? 1 : 0);
}

// Closes a box of this family: the controls drawn once more, the screen
// underneath repainted, the box popped and its result posted.
void CloseBox(CMessageBoxState* pBox, int nButton, int nExitCommand) {
  // The pressed button is stored before the last OnUpdate, and the suspended screen is repainted
  // before the pop so it shows once the box is gone; the button travels as lParam.
  CMessageBoxState::m_nButtonPressed = nButton;
  pBox->OnUpdate();
  if (CBaseState* pSaved = NetCheckSuspendedState()) pSaved->OnRePaint(true);
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  NetCheckPostCommand(nExitCommand, nButton);
}

}  // namespace

// ---------------------------------------------------------------------------
// The entry points

void Dlg_DoNetCheck(const char* sUrl) {
  // A null or empty address does nothing and leaves the stored one unchanged.
  if (!sUrl || !sUrl[0]) return;
  snprintf(g_sNetCheckUrl, sizeof(g_sNetCheckUrl), "%s", sUrl);
  if (g_bAlwaysNetConnected || g_bAlreadyCheckedAndPassed)
    Dlg_OnNetCheckExit(MBCMD_OK);
  else
    CNetCheckState::Do(true);
}

void Dlg_OnNetCheckExit(LPARAM nResult) {
  // Any result other than OK, Cancel included, leads to the no-net box after a 100 ms pause.
  if (nResult == MBCMD_OK) {
    OpenCheckedUrl();
    return;
  }
  Sleep(100);
  Dlg_DoNoNet();
}

void Dlg_DoNoNet() {
  if (!g_sNetCheckUrl[0] || g_bAlwaysNetConnected) return;
  CNoNetState::Do(false);
}

void Dlg_OnNoNetExit(LPARAM nResult) {
  // Yes or OK opens the stored address; any other result drops the request, though the address
  // stays stored.
  if (g_sNetCheckUrl[0] && (nResult == MBCMD_YES || nResult == MBCMD_OK)) OpenCheckedUrl();
}

// ---------------------------------------------------------------------------
// The net-check box

void CNetCheckState::Do(bool bDarken) { Push(GAMESTATE_NETCHECK, bDarken); }

BOOL CNetCheckState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kNetCheckBoxSet);
  m_nBoxFrame = kNetCheckFrame;
  LoadBoxFrame(kNetCheckFrame);
  m_nButton1 = 0;
  Setup(dwID, nParam, pParam, dwFlags);
  // This start time is used for the minimum showing time; the check itself is then started with a
  // 15 s limit.
  m_dwCheckStartTime = (DWORD)Zep_GetSystemTime_MS();
  m_checkINetConn.Init(g_sNetCheckUrl, kTimeOutSecs);
  return 1;
}

BOOL CNetCheckState::BuildBox(bool bFromWorkPage) {
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  return BuildBoxFinish(bFromWorkPage);
}

BOOL CNetCheckState::OnUpdate() {
  UpdateMBDisplay(true);
  DoUpdateCheck(false);
  return 1;
}

BOOL CNetCheckState::OnKeyDown(UINT nKey, LPARAM) {
  // Only Esc forces the end, and even then the 750 ms must pass first; every key is swallowed.
  if (nKey == kNetCheckKeyEscape) DoUpdateCheck(true);
  return 1;
}

void CNetCheckState::DoUpdateCheck(bool bForce) {
  // Real time: the check it waits for runs on the wall clock too.
  if ((DWORD)Zep_GetSystemTime_MS() - m_dwCheckStartTime <= (DWORD)kMinShowMs) return;
  const int nState = m_checkINetConn.GetState();
  // The state is read before Term, so a forced end while still checking posts Cancel, as does
  // every state other than connected.
  if (nState == ZEPCHECKINET_CHECKING && !bForce) return;
  m_checkINetConn.Term();
  if (CBaseState* pSaved = NetCheckSuspendedState()) pSaved->OnRePaint(true);
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  NetCheckPostCommand(GAMECMD_NETCHECKEXIT, nState == ZEPCHECKINET_CONNECTED ? MBCMD_OK : MBCMD_CANCEL);
}

// ---------------------------------------------------------------------------
// The no-net box

void CNoNetState::Do(bool bDarken) { Push(GAMESTATE_NONET, bDarken); }

BOOL CNoNetState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kNetCheckBoxSet);
  m_nBoxFrame = kNoNetFrame;
  LoadBoxFrame(kNoNetFrame);
  m_nDefaultCmd = MBCMD_YES;
  m_nCancelCmd = MBCMD_NO;
  Setup(dwID, nParam, pParam, dwFlags);
  return 1;
}

BOOL CNoNetState::AddGuiControls() {
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_YES);
  m_nButton2 = ButtonTypeToButtonIndex(MBCMD_NO);
  // The buttons stand 41 pixels higher than in a plain box.
  m_nBoxHeight -= 41;
  BOOL bAdded = CMessageBoxState::AddGuiControls();
  m_nBoxHeight += 41;
  // The check box shows g_bAlwaysNetConnected; if it fails to build, the returned result is
  // unchanged.
  AddCheckBox(m_GuiMgr, m_nBoxLeft + 45, m_nBoxTop + 262, 290, g_bAlwaysNetConnected);
  return bAdded;
}

BOOL CNoNetState::BuildBox(bool bFromWorkPage) {
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  return BuildBoxFinish(bFromWorkPage);
}

BOOL CNoNetState::OnUpdate() {
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  UpdateMBDisplay(true);
  return 1;
}

BOOL CNoNetState::OnKeyDown(UINT nKey, LPARAM) {
  // Enter and Esc post the same ids as the Yes and No buttons, with the box id as lParam; every
  // key is swallowed.
  if (nKey == kNetCheckKeyEnter) NetCheckPostCommand(MBCMD_YES, m_nID);
  if (nKey == kNetCheckKeyEscape) NetCheckPostCommand(MBCMD_NO, m_nID);
  return 1;
}

BOOL CNoNetState::OnCommand(int, int nID, LPARAM) {
  switch (nID) {
    case NETCMD_CHECKOFF:
      // A tick takes effect at once, whichever button then closes the box.
      g_bAlwaysNetConnected = false;
      return 1;
    case NETCMD_CHECKON:
      g_bAlwaysNetConnected = true;
      return 1;
    case MBCMD_YES:
    case MBCMD_NO:
      // Yes and No both close the box; the button travels as the lParam of GAMECMD_NONETEXIT.
      CloseBox(this, nID, GAMECMD_NONETEXIT);
      return 1;
    default:
      return 0;
  }
}

// ---------------------------------------------------------------------------
// The no-comm box

void CNoCommState::Do(bool bDarken) { Push(GAMESTATE_NOCOMM, bDarken); }

BOOL CNoCommState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", kNetCheckBoxSet);
  m_nBoxFrame = kNoCommFrame;
  LoadBoxFrame(kNoCommFrame);
  // OK is both the default and the cancel command, so every way out gives the same result.
  m_nDefaultCmd = m_nCancelCmd = MBCMD_OK;
  Setup(dwID, nParam, pParam, dwFlags);
  return 1;
}

BOOL CNoCommState::AddGuiControls() {
  m_nButton1 = ButtonTypeToButtonIndex(MBCMD_OK);
  m_nButton2 = 0;
  BOOL bAdded = CMessageBoxState::AddGuiControls();
  AddCheckBox(m_GuiMgr, m_nBoxLeft + 81, m_nBoxTop + 232, 200, g_bDisableRecordsServerCommunications);
  return bAdded;
}

BOOL CNoCommState::BuildBox(bool bFromWorkPage) {
  if (!BuildBoxSetup(bFromWorkPage)) return 0;
  return BuildBoxFinish(bFromWorkPage);
}

BOOL CNoCommState::OnUpdate() {
  m_GuiMgr.Update();
  m_GuiMgr.Draw(false);
  UpdateMBDisplay(true);
  return 1;
}

BOOL CNoCommState::OnKeyDown(UINT nKey, LPARAM) {
  if (nKey == kNetCheckKeyEnter || nKey == kNetCheckKeyEscape || nKey == kNetCheckKeySpace)
    NetCheckPostCommand(MBCMD_OK, m_nID);
  return 1;
}

BOOL CNoCommState::OnCommand(int, int nID, LPARAM) {
  switch (nID) {
    case NETCMD_CHECKOFF:
    case NETCMD_CHECKON:
      // While online high scores are forced off, the clicks are taken but change nothing;
      // otherwise state 1 switches the records server off.
      if (!g_bForceDisableInternetHighScores) g_bDisableRecordsServerCommunications = nID == NETCMD_CHECKON;
      return 1;
    case MBCMD_OK:
      CloseBox(this, nID, NOCOMMCMD_EXIT);
      return 1;
    default:
      return 0;
  }
}
