#include "platform/ddraw/FrameKeeper.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstring>

#include "platform/ddraw/DirectDrawSurface3.h"

namespace {

std::vector<CFrameKeeper*> s_Keepers;
// Marks frames: a surface drawn from carries the mark of the frame that last
// drew from it, so a change of it can tell which keepers still need it.
unsigned long long s_nEpoch = 0;

// How far ahead the comparison of two lists looks for a draw that a run of
// new or removed draws pushed along.
const size_t kLookAhead = 48;

bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool SameDraw(const CFrameKeeper::Draw& a, const CFrameKeeper::Draw& b) {
  return a.bFill == b.bFill && a.bFX == b.bFX && SameRect(a.rcDest, b.rcDest) && SameRect(a.rcSrc, b.rcSrc) &&
         a.nSrcSerial == b.nSrcSerial && a.nSrcVersion == b.nSrcVersion && a.dwFlags == b.dwFlags &&
         a.dwColor == b.dwColor && a.dwDDFX == b.dwDDFX && a.dwAlphaDest == b.dwAlphaDest;
}

bool Meets(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The pixels a quad over rc covers on a w x h page; false when none.
bool Bounds(const RECT& rc, int w, int h, RECT* pOut) {
  RECT r = {std::min(rc.left, rc.right), std::min(rc.top, rc.bottom), std::max(rc.left, rc.right),
            std::max(rc.top, rc.bottom)};
  r.left = std::max<LONG>(r.left, 0);
  r.top = std::max<LONG>(r.top, 0);
  r.right = std::min<LONG>(r.right, w);
  r.bottom = std::min<LONG>(r.bottom, h);
  *pOut = r;
  return r.left < r.right && r.top < r.bottom;
}

// A draw that shows its source one texel a pixel, unmirrored (or a fill),
// becomes the same draw over its part inside rc: the pixels there are the
// same. False for any other draw (stretched, mirrored): that one needs the
// scissor.
bool ClipPlain(CFrameKeeper::Draw* pDraw, const RECT& rc) {
  RECT& rd = pDraw->rcDest;
  if (pDraw->bFill) {
    rd = pDraw->rcBounds;
  } else {
    const RECT& rs = pDraw->rcSrc;
    if ((pDraw->dwFlags & DDBLT_DDFX) || rd.left >= rd.right || rd.top >= rd.bottom ||
        rd.right - rd.left != rs.right - rs.left || rd.bottom - rd.top != rs.bottom - rs.top)
      return false;
  }
  const RECT rcClip = {std::max(rd.left, rc.left), std::max(rd.top, rc.top), std::min(rd.right, rc.right),
                       std::min(rd.bottom, rc.bottom)};
  if (!pDraw->bFill) {
    RECT& rs = pDraw->rcSrc;
    rs.left += rcClip.left - rd.left;
    rs.top += rcClip.top - rd.top;
    rs.right = rs.left + (rcClip.right - rcClip.left);
    rs.bottom = rs.top + (rcClip.bottom - rcClip.top);
  }
  rd = rcClip;
  return true;
}

}  // namespace

CFrameKeeper::CFrameKeeper(DIRECTDRAWSURFACE3* pPage, DIRECTDRAWSURFACE3* pBackground)
    : m_pPage(pPage),
      m_pBackground(pBackground),
      m_bKeeping(true),
      m_bKnown(false),
      m_bChanged(true),
      m_nEpoch(++s_nEpoch),
      m_aFallBacks{},
      m_bCheck(false),
      m_nChecked(0),
      m_nUnlike(0),
      m_nUnlikePixels(0) {
  m_Redrawn.SetSize(pPage->m_nWidth, pPage->m_nHeight);
  s_Keepers.push_back(this);
}

CFrameKeeper::~CFrameKeeper() { s_Keepers.erase(std::remove(s_Keepers.begin(), s_Keepers.end(), this), s_Keepers.end()); }

bool CFrameKeeper::KeepFill(const RECT& rcDest, DWORD dwColor) {
  Draw d{};
  d.bFill = true;
  d.rcDest = rcDest;
  d.dwColor = dwColor;
  if (!Bounds(rcDest, m_pPage->m_nWidth, m_pPage->m_nHeight, &d.rcBounds)) return true;  // covers nothing
  m_Draws.push_back(d);
  m_bChanged = true;
  return true;
}

bool CFrameKeeper::KeepCopy(const RECT& rcDest, DIRECTDRAWSURFACE3* pSrc, const RECT& rcSrc, DWORD dwFlags,
                            const DDBLTFX* pFX) {
  // The page itself, the window and another kept page change without
  // telling: what is drawn from them is drawn at once.
  if (pSrc == m_pPage || pSrc->IsPrimary() || pSrc->m_pKeeper) {
    FallBack(FELL_UNKEPT_SOURCE);
    return false;
  }
  Draw d{};
  d.rcDest = rcDest;
  d.rcSrc = rcSrc;
  if (!Bounds(rcDest, m_pPage->m_nWidth, m_pPage->m_nHeight, &d.rcBounds)) return true;
  d.pSrc = pSrc;
  d.nSrcSerial = pSrc->m_nSerial;
  d.nSrcVersion = pSrc->m_nVersion;
  d.dwFlags = dwFlags;
  if (pFX) {
    d.bFX = true;
    d.dwDDFX = pFX->dwDDFX;
    d.dwAlphaDest = pFX->dwAlphaDestConst;
  }
  pSrc->m_nUsedIn = s_nEpoch;
  m_Draws.push_back(d);
  m_bChanged = true;
  return true;
}

void CFrameKeeper::Compare(CDrawnArea* pArea) {
  const std::vector<Draw>& a = m_Last;
  const std::vector<Draw>& b = m_Draws;
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (SameDraw(a[i], b[j])) {
      i++;
      j++;
      continue;
    }
    // The nearest place where the lists meet again, skipping draws of one
    // of them; both skipped runs are what differs.
    size_t nSkipA = 0, nSkipB = 0;
    for (size_t k = 1; k <= kLookAhead && i + k < a.size() && !nSkipA; k++)
      if (SameDraw(a[i + k], b[j])) nSkipA = k;
    for (size_t k = 1; k <= kLookAhead && j + k < b.size() && !nSkipB; k++)
      if (SameDraw(a[i], b[j + k])) nSkipB = k;
    if (nSkipA && (!nSkipB || nSkipA <= nSkipB)) {
      for (; nSkipA; nSkipA--) pArea->Add(a[i++].rcBounds);
    } else if (nSkipB) {
      for (; nSkipB; nSkipB--) pArea->Add(b[j++].rcBounds);
    } else {
      pArea->Add(a[i++].rcBounds);
      pArea->Add(b[j++].rcBounds);
    }
  }
  for (; i < a.size(); i++) pArea->Add(a[i].rcBounds);
  for (; j < b.size(); j++) pArea->Add(b[j].rcBounds);
}

void CFrameKeeper::Carry(const Draw& d) {
  if (d.bFill) {
    m_pPage->FillGL(d.rcDest, d.dwColor);
    return;
  }
  DDBLTFX fx{};
  fx.dwSize = sizeof(fx);
  fx.dwDDFX = d.dwDDFX;
  fx.dwAlphaDestConst = d.dwAlphaDest;
  m_pPage->CopyGL(d.rcDest, d.pSrc, d.rcSrc, d.dwFlags, d.bFX ? &fx : nullptr);
}

void CFrameKeeper::Redraw(const RECT& rc, bool bClip) {
  // The refill the frame began with, then the frame's draws, in order, each
  // cut to the rectangle, or drawn whole under a scissor when it cannot be
  // cut.
  bool bScissor = false;
  RECT rcCopy = rc;
  m_pPage->CopyGL(rcCopy, m_pBackground, rcCopy, 0, nullptr);
  for (size_t i = 0; i < m_Draws.size(); i++) {
    if (!Meets(m_Draws[i].rcBounds, rc)) continue;
    Draw d = m_Draws[i];
    if (bClip && !bScissor && !ClipPlain(&d, rc)) {
      // Page rows count from the top, GL's from the bottom.
      glEnable(GL_SCISSOR_TEST);
      glScissor(rc.left, m_pPage->m_nHeight - rc.bottom, rc.right - rc.left, rc.bottom - rc.top);
      bScissor = true;
    }
    Carry(d);
    if (!m_aMarks[i]) {
      m_aMarks[i] = 1;
      m_aRedrawn.push_back(int(i));
    }
  }
  if (bScissor) glDisable(GL_SCISSOR_TEST);
}

bool CFrameKeeper::Resolve() {
  if (!m_bKeeping) return false;
  CDrawnArea& background = m_pBackground->m_Drawn;
  if (m_bKnown && !m_bChanged && background.IsEmpty()) return false;
  m_Redrawn.SetSize(m_pPage->m_nWidth, m_pPage->m_nHeight);
  m_Redrawn.Reset();
  m_aRedrawn.clear();
  if (!m_bKnown) {
    m_Redrawn.SetAll();
  } else {
    Compare(&m_Redrawn);
    m_Redrawn.Add(background);
  }
  background.Reset();
  m_aMarks.assign(m_Draws.size(), 0);
  if (m_Redrawn.IsAll()) {
    Redraw(RECT{0, 0, m_pPage->m_nWidth, m_pPage->m_nHeight}, false);
  } else {
    for (int i = 0; i < m_Redrawn.GetCount(); i++) Redraw(m_Redrawn.GetRect(i), true);
  }
  std::sort(m_aRedrawn.begin(), m_aRedrawn.end());
  if (m_bCheck && !m_Redrawn.IsAll()) CheckAgainstFullRedraw();
  m_Last = m_Draws;
  m_bKnown = true;
  m_bChanged = false;
  m_pPage->m_nVersion++;
  return true;
}

void CFrameKeeper::CheckAgainstFullRedraw() {
  const int w = m_pPage->m_nWidth, h = m_pPage->m_nHeight;
  std::vector<BYTE> kept(size_t(w) * size_t(h) * 4), full(kept.size());
  m_pPage->ReadFrame(0, 0, w, h, kept.data());
  const std::vector<int> aRedrawn = m_aRedrawn;
  Redraw(RECT{0, 0, w, h}, false);
  m_aRedrawn = aRedrawn;
  m_pPage->ReadFrame(0, 0, w, h, full.data());
  m_nChecked++;
  unsigned long long nUnlike = 0;
  for (size_t i = 0; i < kept.size(); i += 4)
    if (std::memcmp(&kept[i], &full[i], 4) != 0) nUnlike++;
  if (nUnlike) {
    m_nUnlike++;
    m_nUnlikePixels += nUnlike;
  }
}

void CFrameKeeper::FallBack(Reason nReason) {
  if (!m_bKeeping) return;
  Resolve();
  m_aFallBacks[nReason]++;
  // The page now differs from the background only under this frame's draws.
  CDrawnArea& drawn = m_pPage->m_Drawn;
  drawn.Reset();
  for (const Draw& d : m_Draws) drawn.Add(d.rcBounds);
  m_Draws.clear();
  m_bKeeping = false;
  m_bKnown = false;
}

bool CFrameKeeper::NewFrame() {
  if (!m_bKeeping) return false;
  m_Draws.clear();
  m_bChanged = true;
  m_nEpoch = ++s_nEpoch;
  return true;
}

void CFrameKeeper::Restart() {
  m_Draws.clear();
  m_Last.clear();
  m_bKeeping = true;
  m_bKnown = true;
  m_bChanged = false;
  m_nEpoch = ++s_nEpoch;
}

void CFrameKeeper::SourceChanging(DIRECTDRAWSURFACE3* pSurface) {
  for (size_t i = 0; i < s_Keepers.size(); i++) {
    CFrameKeeper* pKeeper = s_Keepers[i];
    if (pKeeper->m_bKeeping && pSurface->m_nUsedIn >= pKeeper->m_nEpoch) pKeeper->FallBack(FELL_SOURCE_CHANGED);
  }
}

void CFrameKeeper::SurfaceGoing(DIRECTDRAWSURFACE3* pSurface) {
  for (size_t i = 0; i < s_Keepers.size();) {
    CFrameKeeper* pKeeper = s_Keepers[i];
    if (pKeeper->m_pBackground == pSurface) {
      pKeeper->m_pPage->StopKeepingFrames();  // removes it from the list
      continue;
    }
    i++;
  }
}
