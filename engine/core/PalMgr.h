// CPalMgr: the engine's named palettes.
// Skeleton: the root creates and starts it; the full palette manager comes
// later.
#pragma once

#include "engine/core/Pal.h"

class CPalMgr : public CTrovObj {
 public:
  CPalMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CPalMgr() override;

  int GetType() override { return 20; }
  CPal* GetActivePalette() const { return m_pActive; }

 protected:
  CPal* m_pActive;
};
