/*
 * Gives a tile its image and draws it: by set name through the engine's image manager, from a
 * given set, or as the image itself. Each Init sets the image before initialising the fixed base,
 * so a missing image returns 0 with the base left untouched.
 */
#include "engine/core/Tile.h"

#include "engine/core/Image.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/ImageSet.h"
#include "engine/core/Page.h"
#include "engine/core/Trov.h"

BOOL CTile::SetImage(const char* pSetName, DWORD dwNumber) {
  CImageMgr* pMgr = m_pTrov ? m_pTrov->GetImageMgr() : nullptr;
  m_pImage = pMgr && pSetName ? pMgr->GetImage(pSetName, dwNumber) : nullptr;
  return m_pImage != nullptr;
}

BOOL CTile::SetImage(CImageSet* pSet, DWORD dwNumber) {
  if (!pSet) return 0;
  m_pImage = pSet->GetImage(int(dwNumber));
  return m_pImage != nullptr;
}

BOOL CTile::Init(int x, int y, const char* pSetName, DWORD dwNumber) {
  if (!SetImage(pSetName, dwNumber)) return 0;
  return CFixed::Init(x, y);
}

BOOL CTile::Init(int x, int y, CImageSet* pSet, DWORD dwNumber) {
  if (!SetImage(pSet, dwNumber)) return 0;
  return CFixed::Init(x, y);
}

BOOL CTile::Init(int x, int y, CImage* pImage) {
  if (!pImage) return 0;
  m_pImage = pImage;
  return CFixed::Init(x, y);
}

BOOL CTile::Draw(CPage* pWork, CVirtPage* pBack) {
  if (!m_pImage) return 0;
  m_pImage->Draw(this, pWork);
  // The work-page draw's result is ignored; only the back page's draw decides the answer.
  if (!pBack || !pBack->CanDrawFixedObjects()) return 0;
  return m_pImage->Draw(this, pBack);
}
