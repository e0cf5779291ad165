/*
 * Builds and tears down the engine: Init creates every manager through the virtual factories, then
 * initialises them in a fixed order, recording the first failing step's code through InitFailed
 * and keeping drawing off until all succeed. InitAsSecondary borrows a primary engine's shared
 * managers and makes only its own three. Term checks the secondary flag so borrowed managers are
 * never deleted. The frame entry points forward to the managers with the page manager's pages, and
 * the mode switches rebuild pages with drawing off, falling back to the old mode on failure.
 */
#include "engine/core/Trov.h"

#include "engine/core/AniMgr.h"
#include "engine/core/DynamicMgr.h"
#include "engine/core/FixedMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/PalMgr.h"
#include "engine/core/SoundMgr.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/dsound/DirectSoundMgrStreamRez.h"
#include "engine/world/WorldMgr.h"
#include "lib/framework/ZepGameWnd.h"

CTrov g_Trov;

CTrov::CTrov()
    : m_pPageMgr(nullptr),
      m_pDynamicMgr(nullptr),
      m_pFixedMgr(nullptr),
      m_pImageMgr(nullptr),
      m_pLogicMgr(nullptr),
      m_pPalMgr(nullptr),
      m_pDirectDrawMgr(nullptr),
      m_pDirectSoundMgr(nullptr),
      m_pWorldMgr(nullptr),
      m_pSoundMgr(nullptr),
      m_pAniMgr(nullptr),
      m_hWnd(nullptr),
      m_dwFlags(0),
      m_dwInitError(0),
      m_nBitDepth(0),
      m_nNoDraw(0),
      m_bValidFast(0),
      m_pArchiveFunc(nullptr),
      m_pLoadProgressFunc(nullptr) {
  // The frame clock is static and shared by every engine object; constructing the engine resets it
  // to zero.
  CTrovObj::s_timeCur = 0;
  CTrovObj::s_timeDelta = 0;
}

CTrov::~CTrov() { Term(); }

// ---------------------------------------------------------------------------
// Factories

CPageMgr* CTrov::CreatePageMgr() { return new CPageMgr(this, 0, 0); }
CDynamicMgr* CTrov::CreateDynamicMgr() { return new CDynamicMgr(this, 0, 0); }
CFixedMgr* CTrov::CreateFixedMgr() { return new CFixedMgr(this, 0, 0); }
CImageMgr* CTrov::CreateImageMgr() { return new CImageMgr(this, 0, 0); }
CLogicMgr* CTrov::CreateLogicMgr() { return new CLogicMgr(this, 0, 0); }
CPalMgr* CTrov::CreatePalMgr() { return new CPalMgr(this, 0, 0); }
CWorldMgr* CTrov::CreateWorldMgr() { return new CWorldMgr(this, 0, 0); }
CSoundMgr* CTrov::CreateSoundMgr() { return new CSoundMgr(this, 0, 0); }
CAniMgr* CTrov::CreateAniMgr() { return new CAniMgr(this, 0, 0); }
CDirectDrawMgr* CTrov::CreateDirectDrawMgr() { return new CDirectDrawMgr(); }
CDirectSoundMgrStreamRez* CTrov::CreateDirectSoundMgr() { return new CDirectSoundMgrStreamRez(); }

BOOL CTrov::OpenSoundDevice(DWORD dwCoopLevel) {
  // Without a device manager this answers 0 and no Init is called.
  return m_pDirectSoundMgr && m_pDirectSoundMgr->Init(m_hWnd, dwCoopLevel, 0);
}

void CTrov::SetWindowRefCon(DWORD dwValue) {
  if (m_hWnd) m_hWnd->SetWRefCon(dwValue);
}

// ---------------------------------------------------------------------------
// Lifecycle

BOOL CTrov::IsValid() {
  // Only these managers count here; the palette, sound, animation and device managers may be null
  // on an engine that passes this check.
  return m_pPageMgr && m_pDynamicMgr && m_pFixedMgr && m_pImageMgr && m_pLogicMgr && m_pPageMgr->IsValid() &&
         m_pWorldMgr;
}

DWORD CTrov::SetInitError(DWORD dwCode) {
  if (m_dwInitError != 0) return m_dwInitError;
  m_dwInitError = dwCode;
  return dwCode;
}

BOOL CTrov::Init(HWND hWnd, int nWidth, int nHeight, int nDepth, DWORD dwFlags) {
  if (!hWnd) return 0;
  // A null window returns 0 before this point, leaving a running engine untouched; otherwise
  // everything held is released first.
  Term();

  m_nBitDepth = nDepth;
  // Windowed pages get depth 0, while m_nBitDepth keeps the requested depth for SetFullScreen:
  // Init(..., 16, TROV_FLAG_WINDOWED) gives pages depth 0 and m_nBitDepth 16.
  const int nPageDepth = (dwFlags & TROV_FLAG_WINDOWED) ? 0 : nDepth;
  m_hWnd = hWnd;
  m_dwFlags = dwFlags;
  // Drawing stays off until the last step succeeds; any failure below returns with no-draw set,
  // m_bValidFast 0 and the created managers kept until Term.
  SetNoDraw();
  SetWindowRefCon(IsWindowed() ? 0 : 1);
  m_FullDraw.Init(hWnd, nWidth, nHeight);

  m_pPageMgr = CreatePageMgr();
  m_pDynamicMgr = CreateDynamicMgr();
  m_pFixedMgr = CreateFixedMgr();
  m_pImageMgr = CreateImageMgr();
  m_pLogicMgr = CreateLogicMgr();
  m_pPalMgr = CreatePalMgr();
  m_pWorldMgr = CreateWorldMgr();
  m_pSoundMgr = CreateSoundMgr();
  m_pAniMgr = CreateAniMgr();
  m_pDirectDrawMgr = CreateDirectDrawMgr();
  m_pDirectSoundMgr = CreateDirectSoundMgr();

  m_pDirectDrawMgr->SetKeepVidMemCopyInSysMem(IsFlagSet(TROV_FLAG_SYSMEMCOPY) ? 1 : 0);

  // All managers exist before any Init runs, so a failing step leaves the later ones created but
  // uninitialised.
  if (!m_pDynamicMgr->Init()) return InitFailed(TROV_ERR_DYNAMICMGR);
  if (!m_pFixedMgr->Init()) return InitFailed(TROV_ERR_FIXEDMGR);
  if (!m_pImageMgr->Init()) return InitFailed(TROV_ERR_IMAGEMGR);
  if (!m_pLogicMgr->Init()) return InitFailed(TROV_ERR_LOGICMGR);
  if (!m_pPalMgr->Init()) return InitFailed(TROV_ERR_PALMGR);
  if (!m_pAniMgr->Init()) return InitFailed(TROV_ERR_ANIMGR);
  if (!m_pWorldMgr->Init(nWidth, nHeight)) return InitFailed(TROV_ERR_WORLDMGR);
  if (IsFlagSet(TROV_FLAG_TOPDOWN)) m_pWorldMgr->SetFlag(WORLD_FLAG_TOPDOWN);
  // The page manager is initialised last among these and gets the whole flags word.
  if (!m_pPageMgr->Init(nWidth, nHeight, nPageDepth, dwFlags)) return InitFailed(TROV_ERR_PAGEMGR);

  // A device that will not open is dropped, and fails Init only when TROV_FLAG_NEEDSOUND is set.
  // With TROV_FLAG_DROPSOUND a device that did open is dropped as well, so the sound manager runs
  // without one.
  if (!OpenSoundDevice(IsFlagSet(TROV_FLAG_SOUNDCOOP2) ? 2 : 1)) {
    delete m_pDirectSoundMgr;
    m_pDirectSoundMgr = nullptr;
    if (IsFlagSet(TROV_FLAG_NEEDSOUND)) return InitFailed(TROV_ERR_NOSOUNDDEVICE);
  } else if (IsFlagSet(TROV_FLAG_DROPSOUND)) {
    delete m_pDirectSoundMgr;
    m_pDirectSoundMgr = nullptr;
  }

  if (!m_pSoundMgr->Init(1)) return InitFailed(TROV_ERR_SOUNDMGR);

  ClearNoDraw();
  m_bValidFast = 1;
  return 1;
}

// Each manager is initialised right after it is made, so a failure leaves the later pointers as
// they were.
BOOL CTrov::InitOwnManagers(int nWidth, int nHeight) {
  m_pDynamicMgr = CreateDynamicMgr();
  if (!m_pDynamicMgr->Init()) return InitFailed(TROV_ERR_DYNAMICMGR);
  m_pFixedMgr = CreateFixedMgr();
  if (!m_pFixedMgr->Init()) return InitFailed(TROV_ERR_FIXEDMGR);
  m_pWorldMgr = CreateWorldMgr();
  if (!m_pWorldMgr->Init(nWidth, nHeight)) return InitFailed(TROV_ERR_WORLDMGR);
  if (IsFlagSet(TROV_FLAG_TOPDOWN)) m_pWorldMgr->SetFlag(WORLD_FLAG_TOPDOWN);
  return 1;
}

BOOL CTrov::InitAsSecondary(CTrov* pPrimary) {
  // Refuses a null primary, itself, or a primary that fails IsValid; nothing is released in those
  // cases.
  if (!pPrimary || pPrimary == this || !pPrimary->IsValid()) return 0;
  // An engine started again first lets go of what it owns (a secondary one
  // only of its own managers).
  if (IsSecondary())
    TermSecondary();
  else if (m_pPageMgr || m_pDynamicMgr || m_pWorldMgr || m_pDirectDrawMgr)
    Term();

  m_pPageMgr = pPrimary->m_pPageMgr;
  m_pImageMgr = pPrimary->m_pImageMgr;
  m_pLogicMgr = pPrimary->m_pLogicMgr;
  m_pPalMgr = pPrimary->m_pPalMgr;
  m_pDirectDrawMgr = pPrimary->m_pDirectDrawMgr;
  m_pDirectSoundMgr = pPrimary->m_pDirectSoundMgr;
  m_pSoundMgr = pPrimary->m_pSoundMgr;
  m_pAniMgr = pPrimary->m_pAniMgr;
  m_FullDraw.Copy(pPrimary->m_FullDraw);
  m_hWnd = pPrimary->m_hWnd;
  // Marked secondary at once: whatever happens next, Term only releases the
  // engine's own managers and never the primary's.
  m_dwFlags = pPrimary->m_dwFlags | TROV_FLAG_SECONDARY;
  m_nBitDepth = pPrimary->m_nBitDepth;

  // The own managers take the primary's view size, or 0 by 0 without a view page.
  CViewPage* pView = m_pPageMgr ? m_pPageMgr->GetViewPage() : nullptr;
  const int nWidth = pView ? pView->GetWidth() : 0;
  const int nHeight = pView ? pView->GetHeight() : 0;
  // On failure the shared pointers and the secondary flag stay, so a later Term still releases
  // only the own managers.
  if (!InitOwnManagers(nWidth, nHeight)) return 0;

  m_bValidFast = 1;
  return 1;
}

void CTrov::Term() {
  if (IsSecondary()) {
    TermSecondary();
    return;
  }
  m_bValidFast = 0;
  // The handler is a static registration on the surface manager class, so this clears it for every
  // engine.
  SetRestorationHandler(nullptr);
  // The sound manager goes before the sound device, and the surface manager is terminated and
  // deleted last, after the page, image and palette managers.
  delete m_pWorldMgr;
  m_pWorldMgr = nullptr;
  delete m_pSoundMgr;
  m_pSoundMgr = nullptr;
  delete m_pDirectSoundMgr;
  m_pDirectSoundMgr = nullptr;
  delete m_pPageMgr;
  m_pPageMgr = nullptr;
  delete m_pDynamicMgr;
  m_pDynamicMgr = nullptr;
  delete m_pFixedMgr;
  m_pFixedMgr = nullptr;
  delete m_pImageMgr;
  m_pImageMgr = nullptr;
  delete m_pLogicMgr;
  m_pLogicMgr = nullptr;
  delete m_pPalMgr;
  m_pPalMgr = nullptr;
  delete m_pAniMgr;
  m_pAniMgr = nullptr;
  if (m_pDirectDrawMgr) {
    m_pDirectDrawMgr->Term(0);
    delete m_pDirectDrawMgr;
    m_pDirectDrawMgr = nullptr;
  }
  // Window, flags, bit depth and the recorded init error are kept; since a later Init does not
  // reset the error, a code from an earlier run stays the one reported.
  m_FullDraw.Term();
  m_pArchiveFunc = nullptr;
  m_pLoadProgressFunc = nullptr;
}

void CTrov::TermSecondary() {
  delete m_pWorldMgr;
  m_pWorldMgr = nullptr;
  delete m_pDynamicMgr;
  m_pDynamicMgr = nullptr;
  delete m_pFixedMgr;
  m_pFixedMgr = nullptr;
  // The shared managers belong to the primary engine.
  m_pPageMgr = nullptr;
  m_pImageMgr = nullptr;
  m_pLogicMgr = nullptr;
  m_pPalMgr = nullptr;
  m_pDirectDrawMgr = nullptr;
  m_pDirectSoundMgr = nullptr;
  m_pSoundMgr = nullptr;
  m_pAniMgr = nullptr;
  m_hWnd = nullptr;
  // Clearing the flags also drops TROV_FLAG_SECONDARY, so the next Term takes the primary path.
  m_dwFlags = 0;
  m_dwInitError = 0;
  m_pArchiveFunc = nullptr;
  m_pLoadProgressFunc = nullptr;
  m_FullDraw.Clear();
  m_bValidFast = 0;
}

// ---------------------------------------------------------------------------
// Accessors and the frame

CPal* CTrov::GetActivePalette() const { return m_pPalMgr ? m_pPalMgr->GetActivePalette() : nullptr; }

// 0 without a world manager.
int CTrov::DeactivateObjects() { return m_pWorldMgr ? m_pWorldMgr->DeactivateObjects() : 0; }

// Each frame entry point does nothing while its managers are missing, as on a terminated engine.
void CTrov::UpdateObjects(int bMeasure) {
  if (m_pDynamicMgr) m_pDynamicMgr->Update(bMeasure);
}

// Fixed objects get both the work and the back page; dynamic drawing gets only the work page.
void CTrov::DrawFixedObjects() {
  if (m_pFixedMgr && m_pPageMgr) m_pFixedMgr->Draw(m_pPageMgr->GetWorkPage(), m_pPageMgr->GetBackPage());
}

void CTrov::DrawDynamicObjects() {
  if (m_pDynamicMgr && m_pPageMgr) m_pDynamicMgr->Draw(m_pPageMgr->GetWorkPage());
}

void CTrov::EraseObjects() {
  if (m_pDynamicMgr && m_pPageMgr) m_pDynamicMgr->Erase(m_pPageMgr->GetWorkPage(), m_pPageMgr->GetBackPage());
}

void CTrov::FullSwap() {
  if (m_pPageMgr) m_pPageMgr->FullSwap();
}

// ---------------------------------------------------------------------------
// Modes and devices

BOOL CTrov::RebuildPages(int nWidth, int nHeight, int nDepth) {
  if (!m_pPageMgr) return 0;
  m_pPageMgr->Term();
  // Images and palettes keep their surfaces across the switch: only the
  // display's own surfaces are made anew.
  if (m_pDirectDrawMgr) m_pDirectDrawMgr->ReleaseDisplay(1);
  // The page manager gets the given depth and a flags word of 0.
  return m_pPageMgr->Init(nWidth, nHeight, nDepth, 0);
}

BOOL CTrov::SetWindowed() {
  if (IsSecondary()) return 0;
  if (IsWindowed()) return 1;
  if (!m_pPageMgr) return 0;
  // The caller's no-draw value is restored at the end rather than cleared, so a switch made while
  // drawing is off leaves it off.
  const int nOldNoDraw = m_nNoDraw;
  SetNoDraw();
  // The size is taken before switching so the fallback can rebuild full-screen pages of the same
  // size.
  CViewPage* pView = m_pPageMgr->GetViewPage();
  const int nWidth = pView ? pView->GetWidth() : 0;
  const int nHeight = pView ? pView->GetHeight() : 0;
  // The flag and the reference constant change before the page manager switches.
  m_dwFlags |= TROV_FLAG_WINDOWED;
  SetWindowRefCon(0);
  BOOL bResult = m_pPageMgr->SetWindowed();
  if (bResult) {
    m_FullDraw.SetWindowed();
    m_pPageMgr->DisplayClearPage(0);
  } else {
    // Back to full screen with pages that work, then report the failure.
    m_dwFlags &= ~TROV_FLAG_WINDOWED;
    SetWindowRefCon(1);
    // The rebuild's own result is not checked; the answer stays the failed switch's 0.
    RebuildPages(nWidth, nHeight, m_nBitDepth);
  }
  SetNoDraw(nOldNoDraw);
  return bResult;
}

BOOL CTrov::SetFullScreen() {
  if (IsSecondary()) return 0;
  if (IsFullScreen()) return 1;
  if (!m_pPageMgr || !m_pPageMgr->GetViewPage()) return 0;
  const int nOldNoDraw = m_nNoDraw;
  SetNoDraw();
  // The window position is updated while the engine is still windowed.
  m_FullDraw.UpdateWindowPosition();
  m_dwFlags &= ~TROV_FLAG_WINDOWED;
  const int nWidth = m_pPageMgr->GetViewPage()->GetWidth();
  const int nHeight = m_pPageMgr->GetViewPage()->GetHeight();
  SetWindowRefCon(1);
  // Full screen uses the depth given to Init, not the windowed pages' depth 0.
  BOOL bResult = RebuildPages(nWidth, nHeight, m_nBitDepth);
  if (bResult) {
    m_FullDraw.SetFullScreen();
  } else {
    // Back to the window with pages that work, then report the failure.
    m_dwFlags |= TROV_FLAG_WINDOWED;
    SetWindowRefCon(0);
    // Depth 0, as Init gives windowed pages.
    RebuildPages(nWidth, nHeight, 0);
  }
  SetNoDraw(nOldNoDraw);
  return bResult;
}

BOOL CTrov::ToggleScreen() { return IsWindowed() ? SetFullScreen() : SetWindowed(); }

BOOL CTrov::SetResolution(int nWidth, int nHeight, int nDepth) {
  if (IsSecondary() || !m_pPageMgr) return 0;
  CViewPage* pView = m_pPageMgr->GetViewPage();
  // Only width and height are compared: a request for the current size with another depth answers
  // 1 and changes nothing.
  if (pView && pView->GetWidth() == nWidth && pView->GetHeight() == nHeight) return 1;
  if (!m_pPageMgr->SetResolution(nWidth, nHeight, nDepth)) return 0;
  // The world manager follows only after the pages changed; without one the answer is 0 although
  // the pages are already resized.
  if (m_pWorldMgr) return m_pWorldMgr->SetResolution(nWidth, nHeight);
  return 0;
}

void CTrov::ShutdownDirectSound() {
  if (IsSecondary()) return;
  // Sounds are stopped and removed before the device closes; the device manager object stays, so
  // RestartDirectSound can reopen it.
  if (m_pSoundMgr) {
    m_pSoundMgr->StopAll();
    m_pSoundMgr->RemoveAllSounds();
  }
  if (m_pDirectSoundMgr) m_pDirectSoundMgr->Term();
}

BOOL CTrov::RestartDirectSound() {
  if (IsSecondary()) return 0;
  // Without a device manager, as after TROV_FLAG_DROPSOUND or a failed open, or with the device
  // already open, the answer is 1; reopening always uses cooperative level 1, whatever
  // TROV_FLAG_SOUNDCOOP2 said at Init.
  if (!m_pDirectSoundMgr || m_pDirectSoundMgr->IsInitialized()) return 1;
  return OpenSoundDevice(1);
}

void CTrov::SetRestorationHandler(RestorationFunc pFunc) { CDirectDrawMgr::RegisterRestoreSurfacesHandler(pFunc); }
