/*
 * Keeps the child list of a multi-sprite. Children are added and owned through AddSprite, and each
 * records its own list node through SetPos so that RemoveSprite can check it. Draw, Erase, Swap
 * and logic updates are passed down to the children in list order. GetFirstSprite and
 * GetNextSprite share one cursor, which RemoveSprite moves on when it removes the child under it.
 */
#include "engine/core/MultiSprite.h"

#include "engine/core/LogicMgr.h"
#include "engine/core/Trov.h"

CMultiSprite::CMultiSprite(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CSprite(pTrov, dwID, dwFlags), m_Sprites(10), m_posCursor(nullptr) {}

CMultiSprite::~CMultiSprite() { CMultiSprite::Term(); }

void CMultiSprite::Term() {
  RemoveAllSprites();
  m_posCursor = nullptr;
  CSprite::Term();
}

BOOL CMultiSprite::Init(int x, int y, int z, CLogic* pTemplate) {
  RemoveAllSprites();
  return CSprite::Init(x, y, z, pTemplate);
}

BOOL CMultiSprite::AddSprite(CSprite* pSprite) {
  if (!pSprite) return 0;
  pSprite->SetPos(m_Sprites.AddTail(pSprite));
  return 1;
}

CSprite* CMultiSprite::AddSprite(DWORD dwID, int x, int y, int z, CLogic* pTemplate, DWORD dwFlags) {
  CSprite* pSprite = new CSprite(m_pTrov, dwID, dwFlags);
  if (!pSprite->Init(x, y, z, pTemplate) || !AddSprite(pSprite)) {
    delete pSprite;
    return nullptr;
  }
  // A child that asks for it runs its logic once right away, before the caller sees it.
  if (pSprite->IsFlagSet(DYN_CALLONCREATE)) pSprite->UpdateLogic();
  return pSprite;
}

CSprite* CMultiSprite::AddSprite(DWORD dwID, int x, int y, int z, const char* pLogicName, DWORD dwFlags) {
  CLogicMgr* pMgr = m_pTrov ? m_pTrov->GetLogicMgr() : nullptr;
  // A null name, a missing logic manager or an unknown name all end in null without making a
  // sprite.
  CLogic* pTemplate = pMgr && pLogicName ? pMgr->GetLogic(pLogicName) : nullptr;
  if (!pTemplate) return nullptr;
  return AddSprite(dwID, x, y, z, pTemplate, dwFlags);
}

BOOL CMultiSprite::RemoveSprite(CSprite* pSprite) {
  if (!pSprite || !pSprite->GetPos()) return 0;
  // The position must be a node of this list (a stale one is refused).
  POSITION pos = m_Sprites.Find(pSprite);
  if (!pos || pos != pSprite->GetPos()) return 0;
  // The cursor points at the next child to hand out; moving it past the removed node keeps
  // GetNextSprite from reading a node that no longer exists.
  if (m_posCursor == pos) m_Sprites.GetNext(m_posCursor);
  m_Sprites.RemoveAt(pos);
  return 1;
}

void CMultiSprite::RemoveAllSprites() {
  // GetNext advances pos before the sprite is deleted, so deleting inside the loop leaves the walk
  // intact.
  for (POSITION pos = m_Sprites.GetHeadPosition(); pos;) delete static_cast<CSprite*>(m_Sprites.GetNext(pos));
  m_Sprites.RemoveAll();
  m_posCursor = nullptr;
}

int CMultiSprite::UpdateSpriteLogics() {
  for (POSITION pos = m_Sprites.GetHeadPosition(); pos;) static_cast<CSprite*>(m_Sprites.GetNext(pos))->UpdateLogic();
  return m_Sprites.GetCount();
}

CSprite* CMultiSprite::GetFirstSprite() {
  m_posCursor = m_Sprites.GetHeadPosition();
  // Null for an empty list, since GetNextSprite answers null once the cursor is null.
  return GetNextSprite();
}

CSprite* CMultiSprite::GetNextSprite() {
  if (!m_posCursor) return nullptr;
  return static_cast<CSprite*>(m_Sprites.GetNext(m_posCursor));
}

BOOL CMultiSprite::Draw(CPage* pWork) {
  for (POSITION pos = m_Sprites.GetHeadPosition(); pos;) static_cast<CSprite*>(m_Sprites.GetNext(pos))->Draw(pWork);
  return 1;
}

BOOL CMultiSprite::Erase(CPage* pWork, CVirtPage* pBack) {
  for (POSITION pos = m_Sprites.GetHeadPosition(); pos;)
    static_cast<CSprite*>(m_Sprites.GetNext(pos))->Erase(pWork, pBack);
  return 1;
}

BOOL CMultiSprite::Swap(CViewPage* pView, CPage* pWork, CVirtPage* pBack) {
  for (POSITION pos = m_Sprites.GetHeadPosition(); pos;)
    static_cast<CSprite*>(m_Sprites.GetNext(pos))->Swap(pView, pWork, pBack);
  return 1;
}

BOOL CMultiSprite::SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage* pBack) {
  for (POSITION pos = m_Sprites.GetHeadPosition(); pos;)
    static_cast<CSprite*>(m_Sprites.GetNext(pos))->SwapSafe(pView, pWork, pBack);
  return 1;
}
