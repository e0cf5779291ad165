/*
 * Builds a depth-buffer surface by filling a DirectDraw surface description and handing it to the
 * base CDirectSurf::Init. Both overloads turn the base result into 0 or 1.
 */
#include "engine/ddraw/ZBufferSurf.h"

#include <cstring>

// A zero or negative size fails before any description is built. The caller's caps are ORed with
// DDSCAPS_ZBUFFER, so the surface is always requested as a depth buffer, with zDepth as its bit
// depth.
BOOL CZBufferSurf::Init(CDirectDrawMgr* mgr, int width, int height, DWORD extraCaps, DWORD caps, DWORD,
                        int zDepth) {
  if (width <= 0 || height <= 0) return 0;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.ddsCaps.dwCaps = extraCaps | caps | DDSCAPS_ZBUFFER;
  desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_ZBUFFERBITDEPTH;
  desc.dwWidth = DWORD(width);
  desc.dwHeight = DWORD(height);
  desc.dwZBufferBitDepth = DWORD(zDepth);
  return CDirectSurf::Init(mgr, &desc) ? 1 : 0;
}

BOOL CZBufferSurf::Init(CDirectDrawMgr* mgr, LPDDSURFACEDESC desc) { return CDirectSurf::Init(mgr, desc) ? 1 : 0; }
