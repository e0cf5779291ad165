/*
 * Reads sprite placements from the "SPRITE" section of a "ZIF" item in the state archive into a
 * list of elements, then can turn each element into an engine sprite. Every sprite made this way
 * shares the set's id, depth and logic name. Init ends any earlier use, stores those three values,
 * loads the list and, when asked, creates the sprites. Term removes sprites by the shared id and
 * then frees the elements, so it reaches every sprite carrying that id, including ones this set
 * did not make.
 */
#include "game/play/SpriteSet.h"

#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/rezmgr/RezMgr.h"
#include "game/app/BaseState.h"
#include "game/app/SpriteUtils.h"
#include "lib/info/ZepInfo.h"

// Nothing is loaded here and m_bInitialised stays false, so destroying a set built this way does
// nothing.
CSpriteSet::CSpriteSet(CTrov* pTrov, bool bRemoveOnDestroy) : m_pTrov(pTrov), m_bRemoveOnDestroy(bRemoveOnDestroy) {}

CSpriteSet::CSpriteSet(CTrov* pTrov, const char* sDir, const char* sItem, const char* sImageSet,
                       const char* sImagePath, int z, DWORD dwID, const char* sLogic, bool bCreate,
                       bool bRemoveOnDestroy)
    : CSpriteSet(pTrov, bRemoveOnDestroy) {
  Init(sDir, sItem, sImageSet, sImagePath, z, dwID, sLogic, bCreate);
}

CSpriteSet::~CSpriteSet() {
  // A set built without bRemoveOnDestroy frees its elements here but leaves its sprites in the
  // engine.
  if (m_bInitialised) Term(m_bRemoveOnDestroy);
}

bool CSpriteSet::Init(const char* sDir, const char* sItem, const char* sImageSet, const char* sImagePath, int z,
                      DWORD dwID, const char* sLogic, bool bCreate) {
  // The old sprites go before m_dwID is overwritten, because removal finds them by id.
  if (m_bInitialised) Term(true);
  m_z = z;
  m_dwID = dwID;
  m_sLogic = sLogic ? sLogic : "DoNothing";
  // Sprites are created only after a successful load, yet the set counts as initialised either
  // way, so Term still frees whatever was appended.
  if (sDir && sItem && InternalLoad(*this, sDir, sItem, sImageSet, sImagePath) && bCreate) CreateSprites();
  m_bInitialised = true;
  return true;
}

void CSpriteSet::Term(bool bRemoveSprites) {
  if (!m_bInitialised) return;
  if (bRemoveSprites) RemoveSpritesByID(false);
  DeleteElements();
}

void CSpriteSet::DeleteElements() {
  // Each pass unlinks the head before deleting it, so the loop ends when the list is empty.
  while (CSpriteSetElem* pElem = GetFirst()) {
    m_List.Delete(pElem);
    delete pElem;
  }
}

int CSpriteSet::GetCount() const {
  int n = 0;
  for (CSpriteSetElem* p = GetFirst(); p; p = p->Next()) n++;
  return n;
}

bool CSpriteSet::InternalLoad(CSpriteSet& set, const char* sDir, const char* sItem, const char* sImageSet,
                              const char* sImagePath) {
  if (!sDir || !sItem || !g_pStateRezMgr) return false;
  CRezDir* pDir = g_pStateRezMgr->GetDirFromPath(sDir);
  CRezItm* pItem = pDir ? pDir->GetRez(sItem, CRezMgr::StrToType("ZIF")) : nullptr;
  const BYTE* pBytes = pItem ? pItem->Load() : nullptr;
  if (!pBytes) return false;
  CZepInfo info;
  // The item is unloaded as soon as parsing ends, whether or not it worked.
  const bool bParsed = info.LoadFromBuf(reinterpret_cast<const char*>(pBytes), (int)pItem->GetSize()) != 0;
  pItem->UnLoad();
  CZepInfoType* pType = bParsed ? info.GetType("SPRITE") : nullptr;
  if (!pType) return false;
  for (CZepInfoElem* pInfo = pType->GetFirstElem(); pInfo; pInfo = pInfo->Next()) {
    CSpriteSetElem* pElem = new CSpriteSetElem();
    // A missing field is read as 0, and a null image set or path is stored as "".
    pElem->m_sImageSet = sImageSet ? sImageSet : "";
    pElem->m_sImagePath = sImagePath ? sImagePath : "";
    pElem->m_nImageNum = pInfo->GetValInt("imagenum", 0);
    pElem->m_x = pInfo->GetValInt("xstart", 0);
    pElem->m_y = pInfo->GetValInt("ystart", 0);
    // New elements are appended to what is already there; the list is not cleared first.
    set.m_List.InsertLast(pElem);
  }
  return true;
}

void CSpriteSet::CreateSprites() {
  // Without a dynamic manager nothing is created; without an image manager the sprites are created
  // but get no image.
  CDynamicMgr* pDynamics = m_pTrov ? m_pTrov->GetDynamicMgr() : nullptr;
  CImageMgr* pImages = m_pTrov ? m_pTrov->GetImageMgr() : nullptr;
  if (!pDynamics) return;
  for (CSpriteSetElem* pElem = GetFirst(); pElem; pElem = pElem->Next()) {
    pElem->m_pSprite = pDynamics->AddSprite(m_dwID, pElem->m_x, pElem->m_y, m_z, m_sLogic.c_str(), 0);
    if (!pElem->m_pSprite || !pImages) continue;
    const char* sSet = pElem->m_sImageSet.c_str();
    // An empty path is passed on as null.
    const char* sPath = pElem->m_sImagePath.empty() ? nullptr : pElem->m_sImagePath.c_str();
    // The set may hold the image already (a map's cut-outs are registered
    // with the level); otherwise it is brought in from its folder.
    if (!pImages->GetImage(sSet, pElem->m_nImageNum)) pImages->LoadImage(sSet, pElem->m_nImageNum, g_pStateRezMgr, sPath);
    if (CImageSet* pSet = pImages->GetImageSet(sSet)) pElem->m_pSprite->SetImage(pSet, pElem->m_nImageNum);
  }
}

void CSpriteSet::RemoveSpritesByID(bool bNow) {
  if (!m_pTrov || !m_pTrov->GetDynamicMgr()) return;
  // The false argument only marks the sprites, so they leave later rather than at once.
  Utils_RemoveSpriteID(m_dwID, bNow);
}

// The caller owns the returned set, which is bound to g_Trov and removes its sprites when
// destroyed.
CCoverSpriteSet* SpriteSet_MakeCoverSet() { return new CSpriteSet(&g_Trov, true); }
