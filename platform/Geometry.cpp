#include "platform/Geometry.h"

void SetRect(tagRECT* rect, int left, int top, int right, int bottom) {
  rect->left = left;
  rect->top = top;
  rect->right = right;
  rect->bottom = bottom;
}

CRect CPoint::operator+(const tagRECT* rect) const {
  return CRect(rect->left + x, rect->top + y, rect->right + x, rect->bottom + y);
}

CRect CPoint::operator-(const tagRECT* rect) const {
  return CRect(rect->left - x, rect->top - y, rect->right - x, rect->bottom - y);
}

// The result keeps the clipped values even when the rectangles miss each
// other; callers that care read the return value.
BOOL CRect::IntersectRect(const tagRECT* a, const tagRECT* b) {
  left = a->left > b->left ? a->left : b->left;
  top = a->top > b->top ? a->top : b->top;
  right = a->right < b->right ? a->right : b->right;
  bottom = a->bottom < b->bottom ? a->bottom : b->bottom;
  return right >= left && bottom >= top;
}

void CRect::UnionRect(CRect a, CRect b) {
  left = a.left < b.left ? a.left : b.left;
  top = a.top < b.top ? a.top : b.top;
  right = a.right > b.right ? a.right : b.right;
  bottom = a.bottom > b.bottom ? a.bottom : b.bottom;
}
