// The Windows point, size and rectangle records and their framework
// wrappers. Plain value types; right and bottom are exclusive for Width and
// Height, while IntersectRect treats all four edges as inclusive.
#pragma once

#include "platform/WinTypes.h"

struct tagPOINT {
  LONG x, y;
};
typedef tagPOINT POINT;
typedef POINT* LPPOINT;

struct tagSIZE {
  LONG cx, cy;
};
typedef tagSIZE SIZE;

struct tagRECT {
  LONG left, top, right, bottom;
};
typedef tagRECT RECT;
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

void SetRect(tagRECT* rect, int left, int top, int right, int bottom);

// Root of the container classes; deliberately empty.
class CObject {
 public:
  CObject() {}
};

class CRect;

class CPoint : public tagPOINT {
 public:
  CPoint() { x = 0; y = 0; }
  CPoint(int nx, int ny) { x = nx; y = ny; }
  CPoint(const POINT& p) { x = p.x; y = p.y; }
  CRect operator+(const tagRECT* rect) const;
  CRect operator-(const tagRECT* rect) const;
};

class CSize : public tagSIZE {
 public:
  CSize() { cx = 0; cy = 0; }
  CSize(int ncx, int ncy) { cx = ncx; cy = ncy; }
};

class CRect : public tagRECT {
 public:
  CRect() { left = top = right = bottom = 0; }
  CRect(int l, int t, int r, int b) { left = l; top = t; right = r; bottom = b; }
  CRect(tagRECT r) { left = r.left; top = r.top; right = r.right; bottom = r.bottom; }
  CRect(const tagRECT* r) { left = r->left; top = r->top; right = r->right; bottom = r->bottom; }
  CRect(const CRect& r) = default;
  CRect& operator=(const CRect& r) = default;

  int Width() const { return right - left; }
  int Height() const { return bottom - top; }

  operator tagRECT*() { return this; }
  operator const tagRECT*() const { return this; }

  BOOL IntersectRect(CRect a, CRect b) { return IntersectRect(&a, &b); }
  BOOL IntersectRect(const tagRECT* a, const tagRECT* b);
  void UnionRect(CRect a, CRect b);
};
