// CSurfaceBits: the pixels of a locked surface as the low-level pixel loops
// see them (the software rasteriser, the run-length sprite walks). A surface
// wrapper fills one from a lock; tests fill one over their own buffers.
#pragma once

#include "platform/WinTypes.h"

struct CSurfaceBits {
  BYTE* pBits;          // first byte of row 0
  int nPitch;           // bytes from one row to the next
  int nWidth;           // pixels in a row
  int nHeight;          // rows
  int nBytesPerPixel;   // 1, 2, 3 or 4

  CSurfaceBits() : pBits(nullptr), nPitch(0), nWidth(0), nHeight(0), nBytesPerPixel(0) {}
  CSurfaceBits(BYTE* bits, int pitch, int width, int height, int bytesPerPixel)
      : pBits(bits), nPitch(pitch), nWidth(width), nHeight(height), nBytesPerPixel(bytesPerPixel) {}

  // Usable: pixels present, a positive size and rows long enough for it.
  bool IsValid() const {
    return pBits != nullptr && nWidth > 0 && nHeight > 0 && nBytesPerPixel > 0 &&
           long(nPitch) >= long(nWidth) * nBytesPerPixel;
  }
  BYTE* Row(int y) const { return pBits + long(y) * nPitch; }
  WORD* Row16(int y) const { return reinterpret_cast<WORD*>(Row(y)); }
};
