/*
 * Message box controls that put back what lay under them before each redraw, so a changed frame or
 * a moved slider thumb leaves no trace. Their backgrounds are cut from one shared system-memory
 * copy of the back page, taken when first needed. Each surface is stamped with the generation
 * current when it was made; MessageBox_ForgetSurfaces starts a new generation after a screen
 * switch, and older surfaces are then forgotten rather than removed. While
 * s_bResetControlBackgrounds is set, every control drops its held background and cuts a new one.
 */
#include "game/screens/MessageBoxCtrls.h"

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/BaseState.h"
#include "lib/font/MessageBoxDrawZepFontTrov32.h"

// The drawer every control uses; while it is null, controls restore and draw nothing.
CMessageBoxDrawZepFontTrov32* s_pMBDraw = nullptr;
bool s_bResetControlBackgrounds = false;

namespace {

CDirectSurf* s_pPageCopy = nullptr;
// Counts the surface manager's lives: a screen switch deletes every surface,
// and whatever was made before is then forgotten rather than freed.
unsigned s_nSurfaceGeneration = 1;
unsigned s_nPageCopyGeneration = 0;

// Null when there is no engine.
CDirectDrawMgr* SurfaceMgr(CTrov* pTrov) { return pTrov ? pTrov->GetDirectDrawMgr() : nullptr; }

// Null when the engine is missing or invalid or has no back page.
CDirectSurf* BackSurface(CTrov* pTrov) {
  CPageMgr* pPages = pTrov && pTrov->IsValid() ? pTrov->GetPageMgr() : nullptr;
  CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
  return pBack ? pBack->GetSurface() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The page copy

CDirectSurf* MessageBox_GetPageCopy() {
  // A copy from an earlier generation was already deleted with the surfaces, so it is only
  // forgotten.
  if (s_pPageCopy && s_nPageCopyGeneration != s_nSurfaceGeneration) s_pPageCopy = nullptr;
  return s_pPageCopy;
}

// Removes only a copy of the current generation; the pointer is cleared in every case.
void MessageBox_DropPageCopy() {
  CDirectSurf* pCopy = MessageBox_GetPageCopy();
  CDirectDrawMgr* pMgr = SurfaceMgr(g_pTrov);
  if (pCopy && pMgr) pMgr->RemoveSurface(pCopy);
  s_pPageCopy = nullptr;
}

// A copy whose size or depth still matches the back page is reused; any other is replaced, and
// each call refreshes the copy from the back page.
CDirectSurf* MessageBox_TakePageCopy() {
  CDirectSurf* pBack = BackSurface(g_pTrov);
  CDirectDrawMgr* pMgr = SurfaceMgr(g_pTrov);
  if (!pBack || !pMgr) {
    MessageBox_DropPageCopy();
    return nullptr;
  }
  CDirectSurf* pCopy = MessageBox_GetPageCopy();
  if (pCopy && (pCopy->GetWidth() != pBack->GetWidth() || pCopy->GetHeight() != pBack->GetHeight() ||
                pCopy->GetDepth() != pBack->GetDepth())) {
    MessageBox_DropPageCopy();
    pCopy = nullptr;
  }
  if (!pCopy) {
    pCopy = pMgr->AddSystemMemorySurface(pBack->GetWidth(), pBack->GetHeight(), pBack->GetDepth(), 0, DDMGR_NO_KEY);
    // A failed allocation leaves no copy held, because a mismatched one was dropped above.
    if (!pCopy) return nullptr;
    s_pPageCopy = pCopy;
    s_nPageCopyGeneration = s_nSurfaceGeneration;
  }
  pCopy->BltFast(0, 0, pBack, nullptr, DDBLTFAST_WAIT);
  return pCopy;
}

void MessageBox_ForgetSurfaces() {
  s_nSurfaceGeneration++;
  s_pPageCopy = nullptr;
}

// ---------------------------------------------------------------------------
// Backgrounds

void CMessageBoxBackground::Drop(CTrov* pTrov) {
  // A surface from an earlier generation went with the screen switch, so only current ones are
  // removed from the manager.
  if (m_pSurface && m_nGeneration == s_nSurfaceGeneration) {
    CDirectDrawMgr* pMgr = SurfaceMgr(pTrov);
    if (pMgr) pMgr->RemoveSurface(m_pSurface);
  }
  m_pSurface = nullptr;
}

void CMessageBoxBackground::Keep(CTrov* pTrov, const RECT& rc) {
  // A stale surface is forgotten before any check touches it.
  if (m_pSurface && m_nGeneration != s_nSurfaceGeneration) m_pSurface = nullptr;
  if (s_bResetControlBackgrounds) Drop(pTrov);
  if (m_pSurface) {
    CDirectSurf* pBack = BackSurface(pTrov);
    // The saved picture is useless once it is lost, differs in depth from the back page, or no
    // longer matches the rectangle's size.
    if (!pBack || pBack->GetDepth() != m_pSurface->GetDepth() || m_pSurface->IsLost() ||
        m_pSurface->GetWidth() != rc.right - rc.left || m_pSurface->GetHeight() != rc.bottom - rc.top)
      Drop(pTrov);
  }
  if (!pTrov) return;

  if (m_pSurface) {
    // Drawn at the rectangle's corner, it puts back what lay under the control.
    if (s_pMBDraw) s_pMBDraw->Draw(rc.left, rc.top, m_pSurface, false);
    return;
  }
  const int w = rc.right - rc.left, h = rc.bottom - rc.top;
  CDirectSurf* pPage = MessageBox_GetPageCopy();
  // With no page copy yet, one is taken now from the back page.
  if (!pPage) pPage = MessageBox_TakePageCopy();
  CDirectDrawMgr* pMgr = SurfaceMgr(pTrov);
  CDirectSurf* pSurface =
      pPage && pMgr && w > 0 && h > 0 ? pMgr->AddSystemMemorySurface(w, h, pPage->GetDepth(), 0, DDMGR_NO_KEY)
                                      : nullptr;
  if (!pSurface) return;
  // Uses the image manager's source colour key.
  pSurface->SetSrcColorKey(CImageMgr::GetSourceColorKey());
  // The part of the rectangle that lies on the page.
  RECT rcFrom = rc;
  int dx = 0, dy = 0;
  // Clipping to the page: with rc.left at -10 and width 50, dx is 10 and page columns 0 to 40 land
  // at x 10, so the first 10 columns take nothing from the page.
  if (rcFrom.left < 0) dx = -rcFrom.left, rcFrom.left = 0;
  if (rcFrom.top < 0) dy = -rcFrom.top, rcFrom.top = 0;
  if (rcFrom.right > pPage->GetWidth()) rcFrom.right = pPage->GetWidth();
  if (rcFrom.bottom > pPage->GetHeight()) rcFrom.bottom = pPage->GetHeight();
  if (rcFrom.right > rcFrom.left && rcFrom.bottom > rcFrom.top)
    pSurface->BltFast(dx, dy, pPage, &rcFrom, DDBLTFAST_WAIT);
  m_pSurface = pSurface;
  m_nGeneration = s_nSurfaceGeneration;
}

void CMessageBoxBackground::DrawControl(CTrov* pTrov, CImageSet* pSet, int nFrame, int cx, int cy) {
  if (!pTrov || !pSet) return;
  // A held background is restored at the size it was taken.
  int w = m_pSurface ? m_pSurface->GetWidth() : 0, h = m_pSurface ? m_pSurface->GetHeight() : 0;
  // Without a current held surface, or while backgrounds are being reset, the frame's own image
  // gives the size.
  if (!m_pSurface || m_nGeneration != s_nSurfaceGeneration || s_bResetControlBackgrounds) {
    CImage* pImage = pSet->GetImage(nFrame);
    w = pImage ? pImage->GetWidth() : 0;
    h = pImage ? pImage->GetHeight() : 0;
  }
  // The rectangle is centred on (cx, cy): an 80 by 30 frame at (200, 100) gives {160, 85, 240,
  // 115}, and an odd width of 81 gives left 160, right 241.
  if (w > 0 && h > 0) Keep(pTrov, RECT{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h});
  if (s_pMBDraw) s_pMBDraw->DrawByCenter(cx, cy, pSet, nFrame);
}

// ---------------------------------------------------------------------------
// The button and the radio button

template <class BASE>
CTrov* CMessageBoxBackedCtrl<BASE>::OwnTrov() const {
  // The control's own engine, or the global one when it has none.
  return BASE::GetTrov() ? BASE::GetTrov() : g_pTrov;
}

// Explicit instantiations for the only two bases used here.
template class CMessageBoxBackedCtrl<CZepGuiTrov32ButtonCtrl>;
template class CMessageBoxBackedCtrl<CZepGuiTrov32RadioCtrl>;

bool CMessageBoxButtonCtrl::Init(int nID, int x, int y, int nCommand, CTrov* pTrov, CImageSet* pSet, int nSound,
                                 int nFlags) {
  // Any held background is dropped first, so a control set up again takes a new one.
  m_Background.Drop(OwnTrov());
  return CZepGuiTrov32ButtonCtrl::Init(nID, x, y, nCommand, pTrov, pSet, nSound, nFlags);
}

bool CMessageBoxButtonCtrl::Init(int nID, int x, int y, int nCommand, CTrov* pTrov, const char* sSetName,
                                 int nSound, int nFlags) {
  m_Background.Drop(OwnTrov());
  return CZepGuiTrov32ButtonCtrl::Init(nID, x, y, nCommand, pTrov, sSetName, nSound, nFlags);
}

bool CMessageBoxButtonCtrl::Draw() {
  m_Background.DrawControl(GetTrov(), GetImageSet(), GetFrame(), m_nCenterX, m_nCenterY);
  return true;
}

bool CMessageBoxRadioCtrl::Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CTrov* pTrov,
                                CImageSet* pSet, int nSound, int nFlags) {
  m_Background.Drop(OwnTrov());
  return CZepGuiTrov32RadioCtrl::Init(nID, x, y, nOffCommand, nOnCommand, pTrov, pSet, nSound, nFlags);
}

bool CMessageBoxRadioCtrl::Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CTrov* pTrov,
                                const char* sSetName, int nSound, int nFlags) {
  m_Background.Drop(OwnTrov());
  return CZepGuiTrov32RadioCtrl::Init(nID, x, y, nOffCommand, nOnCommand, pTrov, sSetName, nSound, nFlags);
}

bool CMessageBoxRadioCtrl::Draw() {
  int nFrame;
  // State 1 shows the pressed frame and stops flashing; a disabled control shows the disabled
  // frame whatever its state.
  if (GetState() == 1) {
    nFrame = ZEPGUI_FRAME_PRESSED;
    ClearFlashing();
  } else {
    nFrame = IsFlashingHilite() ? ZEPGUI_FRAME_HILITED : ZEPGUI_FRAME_NORMAL;
  }
  if (IsDisabled()) nFrame = ZEPGUI_FRAME_DISABLED;
  m_Background.DrawControl(GetTrov(), GetImageSet(), nFrame, m_nCenterX, m_nCenterY);
  return true;
}

// ---------------------------------------------------------------------------
// CMessageBoxSliderCtrl

CMessageBoxSliderCtrl::~CMessageBoxSliderCtrl() { m_Background.Drop(m_pTrov ? m_pTrov : g_pTrov); }

void CMessageBoxSliderCtrl::Term() {
  // Read before the base Term runs, so the background is dropped with the engine the control had.
  CTrov* pTrov = m_pTrov ? m_pTrov : g_pTrov;
  CZepGuiTrov32SliderCtrl::Term();
  m_Background.Drop(pTrov);
}

void CMessageBoxSliderCtrl::Clear() {
  CTrov* pTrov = m_pTrov ? m_pTrov : g_pTrov;
  CZepGuiTrov32SliderCtrl::Clear();
  m_Background.Drop(pTrov);
}

void CMessageBoxSliderCtrl::ResetBackgroudSave() { m_Background.Drop(m_pTrov ? m_pTrov : g_pTrov); }

bool CMessageBoxSliderCtrl::Init(int nID, int nPressCommand, int nDragCommand, int nReleaseCommand, CTrov* pTrov,
                                 CImageSet* pSet, int x1, int y1, int x2, int y2, int nMinimum, int nMaximum,
                                 int nValue, int nTrackImageX, int nTrackImageY, bool bDrawTrackImage, HWND hWnd,
                                 int nSound, int nFlags) {
  ResetBackgroudSave();
  return CZepGuiTrov32SliderCtrl::Init(nID, nPressCommand, nDragCommand, nReleaseCommand, pTrov, pSet, x1, y1, x2,
                                       y2, nMinimum, nMaximum, nValue, nTrackImageX, nTrackImageY, bDrawTrackImage,
                                       hWnd, nSound, nFlags);
}

bool CMessageBoxSliderCtrl::Init(int nID, int nPressCommand, int nDragCommand, int nReleaseCommand, CTrov* pTrov,
                                 const char* sSetName, int x1, int y1, int x2, int y2, int nMinimum, int nMaximum,
                                 int nValue, int nTrackImageX, int nTrackImageY, bool bDrawTrackImage, HWND hWnd,
                                 int nSound, int nFlags) {
  ResetBackgroudSave();
  return CZepGuiTrov32SliderCtrl::Init(nID, nPressCommand, nDragCommand, nReleaseCommand, pTrov, sSetName, x1, y1,
                                       x2, y2, nMinimum, nMaximum, nValue, nTrackImageX, nTrackImageY,
                                       bDrawTrackImage, hWnd, nSound, nFlags);
}

// Example: control rect {100, 50, 300, 70} and a 220 by 10 track centred at (200, 60) give l 90
// and t 55, widening the rect to {90, 50, 310, 70}.
RECT CMessageBoxSliderCtrl::GetDrawnRect() const {
  // The thumb's whole range (the control's rectangle, half a thumb beyond
  // each end), and the track's picture.
  RECT rc = GetRect();
  if (m_bDrawTrackImage && m_pImageSet) {
    if (CImage* pTrack = m_pImageSet->GetImage(ZEPGUI_FRAME_PRESSED)) {
      const int w = pTrack->GetWidth(), h = pTrack->GetHeight();
      const int l = m_nTrackImageX - w / 2, t = m_nTrackImageY - h / 2;
      if (l < rc.left) rc.left = l;
      if (t < rc.top) rc.top = t;
      if (l + w > rc.right) rc.right = l + w;
      if (t + h > rc.bottom) rc.bottom = t + h;
    }
  }
  return rc;
}

bool CMessageBoxSliderCtrl::Draw() {
  // Nothing is drawn without an engine, an image set or the drawer, yet the call still reports
  // success.
  if (!m_pTrov || !m_pImageSet || !s_pMBDraw) return true;
  // What lay under the track and every place of the thumb goes back first,
  // so the thumb leaves nothing behind where it was.
  m_Background.Keep(m_pTrov, GetDrawnRect());
  if (m_bDrawTrackImage) s_pMBDraw->DrawByCenter(m_nTrackImageX, m_nTrackImageY, m_pImageSet, ZEPGUI_FRAME_PRESSED);
  s_pMBDraw->DrawByCenter(m_nThumbX, m_nThumbY, m_pImageSet, ZEPGUI_FRAME_NORMAL);
  return true;
}
