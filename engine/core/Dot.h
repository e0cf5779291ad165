// CDot: a dynamic object of one pixel, with the full draw, erase and swap
// cycle of a dynamic object.
#pragma once

#include "engine/core/Dynamic.h"

class CDot : public CDynamic {
 public:
  CDot(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CDynamic(pTrov, dwID, dwFlags), m_byColor(0) {}
  ~CDot() override { CDot::Term(); }

  int GetType() override { return 6; }
  void Term() override {
    m_byColor = 0;
    CDynamic::Term();
  }
  using CDynamic::Init;
  virtual BOOL Init(int x, int y, int z, CLogic* pTemplate, BYTE byColor) {
    m_byColor = byColor;
    return CDynamic::Init(x, y, z, pTemplate);
  }
  BYTE GetPixel() const { return m_byColor; }
  void SetPixel(BYTE byColor) { m_byColor = byColor; }

  // Writes the colour at the position when it lies inside the clip
  // rectangle (or the page without one) and records the 1 x 1 location.
  BOOL Draw(CPage* pWork) override;
  // Restores the drawn byte from the back page.
  BOOL Erase(CPage* pWork, CVirtPage* pBack) override;
  // Shows the changed areas: one rectangle when the old and new points lie
  // within 32 pixels of each other, else two.
  BOOL Swap(CViewPage* pView, CPage* pWork, CVirtPage* pBack) override;
  BOOL SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage* pBack) override;

 protected:
  BOOL SwapAreas(CViewPage* pView, CPage* pWork, BOOL bSafe);

  BYTE m_byColor;
};
