// CAniMgr: the engine's animations by name.
// Skeleton: the root creates and starts it; the full animation manager comes
// later.
#pragma once

#include "engine/core/TrovObj.h"

class CAniMgr : public CTrovObj {
 public:
  CAniMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CAniMgr() override;
};
