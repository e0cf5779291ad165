/*
 * Keeps the base game manager's timing. Each OnUpdate measures the frame time, clamped to 100 ms,
 * and counts frames over windows of at least one second to give an FPS figure. With a limit set,
 * it waits out the rest of the minimum frame period, either with Sleep or by spinning in Snooze.
 * Init binds the window and the application and resets the counters; every input and paint handler
 * returns 0 for a game to override.
 */
#include "lib/framework/ZepGameMgr.h"

#include "lib/framework/ZepGameWnd.h"
#include "platform/WinTime.h"

namespace {
// A stall of three seconds reports a frame time of 100.
const DWORD kMaxFrameTime = 100;
const DWORD kFpsWindow = 1000;
}  // namespace

CZepGameMgr::CZepGameMgr() : m_dwMinFramePeriod(0) { CZepGameMgr::Clear(); }

CZepGameMgr::~CZepGameMgr() { CZepGameMgr::Term(); }

BOOL CZepGameMgr::Init(CZepGameWnd* pWnd, const char*) {
  if (!pWnd || !pWnd->IsValid()) return 0;
  m_pGameWnd = pWnd;
  m_pGameApp = pWnd->GetGameApp();
  // The minimum period keeps its value until a new limit is set.
  m_dwFpsLimit = 0;
  ResetFps(true);
  ResetTime();
  return 1;
}

void CZepGameMgr::Term() { Clear(); }

void CZepGameMgr::Clear() {
  m_pGameWnd = nullptr;
  m_pGameApp = nullptr;
  m_bUsingSleep = false;
  m_dwFps = 0;
  m_dwFpsLimit = 0;
  m_nFrameCount = 0;
  m_dwFpsWindowStart = 0;
  m_dwMinFramePeriod = 0;
  m_dwLastUpdate = 0;
  m_dwFrameTime = 0;
  m_dwPrevFrameEnd = 0;
}

BOOL CZepGameMgr::IsValid() { return m_pGameWnd != nullptr; }

BOOL CZepGameMgr::OnUpdate() {
  DWORD now = timeGetTime();
  // Unsigned differences stay right when the clock wraps.
  m_dwFrameTime = now - m_dwLastUpdate;
  if (m_dwFrameTime > kMaxFrameTime) m_dwFrameTime = kMaxFrameTime;
  m_dwLastUpdate = now;

  if (m_dwFpsLimit) {
    // ResetTime zeroes the previous frame end, so the first frame after a reset never waits.
    if (m_dwPrevFrameEnd != 0) {
      DWORD elapsed = now - m_dwPrevFrameEnd;
      // Example: limit 30 gives period 33; an elapsed 20 waits 13.
      if (elapsed < m_dwMinFramePeriod) {
        DWORD wait = m_dwMinFramePeriod - elapsed;
        if (m_bUsingSleep)
          Sleep(wait);
        else
          Snooze(wait);
      }
    }
    // Read again after the wait, so the next elapsed time counts from the end of this wait.
    m_dwPrevFrameEnd = timeGetTime();
  } else {
    m_dwPrevFrameEnd = now;
  }

  m_nFrameCount++;
  // The count includes this frame. For example, 40 frames within a window of at least 1000 ms give
  // 40.
  if (m_dwLastUpdate - m_dwFpsWindowStart >= kFpsWindow) {
    m_dwFps = static_cast<DWORD>(m_nFrameCount);
    ResetFps(false);
  }
  return 1;
}

BOOL CZepGameMgr::OnInactiveUpdate() { return 0; }
BOOL CZepGameMgr::OnCommand(UINT, UINT, LPARAM) { return 0; }
BOOL CZepGameMgr::OnPaint() { return 0; }
BOOL CZepGameMgr::OnMouseMove(UINT, int, int) { return 0; }
BOOL CZepGameMgr::OnLButtonDown(UINT, int, int) { return 0; }
BOOL CZepGameMgr::OnRButtonDown(UINT, int, int) { return 0; }
BOOL CZepGameMgr::OnLButtonUp(UINT, int, int) { return 0; }
BOOL CZepGameMgr::OnRButtonUp(UINT, int, int) { return 0; }
BOOL CZepGameMgr::OnLButtonDblClk(UINT, int, int) { return 0; }
BOOL CZepGameMgr::OnSysCommand(UINT) { return 0; }
BOOL CZepGameMgr::OnSysKeyDown(UINT, LPARAM) { return 0; }
BOOL CZepGameMgr::OnKeyDown(UINT, LPARAM) { return 0; }
BOOL CZepGameMgr::OnKeyUp(UINT, LPARAM) { return 0; }
BOOL CZepGameMgr::OnChar(UINT, LPARAM) { return 0; }
BOOL CZepGameMgr::OnImeChar(UINT, LPARAM) { return 0; }
BOOL CZepGameMgr::OnUniChar(UINT, LPARAM) { return 0; }
BOOL CZepGameMgr::OnImeComposition(HWND, WPARAM, LPARAM) { return 0; }
BOOL CZepGameMgr::OnImeStartComposition(HWND, WPARAM, LPARAM) { return 0; }
BOOL CZepGameMgr::OnImeEndComposition(HWND, WPARAM, LPARAM) { return 0; }

void CZepGameMgr::SetFpsLimit(DWORD limit) {
  m_dwFpsLimit = limit;
  // Integer division: 60 gives 16. A limit of 0 leaves the period unchanged.
  if (limit) m_dwMinFramePeriod = 1000 / limit;
}

// Returns 1 when a limit was switched on, 0 when an existing one was cleared.
BOOL CZepGameMgr::ToggleFpsLimit(DWORD limit) {
  if (m_dwFpsLimit) {
    ClearFpsLimit();
    return 0;
  }
  SetFpsLimit(limit);
  return 1;
}

void CZepGameMgr::ResetTime() {
  m_dwLastUpdate = timeGetTime();
  m_dwFrameTime = 0;
  m_dwPrevFrameEnd = 0;
}

void CZepGameMgr::ResetFps(bool bClear) {
  m_nFrameCount = 0;
  m_dwFpsWindowStart = timeGetTime();
  if (bClear) m_dwFps = 0;
}

// Busy-waits without pumping events until more than ms milliseconds have passed; 0 spins until the
// clock advances.
void CZepGameMgr::Snooze(DWORD ms) {
  DWORD start = timeGetTime();
  while (timeGetTime() - start <= ms) {
  }
}
