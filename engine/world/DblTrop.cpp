/*
 * The type-2 trop. Init copies a fixed record into fields. GetAttrib answers inside or outside by
 * testing the inclusive inner rectangle. The border queries find the nearest pixel along one axis
 * where the attribute changes. All four plain border queries share one helper, and the four target
 * forms wrap them so they succeed only when the attribute found matches the one asked for.
 */
#include "engine/world/DblTrop.h"

#include <cstring>

#include "engine/world/WorldFile.h"

CDoubleTrop::CDoubleTrop()
    : m_nHeight(0), m_nOutside(0), m_nInside(0), m_nLeft(0), m_nTop(0), m_nRight(0), m_nBottom(0) {}

BOOL CDoubleTrop::Init(const unsigned char* pRecord) {
  if (!pRecord) return 0;
  TROV_DOUBLE_TROP_struct rec;
  // The record is copied into a local struct, so it need not be aligned. sizeof(rec) bytes are
  // read from pRecord.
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
  // All four bounds are inclusive.
  if (x >= m_nLeft && x <= m_nRight && y >= m_nTop && y <= m_nBottom) return m_nInside;
  return m_nOutside;
}

// One axis of the border queries: the point lies within the inner band of
// the other axis; the border is looked for towards lower or higher
// coordinates.
static BOOL Border(int v, BOOL bInBand, BOOL bLowSide, int nLo, int nHi, int nSide, int nInside, int nOutside,
                   int* pPos, int* pAttrib) {
  // Outside the other axis's band, the whole line holds the outside attribute, so there is no
  // border to find.
  if (!bInBand) return 0;
  int nPos, nAttrib;
  if (bLowSide) {  // looking towards lower coordinates (left, top)
    // The point lies before the band, and looking lower meets only outside pixels.
    if (v < nLo) return 0;
    // Beyond the band: with band 4..9 and v = 12, looking lower finds 9, the last inside pixel.
    if (v > nHi) {
      nPos = nHi;
      nAttrib = nInside;
    } else {
      // Inside the band: the border is the outside pixel just before the band, for example 3 for
      // band 4..9. A band starting at 0 has no outside on that side.
      if (nLo <= 0) return 0;
      nPos = nLo - 1;
      nAttrib = nOutside;
    }
  } else {  // towards higher coordinates (right, bottom)
    if (v > nHi) return 0;
    if (v < nLo) {
      nPos = nLo;
      nAttrib = nInside;
    } else {
      // A band reaching the tile's last pixel (nSide - 1) leaves no outside pixel beyond it.
      if (nHi >= nSide - 1) return 0;
      nPos = nHi + 1;
      nAttrib = nOutside;
    }
  }
  if (pPos) *pPos = nPos;
  if (pAttrib) *pAttrib = nAttrib;
  return 1;
}

BOOL CDoubleTrop::GetLeftBorder(int x, int y, int* pPos, int* pAttrib) {
  // Left and right test y against the vertical band and measure x against the tile width. Top and
  // bottom swap the axes and use the height.
  return Border(x, y >= m_nTop && y <= m_nBottom, 1, m_nLeft, m_nRight, m_nWidth, m_nInside, m_nOutside,
                pPos, pAttrib);
}
BOOL CDoubleTrop::GetRightBorder(int x, int y, int* pPos, int* pAttrib) {
  return Border(x, y >= m_nTop && y <= m_nBottom, 0, m_nLeft, m_nRight, m_nWidth, m_nInside, m_nOutside,
                pPos, pAttrib);
}
BOOL CDoubleTrop::GetTopBorder(int x, int y, int* pPos, int* pAttrib) {
  return Border(y, x >= m_nLeft && x <= m_nRight, 1, m_nTop, m_nBottom, m_nHeight, m_nInside, m_nOutside,
                pPos, pAttrib);
}
BOOL CDoubleTrop::GetBottomBorder(int x, int y, int* pPos, int* pAttrib) {
  return Border(y, x >= m_nLeft && x <= m_nRight, 0, m_nTop, m_nBottom, m_nHeight, m_nInside, m_nOutside,
                pPos, pAttrib);
}

// When the plain query fails or finds another attribute, pPos is left untouched and the result is
// 0.
#define TARGET_BORDER(NAME, PLAIN)                                  \
  BOOL CDoubleTrop::NAME(int x, int y, int nAttrib, int* pPos) {     \
    int nPos = 0, nFound = 0;                                        \
    if (!PLAIN(x, y, &nPos, &nFound) || nFound != nAttrib) return 0; \
    if (pPos) *pPos = nPos;                                          \
    return 1;                                                        \
  }
TARGET_BORDER(GetLeftTargetBorder, GetLeftBorder)
TARGET_BORDER(GetRightTargetBorder, GetRightBorder)
TARGET_BORDER(GetTopTargetBorder, GetTopBorder)
TARGET_BORDER(GetBottomTargetBorder, GetBottomBorder)
