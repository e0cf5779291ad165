// Run-length sprites: the forms that work on surfaces, which lock the
// surface and hand its pixels to the walks.
#include "engine/ddraw/DirectSurf.h"
#include "engine/rle/RLESprite.h"

namespace {

// Pairs the locked pixel pointer with the surface's pitch, size and bytes per pixel, so the walks
// can address any row.
CSurfaceBits BitsOf(CDirectSurf* surface, BYTE* bits) {
  return CSurfaceBits(bits, surface->GetPitch(), surface->GetWidth(), surface->GetHeight(),
                      surface->GetMemPixelWidth());
}

}  // namespace

BOOL CRLESprite::Blt(const RECT* dstRect, CDirectSurf* surface, const RECT* srcRect, BOOL mirror, BOOL flip) {
  // Returns 0 without locking when any pointer is null, and without unlocking when the lock itself
  // fails.
  if (surface == nullptr || dstRect == nullptr || srcRect == nullptr) return 0;
  BYTE* bits = surface->LockBytes();
  if (bits == nullptr) return 0;
  const BOOL result = Blt(dstRect, BitsOf(surface, bits), srcRect, mirror, flip);
  surface->Unlock();
  return result;
}

BOOL CRLESprite::BltFast(CDirectSurf* surface, int x, int y, BOOL mirror, BOOL flip) {
  // Both rectangles are inclusive. For example, a 32x16 sprite drawn at (10, 5) gives src
  // {0,0,31,15} and dst {10,5,41,20}.
  const RECT src = {0, 0, m_size.cx - 1, m_size.cy - 1};
  const RECT dst = {x, y, x + m_size.cx - 1, y + m_size.cy - 1};
  return Blt(&dst, surface, &src, mirror, flip);
}

BOOL CRLESprite::Create(CDirectSurf* surface, int key, const PALETTEENTRY* palette) {
  // Only surfaces with one byte per pixel can be read into a sprite. Any other surface returns 0
  // before it is locked.
  if (surface == nullptr || surface->GetMemPixelWidth() != 1) return 0;
  BYTE* bits = surface->LockBytes();
  if (bits == nullptr) return 0;
  const BOOL result = Create(bits, surface->GetWidth(), surface->GetHeight(), surface->GetPitch(), key, palette);
  surface->Unlock();
  return result;
}
