// CPrimarySurf: the display surface, with or without a back buffer. Making
// it sets the 16-bit colour shifts from its own pixel format.
#pragma once

#include "engine/ddraw/DirectSurf.h"

class CPrimarySurf : public CDirectSurf {
 public:
  int GetType() override { return 1; }
  using CDirectSurf::Init;
  BOOL Init(CDirectDrawMgr* mgr, LPDDSURFACEDESC desc) override;
  virtual BOOL Init(CDirectDrawMgr* mgr, DWORD caps, DWORD flags, int backBufferCount);
  virtual BOOL SetRgbFormat();
};
