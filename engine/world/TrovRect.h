// CTrovRect: the engine's plain inclusive rectangle. An absent rectangle has
// 0x80000000 in its left edge.
#pragma once

#include "platform/Geometry.h"

class CTrovRect {
 public:
  CTrovRect() : left(0), top(0), right(0), bottom(0) {}
  CTrovRect(const tagRECT& rect) : left(rect.left), top(rect.top), right(rect.right), bottom(rect.bottom) {}
  CTrovRect(LONG l, LONG t, LONG r, LONG b) : left(l), top(t), right(r), bottom(b) {}

  void Set(LONG l, LONG t, LONG r, LONG b) {
    left = l;
    top = t;
    right = r;
    bottom = b;
  }
  BOOL IsAbsent() const { return left == (LONG)0x80000000; }
  void SetAbsent() { left = (LONG)0x80000000; }
  tagRECT ToRect() const {
    tagRECT rect;
    rect.left = left;
    rect.top = top;
    rect.right = right;
    rect.bottom = bottom;
    return rect;
  }

  LONG left, top, right, bottom;
};
