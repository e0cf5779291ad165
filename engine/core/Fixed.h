// CFixed: a visual drawn into the pages a counted number of times by the
// fixed-object manager and then dropped (tiles and pixels).
#pragma once

#include "engine/core/Visual.h"

class CPage;
class CVirtPage;

class CFixed : public CVisual {
 public:
  CFixed() : CVisual(), m_nDrawCount(0) {}
  CFixed(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CVisual(pTrov, dwID, dwFlags), m_nDrawCount(0) {}

  using CVisual::Init;
  BOOL Init(int x, int y) override {
    m_nDrawCount = 2;
    return CVisual::Init(x, y);
  }
  virtual BOOL Draw(CPage* pWork, CVirtPage* pBack) = 0;

  int GetDrawCount() const { return m_nDrawCount; }
  void DecDrawCount() { m_nDrawCount--; }

 protected:
  int m_nDrawCount;
};
