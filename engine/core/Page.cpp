#include "engine/core/Page.h"

CPage::CPage(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags), m_nWidth(0), m_nHeight(0), m_nDepth(0) {
  m_rcPage.left = m_rcPage.top = m_rcPage.right = m_rcPage.bottom = 0;
}

CPage::~CPage() {}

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
  if (nDepth != 8 && nDepth != 16 && nDepth != 24 && nDepth != 32) return 0;
  return CPage::Init(nWidth, nHeight, nDepth);
}

// Skeleton: no primary surface yet.
BOOL CViewPage::Init(int nWidth, int nHeight, int nDepth) {
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nDepth = nDepth;
  return 1;
}

// Skeleton: no surface yet.
BOOL CVirtPage::Init(int nWidth, int nHeight, int nDepth, DWORD dwFlags) {
  m_dwFlags = dwFlags;
  return CPage::Init(nWidth, nHeight, nDepth);
}
