/*
 * Wraps display surfaces as pages. CPage keeps size, depth and page rectangle. CViewPage starts
 * the surface manager and holds the primary surface, flipping it in full screen or blitting a page
 * onto it in a window. CVirtPage holds an offscreen, system-memory or back-buffer surface that the
 * game draws into and copies between pages. In full screen the work page is the back buffer
 * attached to the view page's surface, so the view page must be set up, and changed in resolution,
 * before the work page. Init failures are reported to the engine as page error codes.
 */
#include "engine/core/Page.h"

#include <cstdio>

#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "engine/rezmgr/RezMgr.h"

namespace {

// Surface caps handed to the surface manager for the pages.
const DWORD kCapsWorkPage = 5;
const DWORD kCapsBackPage = 0x8001;
const DWORD kCapsBackBuffer = 4;
// Cooperative levels of the surface manager.
const DWORD kCoopWindowed = 8;
const DWORD kCoopFullScreen = 0x11;

}  // namespace

// ===========================================================================
// CPage

CPage::CPage(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_nWidth(0), m_nHeight(0), m_nDepth(0) {
  m_rcPage.left = m_rcPage.top = m_rcPage.right = m_rcPage.bottom = 0;
}

CPage::~CPage() {}

// Only the size is checked here; depth is taken as given, and the page rectangle covers the whole
// page from 0,0.
BOOL CPage::Init(int nWidth, int nHeight, int nDepth) {
  if (nWidth <= 0 || nHeight <= 0) return 0;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nDepth = nDepth;
  m_rcPage.left = 0;
  m_rcPage.top = 0;
  m_rcPage.right = nWidth;
  m_rcPage.bottom = nHeight;
  return 1;
}

BOOL CPage::SetResolution(int nWidth, int nHeight, int nDepth) {
  // Depth is checked before Init, which then refuses non-positive sizes.
  if (nDepth != 8 && nDepth != 16 && nDepth != 24 && nDepth != 32) return 0;
  return CPage::Init(nWidth, nHeight, nDepth);
}

CDirectDrawMgr* CPage::GetDDrawMgr() const { return m_pTrov ? m_pTrov->GetDirectDrawMgr() : nullptr; }

void CPage::SetInitError(DWORD dwCode) const {
  if (m_pTrov) m_pTrov->SetInitError(dwCode);
}

// ===========================================================================
// CViewPage

BOOL CViewPage::IsEngineWindowed() const { return m_pTrov && m_pTrov->IsWindowed(); }

// Size and depth are recorded first; the depth is then overwritten from the created primary
// surface, which in a window keeps the desktop mode.
BOOL CViewPage::Init(int nWidth, int nHeight, int nDepth) {
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nDepth = nDepth;
  m_pSurface = nullptr;

  CDirectDrawMgr* pMgr = GetDDrawMgr();
  const BOOL bWindowed = IsEngineWindowed();
  if (!pMgr || !StartSurfaceMgr(pMgr, bWindowed, nWidth, nHeight, nDepth)) {
    const int nOwn = pMgr ? pMgr->GetInitError() : 0;
    // Manager error codes 1001 to 1005 are passed on offset from PAGE_ERR_DDRAWMGR_OWN (1003
    // becomes PAGE_ERR_DDRAWMGR_OWN + 1003); any other code, or no manager, gives
    // PAGE_ERR_DDRAWMGR.
    SetInitError(nOwn >= 1001 && nOwn <= 1005 ? DWORD(PAGE_ERR_DDRAWMGR_OWN + nOwn) : DWORD(PAGE_ERR_DDRAWMGR));
    return 0;
  }

  // A window gets a plain primary surface; full screen gets a flipping chain with two back buffers
  // under TROV_FLAG_TWOBACKBUFFERS, otherwise one.
  if (bWindowed)
    m_pSurface = pMgr->AddPrimarySurface(0, 0, 0);
  else
    m_pSurface = pMgr->AddPrimaryFlippingSurface(m_pTrov->IsFlagSet(TROV_FLAG_TWOBACKBUFFERS) ? 2 : 1);
  if (!m_pSurface || !m_pSurface->IsValid()) {
    m_pSurface = nullptr;
    SetInitError(PAGE_ERR_PRIMARY);
    return 0;
  }
  m_nDepth = m_pSurface->GetDepth();
  return 1;
}

BOOL CViewPage::StartSurfaceMgr(CDirectDrawMgr* pMgr, BOOL bWindowed, int nWidth, int nHeight, int nDepth) {
  // Windowed: the desktop mode stays; full screen: the engine's size.
  if (bWindowed) return pMgr->Init(m_pTrov->GetWindow(), 0, 0, 0, 0, kCoopWindowed);
  return pMgr->Init(m_pTrov->GetWindow(), 0, nWidth, nHeight, nDepth, kCoopFullScreen);
}

void CViewPage::Term() {
  // The primary surface is the surface manager's; it goes with the manager.
  m_pSurface = nullptr;
  CPage::Term();
}

BOOL CViewPage::Update() {
  if (!m_pSurface) return 0;
  // Full screen shows the work page by flipping; in a window the work page is blitted onto the
  // primary surface instead.
  if (!IsEngineWindowed()) return m_pSurface->Flip(nullptr) == DD_OK;
  CPageMgr* pMgr = m_pTrov ? m_pTrov->GetPageMgr() : nullptr;
  CVirtPage* pWork = pMgr ? static_cast<CVirtPage*>(pMgr->GetWorkPage()) : nullptr;
  return DisplayWindowed(pWork) == DD_OK;
}

HRESULT CViewPage::Display(CVirtPage* pPage) {
  if (IsEngineWindowed()) return DisplayWindowed(pPage);
  if (!m_pSurface || !pPage || !pPage->GetSurface()) return DDERR_INVALIDOBJECT;
  // Waits for the surface's flip before blitting the whole page onto it.
  m_pSurface->WaitForFlip();
  return m_pSurface->Blt(pPage->GetSurface());
}

HRESULT CViewPage::DisplayWindowed(CVirtPage* pPage) {
  if (!IsEngineWindowed() || !m_pSurface || !pPage || !pPage->GetSurface()) return DDERR_INVALIDOBJECT;
  // The whole page lands on the whole picture. The window may be any size:
  // the display layer scales the picture into it (letterbox), so the
  // window's own size must not scale the page a second time.
  RECT rc = {0, 0, m_nWidth, m_nHeight};
  return m_pSurface->Blt(&rc, pPage->GetSurface(), nullptr, DDBLT_WAIT, nullptr);
}

HRESULT CViewPage::Display(CVirtPage* pPage, RECT* pRect) {
  if (IsEngineWindowed()) return DisplayWindowed(pPage, pRect);
  if (!m_pSurface || !pPage || !pPage->GetSurface() || !pRect) return DDERR_INVALIDOBJECT;
  // The same rectangle is used as source and destination, so the area stays where it is.
  return m_pSurface->Blt(pRect, pPage->GetSurface(), pRect, DDBLT_WAIT, nullptr);
}

HRESULT CViewPage::DisplayWindowed(CVirtPage* pPage, RECT* pRect) {
  if (!IsEngineWindowed() || !m_pSurface || !pPage || !pPage->GetSurface() || !pRect) return DDERR_INVALIDOBJECT;
  return m_pSurface->Blt(pRect, pPage->GetSurface(), pRect, DDBLT_WAIT, nullptr);
}

HRESULT CViewPage::Display(CVirtPage* pPage, RECT* pDest, RECT* pSrc) {
  if (IsEngineWindowed()) return DisplayWindowed(pPage, pDest, pSrc);
  if (!m_pSurface || !pPage || !pPage->GetSurface()) return DDERR_INVALIDOBJECT;
  return m_pSurface->Blt(pDest, pPage->GetSurface(), pSrc, DDBLT_WAIT, nullptr);
}

HRESULT CViewPage::DisplayWindowed(CVirtPage* pPage, RECT* pDest, RECT* pSrc) {
  if (!IsEngineWindowed() || !m_pSurface || !pPage || !pPage->GetSurface()) return DDERR_INVALIDOBJECT;
  return m_pSurface->Blt(pDest, pPage->GetSurface(), pSrc, DDBLT_WAIT, nullptr);
}

HRESULT CViewPage::Display(CVirtPage* pPage, POINT ptTopLeft, SIZE size) {
  // Unlike the other Display forms, this one does not branch on windowed mode and does not clip
  // its rectangle; DisplaySafe is the clipped form.
  if (!m_pSurface || !pPage || !pPage->GetSurface()) return DDERR_INVALIDOBJECT;
  RECT rc = {ptTopLeft.x, ptTopLeft.y, ptTopLeft.x + size.cx, ptTopLeft.y + size.cy};
  return m_pSurface->Blt(&rc, pPage->GetSurface(), &rc, DDBLT_WAIT, nullptr);
}

HRESULT CViewPage::DisplaySafe(CVirtPage* pPage, CPoint& ptTopLeft, CSize& size) {
  if (!m_pSurface || !pPage || !pPage->GetSurface()) return DDERR_INVALIDOBJECT;
  CDirectSurf* pSrc = pPage->GetSurface();
  // The area, clipped to both surfaces.
  long long l = ptTopLeft.x, t = ptTopLeft.y;
  long long r = l + size.cx, b = t + size.cy;
  if (l < 0) l = 0;
  if (t < 0) t = 0;
  long long w = pSrc->GetWidth() < m_pSurface->GetWidth() ? pSrc->GetWidth() : m_pSurface->GetWidth();
  long long h = pSrc->GetHeight() < m_pSurface->GetHeight() ? pSrc->GetHeight() : m_pSurface->GetHeight();
  if (r > w) r = w;
  if (b > h) b = h;
  // An area that clips to nothing is not an error and answers DD_OK.
  if (l >= r || t >= b) return DD_OK;
  RECT rc = {LONG(l), LONG(t), LONG(r), LONG(b)};
  return m_pSurface->Blt(&rc, pSrc, &rc, DDBLT_WAIT, nullptr);
}

BOOL CViewPage::Restore() {
  if (!m_pSurface || !m_pSurface->IsLost()) return 1;
  // A failed restore is tried once more before giving up.
  if (m_pSurface->Restore() == DD_OK) return 1;
  return m_pSurface->Restore() == DD_OK;
}

BOOL CViewPage::SetResolution(int nWidth, int nHeight, int nDepth) {
  if (nWidth == m_nWidth && nHeight == m_nHeight && nDepth == m_nDepth) return 1;
  CDirectDrawMgr* pMgr = GetDDrawMgr();
  if (!pMgr) return 0;
  if (m_pSurface) pMgr->RemoveSurface(m_pSurface);
  m_pSurface = nullptr;
  // The old primary surface is released before the mode change, so after any failure from here on
  // the page has no surface.
  if (pMgr->SetDisplayMode(nWidth, nHeight, nDepth, 0, 0) != DD_OK) return 0;
  m_pSurface = pMgr->AddPrimaryFlippingSurface(m_pTrov->IsFlagSet(TROV_FLAG_TWOBACKBUFFERS) ? 2 : 1);
  if (!m_pSurface || !m_pSurface->IsValid()) {
    m_pSurface = nullptr;
    return 0;
  }
  // CPage::SetResolution records the new size only if the depth is 8, 16, 24 or 32.
  return CPage::SetResolution(nWidth, nHeight, nDepth);
}

// ===========================================================================
// CVirtPage

int CVirtPage::ImageTypeOfItem(DWORD dwItemType) {
  switch (dwItemType) {
    case 0x424D50: return 1;  // BMP
    case 0x504358: return 2;  // PCX
    case 0x524944: return 3;  // RID
    case 0x504944: return 4;  // PID
    case 0x4A5047: return 5;  // JPG
    case 0x504E47: return 6;  // PNG
    case 0x4A5032: return 7;  // JP2
    case 0x544741: return 8;  // TGA
    default: break;
  }
  // Types not listed are loadable only when the image manager knows them as custom; 0 means the
  // item is not an image a page can load.
  return CImageMgr::GetImageType(dwItemType) == IMAGE_TYPE_CUSTOM ? IMAGE_TYPE_CUSTOM : 0;
}

BOOL CVirtPage::Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags) {
  m_dwFlags = dwFlags;
  // The work page picks its surface by screen mode; other pages pick by the system-memory flag,
  // and the back page gets its own caps.
  const BOOL bWork = m_dwID == PAGE_ID_WORK;
  if (!CPage::Init(nWidth, nHeight, nDepth)) {
    SetInitError(bWork ? PAGE_ERR_WORKSIZE : PAGE_ERR_PAGESIZE);
    return 0;
  }
  CDirectDrawMgr* pMgr = GetDDrawMgr();
  m_pSurface = nullptr;
  if (pMgr) {
    const BOOL bSysMem = (dwFlags & PAGE_FLAG_SYSMEM) != 0;
    if (bWork) {
      if (m_pTrov->IsFullScreen()) {
        // The back buffer of the flipping chain: the flip shows it.
        CPageMgr* pPages = m_pTrov->GetPageMgr();
        CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
        // The view page's surface must already exist; without it m_pSurface stays null and Init
        // fails with PAGE_ERR_WORKSURFACE.
        if (pView && pView->GetSurface()) m_pSurface = pMgr->GetAttachedSurface(pView->GetSurface(), kCapsBackBuffer);
      } else if (bSysMem) {
        m_pSurface = pMgr->AddSystemMemorySurface(nWidth, nHeight, 0, 0, DDMGR_NO_KEY);
      } else {
        m_pSurface = pMgr->AddOffscreenSurface(nWidth, nHeight, 32, kCapsWorkPage, DDMGR_NO_KEY);
      }
    } else if (bSysMem) {
      m_pSurface = pMgr->AddSystemMemorySurface(nWidth, nHeight, 0, 0, DDMGR_NO_KEY);
    } else if (m_dwID == PAGE_ID_BACK) {
      m_pSurface = pMgr->AddOffscreenSurface(nWidth, nHeight, 32, kCapsBackPage, DDMGR_NO_KEY);
    } else {
      m_pSurface = pMgr->AddOffscreenSurface(nWidth, nHeight, 0, 0, DDMGR_NO_KEY);
    }
  }
  if (!m_pSurface) {
    SetInitError(bWork ? PAGE_ERR_WORKSURFACE : PAGE_ERR_PAGESURFACE);
    CPage::Term();
    return 0;
  }
  // Every surface obtained here is marked owned, so Term hands it back to the surface manager.
  m_bOwnsSurface = 1;
  return 1;
}

BOOL CVirtPage::Init(CDirectSurf* pSurface) {
  if (!pSurface) return 0;
  if (!CPage::Init(pSurface->GetWidth(), pSurface->GetHeight(), pSurface->GetDepth())) return 0;
  // A given surface is wrapped but not owned: Term leaves it alone, and the ID marks the page as
  // PAGE_ID_GIVEN.
  m_dwID = PAGE_ID_GIVEN;
  m_pSurface = pSurface;
  m_bOwnsSurface = 0;
  return 1;
}

void CVirtPage::Term() {
  if (m_pSurface && m_bOwnsSurface) {
    CDirectDrawMgr* pMgr = GetDDrawMgr();
    // Without a surface manager the owned surface is deleted directly.
    if (pMgr)
      pMgr->RemoveSurface(m_pSurface);
    else
      delete m_pSurface;
  }
  m_pSurface = nullptr;
  CPage::Term();
}

BOOL CVirtPage::Load(CRezItm* pItem) {
  if (!pItem || !m_pSurface) return 0;
  const int nType = ImageTypeOfItem(pItem->GetType());
  // Unknown item types are refused before the item's data is loaded.
  if (nType == 0) return 0;
  const BYTE* pData = pItem->Load();
  if (!pData) return 0;
  const BOOL bResult = m_pSurface->Load(GetDDrawMgr(), pData, nType, pItem->GetSize(), 0);
  // The item's data is unloaded after the surface's Load, whatever that answered.
  pItem->UnLoad();
  return bResult;
}

BOOL CVirtPage::Load(const char* sPath) {
  if (!sPath || !m_pSurface) return 0;
  return m_pSurface->Load(GetDDrawMgr(), sPath, 0);
}

HRESULT CVirtPage::Copy(CVirtPage* pSource) {
  if (!m_pSurface || !pSource || !pSource->GetSurface()) return DDERR_INVALIDOBJECT;
  RECT rc = pSource->GetPageRect();
  // The source's whole page rectangle is copied to this page's top-left corner.
  return m_pSurface->BltFast(0, 0, pSource->GetSurface(), &rc, DDBLTFAST_WAIT);
}

HRESULT CVirtPage::CopyRect(CVirtPage* pSource, RECT* pRect) {
  if (!m_pSurface || !pSource || !pSource->GetSurface() || !pRect) return DDERR_INVALIDOBJECT;
  // The rectangle lands at the same position it was read from.
  return m_pSurface->BltFast(pRect->left, pRect->top, pSource->GetSurface(), pRect, DDBLTFAST_WAIT);
}

BOOL CVirtPage::Fill(DWORD dwColor) { return m_pSurface ? m_pSurface->Fill(dwColor) : 0; }

BYTE CVirtPage::GetPixel(int x, int y) { return m_pSurface ? m_pSurface->GetPixel(x, y) : 0; }

void CVirtPage::SetPixel(int x, int y, BYTE value) {
  if (m_pSurface) m_pSurface->SetPixel(x, y, value);
}

BOOL CVirtPage::Restore() {
  if (!m_pSurface || !m_pSurface->IsLost()) return 1;
  const HRESULT hr = m_pSurface->Restore();
  // One result code besides DD_OK is also taken as restored.
  return hr == DD_OK || hr == -588;
}

BOOL CVirtPage::SetResolution(int nWidth, int nHeight, int nDepth) {
  if (nWidth == m_nWidth && nHeight == m_nHeight && nDepth == m_nDepth) return 1;
  CDirectDrawMgr* pMgr = GetDDrawMgr();
  if (!pMgr) return 0;
  // The work page takes the view page's new back buffer, so the view page's SetResolution must run
  // first.
  if (m_dwID == PAGE_ID_WORK) {
    if (m_pSurface && m_bOwnsSurface) pMgr->RemoveSurface(m_pSurface);
    m_pSurface = nullptr;
    CPageMgr* pPages = m_pTrov->GetPageMgr();
    CViewPage* pView = pPages ? pPages->GetViewPage() : nullptr;
    if (pView && pView->GetSurface()) m_pSurface = pMgr->GetAttachedSurface(pView->GetSurface(), kCapsBackBuffer);
  } else {
    // Other pages keep their kind of memory, which is read from the old surface before that
    // surface is removed.
    const BOOL bSysMem = m_pSurface && m_pSurface->IsSystemMemory();
    if (m_pSurface && m_bOwnsSurface) pMgr->RemoveSurface(m_pSurface);
    m_pSurface = bSysMem ? pMgr->AddSystemMemorySurface(nWidth, nHeight, nDepth, 0, DDMGR_NO_KEY)
                         : pMgr->AddOffscreenSurface(nWidth, nHeight, nDepth, 0, DDMGR_NO_KEY);
  }
  if (!m_pSurface) return 0;
  m_bOwnsSurface = 1;
  return CPage::SetResolution(nWidth, nHeight, nDepth);
}

// ---- Debug drawing ----

void CVirtPage::DrawRect(const RECT* pRect, BYTE value) {
  if (!pRect || !m_pSurface) return;
  const LONG l = pRect->left, t = pRect->top, r = pRect->right, b = pRect->bottom;
  // Edges are inclusive: right and bottom must lie inside the page, so a full-width rectangle
  // needs right = width - 1.
  if (l < 0 || r < 0 || l >= m_nWidth || r >= m_nWidth) return;
  if (t < 0 || b < 0 || t >= m_nHeight || b >= m_nHeight) return;
  if (r < l || b < t) return;
  // Positions are checked against the locked surface as well.
  const int nSurfW = m_pSurface->GetWidth(), nSurfH = m_pSurface->GetHeight();
  if (r >= nSurfW || b >= nSurfH) return;
  BYTE* p = m_pSurface->LockBytes(nullptr);
  if (!p) return;
  const long nPitch = m_pSurface->GetPitch();
  const int nBpp = m_pSurface->GetMemPixelWidth() > 0 ? m_pSurface->GetMemPixelWidth() : 1;
  // nBytes is the number of bytes written per pixel position, 2 at 16-bit depth and 1 otherwise;
  // nBpp is the byte step between pixels.
  const int nBytes = m_pSurface->GetDepth() == 16 ? 2 : 1;
  const long nRun = long(r - l + 1) * nBytes;
  // Top and bottom edges are a run of nRun bytes from the left pixel. Example at 16-bit with nBpp
  // 2: l=2 and r=5 give nRun=8 bytes from byte 4, covering pixels 2 to 5.
  for (long i = 0; i < nRun; i++) {
    p[long(t) * nPitch + long(l) * nBpp + i] = value;
    p[long(b) * nPitch + long(l) * nBpp + i] = value;
  }
  // Left and right edges, on every row from top to bottom inclusive.
  for (LONG y = t; y <= b; y++) {
    for (int i = 0; i < nBytes; i++) {
      p[long(y) * nPitch + long(l) * nBpp + i] = value;
      p[long(y) * nPitch + long(r) * nBpp + i] = value;
    }
  }
  m_pSurface->Unlock();
}

void CVirtPage::DrawCrossHair(int x, int y) {
  if (!m_pSurface) return;
  // The cross needs 4 pixels of room on every side, within both the page and the surface.
  if (x - 4 < 0 || x + 4 >= m_nWidth || y - 4 < 0 || y + 4 >= m_nHeight) return;
  if (x + 4 >= m_pSurface->GetWidth() || y + 4 >= m_pSurface->GetHeight()) return;
  BYTE* p = m_pSurface->LockBytes(nullptr);
  if (!p) return;
  const long nPitch = m_pSurface->GetPitch();
  const int nBpp = m_pSurface->GetMemPixelWidth() > 0 ? m_pSurface->GetMemPixelWidth() : 1;
  const long nCentre = long(y) * nPitch + long(x) * nBpp;
  // Three byte offsets on either side of the centre are set to 0 along the row, and three rows
  // above and below are set to 255; the centre itself is not written.
  for (int i = 1; i <= 3; i++) {
    p[nCentre - i] = 0;
    p[nCentre + i] = 0;
    p[nCentre - i * nPitch] = 255;
    p[nCentre + i * nPitch] = 255;
  }
  m_pSurface->Unlock();
}

int CVirtPage::DrawString(const RECT* pRect, const char* sText) {
  if (!m_pSurface || !pRect || !sText) return 0;
  DDPORT* pPort = nullptr;
  if (m_pSurface->GetDC(&pPort) != DD_OK || !pPort) return 0;
  // The display layer has no text drawing of its own: the debug labels
  // are left out; the port is opened and released.
  return int(m_pSurface->ReleaseDC(pPort));
}

int CVirtPage::DrawValue(const RECT* pRect, int nValue) {
  char sText[16];
  // Sixteen characters hold any int: the longest takes eleven characters plus the terminator.
  std::snprintf(sText, sizeof(sText), "%i", nValue);
  return DrawString(pRect, sText);
}
