/*
 * Draws a one-pixel dot of m_byColor on a virtual page and keeps where it landed, so it can be
 * erased and shown. Erase saves the current location as the previous one and paints the back
 * page's pixel over it. Draw then records the new spot, or index -1 when nothing was drawn. Swap
 * and SwapSafe show both spots on the view. Erase must run before Draw in a frame, or it would
 * wipe the new dot and the old spot would not be shown.
 */
#include "engine/core/Dot.h"

#include <cstdlib>

#include "engine/core/Page.h"

BOOL CDot::Draw(CPage* pWork) {
  CVirtPage* pPage = dynamic_cast<CVirtPage*>(pWork);
  BOOL bVisible;
  // A clip rectangle is tested with its right and bottom edges included; without one, the page's
  // width and height bound the dot.
  if (HasClipRect())
    bVisible = m_nX >= m_ClipRect.left && m_nX <= m_ClipRect.right && m_nY >= m_ClipRect.top &&
               m_nY <= m_ClipRect.bottom;
  else
    bVisible = pWork && m_nX >= 0 && m_nX < pWork->GetWidth() && m_nY >= 0 && m_nY < pWork->GetHeight();
  if (!bVisible || !pPage) {
    m_Location.m_nIndex = -1;
    return 1;
  }
  pPage->SetPixel(m_nX, m_nY, m_byColor);
  m_Location.m_ptPos.x = m_nX;
  m_Location.m_ptPos.y = m_nY;
  m_Location.m_Rect.Set(m_nX, m_nY, m_nX, m_nY);
  m_Location.m_Size.cx = 1;
  m_Location.m_Size.cy = 1;
  m_Location.m_nIndex = 0;
  return 1;
}

BOOL CDot::Erase(CPage* pWork, CVirtPage* pBack) {
  m_PrevLocation = m_Location;
  if (m_Location.m_nIndex == -1) return 1;
  CVirtPage* pPage = dynamic_cast<CVirtPage*>(pWork);
  if (pPage && pBack) {
    const POINT& pt = m_Location.m_ptPos;
    pPage->SetPixel(pt.x, pt.y, pBack->GetPixel(pt.x, pt.y));
  }
  m_Location.m_nIndex = -1;
  return 1;
}

BOOL CDot::SwapAreas(CViewPage* pView, CPage* pWork, BOOL bSafe) {
  CVirtPage* pPage = dynamic_cast<CVirtPage*>(pWork);
  if (!pView || !pPage) return 0;
  auto show = [&](POINT pt, SIZE size) {
    if (bSafe) {
      CPoint ptArea(pt);
      CSize sizeArea(size.cx, size.cy);
      pView->DisplaySafe(pPage, ptArea, sizeArea);
    } else {
      pView->Display(pPage, pt, size);
    }
  };
  const CLocation& cur = m_Location;
  const CLocation& prev = m_PrevLocation;
  if (cur.m_nIndex != -1 && prev.m_nIndex != -1) {
    const long dx = labs(long(cur.m_ptPos.x) - prev.m_ptPos.x) + 1;
    const long dy = labs(long(cur.m_ptPos.y) - prev.m_ptPos.y) + 1;
    // Two spots within 32 pixels on each axis are shown as one rectangle, e.g. (10,5) and (13,5)
    // give origin (10,5) and size 4 × 1.
    if (dx <= 32 && dy <= 32) {
      POINT pt = {cur.m_ptPos.x < prev.m_ptPos.x ? cur.m_ptPos.x : prev.m_ptPos.x,
                  cur.m_ptPos.y < prev.m_ptPos.y ? cur.m_ptPos.y : prev.m_ptPos.y};
      SIZE size = {LONG(dx), LONG(dy)};
      show(pt, size);
    } else {
      show(cur.m_ptPos, cur.m_Size);
      show(prev.m_ptPos, prev.m_Size);
    }
  } else if (cur.m_nIndex != -1) {
    show(cur.m_ptPos, cur.m_Size);
  } else if (prev.m_nIndex != -1) {
    show(prev.m_ptPos, prev.m_Size);
  }
  return 1;
}

BOOL CDot::Swap(CViewPage* pView, CPage* pWork, CVirtPage*) { return SwapAreas(pView, pWork, 0); }

BOOL CDot::SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage*) { return SwapAreas(pView, pWork, 1); }
