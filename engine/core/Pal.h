// CPal: one 256-colour palette of the surface manager.
// Skeleton: the full palette (loading, selecting) comes later.
#pragma once

#include "engine/core/TrovObj.h"

class CDirectPal;

class CPal : public CTrovObj {
 public:
  CPal(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags), m_pPalette(nullptr) {}
  ~CPal() override {}

  BOOL IsValid() override { return m_pPalette != nullptr; }
  int GetType() override { return 21; }
  CDirectPal* GetPalette() const { return m_pPalette; }

 protected:
  CDirectPal* m_pPalette;
};
