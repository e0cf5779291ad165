#include "game/hints/Fades.h"

#include <algorithm>
#include <random>
#include <vector>

#include "engine/core/Page.h"
#include "engine/core/PageMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/core/Trov.h"
#include "game/app/BaseState.h"
#include "game/app/GameUtils.h"
#include "lib/std/ZepRand.h"
#include "platform/WinTime.h"
#include "platform/host/HostGL.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;
// The time since the previous step that a step counts at most.
const DWORD kMaxElapsedMs = 60;
// The most cells a checker transition cuts the screen into (as many values
// as the game's no-repeat generator takes).
const int kMostCheckerCells = 4096;

FadesCopyObserverFn s_pObserver = nullptr;

// While a transition runs, its pieces reach the window together: shown
// every few copies or milliseconds rather than swapped one by one.
const int kCopiesPerShow = 24;
const DWORD kMsPerShow = 16;
bool s_bInTransition = false;
int s_nHeldCopies = 0;
DWORD s_dwLastShown = 0;

void Show() {
  HostGL_HoldPresents(false);
  HostGL_HoldPresents(true);
  s_nHeldCopies = 0;
  s_dwLastShown = timeGetTime();
}

class CTransitionScope {
 public:
  CTransitionScope() {
    s_bInTransition = true;
    s_nHeldCopies = 0;
    s_dwLastShown = timeGetTime();
    HostGL_HoldPresents(true);
  }
  ~CTransitionScope() {
    s_bInTransition = false;
    HostGL_HoldPresents(false);
  }
};

CPageMgr* Pages() { return g_pTrov ? g_pTrov->GetPageMgr() : nullptr; }

void UpdateSoundEffects() {
  if (g_pTrov && g_pTrov->GetSoundMgr()) g_pTrov->GetSoundMgr()->UpdateEffects();
}

int ClampX(int x) { return std::min(kWidth - 1, std::max(0, x)); }
int ClampY(int y) { return std::min(kHeight - 1, std::max(0, y)); }

void Row(int y) { Fades_DrawWorkToView2(0, y, kWidth - 1, y); }
void Column(int x) { Fades_DrawWorkToView2(x, 0, x, kHeight - 1); }

}  // namespace

void Fades_SetCopyObserver(FadesCopyObserverFn pObserver) { s_pObserver = pObserver; }

BOOL Fades_DrawWorkToView(int x, int y, int nWidth, int nHeight) {
  if (s_pObserver) s_pObserver(x, y, x + nWidth, y + nHeight);
  CPageMgr* pPages = Pages();
  if (!pPages) return 0;
  CViewPage* pView = pPages->GetViewPage();
  CVirtPage* pWork = dynamic_cast<CVirtPage*>(pPages->GetWorkPage());
  if (!pView || !pWork) return 0;
  RECT rc = {x, y, x + nWidth, y + nHeight};
  pView->Display(pWork, &rc);
  if (s_bInTransition && (++s_nHeldCopies >= kCopiesPerShow || timeGetTime() - s_dwLastShown >= kMsPerShow)) Show();
  return 1;
}

BOOL Fades_DrawWorkToView2(int nLeft, int nTop, int nRight, int nBottom) {
  if (nLeft > nRight || nTop > nBottom) return 0;
  return Fades_DrawWorkToView(nLeft, nTop, nRight - nLeft + 1, nBottom - nTop + 1);
}

BOOL Fades_DrawBackToWork(int x, int y, int nWidth, int nHeight) {
  CPageMgr* pPages = Pages();
  if (!pPages) return 0;
  CVirtPage* pWork = dynamic_cast<CVirtPage*>(pPages->GetWorkPage());
  CVirtPage* pBack = pPages->GetBackPage();
  if (!pWork || !pBack) return 0;
  RECT rc = {x, y, x + nWidth, y + nHeight};
  return pWork->CopyRect(pBack, &rc) == 0;
}

void Fades_UpdateSyncTime(DWORD dwStepMs) {
  static DWORD s_dwLast = 0;
  const DWORD dwElapsed = std::min(timeGetTime() - s_dwLast, kMaxElapsedMs);
  // A sleep, not a busy wait: the input goes on being read meanwhile.
  if (dwElapsed < dwStepMs) Sleep(dwStepMs - dwElapsed);
  s_dwLast = timeGetTime();
  UpdateSoundEffects();
}

void Fades_DoMiddleOutTransition(DWORD dwMs) {
  if (dwMs == 0) return;
  CTransitionScope scope;
  const DWORD dwStep = dwMs / 384;
  Row(384);
  Fades_UpdateSyncTime(dwStep);
  for (int k = 0; k < 384; k++) {
    Fades_DrawWorkToView2(0, ClampY(383 - k), kWidth - 1, ClampY(385 + k));
    Fades_UpdateSyncTime(dwStep);
  }
}

void Fades_DoIntoMiddleTransition(DWORD dwMs) {
  if (dwMs == 0) return;
  CTransitionScope scope;
  const DWORD dwStep = dwMs / 384;
  for (int k = 0; k < 384; k++) {
    Row(k);
    Row(kHeight - 1 - k);
    Fades_UpdateSyncTime(dwStep);
  }
}

void Fades_DoSideInTransition(DWORD dwMs) {
  if (dwMs == 0) return;
  CTransitionScope scope;
  const DWORD dwStep = dwMs / 512;
  for (int k = 0; k < 512; k++) {
    Column(k);
    Column(kWidth - 1 - k);
    Fades_UpdateSyncTime(dwStep);
  }
}

void Fades_DoSideOutTransition(DWORD dwMs) {
  if (dwMs == 0) return;
  CTransitionScope scope;
  const DWORD dwStep = dwMs / 512;
  Column(512);
  Fades_UpdateSyncTime(dwStep);
  for (int k = 0; k < 512; k++) {
    Fades_DrawWorkToView2(ClampX(511 - k), 0, ClampX(513 + k), kHeight - 1);
    Fades_UpdateSyncTime(dwStep);
  }
}

void Fades_DoAllOutTransition(DWORD dwMs) {
  if (dwMs == 0) return;
  CTransitionScope scope;
  const DWORD dwStep = dwMs / 512;
  for (int k = 0; k <= 512; k++) {
    Fades_DrawWorkToView2(ClampX(512 - k), ClampY(384 - k), ClampX(512 + k), ClampY(384 + k));
    Fades_UpdateSyncTime(dwStep);
  }
}

void Fades_DoAllInTransition(DWORD dwMs) {
  if (dwMs == 0) return;
  CTransitionScope scope;
  const DWORD dwStep = dwMs / 512;
  // The frame has closed once its left edge reaches the middle column: the
  // transition ends there, after its duration.
  for (int k = 0; k < 512; k++) {
    const int nLeft = ClampX(k), nRight = ClampX(kWidth - 1 - k);
    const int nTop = ClampY(k), nBottom = ClampY(kHeight - 1 - k);
    if (nLeft < 512) Fades_DrawWorkToView2(nLeft, nTop, nLeft, nBottom);
    if (nRight >= 512) Fades_DrawWorkToView2(nRight, nTop, nRight, nBottom);
    if (nTop < 384) Fades_DrawWorkToView2(nLeft, nTop, nRight, nTop);
    if (nBottom >= 384) Fades_DrawWorkToView2(nLeft, nBottom, nRight, nBottom);
    Fades_UpdateSyncTime(dwStep);
  }
}

void Fades_DoCheckerTransition(int nCellWidth, int nCellHeight, DWORD dwMs) {
  if (dwMs == 0 || nCellWidth <= 0 || nCellHeight <= 0) return;
  const int nColumns = kWidth / nCellWidth, nRows = kHeight / nCellHeight;
  const int n = nColumns * nRows;
  if (n == 0) return;
  if (n > kMostCheckerCells) return;
  // The cells' order is only for the eye, like the choice of transition: it
  // comes from a generator of the transition's own, so the game's random
  // sequence is left as it was.
  static std::minstd_rand s_Order(timeGetTime());
  std::vector<int> order(size_t(n), 0);
  for (int i = 0; i < n; i++) order[size_t(i)] = i;
  std::shuffle(order.begin(), order.end(), s_Order);
  CTransitionScope scope;
  // Time counts from the call, so that a wrapping clock does no harm; the
  // cells start coming 100 ms in. A wait counts at least the millisecond it
  // slept, so that a clock that stands still cannot hold the screen.
  const int64_t nStart = 100, nEnd = nStart + dwMs;
  DWORD dwPrev = timeGetTime();
  int64_t nElapsed = 0;
  int nRevealed = 0, nLast = -1;
  while (nRevealed < n) {
    const DWORD dwNow = timeGetTime();
    nElapsed += DWORD(dwNow - dwPrev);
    dwPrev = dwNow;
    const int k = int(Utils_ScaleToRange(nStart, nEnd, int64_t(0), int64_t(n - 1), nElapsed));
    if (nLast >= k) {
      Sleep(1);
      if (timeGetTime() == dwPrev) nElapsed++;
      UpdateSoundEffects();
      continue;
    }
    while (nLast <= k && nRevealed < n) {
      const int u = order[size_t(nRevealed)];
      Fades_DrawWorkToView((u % nColumns) * nCellWidth, (u / nColumns) * nCellHeight, nCellWidth, nCellHeight);
      nLast++;
      nRevealed++;
      UpdateSoundEffects();
    }
  }
  // What the whole cells leave uncovered at the right and the bottom.
  const int nCoveredX = nColumns * nCellWidth, nCoveredY = nRows * nCellHeight;
  if (nCoveredX < kWidth) Fades_DrawWorkToView(nCoveredX, 0, kWidth - nCoveredX, kHeight);
  if (nCoveredY < kHeight) Fades_DrawWorkToView(0, nCoveredY, nCoveredX, kHeight - nCoveredY);
}

namespace {
// The transitions' own generator, seeded from the clock at its first use.
std::minstd_rand s_Pick;
bool s_bPickSeeded = false;
}  // namespace

void Fades_RestartTransitionPicks() { s_bPickSeeded = false; }

void Fades_DoRandomTransition(DWORD dwMs) {
  if (dwMs == 0) return;
  // The choice is only for the eye: it draws from a generator of its own,
  // so a transition leaves the game's random sequence as it was.
  if (!s_bPickSeeded) {
    s_Pick.seed(timeGetTime());
    s_bPickSeeded = true;
  }
  switch (1 + int(s_Pick() % 7)) {
    case 1: Fades_DoAllOutTransition(dwMs); break;
    case 2: Fades_DoAllInTransition(dwMs); break;
    case 3: Fades_DoSideOutTransition(dwMs); break;
    case 4: Fades_DoSideInTransition(dwMs); break;
    case 5: Fades_DoIntoMiddleTransition(dwMs); break;
    case 6: Fades_DoMiddleOutTransition(dwMs); break;
    default: Fades_DoCheckerTransition(40, 30, dwMs); break;
  }
  // As after a page swap, the next frame is drawn on the clean background.
  if (CPageMgr* pPages = Pages())
    if (pPages->ExistBackPage()) pPages->CopyBackPageToWorkPage();
}
