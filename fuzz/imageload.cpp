// Fuzz target: the surface image loaders. The first byte picks the type
// code, the rest is the image: it is loaded into a new 32-bit surface and
// reloaded into memory surfaces of 8, 16, 24 and 32 bits.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "fuzz/FuzzPictureSize.h"

namespace {

CDirectDrawMgr* Manager() {
  static CDirectDrawMgr* s_pMgr = [] {
    CDirectDrawMgr* mgr = new CDirectDrawMgr;
    mgr->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL);
    BYTE grey[768];
    for (int i = 0; i < 768; i++) grey[i] = BYTE(i / 3);
    mgr->SetConversionColors(grey, 0);
    return mgr;
  }();
  return s_pMgr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 24)) return 0;
  static const int kTypes[] = {1, 2, 4, 5, 6, 7, 8, 9, 3, 0};
  const int type = kTypes[data[0] % 10];
  const BYTE* bytes = data + 1;
  const DWORD length = DWORD(size - 1);
  if (length == 0) return 0;
  if (!fuzzsize::PictureSmall(type, bytes, length)) return 0;
  CDirectDrawMgr* mgr = Manager();
  CDirectSurf* surface = mgr->AddOffscreenSurface(bytes, type, length, 0, 0xFF00FF00u);
  unsigned sum = 0;
  if (surface) {
    BYTE* p = surface->LockBytes();
    if (p) {
      sum += p[surface->GetIndex(surface->GetWidth() - 1, surface->GetHeight() - 1)];
      surface->Unlock();
    }
    mgr->RemoveSurface(surface);
  }
  for (int depth : {8, 16, 24, 32}) {
    CDirectSurf memory;
    if (!memory.InitMemory(4, 2, depth)) continue;
    if (memory.Load(mgr, bytes, type, length, 0xFF00FF00u)) sum += memory.GetPixel(3, 1);
  }
  return sum == 0xFFFFFFFFu ? 1 : 0;
}
