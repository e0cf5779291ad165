// CDoubleTrop (trop type 2): a tile with an outside attribute and an inside
// attribute for an inner rectangle.
#pragma once

#include "engine/world/BaseTrop.h"

class CDoubleTrop : public CBaseTrop {
 public:
  CDoubleTrop();
  BOOL Init(const unsigned char* pRecord) override;
  int GetType() override { return 2; }
  int GetAttrib(int x, int y) override;
  int GetSizeOf() override { return 40; }

  // Border queries in tile coordinates: 1 and the border's position (and
  // the attribute found there), or 0 when the point has no such border.
  BOOL GetLeftBorder(int x, int y, int* pPos, int* pAttrib);
  BOOL GetRightBorder(int x, int y, int* pPos, int* pAttrib);
  BOOL GetTopBorder(int x, int y, int* pPos, int* pAttrib);
  BOOL GetBottomBorder(int x, int y, int* pPos, int* pAttrib);
  // The same positions, only where the attribute found equals nAttrib.
  BOOL GetLeftTargetBorder(int x, int y, int nAttrib, int* pPos);
  BOOL GetRightTargetBorder(int x, int y, int nAttrib, int* pPos);
  BOOL GetTopTargetBorder(int x, int y, int nAttrib, int* pPos);
  BOOL GetBottomTargetBorder(int x, int y, int nAttrib, int* pPos);

  int GetHeight() const { return m_nHeight; }
  int GetOutside() const { return m_nOutside; }
  int GetInside() const { return m_nInside; }
  int GetInnerLeft() const { return m_nLeft; }
  int GetInnerTop() const { return m_nTop; }
  int GetInnerRight() const { return m_nRight; }
  int GetInnerBottom() const { return m_nBottom; }

 protected:
  int m_nHeight;
  int m_nOutside;
  int m_nInside;
  int m_nLeft;
  int m_nTop;
  int m_nRight;
  int m_nBottom;
};
