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
