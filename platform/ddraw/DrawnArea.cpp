#include "platform/ddraw/DrawnArea.h"

#include <algorithm>

namespace {

long long Area(const RECT& r) { return (long long)(r.right - r.left) * (r.bottom - r.top); }

RECT Join(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Overlap(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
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
  // Joining may make a rectangle that overlaps others: repeat until none.
  RECT rc = rcNew;
  for (bool bJoined = true; bJoined;) {
    bJoined = false;
    for (int i = 0; i < m_nCount; i++) {
      if (!Overlap(rc, m_aRects[i])) continue;
      rc = Join(rc, m_aRects[i]);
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
  long long nBestGrowth = -1;
  for (int i = 0; i < m_nCount; i++) {
    long long nGrowth = Area(Join(rc, m_aRects[i])) - Area(m_aRects[i]) - Area(rc);
    if (nBestGrowth < 0 || nGrowth < nBestGrowth) {
      nBestGrowth = nGrowth;
      nBest = i;
    }
  }
  RECT rcJoined = Join(rc, m_aRects[nBest]);
  m_aRects[nBest] = m_aRects[--m_nCount];
  Append(rcJoined);
}

long long CDrawnArea::GetPixelCount() const {
  if (m_bAll) return (long long)m_nWidth * m_nHeight;
  long long n = 0;
  for (int i = 0; i < m_nCount; i++) n += Area(m_aRects[i]);
  return n;
}
