#include "game/screens/LoadingState.h"

#include <cstdio>

#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/Pixel32.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/GameUtils.h"
#include "game/app/StateMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/ProcessStats.h"
#include "platform/WinInput.h"
#include "platform/WinMessages.h"
#include "platform/WinTime.h"

namespace {

int s_nItemCount = 0;
int s_nPercent = 0;
// The time of the last repaint of the bar.
DWORD s_dwLastTime = 0;
// When the screen came up and the processor time used by then, for the
// log line at its end.
DWORD s_dwShownAt = 0;
long s_nCpuMsAtShow = 0;

long CpuMs() {
  CProcessStats stats;
  return ReadProcessStats(&stats) ? stats.nCpuMs : -1;
}

bool LoadingEngineValid() { return g_pTrov && g_pTrov->IsValid(); }

CPageMgr* LoadingPages() { return g_pTrov ? g_pTrov->GetPageMgr() : nullptr; }

void CopyBackToWork(bool bShow) {
  CPageMgr* pPages = LoadingPages();
  if (!pPages) return;
  pPages->CopyBackPageToWorkPage();
  if (bShow && pPages->GetViewPage()) pPages->GetViewPage()->Update();
}

}  // namespace

CLoadingState::CLoadingState() { CLoadingState::Clear(); }

CLoadingState::~CLoadingState() {}

void CLoadingState::Clear() {
  s_nItemCount = 0;
  s_nPercent = 0;
  CBaseState::Clear();
}

int CLoadingState::GetItemCount() { return s_nItemCount; }
int CLoadingState::GetPercent() { return s_nPercent; }

BOOL CLoadingState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  if (!CBaseState::Init(dwID, nParam, pParam, dwFlags)) return 0;
  s_dwShownAt = timeGetTime();
  s_nCpuMsAtShow = CpuMs();
  DoLoadScreen();
  CopyBackToWork(true);
  if (g_pTrov) g_pTrov->SetLoadProgressFunc(LoadProgress);
  if (g_pTrov && g_pTrov->IsValid() && g_pTrov->IsFullScreen()) Zep_ForceHideCursor();
  return 1;
}

BOOL CLoadingState::DoLoadScreen() {
  if (g_sExternalLoadingScreen[0] && LoadingPages()) {
    char sPath[2048];
    snprintf(sPath, sizeof(sPath), "%s%s", g_sExePath, g_sExternalLoadingScreen);
    if (LoadingPages()->AddPage(sPath, 2)) return 1;
  }
  return LoadScreen("Loading", 2, false);
}

int CLoadingState::LoadProgress(CTrov*) {
  s_nItemCount++;
  s_nPercent = (int)((float)s_nItemCount / (float)FULL_ITEMS * 100.0f);
  CZepGameState* pState = g_StateMgr.GetCurState();
  if (pState && pState->GetID() == GAMESTATE_LOADING) return pState->OnUpdate();
  return 0;
}

BOOL CLoadingState::OnUpdate() {
  const DWORD dwNow = timeGetTime();
  if (dwNow - s_dwLastTime >= REPAINT_MS) {
    s_dwLastTime = dwNow;
    UpdateProgressBar(s_nPercent);
  }
  return 1;
}

void CLoadingState::GetProgressBarRect(int nPercent, RECT* pRect) {
  if (!pRect) return;
  if (nPercent < 0) nPercent = 0;
  if (nPercent > 100) nPercent = 100;
  *pRect = {BAR_LEFT, BAR_TOP, BAR_RIGHT, BAR_BOTTOM};
  if (nPercent < 100) pRect->right = pRect->left + (int)((float)nPercent / 100.0f * (float)(BAR_RIGHT - BAR_LEFT)) + 1;
}

DWORD CLoadingState::GetProgressBarColor(int nDepth) {
  switch (nDepth) {
    case 24:
    case 32:
      return Pixel32_FillValue(15, 220, 0);
    case 16:
      return CDirectSurf::RgbToWord(0, 220, 15);
    default:
      return 100;
  }
}

// The bar goes onto the work page, which is then shown whole: no engine
// frame runs while loading, and what the window showed before is not kept
// once it has been presented, so the bar is never drawn on the window alone.
void CLoadingState::UpdateProgressBar(int nPercent) {
  CPageMgr* pPages = LoadingPages();
  CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
  CVirtPage* pWork = pPages ? dynamic_cast<CVirtPage*>(pPages->GetWorkPage()) : nullptr;
  if (!pView || !pWork || !pWork->GetSurface()) return;
  RECT rc;
  GetProgressBarRect(nPercent, &rc);
  pWork->GetSurface()->FillRect(&rc, GetProgressBarColor(pView->GetDepth()));
  pView->Update();
}

BOOL CLoadingState::OnRePaint(bool bNoUpdate) {
  DoLoadScreen();
  CopyBackToWork(!bNoUpdate);
  UpdateProgressBar(s_nPercent);
  return 1;
}

// Every command waits until loading is over.
BOOL CLoadingState::OnCommand(int, int, LPARAM) { return 1; }

void CLoadingState::Term() {
  UpdateProgressBar(100);
  Sleep(150);
  if (LoadingPages()) LoadingPages()->DisplayClearPages(0);
  Sleep(150);
  // Clicks and keys made while loading are not for the next screen.
  if (CZepGameWnd* pWnd = CZepGameWnd::GetGameWnd()) {
    pWnd->RemoveMessage(WM_LBUTTONDOWN, 0);
    pWnd->RemoveMessage(WM_KEYDOWN, 0);
  }
  const int nItems = s_nItemCount;
  CBaseState::Term();
  if (LoadingEngineValid()) g_pTrov->SetLoadProgressFunc(nullptr);
  Utils_LogTrace("Loading screen: %u ms (%ld ms of processor time) for %i items\n",
                 (unsigned)(timeGetTime() - s_dwShownAt), CpuMs() - s_nCpuMsAtShow, nItems);
  Clear();
}
