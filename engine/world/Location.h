// CLocation: where a visual was drawn last: the top-left point, the drawn
// area (inclusive; absent when empty), its size and an index (-1 when the
// record holds no location; an image draw sets 0).
#pragma once

#include "engine/world/TrovRect.h"
#include "platform/Geometry.h"

class CLocation {
 public:
  CLocation() : m_nIndex(-1) {
    m_ptPos.x = 0;
    m_ptPos.y = 0;
    m_Rect.SetAbsent();
    m_Size.cx = 0;
    m_Size.cy = 0;
  }

  void Init() {}
  void Term() {
    m_Rect.SetAbsent();
    m_nIndex = -1;
  }
  BOOL IsValid() const { return m_nIndex != -1; }

  POINT m_ptPos;
  CTrovRect m_Rect;
  SIZE m_Size;
  int m_nIndex;
};
