/*
 * Builds an overlay surface description and hands it to the base Init; UpdateOverlay passes its
 * arguments to the underlying surface, giving DDERR_INVALIDOBJECT when there is none.
 */
#include "engine/ddraw/OverlaySurf.h"

#include <cstring>

BOOL COverlaySurf::Init(CDirectDrawMgr* mgr, int width, int height, DWORD caps) {
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
  desc.ddsCaps.dwCaps = caps | DDSCAPS_OVERLAY;
  desc.dwWidth = DWORD(width > 0 ? width : 0);
  desc.dwHeight = DWORD(height > 0 ? height : 0);
  desc.ddckCKSrcBlt.dwColorSpaceLowValue = 1;
  desc.ddckCKSrcBlt.dwColorSpaceHighValue = 1;
  // Non-positive sizes fail here, after the description is filled but before any surface is made.
  if (width <= 0 || height <= 0) return 0;
  return CDirectSurf::Init(mgr, &desc) ? 1 : 0;
}

HRESULT COverlaySurf::UpdateOverlay(LPRECT sourceRect, CDirectSurf* dest, LPRECT destRect, DWORD flags,
                                    LPDDBLTFX effects) {
  if (!m_pSurface) return DDERR_INVALIDOBJECT;
  return m_pSurface->UpdateOverlay(sourceRect, dest ? dest->GetSurface() : nullptr, destRect, flags, effects);
}
