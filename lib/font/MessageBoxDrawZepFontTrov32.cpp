/*
 * Composes boxes by blitting images and text onto the engine's back page, or a surface the caller
 * chooses, and then shows them in UpdateDisplay. Init must succeed before any draw, because each
 * drawing method returns 0 while m_bInitialized is false. Image draws set m_bRedrawPending.
 * UpdateDisplay clears it after copying the back page to the screen, optionally narrowed to the
 * limit rectangle and to the first changed rectangle. The three static surface slots are shared by
 * every instance, and nothing here ever fills them, so a start that needs them fails.
 */
#include "lib/font/MessageBoxDrawZepFontTrov32.h"

#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "lib/font/ZepDrawTextZepFontDirSurf.h"
#include "lib/framework/ZepEventLoop.h"
#include "platform/WinTime.h"

const char* const CMessageBoxDrawZepFontTrov32::kDefaultFont = "Comic Sans MS";

CDirectSurf* CMessageBoxDrawZepFontTrov32::m_pScratchSurf = nullptr;
CDirectSurf* CMessageBoxDrawZepFontTrov32::m_pScratchSurfOld = nullptr;
CDirectSurf* CMessageBoxDrawZepFontTrov32::m_pBackPageCopy = nullptr;

namespace {

const RECT kNoRect = {0, 0, 0, 0};

}  // namespace

// Flipping starts on, so UpdateDisplay takes the page-copy path until SetFlipping turns it off.
CMessageBoxDrawZepFontTrov32::CMessageBoxDrawZepFontTrov32()
    : m_bInitialized(false),
      m_bRedrawPending(false),
      m_bBlitWithColourKey(false),
      m_bUseStatics(false),
      m_bCopyWork(false),
      m_bAlphaOn(false),
      m_rcSrc(kNoRect),
      m_rcDest(kNoRect),
      m_pSrcRect(nullptr),
      m_pDestRect(nullptr),
      m_pDestSurf(nullptr),
      m_nAlpha(0),
      m_bFastBlit(true),
      m_pTrov(nullptr),
      m_bFlipping(true),
      m_bLimitRect(false),
      m_rcLimit(kNoRect),
      m_rcChanged(kNoRect),
      m_bChangedMarked(false) {}

CMessageBoxDrawZepFontTrov32::~CMessageBoxDrawZepFontTrov32() {
  // Term is empty, so destruction releases nothing.
  if (m_bInitialized) Term();
}

int CMessageBoxDrawZepFontTrov32::Init(CTrov* pTrov, bool bBlitWithColourKey, bool bUseStatics, bool bCopyWork) {
  if (!pTrov) return 0;
  m_pTrov = pTrov;
  m_bBlitWithColourKey = bBlitWithColourKey;
  m_bUseStatics = bUseStatics;
  m_bCopyWork = bCopyWork;
  // Every Init resets the alpha, the destination surface and the rectangles, but keeps the limit
  // rectangle set by SetFlipping. A failed Init returns before m_bInitialized is touched, so an
  // earlier successful Init stays in force with these settings reset.
  m_bAlphaOn = false;
  m_nAlpha = 0;
  m_pDestSurf = nullptr;
  m_pSrcRect = nullptr;
  m_pDestRect = nullptr;
  m_bFastBlit = true;
  m_bFlipping = true;
  m_bChangedMarked = false;
  if (!EngineReady()) return 0;

  if (bUseStatics) {
    if (!m_pScratchSurf) InitStatics(pTrov);
    if (!m_pScratchSurf) return 0;
    CDirectSurf* pBack = GetBackSurf();
    // A scratch surface whose colour depth differs from the back page's is dropped and built
    // again.
    if (pBack && m_pScratchSurf->GetDepth() != pBack->GetDepth()) {
      TermStatics(pTrov);
      InitStatics(pTrov);
      if (!m_pScratchSurf) return 0;
    }
    // With bCopyWork the work page is copied into the back-page copy, but only when that slot
    // holds a surface.
    if (bCopyWork && m_pBackPageCopy) {
      CPage* pWork = pTrov->GetPageMgr()->GetWorkPage();
      CDirectSurf* pWorkSurf = pWork ? static_cast<CVirtPage*>(pWork)->GetSurface() : nullptr;
      if (pWorkSurf) m_pBackPageCopy->BltFast(0, 0, pWorkSurf, nullptr, DDBLTFAST_WAIT);
    }
  }

  // The redraw is pending from the start, so the first UpdateDisplay shows the box even before
  // anything is drawn.
  m_bRedrawPending = true;
  m_bChangedMarked = false;
  m_bInitialized = true;
  return 1;
}

void CMessageBoxDrawZepFontTrov32::SetSrcRect(RECT* pRect) {
  if (pRect) {
    // The rectangle is copied into the member, so the caller's RECT need not outlive the call.
    m_rcSrc = *pRect;
    m_pSrcRect = &m_rcSrc;
  } else {
    m_pSrcRect = nullptr;
  }
}

void CMessageBoxDrawZepFontTrov32::SetDestRect(RECT* pRect) {
  if (pRect) {
    m_rcDest = *pRect;
    m_pDestRect = &m_rcDest;
  } else {
    m_pDestRect = nullptr;
  }
}

int CMessageBoxDrawZepFontTrov32::SetFlipping(bool bOn, int nLeft, int nTop, int nRight, int nBottom) {
  m_bFlipping = bOn;
  if (bOn) return 1;
  // All four values must be above 0, so a rectangle touching the left or top edge, such as (0, 0,
  // 640, 480), sets no limit and the whole back page is copied. Turning flipping on leaves the
  // limit as it was.
  m_bLimitRect = nLeft > 0 && nTop > 0 && nRight > 0 && nBottom > 0;
  if (m_bLimitRect) SetRect(&m_rcLimit, nLeft, nTop, nRight, nBottom);
  return 1;
}

void CMessageBoxDrawZepFontTrov32::SetNeedToUpdateDisplay(bool bPending) {
  m_bRedrawPending = bPending;
  // Dropping the narrowing means the next UpdateDisplay copies the full limit rectangle.
  m_bChangedMarked = false;
}

void CMessageBoxDrawZepFontTrov32::SetNeedToUpdateDisplay(bool bPending, RECT& rcChanged) {
  if (!bPending) {
    m_bRedrawPending = false;
    m_bChangedMarked = false;
    return;
  }
  if (m_bRedrawPending) return;
  // The first change of a redraw names the area to show; a later draw
  // (which may touch anything) drops the narrowing again.
  m_bRedrawPending = true;
  m_rcChanged = rcChanged;
  m_bChangedMarked = true;
}

bool CMessageBoxDrawZepFontTrov32::EngineReady() const {
  return m_pTrov && m_pTrov->IsValid() && m_pTrov->GetPageMgr();
}

CDirectSurf* CMessageBoxDrawZepFontTrov32::GetBackSurf() const {
  CPageMgr* pPages = m_pTrov ? m_pTrov->GetPageMgr() : nullptr;
  CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
  return pBack ? pBack->GetSurface() : nullptr;
}

// ---------------------------------------------------------------------------
// Images

int CMessageBoxDrawZepFontTrov32::Draw(int x, int y, CDirectSurf* pSource, bool bCopyAlphaMask) {
  if (!m_bInitialized || !pSource || !EngineReady()) return 0;
  // Without a destination surface the back page is the target. Without a destination rectangle the
  // source rectangle is moved by (x, y): source (10, 20, 50, 60) drawn at (100, 5) lands on (110,
  // 25, 150, 65).
  CDirectSurf* pTarget = m_pDestSurf ? m_pDestSurf : GetBackSurf();
  if (!pTarget) return 0;
  RECT rcSrc = m_pSrcRect ? *m_pSrcRect : pSource->GetRect();
  RECT rcDest;
  if (m_pDestRect)
    rcDest = *m_pDestRect;
  else
    SetRect(&rcDest, x + rcSrc.left, y + rcSrc.top, x + rcSrc.right, y + rcSrc.bottom);

  // A failed blit is not reported: the box is drawn again next time anyway.
  if (bCopyAlphaMask) {
    // Only the source's own size: a larger destination rectangle places it.
    RECT rcTo = rcDest;
    rcTo.right = rcTo.left + (rcSrc.right - rcSrc.left);
    rcTo.bottom = rcTo.top + (rcSrc.bottom - rcSrc.top);
    pTarget->BltCopyAlphaMask(&rcTo, pSource, &rcSrc);
  } else if (m_bAlphaOn) {
    RECT rcTo = rcDest;
    rcTo.right = rcTo.left + (rcSrc.right - rcSrc.left);
    rcTo.bottom = rcTo.top + (rcSrc.bottom - rcSrc.top);
    pTarget->BltAlpha(&rcTo, pSource, &rcSrc, m_nAlpha);
  } else {
    // BltFast reads only the left and top of rcDest, and the colour key applies only on this path.
    pTarget->BltFast(rcDest.left, rcDest.top, pSource, &rcSrc,
                     m_bBlitWithColourKey ? (DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY) : DDBLTFAST_WAIT);
  }
  // Marks a redraw of the whole limit rectangle.
  m_bRedrawPending = true;
  m_bChangedMarked = false;
  return 1;
}

namespace {

CDirectSurf* SurfaceOf(CImageSet* pSet, int nNumber) {
  // Null when the set is null or has no image of that number.
  CImage* pImage = pSet ? pSet->GetImage(nNumber) : nullptr;
  return pImage ? pImage->GetSurface() : nullptr;
}

}  // namespace

int CMessageBoxDrawZepFontTrov32::Draw(int x, int y, CImageSet* pSet, int nNumber) {
  CDirectSurf* pSurf = SurfaceOf(pSet, nNumber);
  if (!pSurf) return 0;
  // Goes through the main Draw, so the rectangle, alpha and colour-key settings apply, but the
  // alpha mask is never copied.
  return Draw(x, y, pSurf, false);
}

int CMessageBoxDrawZepFontTrov32::Draw(int x, int y, const char* sSetName, int nNumber) {
  if (!m_bInitialized || !sSetName || !EngineReady()) return 0;
  CImageMgr* pImages = m_pTrov->GetImageMgr();
  // A set name the image manager does not know reaches SurfaceOf as null, and the draw returns 0.
  return Draw(x, y, pImages ? pImages->GetImageSet(sSetName) : nullptr, nNumber);
}

int CMessageBoxDrawZepFontTrov32::DrawByCenter(int x, int y, CImageSet* pSet, int nNumber) {
  CDirectSurf* pSurf = SurfaceOf(pSet, nNumber);
  if (!pSurf) return 0;
  return DrawByCenter(x, y, pSurf);
}

int CMessageBoxDrawZepFontTrov32::DrawByCenter(int x, int y, CDirectSurf* pSource) {
  if (!pSource) return 0;
  // Uses integer halves: a 51 by 30 surface centred on (100, 100) is drawn with its corner at (75,
  // 85).
  return Draw(x - pSource->GetWidth() / 2, y - pSource->GetHeight() / 2, pSource, false);
}

int CMessageBoxDrawZepFontTrov32::Darken(CDirectSurf* pSurf, int nPercent) {
  // Unlike Draw, darkening needs no ready engine and marks no redraw, so the change is shown only
  // once a redraw is marked another way.
  if (!m_bInitialized || !pSurf) return 0;
  pSurf->SetBrightness(nPercent, nullptr);
  return 1;
}

int CMessageBoxDrawZepFontTrov32::DarkenRect(CDirectSurf* pSurf, RECT* pRect, int nPercent) {
  if (!m_bInitialized || !pSurf || !pRect) return 0;
  pSurf->SetBrightness(nPercent, pRect);
  return 1;
}

// ---------------------------------------------------------------------------
// Text

int CMessageBoxDrawZepFontTrov32::DrawAnyText(CDirectSurf* pTarget, const char* sText, int nLeft, int nTop,
                                              int nRight, int nBottom, int nFontSize, int nShadowDx, int nShadowDy,
                                              const char* sFontName, CZepText* pText, unsigned char nTextOpacity,
                                              unsigned char nShadowOpacity, const int* pColour,
                                              const int* pShadowColour) {
  if (!m_bInitialized || !pTarget || !sText || !pText) return 0;
  {
    // The wait lets input through, but neither the frame tick nor a posted
    // command runs while a box is being drawn, whoever draws it.
    CZepEventLoop::CCommandScope busy;
    Sleep(10);
  }
  CZepDrawTextZepFontDirSurf draw;
  // Returns 0 when the text drawer cannot start on this target. The result of draw.Draw below is
  // not checked, so any successful start returns 1.
  if (!draw.Init(pTarget, pText)) return 0;
  draw.SetFont(sFontName ? sFontName : kDefaultFont);
  draw.SetFontSize(nFontSize);
  draw.SetRect(nLeft, nTop, nRight, nBottom);
  draw.SetTextOpacity(nTextOpacity);
  draw.SetShadowOpacity(nShadowOpacity);
  draw.SetShadowOffset(nShadowDx, nShadowDy);
  // Colours are set only when given; otherwise the text drawer keeps its own defaults. Each array
  // holds red, green and blue, in that order.
  if (pColour) draw.SetTextColor(pColour[0], pColour[1], pColour[2]);
  if (pShadowColour) draw.SetShadowColor(pShadowColour[0], pShadowColour[1], pShadowColour[2]);
  draw.Draw(sText);
  return 1;
}

int CMessageBoxDrawZepFontTrov32::DrawText(CDirectSurf* pTarget, const char* sText, int nLeft, int nTop, int nRight,
                                           int nBottom, int nFontSize, int nShadowDx, int nShadowDy,
                                           const char* sFontName, CZepText* pText, unsigned char nTextOpacity,
                                           unsigned char nShadowOpacity) {
  return DrawAnyText(pTarget, sText, nLeft, nTop, nRight, nBottom, nFontSize, nShadowDx, nShadowDy, sFontName, pText,
                     nTextOpacity, nShadowOpacity, nullptr, nullptr);
}

int CMessageBoxDrawZepFontTrov32::DrawColorText(CDirectSurf* pTarget, const char* sText, int nLeft, int nTop,
                                                int nRight, int nBottom, int nFontSize, int nShadowDx, int nShadowDy,
                                                const char* sFontName, CZepText* pText, unsigned char nTextOpacity,
                                                unsigned char nShadowOpacity, int nRed, int nGreen, int nBlue) {
  const int colour[3] = {nRed, nGreen, nBlue};
  return DrawAnyText(pTarget, sText, nLeft, nTop, nRight, nBottom, nFontSize, nShadowDx, nShadowDy, sFontName, pText,
                     nTextOpacity, nShadowOpacity, colour, nullptr);
}

int CMessageBoxDrawZepFontTrov32::DrawColorShadowText(CDirectSurf* pTarget, const char* sText, int nLeft, int nTop,
                                                      int nRight, int nBottom, int nFontSize, int nShadowDx,
                                                      int nShadowDy, const char* sFontName, CZepText* pText,
                                                      unsigned char nTextOpacity, unsigned char nShadowOpacity,
                                                      int nRed, int nGreen, int nBlue, int nShadowRed,
                                                      int nShadowGreen, int nShadowBlue) {
  const int colour[3] = {nRed, nGreen, nBlue};
  const int shadow[3] = {nShadowRed, nShadowGreen, nShadowBlue};
  return DrawAnyText(pTarget, sText, nLeft, nTop, nRight, nBottom, nFontSize, nShadowDx, nShadowDy, sFontName, pText,
                     nTextOpacity, nShadowOpacity, colour, shadow);
}

// ---------------------------------------------------------------------------
// Display

int CMessageBoxDrawZepFontTrov32::UpdateDisplay(bool bForce) {
  // Returns 0 and shows nothing when no redraw is pending and the call is not forced.
  if (!m_bInitialized || (!m_bRedrawPending && !bForce)) return 0;
  // Forcing drops the narrowing, so the whole limit rectangle is copied. If the engine is not
  // ready after this, the pending flag stays set.
  if (bForce) m_bChangedMarked = false;
  if (!EngineReady()) return 0;
  CPageMgr* pPages = m_pTrov->GetPageMgr();

  // Only full screen with flipping off switches to the GDI surface and then blits the back page
  // straight to the view page. Every other case copies the back page to the work page and updates
  // the view page.
  if (m_pTrov->IsFullScreen() && !m_bFlipping) {
    if (m_pTrov->GetDirectDrawMgr()) m_pTrov->GetDirectDrawMgr()->FlipToGDISurface();
    CDirectSurf* pBack = GetBackSurf();
    CDirectSurf* pView = pPages->GetViewPage() ? pPages->GetViewPage()->GetSurface() : nullptr;
    if (pBack && pView) {
      if (m_bLimitRect) {
        RECT rc = m_rcLimit;
        if (m_bChangedMarked) {
          // Intersects the limit with the changed rectangle: a limit of (100, 100, 500, 400) and a
          // change of (50, 150, 300, 600) copy (100, 150, 300, 400).
          if (m_rcChanged.left > rc.left) rc.left = m_rcChanged.left;
          if (m_rcChanged.top > rc.top) rc.top = m_rcChanged.top;
          if (m_rcChanged.right < rc.right) rc.right = m_rcChanged.right;
          if (m_rcChanged.bottom < rc.bottom) rc.bottom = m_rcChanged.bottom;
        }
        // An empty intersection copies nothing, yet the redraw is still counted as done below.
        if (rc.right > rc.left && rc.bottom > rc.top) pView->Blt(&rc, pBack, &rc, DDBLT_WAIT, nullptr);
      } else {
        pView->BltFast(0, 0, pBack, nullptr, DDBLTFAST_WAIT);
      }
    }
  } else {
    pPages->CopyBackPageToWorkPage();
    if (pPages->GetViewPage()) pPages->GetViewPage()->Update();
  }
  m_bRedrawPending = false;
  m_bChangedMarked = false;
  return 1;
}

int CMessageBoxDrawZepFontTrov32::OnRePaint(bool, CTrov* pTrov) {
  if (!m_bInitialized) return 0;
  // Refreshes the scratch surface from the back page. While the shared slots are empty, only the
  // initialisation check has any effect.
  if (pTrov && m_bCopyWork && m_pBackPageCopy && m_pScratchSurf) {
    CPageMgr* pPages = pTrov->GetPageMgr();
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    if (pBack && pBack->GetSurface()) m_pScratchSurf->BltFast(0, 0, pBack->GetSurface(), nullptr, DDBLTFAST_WAIT);
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Shared surfaces

void CMessageBoxDrawZepFontTrov32::InitStatics(CTrov* pTrov) {
  // Does nothing when a scratch surface already exists, so Init rebuilds after a depth change only
  // by calling TermStatics first.
  if (m_pScratchSurf || !pTrov) return;
  CPageMgr* pPages = pTrov->GetPageMgr();
  if (!pPages || !pTrov->GetDirectDrawMgr()) return;
  CVirtPage* pBack = pPages->GetBackPage();
  if (!pBack || pBack->GetWidth() <= 0 || pBack->GetHeight() <= 0) return;
  // The game's boxes draw on the back page and fade nothing: no shared
  // surface is made.
  m_pScratchSurf = nullptr;
}

int CMessageBoxDrawZepFontTrov32::TermStatics(CTrov* pTrov) {
  // Does nothing and returns 0 while the scratch slot is empty, even if the other two slots hold
  // surfaces. Each held surface is handed back to the surface manager before its slot is cleared.
  if (!m_pScratchSurf || !pTrov) return 0;
  CDirectDrawMgr* pMgr = pTrov->GetDirectDrawMgr();
  if (!pMgr) return 0;
  CDirectSurf** slots[] = {&m_pScratchSurf, &m_pScratchSurfOld, &m_pBackPageCopy};
  for (CDirectSurf** slot : slots) {
    if (*slot) pMgr->RemoveSurface(*slot);
    *slot = nullptr;
  }
  return 1;
}

int CMessageBoxDrawZepFontTrov32::RestoreStatics() {
  if (!m_pScratchSurf) return 0;
  m_pScratchSurf->Restore();
  if (m_pScratchSurfOld) m_pScratchSurfOld->Restore();
  // 1 when the back-page copy came back.
  if (!m_pBackPageCopy) return 0;
  // The restore results of the scratch surfaces are ignored; only the back-page copy decides the
  // return value.
  return m_pBackPageCopy->Restore() == DD_OK;
}

int CMessageBoxDrawZepFontTrov32::OnScreenChangeStatics(CTrov* pTrov) {
  if (!m_pScratchSurf) return 0;
  // The screen change has destroyed every surface of the surface manager.
  m_pScratchSurf = nullptr;
  m_pScratchSurfOld = nullptr;
  m_pBackPageCopy = nullptr;
  InitStatics(pTrov);
  return 1;
}
