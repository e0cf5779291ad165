// COverlaySurf: an overlay surface; overlays do nothing on this display.
#pragma once

#include "engine/ddraw/DirectSurf.h"

class COverlaySurf : public CDirectSurf {
 public:
  int GetType() override { return 3; }
  using CDirectSurf::Init;
  virtual BOOL Init(CDirectDrawMgr* mgr, int width, int height, DWORD caps);
  virtual HRESULT UpdateOverlay(LPRECT sourceRect, CDirectSurf* dest, LPRECT destRect, DWORD flags,
                                LPDDBLTFX effects);
};
