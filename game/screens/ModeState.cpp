/*
 * Runs the small box the title opens for the career (g_nPlayMode 0) or the casual game (any other
 * value). AddGuiControls asks GetButtons which choices the profile allows and lays them out in a
 * row under the box's centre, with Cancel below. A choice draws the box once more, pops it and
 * posts one WM_COMMAND to the main window, which handles it after the pop. Cancel, Esc and
 * Backspace only pop the box.
 */
#include "game/screens/ModeState.h"

#include <cstdio>

#include "engine/core/Trov.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/Sounds.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/PlayState.h"
#include "game/screens/MessageBoxCtrls.h"
#include "platform/WinMessages.h"

namespace {

const int kModeButtonFlags = 640;
const int kRowBelowCentre = 30;
// Cancel stands under the row of choices, at the box's centre.
const int kCancelBelowRow = 48;
const int kKeyBackspace = 8, kModeKeyEscape = 27;

const char* const kContinueSet = "MODE_BUTTONS_CONTINUE";
const char* const kSelectLevelSet = "MODE_BUTTONS_SELECTLEVEL";
const char* const kNewCasualSet = "MODE_BUTTONS_NEWENDLESS";
const char* const kHighScoresSet = "MODE_BUTTONS_HIGHSCORES";

void ModePost(int nCommand, LPARAM lParam) { PostMessage(g_hWnd, WM_COMMAND, (WPARAM)nCommand, lParam); }

}  // namespace

void CModeState::Do(bool bDarken) {
  // Nothing opens while the state manager already holds a suspended state.
  if (g_StateMgr.ExistSaveState()) return;
  m_bDoDarken = bDarken;
  g_StateMgr.PushState(GAMESTATE_MODE, 0, nullptr, 0);
}

// Fills p (room for three) and returns the count; dx is each button's centre offset from the box's
// centre. Career: when both choices are present they sit at -75 and 75, and one alone sits at 0.
// Casual always has New and High Scores: with a save, Continue is at -129, New at -4 and Scores at
// 121; without a save, New is at -79 and Scores at 71.
int CModeState::GetButtons(int nPlayMode, bool bSaveFile, bool bLevelUnlocked, Button* p) {
  int n = 0;
  if (nPlayMode == 0) {
    if (bSaveFile) p[n++] = {MODECMD_CONTINUE, kContinueSet, 0};
    if (bLevelUnlocked) p[n++] = {MODECMD_SELECTLEVEL, kSelectLevelSet, 0};
    if (n == 2) {
      p[0].dx = -75;
      p[1].dx = 75;
    }
    return n;
  }
  if (bSaveFile) p[n++] = {MODECMD_CONTINUE, kContinueSet, -129};
  p[n++] = {MODECMD_NEWCASUAL, kNewCasualSet, bSaveFile ? -4 : -79};
  p[n++] = {MODECMD_HIGHSCORES, kHighScoresSet, bSaveFile ? 121 : 71};
  return n;
}

BOOL CModeState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  s_bResetControlBackgrounds = false;
  snprintf(m_szBoxImageSet, sizeof(m_szBoxImageSet), "%s", "MODE_MESSAGEBOXES");
  m_nBoxFrame = g_nPlayMode + 1;
  m_bTitleTextIsImageName = false;
  g_bGlobeSelectLevel = false;
  Setup(dwID, nParam, pParam, dwFlags);
  // The common set-up leaves the pop-up sound out for this box.
  Sounds_DialogPopup();
  return 1;
}

BOOL CModeState::AddGuiControls() {
  m_GuiMgr.Term();
  m_GuiMgr.Init(g_hWnd, nullptr);
  s_bResetControlBackgrounds = false;
  Button aryButtons[3];
  // Any mode other than 0 counts as casual, for the save-file check too; a level counts as
  // unlocked when the highest unlocked level is above 0.
  const int nMode = g_nPlayMode == 0 ? 0 : 1;
  const int n = GetButtons(nMode, g_GameMgr.ExistValidSaveFile(nMode) != 0, g_User.GetHighestUnlockedLevel() > 0,
                           aryButtons);
  // For example, a box at left 200, width 400, top 100 and height 300 gives cx 400 and y 280, so
  // Cancel stands at y 328.
  const int cx = m_nBoxLeft + m_nBoxWidth / 2, y = m_nBoxTop + m_nBoxHeight / 2 + kRowBelowCentre;
  for (int i = 0; i < n; i++) {
    CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
    // The command doubles as the control id. A control that fails Init or AddControl is deleted
    // here; one that is added is left to m_GuiMgr.
    if (!pButton->Init(aryButtons[i].nCommand, cx + aryButtons[i].dx, y, aryButtons[i].nCommand, g_pTrov,
                       aryButtons[i].sSet, 0, kModeButtonFlags) ||
        !m_GuiMgr.AddControl(pButton, true))
      delete pButton;
  }
  // The way back to the title, as Esc and Backspace.
  CMessageBoxButtonCtrl* pCancel = new CMessageBoxButtonCtrl;
  if (!pCancel->Init(MBCMD_CANCEL, cx, y + kCancelBelowRow, MBCMD_CANCEL, g_pTrov, "MODE_BUTTONS_CANCEL", 0,
                     kModeButtonFlags) ||
      !m_GuiMgr.AddControl(pCancel, true))
    delete pCancel;
  m_bControlsAdded = true;
  return 1;
}

BOOL CModeState::OnCommand(int, int nCommand, LPARAM) {
  if (nCommand == MBCMD_CANCEL) {
    OnUpdate();
    g_StateMgr.PopState();
    return 1;
  }
  // Any other id returns 0, as not handled by this box.
  if (nCommand != MODECMD_CONTINUE && nCommand != MODECMD_SELECTLEVEL && nCommand != MODECMD_NEWCASUAL &&
      nCommand != MODECMD_HIGHSCORES)
    return 0;
  OnUpdate();
  // The box is deleted here: nothing of it is touched afterwards.
  g_StateMgr.PopState();
  switch (nCommand) {
    case MODECMD_CONTINUE:
      ModePost(MODE_POST_CONTINUE, 0);
      break;
    // One road to a new game: the globe in level choice (or the casual
    // maps); a saved game is warned about there, each time a chosen level
    // would replace it.
    case MODECMD_SELECTLEVEL:
      g_bGlobeSelectLevel = true;
      // The globe opens on the highest unlocked level.
      g_nLevel = g_User.GetHighestUnlockedLevel();
      ModePost(GAMECMD_SETSTATE, GAMESTATE_GLOBE);
      break;
    case MODECMD_NEWCASUAL:
      ModePost(GAMECMD_SETSTATE, GAMESTATE_ENDLESS);
      break;
    default:
      ModePost(MODE_POST_HIGHSCORES, 0);
      break;
  }
  return 1;
}

BOOL CModeState::OnKeyDown(UINT nKey, LPARAM) {
  // Only Esc and Backspace are taken; unlike the Cancel button, they pop without a last OnUpdate.
  if (nKey != kModeKeyEscape && nKey != kKeyBackspace) return 0;
  g_StateMgr.PopState();
  return 1;
}
