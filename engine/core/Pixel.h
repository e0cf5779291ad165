// CPixel: a fixed object that sets one pixel byte in the back and work
// pages (queued by the fixed-object manager).
#pragma once

#include "engine/core/Fixed.h"

class CPixel : public CFixed {
 public:
  CPixel(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CFixed(pTrov, dwID, dwFlags), m_byColor(0) {}
  ~CPixel() override { CPixel::Term(); }

  int GetType() override { return 11; }
  void Term() override {
    m_byColor = 0;
    CFixed::Term();
  }
  using CFixed::Init;
  virtual BOOL Init(int x, int y, BYTE byColor) {
    m_byColor = byColor;
    return CFixed::Init(x, y);
  }
  // Writes the byte into the back page (whether or not it takes fixed
  // objects), then into the work page.
  BOOL Draw(CPage* pWork, CVirtPage* pBack) override;

  BYTE GetColor() const { return m_byColor; }

 protected:
  BYTE m_byColor;
};
