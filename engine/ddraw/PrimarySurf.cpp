/*
 * Initialises the primary surface, then sets the shared channel shifts and blend tables from its
 * pixel format masks, so 16-bit conversions on every surface follow the display format.
 */
#include "engine/ddraw/PrimarySurf.h"

#include <cstring>

BOOL CPrimarySurf::Init(CDirectDrawMgr* mgr, DWORD caps, DWORD flags, int backBufferCount) {
  std::memset(&m_ddsd, 0, sizeof(m_ddsd));
  m_ddsd.dwSize = sizeof(m_ddsd);
  m_ddsd.ddsCaps.dwCaps = caps | DDSCAPS_PRIMARYSURFACE;
  m_ddsd.dwFlags = flags;
  // A negative back buffer count becomes 0.
  m_ddsd.dwBackBufferCount = DWORD(backBufferCount > 0 ? backBufferCount : 0);
  if (!CDirectSurf::Init(mgr, LPDDSURFACEDESC(nullptr))) return 0;
  SetRgbFormat();
  return 1;
}

BOOL CPrimarySurf::Init(CDirectDrawMgr* mgr, LPDDSURFACEDESC desc) {
  if (!CDirectSurf::Init(mgr, desc)) return 0;
  SetRgbFormat();
  return 1;
}

BOOL CPrimarySurf::SetRgbFormat() {
  const DDPIXELFORMAT& pf = m_ddsd.ddpfPixelFormat;
  SetShiftsFromMasks(pf.dwRBitMask, pf.dwGBitMask, pf.dwBBitMask);
  return 1;
}
