#include "engine/core/FullDraw.h"

#include <cstring>

void CFullDraw::Clear() {
  m_bValid = 0;
  m_hWnd = nullptr;
  m_bFullScreen = 0;
  m_nScreenWidth = m_nScreenHeight = 0;
  memset(m_aSpare1, 0, sizeof(m_aSpare1));
  m_dwWindowAttribs = 0;
  m_nSpare2 = 0;
  m_nWidth = m_nHeight = 0;
  m_rcSaved.left = m_rcSaved.top = m_rcSaved.right = m_rcSaved.bottom = 0;
  m_nSpare3 = 0;
}

BOOL CFullDraw::Init(HWND hWnd, int nWidth, int nHeight) {
  Clear();
  if (!hWnd) return 0;
  m_hWnd = hWnd;
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_rcSaved.right = nWidth;
  m_rcSaved.bottom = nHeight;
  m_bValid = 1;
  return 1;
}

BOOL CFullDraw::SetFullScreen() {
  if (!m_bValid) return 0;
  m_bFullScreen = 1;
  return 1;
}

BOOL CFullDraw::SetWindowed() {
  if (!m_bValid) return 0;
  m_bFullScreen = 0;
  return 1;
}
