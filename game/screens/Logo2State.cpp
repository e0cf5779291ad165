/*
 * Shows the still second logo and then hands over to the title. Init draws the picture once and
 * sets an end time on the tick count. From then on OnUpdate posts the title command once that time
 * is reached, while a click, Space or Escape switches at once through the state manager. The end
 * time is a file-level variable, so it belongs to whichever visit ran Init last.
 */
#include "game/screens/Logo2State.h"

#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/StateMgr.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

namespace {

const int kLogo2CharSpace = 32;
const int kLogo2CharEscape = 27;
const DWORD kShowTime = 2200;

DWORD s_dwEndTime = 0;

// Loads the picture into the back page and copies it to the work page. Only when bShow is set is
// the view page also presented: Init passes false, and a repaint passes true unless it is told not
// to update.
void Logo2ShowScreen(CBaseState* pState, bool bShow) {
  pState->LoadScreen("Logo2", 2, false);
  CPageMgr* pPages = g_pTrov ? g_pTrov->GetPageMgr() : nullptr;
  if (!pPages) return;
  pPages->CopyBackPageToWorkPage();
  if (bShow && pPages->GetViewPage()) pPages->GetViewPage()->Update();
}

}  // namespace

CLogo2State::CLogo2State() { CLogo2State::Clear(); }

CLogo2State::~CLogo2State() {}

void CLogo2State::Clear() { CBaseState::Clear(); }

BOOL CLogo2State::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  if (!CBaseState::Init(dwID, nParam, pParam, dwFlags)) return 0;
  Logo2ShowScreen(this, false);
  UpdateTrov32();
  // Example: a tick count of 10000 at Init gives an end time of 12200.
  s_dwEndTime = GetTickCount() + kShowTime;
  return 1;
}

void CLogo2State::Term() {
  CBaseState::Term();
  Clear();
}

DWORD CLogo2State::GetEndTime() { return s_dwEndTime; }

// The picture stays as Init showed it.
BOOL CLogo2State::OnUpdate() {
  // Posted rather than switched directly, so the change happens when the window handles the
  // message; every update after the end time posts it again until then.
  if (GetTickCount() >= s_dwEndTime) PostMessage(g_hWnd, WM_COMMAND, GAMECMD_SETSTATE, GAMESTATE_TITLE);
  return 1;
}

BOOL CLogo2State::OnCommand(int, int, LPARAM) { return 0; }

BOOL CLogo2State::OnKeyDown(UINT nChar, LPARAM) {
  if (nChar == kLogo2CharSpace || nChar == kLogo2CharEscape) g_StateMgr.SetState(GAMESTATE_TITLE);
  return 1;
}

BOOL CLogo2State::OnMouseMove(UINT, int, int) { return 0; }

BOOL CLogo2State::OnLButtonDown(UINT, int, int) {
  g_StateMgr.SetState(GAMESTATE_TITLE);
  return 1;
}

BOOL CLogo2State::OnRePaint(bool bNoUpdate) {
  Logo2ShowScreen(this, !bNoUpdate);
  return 1;
}
