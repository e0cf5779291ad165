// CZBufferSurf: a depth-buffer surface.
#pragma once

#include "engine/ddraw/DirectSurf.h"

// GetType answers 4, where CPrimarySurf answers 1. The using line keeps the base Init overloads
// callable beside the two declared here.
class CZBufferSurf : public CDirectSurf {
 public:
  int GetType() override { return 4; }
  using CDirectSurf::Init;
  BOOL Init(CDirectDrawMgr* mgr, LPDDSURFACEDESC desc) override;
  virtual BOOL Init(CDirectDrawMgr* mgr, int width, int height, DWORD extraCaps, DWORD caps, DWORD flags,
                    int zDepth);
};
