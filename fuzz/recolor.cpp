// Builds recolours from arbitrary "recolor.zif" text and applies every
// named chain to a small pixel buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/ddraw/DirectSurfReColor.h"
#include "lib/image/ZepReColorMgr.h"
#include "lib/info/ZepInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  CZepInfo info;
  info.LoadFromBuf(reinterpret_cast<const char*>(data), (int)size, nullptr);

  CZepReColorMgr mgr;
  mgr.Init(&info);

  // 5 x 3 pixels with a padded pitch, filled with a spread of colours.
  const int w = 5, h = 3, pitch = w * 4 + 4;
  std::vector<BYTE> pixels((size_t)pitch * h);
  for (size_t i = 0; i < pixels.size(); i++) pixels[i] = (BYTE)(i * 37 + (size ? data[i % size] : 0));

  for (const CZepReColorElem* e = mgr.GetReColorList().GetFirst(); e; e = e->Next()) {
    mgr.GetReColor(e->GetName());
    for (const CDirectSurfReColor* s = e->GetReColor(); s; s = s->m_pNext) s->Apply(pixels.data(), w, h, pitch);
  }
  mgr.Term();
  return 0;
}
