// CTile: a fixed object that draws one image into the work page and, when
// the back page takes fixed objects, into the back page; the fixed-object
// manager drops it afterwards. Backgrounds are drawn this way.
#pragma once

#include "engine/core/Fixed.h"

class CImage;
class CImageSet;

class CTile : public CFixed {
 public:
  CTile(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CFixed(pTrov, dwID, dwFlags), m_pImage(nullptr) {}
  ~CTile() override { CTile::Term(); }

  BOOL IsValid() override { return m_pImage != nullptr; }
  int GetType() override { return 8; }
  void Term() override {
    m_pImage = nullptr;
    CFixed::Term();
  }
  using CFixed::Init;
  // Image n of the named set, of the given set, or the image itself; 0 when
  // there is none.
  virtual BOOL Init(int x, int y, const char* pSetName, DWORD dwNumber);
  virtual BOOL Init(int x, int y, CImageSet* pSet, DWORD dwNumber);
  virtual BOOL Init(int x, int y, CImage* pImage);

  // The image takes the result either way; answers whether one was found.
  BOOL SetImage(const char* pSetName, DWORD dwNumber);
  BOOL SetImage(CImageSet* pSet, DWORD dwNumber);
  CImage* GetImage() const { return m_pImage; }

  // Work page, then the back page when it takes fixed objects; the last
  // draw's result, 0 when the back page was skipped.
  BOOL Draw(CPage* pWork, CVirtPage* pBack) override;

 protected:
  CImage* m_pImage;
};
