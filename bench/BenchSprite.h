// A surface with an alpha plane handed over by the benchmark (the loaders
// make planes only from image files); freed with the surface.
#pragma once

#include <cstring>
#include <vector>

#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"

namespace gwbench {

class CPlaneSurf : public CDirectSurf {
 public:
  void GivePlane(const std::vector<BYTE>& plane) {
    delete[] m_pAlphaMask;
    m_pAlphaMask = new BYTE[plane.size()];
    std::memcpy(m_pAlphaMask, plane.data(), plane.size());
  }
};

// A memory surface of the manager (which frees it) with the given plane.
inline CDirectSurf* MakePlaneSurf(CDirectDrawMgr& mgr, int w, int h, const std::vector<BYTE>& plane) {
  CPlaneSurf* p = new CPlaneSurf;
  if (!p->Init(&mgr, w, h, 0, 0)) {
    delete p;
    return nullptr;
  }
  mgr.AddSurface(p);
  p->GivePlane(plane);
  return p;
}

}  // namespace gwbench
