// COffscreenSurf: an offscreen surface, blank, or decoded from an image file
// chosen by its extension, or from image bytes chosen by a type code.
#pragma once

#include "engine/ddraw/DirectSurf.h"

class COffscreenSurf : public CDirectSurf {
 public:
  int GetType() override { return 2; }
  using CDirectSurf::Init;
  virtual BOOL Init(CDirectDrawMgr* mgr, int width, int height, int depth, DWORD caps, DWORD key);
  // By the text from the last "." of the path, ignoring case: .BMP, .PCX,
  // .PID, .PNG, .JPG, .JP2, .TGA or the registered custom extension.
  virtual BOOL Init(CDirectDrawMgr* mgr, LPCSTR path, DWORD caps, DWORD key);
  // By type code (DSURF_TYPE_...); for DSURF_TYPE_KITIMAGE the bytes are a
  // CKitImage*. Length 0 fails.
  virtual BOOL Init(CDirectDrawMgr* mgr, const BYTE* bytes, int type, DWORD length, DWORD caps, DWORD key);
};
