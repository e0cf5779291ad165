// CSprite: the engine's ordinary moving picture, a dynamic object that shows
// one image of one image set.
// Skeleton: the object model and the dynamic manager build on it; the full
// sprite (images, animation program, sound, drawing) comes later.
#pragma once

#include "engine/core/Dynamic.h"

class CImage;
class CImageSet;
class CSound;

class CSprite : public CDynamic {
 public:
  CSprite(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CSprite() override;

  int GetType() override { return 5; }
  void Term() override;
  using CDynamic::Init;
  BOOL Init(int x, int y, int z, CLogic* pTemplate) override;
  BOOL Draw(CPage* pWork) override;
  BOOL Erase(CPage* pWork, CVirtPage* pBack) override;
  BOOL Swap(CViewPage* pView, CPage* pWork, CVirtPage* pBack) override;
  BOOL SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage* pBack) override;

  int GetImageNum() const { return m_nImage; }
  CImageSet* GetImageSet() const { return m_pImageSet; }
  CImage* GetImage() const { return m_pImage; }
  CSound* GetSound() const { return m_pSound; }

 protected:
  DWORD m_dwReserved;
  int m_nImage;
  CImageSet* m_pImageSet;
  CImage* m_pImage;
  CSound* m_pSound;
};
