/*
 * Reads and writes single pixels of a drawing port at 16 or 32 bits. PixelAt checks the port and
 * the point and returns the pixel's address; SetPixelV packs a Windows colour into the bytes
 * there, and GetPixel unpacks them back, widening 16-bit components with Expand5.
 */
#include "platform/ddraw/PortPixels.h"

#include <cstdint>
#include <cstring>

namespace {

// The address of a pixel, or null when the port cannot hold one there.
BYTE* PixelAt(DDPORT* port, int x, int y) {
  if (!port || !port->pBits || port->nWidth <= 0 || port->nHeight <= 0) return nullptr;
  int bytes = port->nBitsPerPixel == 32 ? 4 : port->nBitsPerPixel == 16 ? 2 : 0;
  // The pitch must hold at least one full row, so that the address computed below for any in-range
  // point stays inside the row it names.
  if (!bytes || port->nPitch < 0 || long(port->nPitch) < long(port->nWidth) * bytes) return nullptr;
  if (x < 0 || y < 0 || x >= port->nWidth || y >= port->nHeight) return nullptr;
  return port->pBits + long(y) * port->nPitch + long(x) * bytes;
}

// Repeats the top bits of a five-bit value into the low three: 31 gives 248 | 7 = 255, 16 gives
// 128 | 4 = 132, 0 gives 0.
BYTE Expand5(unsigned v) { return BYTE((v << 3) | (v >> 2)); }

}  // namespace

BOOL SetPixelV(DDPORT* port, int x, int y, COLORREF colour) {
  BYTE* p = PixelAt(port, x, y);
  if (!p) return FALSE;
  BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  if (port->nBitsPerPixel == 32) {
    p[0] = 0xFF;
    p[1] = r;
    p[2] = g;
    p[3] = b;
  } else {
    // Bit 15 is left zero; each component keeps only its top five bits.
    uint16_t word = uint16_t(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
    // memcpy writes the word in host byte order and needs no two-byte alignment of p.
    std::memcpy(p, &word, 2);
  }
  return TRUE;
}

COLORREF GetPixel(DDPORT* port, int x, int y) {
  const BYTE* p = PixelAt(port, x, y);
  if (!p) return CLR_INVALID;
  if (port->nBitsPerPixel == 32) return RGB(p[1], p[2], p[3]);
  uint16_t word = 0;
  std::memcpy(&word, p, 2);
  return RGB(Expand5((word >> 10) & 31), Expand5((word >> 5) & 31), Expand5(word & 31));
}
