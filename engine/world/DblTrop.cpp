#include "engine/world/DblTrop.h"

#include <cstring>

#include "engine/world/WorldFile.h"

CDoubleTrop::CDoubleTrop()
    : m_nHeight(0), m_nOutside(0), m_nInside(0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0) {}

BOOL CDoubleTrop::Init(const unsigned char* pRecord) {
  if (!pRecord) return 0;
  TROV_DOUBLE_TROP_struct rec;
  memcpy(&rec, pRecord, sizeof(rec));
  m_nWidth = rec.nWidth;
  m_nHeight = rec.nHeight;
  m_nOutside = rec.nOutside;
  m_nInside = rec.nInside;
  m_nLeft = rec.nLeft;
  m_nTop = rec.nTop;
  m_nRight = rec.nRight;
  m_nBottom = rec.nBottom;
  return 1;
}

int CDoubleTrop::GetAttrib(int x, int y) {
  if (x >= m_nLeft && x <= m_nRight && y >= m_nTop && y <= m_nBottom) return m_nInside;
  return m_nOutside;
}
