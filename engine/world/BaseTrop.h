// CBaseTrop: the base of the world's trops, small attribute tiles that
// answer, for any pixel inside them, empty, solid, ground, ladder or marker.
// The world manager keeps them indexed by trop number; the low 16 bits of a
// main-plane tile value pick one.
#pragma once

#include "platform/WinTypes.h"

// Trop attributes.
enum { TROP_EMPTY = 0, TROP_SOLID = 1, TROP_GROUND = 2, TROP_LADDER = 3, TROP_MARKER = 4 };

class CBaseTrop {
 public:
  CBaseTrop() : m_nWidth(0) {}
  virtual ~CBaseTrop() {}

  // Takes the fields from a record of the world file's trop block, which
  // holds at least GetSizeOf bytes.
  virtual BOOL Init(const unsigned char* pRecord) = 0;
  virtual void Term() {}
  virtual int GetType() = 0;
  // The attribute of the pixel at (x, y), tile-relative.
  virtual int GetAttrib(int x, int y) = 0;
  // The length of the trop's record.
  virtual int GetSizeOf() = 0;

  int GetWidth() const { return m_nWidth; }

 protected:
  int m_nWidth;
};
