/*
 * Builds and runs the engine's three pages and composes each frame through them. Init creates the
 * view, work and back page objects, starts the view page first so the other two can take its depth
 * when windowed, and then lets the work page keep frames over the back page. Each frame FullSwap
 * shows the work page and then restores its background, either through the work surface's frame
 * keeper or through RefillWorkPage, which copies from the back page only where either surface
 * reports drawing. m_LastRefill records what was restored. The other methods load images into a
 * page, copy between pages, clear the screen and rebuild the pages for a new resolution or display
 * mode.
 */
#include "engine/core/PageMgr.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "platform/ddraw/FrameKeeper.h"

CPageMgr::CPageMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_pViewPage(nullptr), m_pWorkPage(nullptr), m_pBackPage(nullptr) {}

CPageMgr::~CPageMgr() { CPageMgr::Term(); }

CViewPage* CPageMgr::CreateViewPage() { return new CViewPage(m_pTrov, PAGE_ID_VIEW, 0); }

CVirtPage* CPageMgr::CreateVirtPage(DWORD dwID) { return new CVirtPage(m_pTrov, dwID, 0); }

void CPageMgr::Term() {
  delete m_pViewPage;
  m_pViewPage = nullptr;
  delete m_pWorkPage;
  m_pWorkPage = nullptr;
  delete m_pBackPage;
  m_pBackPage = nullptr;
}

// All three page objects are created before any is initialised. After a failure they stay
// allocated, so IsValid, which tests only the pointers, holds even though a surface is missing.
BOOL CPageMgr::Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags) {
  // A second start begins from nothing.
  Term();
  m_pViewPage = CreateViewPage();
  m_pWorkPage = CreateVirtPage(PAGE_ID_WORK);
  m_pBackPage = CreateVirtPage(PAGE_ID_BACK);
  if (!m_pViewPage->Init(nWidth, nHeight, nDepth)) {
    if (m_pTrov) m_pTrov->SetInitError(PAGE_ERR_VIEWPAGE);
    return 0;
  }
  // Windowed, the work and back pages take the depth the view page reports after its Init, not the
  // requested one.
  if (m_pTrov && m_pTrov->IsWindowed()) nDepth = m_pViewPage->GetDepth();
  if (!m_pWorkPage->Init(nWidth, nHeight, nDepth, 0)) {
    if (m_pTrov) m_pTrov->SetInitError(PAGE_ERR_WORKPAGE);
    return 0;
  }
  // With TROV_FLAG_NOBACKPAGE the back page object exists without a surface; later code tells the
  // two cases apart with m_pBackPage->IsValid().
  if (!(dwFlags & TROV_FLAG_NOBACKPAGE) && !m_pBackPage->Init(nWidth, nHeight, nDepth, 0)) {
    if (m_pTrov) m_pTrov->SetInitError(PAGE_ERR_BACKPAGE);
    return 0;
  }
  // This runs only after both surfaces exist; AddBackPage calls it again when a back page is added
  // later.
  KeepWorkFrames();
  return 1;
}

// Returns null for a null page or a page without a surface, so callers can chain it without
// checks.
DIRECTDRAWSURFACE3* CPageMgr::DeviceOf(CVirtPage* pPage) {
  CDirectSurf* pSurf = pPage ? pPage->GetSurface() : nullptr;
  return pSurf ? pSurf->GetSurface() : nullptr;
}

void CPageMgr::KeepWorkFrames() {
  LPDIRECTDRAWSURFACE3 pWorkDev = DeviceOf(m_pWorkPage);
  LPDIRECTDRAWSURFACE3 pBackDev = DeviceOf(m_pBackPage);
  if (pWorkDev && pBackDev && m_pBackPage->IsValid()) pWorkDev->KeepFrames(pBackDev);
}

CFrameKeeper* CPageMgr::GetWorkKeeper() const {
  LPDIRECTDRAWSURFACE3 pWorkDev = DeviceOf(m_pWorkPage);
  return pWorkDev ? pWorkDev->GetFrameKeeper() : nullptr;
}

void CPageMgr::FullSwap() {
  if (!m_pViewPage) return;
  // The keeper is used only while the back page is valid, so after RemoveBackPage the plain path
  // is taken even if the work surface still has a keeper.
  CFrameKeeper* pKeeper = m_pBackPage && m_pBackPage->IsValid() ? GetWorkKeeper() : nullptr;
  if (!pKeeper) {
    m_pViewPage->Update();
    // Without a back page (engine flag 1) the work page keeps what was drawn.
    if (m_pWorkPage && m_pBackPage && m_pBackPage->IsValid()) RefillWorkPage();
    return;
  }
  // The work page keeps the frame's draws: they are carried out where they
  // differ from the last frame's, the page is shown, and the next frame
  // begins from the background without a copy. A frame that fell back to
  // drawing at once is refilled as a page without a keeper is.
  if (pKeeper->IsKeeping()) {
    if (pKeeper->Resolve()) {
      m_LastRefill = pKeeper->GetRedrawn();
    } else {
      m_LastRefill.SetSize(m_pWorkPage->GetWidth(), m_pWorkPage->GetHeight());
      m_LastRefill.Reset();
    }
  }
  // The frame must be shown before any refill, otherwise the background copy would overwrite the
  // frame's draws before they reach the screen.
  m_pViewPage->Update();
  // When the keeper cannot start a new frame, the work page is restored by copying and the keeper
  // is restarted.
  if (!pKeeper->NewFrame()) {
    RefillWorkPage();
    pKeeper->Restart();
  }
}

// Rectangles are taken from both devices' drawn areas only when both devices exist and have the
// same size; otherwise the drawn areas are not consulted.
void CPageMgr::RefillWorkPage() {
  LPDIRECTDRAWSURFACE3 pWorkDev = DeviceOf(m_pWorkPage);
  LPDIRECTDRAWSURFACE3 pBackDev = DeviceOf(m_pBackPage);
  const bool bTracked = pWorkDev && pBackDev && pWorkDev->GetWidth() == pBackDev->GetWidth() &&
                        pWorkDev->GetHeight() == pBackDev->GetHeight();
  m_LastRefill.SetSize(m_pWorkPage->GetWidth(), m_pWorkPage->GetHeight());
  if (bTracked) {
    m_LastRefill.Reset();
    m_LastRefill.Add(pWorkDev->GetDrawnArea());
    m_LastRefill.Add(pBackDev->GetDrawnArea());
  }
  // A whole-page area is one full Copy rather than many rectangle copies.
  if (m_LastRefill.IsAll()) {
    m_pWorkPage->Copy(m_pBackPage);
  } else {
    for (int i = 0; i < m_LastRefill.GetCount(); i++) {
      RECT rc = m_LastRefill.GetRect(i);
      m_pWorkPage->CopyRect(m_pBackPage, &rc);
    }
  }
  // The refill itself is no drawing: both pages now match where it copied.
  if (pWorkDev) pWorkDev->GetDrawnArea().Reset();
  if (pBackDev) pBackDev->GetDrawnArea().Reset();
}

// Any value other than PAGE_ID_WORK shows the back page, which may have no surface.
void CPageMgr::DisplayPage(int nPage) {
  if (!m_pViewPage) return;
  m_pViewPage->Display(nPage == PAGE_ID_WORK ? m_pWorkPage : m_pBackPage);
}

void CPageMgr::DirtySwap() {
  if (!m_pTrov || !m_pTrov->GetDynamicMgr()) return;
  m_pTrov->GetDynamicMgr()->Swap(m_pViewPage, m_pWorkPage, m_pBackPage);
}

// Shows the work page and has the engine erase its objects; nothing is copied from the back page.
void CPageMgr::FlirtySwap() {
  if (m_pViewPage) m_pViewPage->Update();
  if (m_pTrov) m_pTrov->EraseObjects();
}

BOOL CPageMgr::AddPage(CRezItm* pItem, int nPage) {
  CVirtPage* pPage = nPage == PAGE_ID_BACK ? m_pBackPage : m_pWorkPage;
  if (!pPage) return 0;
  return pPage->Load(pItem);
}

BOOL CPageMgr::AddPage(const char* sPath, int nPage) {
  CVirtPage* pPage = nPage == PAGE_ID_BACK ? m_pBackPage : m_pWorkPage;
  if (!pPage) return 0;
  return pPage->Load(sPath);
}

// Succeeds only when the back page object exists but has no valid surface (after
// TROV_FLAG_NOBACKPAGE or RemoveBackPage). The new page takes the work page's size and depth, and
// KeepWorkFrames then lets the keeper path run.
BOOL CPageMgr::AddBackPage(int bCopyWork, DWORD dwFlags) {
  if (!m_pBackPage || !m_pWorkPage || m_pBackPage->IsValid()) return 0;
  if (!m_pBackPage->Init(m_pWorkPage->GetWidth(), m_pWorkPage->GetHeight(), m_pWorkPage->GetDepth(), dwFlags))
    return 0;
  if (bCopyWork) m_pBackPage->Copy(m_pWorkPage);
  KeepWorkFrames();
  return 1;
}

BOOL CPageMgr::ExistBackPage() { return m_pBackPage && m_pBackPage->IsValid(); }

void CPageMgr::RemoveBackPage() {
  // Term keeps the object, so AddBackPage can initialise it again.
  if (m_pBackPage) m_pBackPage->Term();
}

BOOL CPageMgr::CopyViewPage(CVirtPage* pTarget) {
  if (!m_pViewPage || !m_pViewPage->GetSurface() || !pTarget || !pTarget->GetSurface()) return 0;
  CDirectSurf* pPrimary = m_pViewPage->GetSurface();
  HRESULT hr;
  if (m_pTrov && m_pTrov->IsWindowed()) {
    RECT rc = {0, 0, pPrimary->GetWidth(), pPrimary->GetHeight()};
    hr = pTarget->GetSurface()->Blt(nullptr, pPrimary, &rc, DDBLT_WAIT, nullptr);
  } else {
    hr = pTarget->GetSurface()->Blt(pPrimary);
  }
  // 1 only when the blit answered DD_OK.
  return hr == DD_OK;
}

BOOL CPageMgr::CopyViewPageToWorkPage() {
  BOOL bResult = CopyViewPage(m_pWorkPage);
  // With two back buffers, the first copy is followed by an Update and a second copy, so the work
  // page ends with what the primary holds after that flip.
  if (bResult && m_pTrov && m_pTrov->IsFlagSet(TROV_FLAG_TWOBACKBUFFERS)) {
    m_pViewPage->Update();
    bResult = CopyViewPage(m_pWorkPage);
  }
  return bResult;
}

BOOL CPageMgr::CopyViewPageToBackPage() { return m_pBackPage ? CopyViewPage(m_pBackPage) : 0; }

BOOL CPageMgr::CopyWorkPageToBackPage() {
  if (!m_pWorkPage || !m_pBackPage || !m_pBackPage->IsValid()) return 0;
  // The copy's result is not returned: 1 only means both pages were present.
  m_pBackPage->Copy(m_pWorkPage);
  return 1;
}

BOOL CPageMgr::CopyBackPageToWorkPage() {
  if (!m_pWorkPage || !m_pBackPage || !m_pBackPage->IsValid()) return 0;
  m_pWorkPage->Copy(m_pBackPage);
  return 1;
}

void CPageMgr::DisplayClearPage(DWORD dwColor) {
  if (m_pWorkPage) m_pWorkPage->Fill(dwColor);
  if (m_pViewPage) m_pViewPage->Update();
}

void CPageMgr::DisplayClearPages(DWORD dwColor) {
  // Every buffer of the flipping chain is cleared.
  DisplayClearPage(dwColor);
  // Two clears cover the front buffer and one back buffer; TROV_FLAG_TWOBACKBUFFERS adds a third.
  DisplayClearPage(dwColor);
  if (m_pTrov && m_pTrov->IsFlagSet(TROV_FLAG_TWOBACKBUFFERS)) DisplayClearPage(dwColor);
}

BOOL CPageMgr::Restore() {
  // Stops at the first page that fails, so later pages are left unrestored.
  if (m_pViewPage && !m_pViewPage->Restore()) return 0;
  if (m_pWorkPage && !m_pWorkPage->Restore()) return 0;
  if (m_pBackPage && !m_pBackPage->Restore()) return 0;
  return 1;
}

BOOL CPageMgr::SetResolution(int nWidth, int nHeight, int nDepth) {
  if (!m_pViewPage || !m_pWorkPage) return 0;
  // Nothing changes when the view page already matches; a failure part way leaves the earlier
  // pages resized.
  if (nWidth == m_pViewPage->GetWidth() && nHeight == m_pViewPage->GetHeight() && nDepth == m_pViewPage->GetDepth())
    return 1;
  if (!m_pViewPage->SetResolution(nWidth, nHeight, nDepth)) return 0;
  if (!m_pWorkPage->SetResolution(nWidth, nHeight, nDepth)) return 0;
  if (m_pBackPage && m_pBackPage->IsValid() && !m_pBackPage->SetResolution(nWidth, nHeight, nDepth)) return 0;
  return 1;
}

BOOL CPageMgr::SetWindowed() {
  if (!m_pViewPage || !m_pTrov || !m_pTrov->GetDirectDrawMgr()) return 0;
  // The size is read before Term deletes the view page. Init is then called with flags 0, so a
  // back page is rebuilt even if the engine started without one.
  const int nWidth = m_pViewPage->GetWidth();
  const int nHeight = m_pViewPage->GetHeight();
  const int nDepth = m_pViewPage->GetDepth();
  Term();
  m_pTrov->GetDirectDrawMgr()->ReleaseDisplay(1);
  return Init(nWidth, nHeight, nDepth, 0);
}
