// Palettes are not supported on 32-bit surfaces: a placeholder object.
#pragma once

#include "platform/ddraw/DDrawTypes.h"

class DIRECTDRAWPALETTE {
 public:
  HRESULT SetEntries(DWORD, DWORD, DWORD, LPPALETTEENTRY) { return DDERR_GENERIC; }
  HRESULT GetEntries(DWORD, DWORD, DWORD, LPPALETTEENTRY) { return DDERR_GENERIC; }
  ULONG Release() {
    delete this;
    return 0;
  }
};
