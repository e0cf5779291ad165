#include "platform/ddraw/DrawnArea.h"

#include <algorithm>

namespace {

long long Area(const RECT& r) { return (long long)(r.right - r.left) * (r.bottom - r.top); }

RECT Join(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

void CDrawnArea::SetSize(int nWidth, int nHeight) {
  m_nWidth = std::max(nWidth, 0);
  m_nHeight = std::max(nHeight, 0);
  SetAll();
}

void CDrawnArea::Add(const RECT& rcIn) {
  if (m_bAll) return;
  RECT rc = {std::max<LONG>(rcIn.left, 0), std::max<LONG>(rcIn.top, 0), std::min<LONG>(rcIn.right, m_nWidth),
             std::min<LONG>(rcIn.bottom, m_nHeight)};
  if (rc.left >= rc.right || rc.top >= rc.bottom) return;
  if (rc.left == 0 && rc.top == 0 && rc.right == m_nWidth && rc.bottom == m_nHeight) {
    SetAll();
    return;
  }
  Append(rc);
}

void CDrawnArea::Add(const CDrawnArea& other) {
  if (other.m_bAll) {
    SetAll();
    return;
  }
  for (int i = 0; i < other.m_nCount && !m_bAll; i++) Add(other.m_aRects[i]);
}

void CDrawnArea::Append(const RECT& rcNew) {
  // A rectangle joins another when the join covers no more than the two
  // apart would (overlapping ones, or ones that nearly fill their join);
  // the join may then join a third. Far apart ones stay apart, so sprites
  // spread over the screen do not become one large box.
  RECT rc = rcNew;
  for (bool bJoined = true; bJoined;) {
    bJoined = false;
    for (int i = 0; i < m_nCount; i++) {
      const RECT rcJoin = Join(rc, m_aRects[i]);
      if (Area(rcJoin) > Area(rc) + Area(m_aRects[i])) continue;
      rc = rcJoin;
      m_aRects[i] = m_aRects[--m_nCount];
      bJoined = true;
      break;
    }
  }
  if (m_nCount < MAX_RECTS) {
    m_aRects[m_nCount++] = rc;
    return;
  }
  // Full: join the new one with the rectangle whose join grows least.
  int nBest = 0;
  long long nBestGrowth = 0;
  for (int i = 0; i < m_nCount; i++) {
    const long long nGrowth = Area(Join(rc, m_aRects[i])) - Area(m_aRects[i]) - Area(rc);
    if (i == 0 || nGrowth < nBestGrowth) {
      nBestGrowth = nGrowth;
      nBest = i;
    }
  }
  const RECT rcJoined = Join(rc, m_aRects[nBest]);
  m_aRects[nBest] = m_aRects[--m_nCount];
  Append(rcJoined);
}

long long CDrawnArea::GetPixelCount() const {
  if (m_bAll) return (long long)m_nWidth * m_nHeight;
  long long n = 0;
  for (int i = 0; i < m_nCount; i++) n += Area(m_aRects[i]);
  return n;
}
