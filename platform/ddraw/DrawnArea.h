// Where a surface was drawn since the area was last reset: a few
// rectangles inside the surface, or the whole surface when that is not
// known (a new surface, pixels handed out whole, GL drawing by others).
// A rectangle joins another when their join is no larger than the two
// apart; when there are too many, the new one joins the one whose join grows
// least. Kept rectangles may overlap a little (what they cover is copied
// twice there, which costs less than a join that covers more).
#pragma once

#include "platform/Geometry.h"

class CDrawnArea {
 public:
  enum { MAX_RECTS = 64 };

  CDrawnArea() : m_nWidth(0), m_nHeight(0), m_nCount(0), m_bAll(true) {}

  // The surface's size; the area becomes the whole surface.
  void SetSize(int nWidth, int nHeight);
  int GetWidth() const { return m_nWidth; }
  int GetHeight() const { return m_nHeight; }

  void SetAll() {
    m_bAll = true;
    m_nCount = 0;
  }
  void Reset() {
    m_bAll = false;
    m_nCount = 0;
  }
  // Adds a rectangle (right and bottom outside), clipped to the surface.
  void Add(const RECT& rc);
  // Adds every rectangle of another area (all of it when that one is whole).
  void Add(const CDrawnArea& other);

  bool IsAll() const { return m_bAll; }
  bool IsEmpty() const { return !m_bAll && m_nCount == 0; }
  int GetCount() const { return m_nCount; }
  const RECT& GetRect(int i) const { return m_aRects[i]; }
  // The sum of the rectangles' pixels (the whole surface when all of it).
  long long GetPixelCount() const;

 private:
  void Append(const RECT& rc);

  int m_nWidth;
  int m_nHeight;
  int m_nCount;
  bool m_bAll;
  RECT m_aRects[MAX_RECTS];
};
