// The rasteriser's surface forms: lock the surfaces, draw over their
// pixels, unlock.
#include "engine/ddraw/DirectSurf.h"
#include "engine/ddraw/SoftRaster.h"

namespace {

// Locks a surface for the rasteriser and unlocks it when done. A texture
// that is also the destination shares the destination's lock.
class CRasterLock {
 public:
  // A texture that is the same surface as the destination copies the destination's bits and leaves
  // m_pSurface null, so the surface is locked once and unlocked once.
  CRasterLock(CDirectSurf* surface, const CRasterLock* same = nullptr) : m_pSurface(nullptr) {
    if (surface == nullptr) return;
    if (same != nullptr && same->m_pSurface == surface) {
      m_bits = same->m_bits;
      return;
    }
    // A null surface or a failed lock leaves m_bits empty, and IsLocked then answers false.
    BYTE* bits = surface->LockBytes();
    if (bits == nullptr) return;
    m_pSurface = surface;
    m_bits = CSurfaceBits(bits, surface->GetPitch(), surface->GetWidth(), surface->GetHeight(),
                          surface->GetMemPixelWidth());
  }
  // Only the object that took the lock releases it. Locals are destroyed in reverse order, so a
  // texture lock goes before the destination's.
  ~CRasterLock() {
    if (m_pSurface != nullptr) m_pSurface->Unlock();
  }
  // Tested on the bits rather than m_pSurface, so a shared lock also counts as locked.
  bool IsLocked() const { return m_bits.pBits != nullptr; }
  const CSurfaceBits& Bits() const { return m_bits; }

 private:
  CDirectSurf* m_pSurface;  // set when this object holds the lock
  CSurfaceBits m_bits;
};

}  // namespace

// The destination is locked first so the texture can share its lock. A null or unlockable surface
// answers 0 without drawing. WORD(key) keeps the low 16 bits.
int AffineMap(const CRasterVect* verts, int count, CDirectSurf* dest, CDirectSurf* texture, int transparent,
              DWORD key) {
  CRasterLock destLock(dest);
  if (!destLock.IsLocked()) return 0;
  CRasterLock texLock(texture, &destLock);
  if (!texLock.IsLocked()) return 0;
  return AffineMap(verts, count, destLock.Bits(), texLock.Bits(), transparent, WORD(key));
}

int ClipAffineMap(const CRasterVect* verts, int count, CDirectSurf* dest, CDirectSurf* texture, int transparent,
                  DWORD key, int left, int top, int right, int bottom) {
  CRasterLock destLock(dest);
  if (!destLock.IsLocked()) return 0;
  CRasterLock texLock(texture, &destLock);
  if (!texLock.IsLocked()) return 0;
  return ClipAffineMap(verts, count, destLock.Bits(), texLock.Bits(), transparent, WORD(key), left, top, right,
                       bottom);
}

int RenderBitmap(int centreX, int centreY, const RECT* sourceRect, CDirectSurf* dest, CDirectSurf* texture,
                 float angle, float scale, int transparent, DWORD key) {
  CRasterLock destLock(dest);
  if (!destLock.IsLocked()) return 0;
  CRasterLock texLock(texture, &destLock);
  if (!texLock.IsLocked()) return 0;
  return RenderBitmap(centreX, centreY, sourceRect, destLock.Bits(), texLock.Bits(), angle, scale, transparent,
                      WORD(key));
}

// The destination is locked only for this call and unlocked on every return path by destLock's
// destructor.
int FlatShade(const CRasterVect* verts, int count, CDirectSurf* dest, DWORD colour) {
  CRasterLock destLock(dest);
  if (!destLock.IsLocked()) return 0;
  return FlatShade(verts, count, destLock.Bits(), WORD(colour));
}

int DrawLine(CDirectSurf* dest, int x1, int y1, int x2, int y2, int width, DWORD colour, RECT clipRect) {
  CRasterLock destLock(dest);
  if (!destLock.IsLocked()) return 0;
  return DrawLine(destLock.Bits(), x1, y1, x2, y2, width, WORD(colour), clipRect);
}
