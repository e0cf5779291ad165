/*
 * Holds every listed dynamic in one list sorted by ascending z, plus two maps keyed by brand. The
 * active map holds listed objects; the world map also keeps objects handed out of the list. Update
 * runs each object's logic in list order and collects removal and resort requests, applying them
 * once the walk ends; drawing, erasing, swapping and hit tests walk the same order. A logic call
 * can delete or move any object mid-walk, so every removal from the list goes through ForgetNode,
 * which steps the pass cursor, the iteration cursors and registered cursors past the vanishing
 * node. During a pass, deletions null the object out of the pending arrays.
 */
#include "engine/core/DynamicMgr.h"

#include <algorithm>

#include "engine/core/CustomSprite.h"
#include "engine/core/Dot.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/MultiSprite.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/world/ThingMgr.h"
#include "engine/world/WorldMgr.h"
#include "platform/WinTime.h"

CDynamicMgr::CDynamicMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags)
    : CTrovObj(pTrov, dwID, dwFlags),
      m_List(10),
      m_ActiveMap(10),
      m_WorldMap(10),
      m_posDynamic(nullptr),
      m_posSprite(nullptr),
      m_posSweep(nullptr),
      m_bInPass(0),
      m_posPassNext(nullptr),
      m_pPassCur(nullptr),
      m_bPassCurDeleted(0) {}

CDynamicMgr::~CDynamicMgr() { CDynamicMgr::Term(); }

void CDynamicMgr::Term() {
  FreeAll();
  CTrovObj::Term();
}

BOOL CDynamicMgr::IsEngineValidFast() const { return m_pTrov && m_pTrov->IsValidFast(); }

// A null name returns null, so each creation by name with a null or unknown name creates nothing.
CLogic* CDynamicMgr::FindTemplate(const char* pName) const {
  if (!pName || !m_pTrov || !m_pTrov->GetLogicMgr()) return nullptr;
  return m_pTrov->GetLogicMgr()->GetLogic(pName);
}

// ---------------------------------------------------------------------------
// Creation

template <class T, class... InitArgs>
T* CDynamicMgr::CreateDynamic(CLogic* pTemplate, DWORD dwID, DWORD dwFlags, InitArgs... args) {
  // A null template returns before anything is allocated. An object whose Init fails is deleted,
  // so no half-initialised object enters the list or the maps.
  if (!pTemplate) return nullptr;
  T* pObj = new T(m_pTrov, dwID, dwFlags);
  if (!pObj->Init(args...)) {
    delete pObj;
    return nullptr;
  }
  AddDynamic(pObj);
  return pObj;
}

CSprite* CDynamicMgr::AddSprite(DWORD dwID, int x, int y, int z, const char* pLogicName, DWORD dwFlags) {
  return AddSprite(dwID, x, y, z, FindTemplate(pLogicName), dwFlags);
}

CSprite* CDynamicMgr::AddSprite(DWORD dwID, int x, int y, int z, CLogic* pTemplate, DWORD dwFlags) {
  return CreateDynamic<CSprite>(pTemplate, dwID, dwFlags, x, y, z, pTemplate);
}

// Unlike AddDynamic, this inserts without running the creation call, even when DYN_CALLONCREATE is
// set.
int CDynamicMgr::AddSprite(CSprite* pSprite) {
  if (!pSprite) return 0;
  Insert(pSprite, 1);
  return 1;
}

CMultiSprite* CDynamicMgr::AddMultiSprite(DWORD dwID, int x, int y, int z, const char* pLogicName,
                                          DWORD dwFlags) {
  return AddMultiSprite(dwID, x, y, z, FindTemplate(pLogicName), dwFlags);
}

CMultiSprite* CDynamicMgr::AddMultiSprite(DWORD dwID, int x, int y, int z, CLogic* pTemplate, DWORD dwFlags) {
  return CreateDynamic<CMultiSprite>(pTemplate, dwID, dwFlags, x, y, z, pTemplate);
}

CDot* CDynamicMgr::AddDot(DWORD dwID, int x, int y, int z, const char* pLogicName, BYTE byColor, DWORD dwFlags) {
  return AddDot(dwID, x, y, z, FindTemplate(pLogicName), byColor, dwFlags);
}

CDot* CDynamicMgr::AddDot(DWORD dwID, int x, int y, int z, CLogic* pTemplate, BYTE byColor, DWORD dwFlags) {
  return CreateDynamic<CDot>(pTemplate, dwID, dwFlags, x, y, z, pTemplate, byColor);
}

CProg* CDynamicMgr::AddProg(DWORD dwID, int z, const char* pLogicName, DWORD dwFlags) {
  return AddProg(dwID, z, FindTemplate(pLogicName), dwFlags);
}

CProg* CDynamicMgr::AddProg(DWORD dwID, int z, CLogic* pTemplate, DWORD dwFlags) {
  return CreateDynamic<CProg>(pTemplate, dwID, dwFlags, z, pTemplate);
}

int CDynamicMgr::AddCustomSprite(CCustomSprite* pSprite, int x, int y, int z, const char* pLogicName,
                                 DWORD dwFlags) {
  // The sprite is built by the caller. Its flags are replaced by dwFlags before Init, and when
  // Init fails it is not deleted: it stays with the caller.
  CLogic* pTemplate = FindTemplate(pLogicName);
  if (!pSprite || !pTemplate) return 0;
  pSprite->SetFlags(dwFlags);
  if (!pSprite->Init(x, y, z, pTemplate)) return 0;
  return AddDynamic(pSprite);
}

int CDynamicMgr::AddDynamic(CDynamic* pObj) {
  if (!pObj) return 0;
  Insert(pObj, 1);
  // The creation call runs after insertion, so the logic already finds the object in the list and
  // under its brand.
  if (pObj->IsFlagSet(DYN_CALLONCREATE)) pObj->UpdateLogic();
  return 1;
}

// ---------------------------------------------------------------------------
// List maintenance

void CDynamicMgr::Insert(CDynamic* pObj, int bWithBrand) {
  if (!pObj) return;
  // An unlisted object gets a null node and no map entry, even when a brand is asked for.
  if (pObj->IsFlagSet(DYN_UNLISTED)) {
    pObj->SetPos(nullptr);
    return;
  }
  // bWithBrand is 0 when re-sorting, since the maps already hold the object.
  if (bWithBrand) {
    m_ActiveMap.SetAt(BrandKey(pObj->GetBrand()), pObj);
    m_WorldMap.SetAt(BrandKey(pObj->GetBrand()), pObj);
  }
  const int z = pObj->GetZ();
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    POSITION posCur = pos;
    CDynamic* pOther = static_cast<CDynamic*>(m_List.GetNext(pos));
    // The new object goes before the first one with a strictly greater z, so equal z values keep
    // insertion order. Example: z values 1, 3, 3, 5 with a new 3 put it between the second 3 and
    // the 5. Objects awaiting a resort are skipped as landmarks because their z may no longer
    // match their place.
    if (pOther->GetZ() > z && !pOther->IsFlagSet(DYN_RESORT)) {
      pObj->SetPos(m_List.InsertBefore(posCur, pObj));
      return;
    }
  }
  pObj->SetPos(m_List.AddTail(pObj));
}

void CDynamicMgr::UpdateZOrder(CDynamic* pObj) {
  if (!pObj) return;
  // The flag is cleared first, so an object without a node only loses the flag, and a re-inserted
  // one counts again as a landmark for later inserts.
  pObj->ClearFlag(DYN_RESORT);
  if (!pObj->GetPos()) return;
  POSITION pos = pObj->GetPos();
  // The walk of a pass and the iteration cursors never point at a node that
  // goes away.
  ForgetNode(pos);
  pObj->SetPos(nullptr);
  Insert(pObj, 0);
}

void CDynamicMgr::ForgetNode(POSITION pos) {
  // No walk or cursor is left pointing at a node that goes away.
  if (m_posPassNext == pos) m_List.GetNext(m_posPassNext);
  if (m_posDynamic == pos) m_List.GetNext(m_posDynamic);
  if (m_posSprite == pos) m_List.GetNext(m_posSprite);
  if (m_posSweep == pos) m_List.GetNext(m_posSweep);
  // Each cursor moves to the next node, or to null at the tail. This happens before RemoveAt
  // because GetNext needs the node to still exist.
  for (POSITION* pCursor : m_aCursors)
    if (*pCursor == pos) m_List.GetNext(*pCursor);
  m_List.RemoveAt(pos);
}

void CDynamicMgr::Unlink(CDynamic* pObj) {
  POSITION pos = pObj->GetPos();
  if (pos) {
    ForgetNode(pos);
    pObj->SetPos(nullptr);
  }
  void* pValue = nullptr;
  void* key = BrandKey(pObj->GetBrand());
  // A map entry is removed only while it still points at this object.
  if (m_ActiveMap.Lookup(key, pValue) && pValue == pObj) m_ActiveMap.RemoveKey(key);
  if (m_WorldMap.Lookup(key, pValue) && pValue == pObj) m_WorldMap.RemoveKey(key);
}

void CDynamicMgr::DeleteObject(CDynamic* pObj) {
  if (m_bInPass) {
    // When the object being walked is deleted, the pass skips every step after its logic call.
    // Pending entries become null, so the loops at the end of Update skip them instead of touching
    // freed memory.
    if (pObj == m_pPassCur) m_bPassCurDeleted = 1;
    std::replace(m_aRemove.begin(), m_aRemove.end(), pObj, static_cast<CDynamic*>(nullptr));
    std::replace(m_aResort.begin(), m_aResort.end(), pObj, static_cast<CDynamic*>(nullptr));
    std::replace(m_aDiscard.begin(), m_aDiscard.end(), pObj, static_cast<CDynamic*>(nullptr));
  }
  // A grid never keeps a thing whose object is gone.
  CThingMgr::Leave(&pObj->GetThingEntry());
  delete pObj;
}

void CDynamicMgr::RemoveDeferred(CDynamic* pObj) {
  if (!pObj) return;
  // Outside a pass the object is removed at once, deletion call included.
  if (!m_bInPass) {
    Remove(pObj);
    return;
  }
  // An object still in a grid leaves it now, so that no activation brings
  // it back before the pass ends.
  CThingMgr::Leave(&pObj->GetThingEntry());
  pObj->SetFlag(DYN_REMOVE);
  // If the walk later also sees DYN_REMOVE, the object is queued twice; the first Remove deletes
  // it, and DeleteObject nulls the second entry.
  m_aRemove.push_back(pObj);
}

// The object leaves the grid, the list and both maps. It is deleted without a deletion call, at
// the end of the pass or at once outside one.
void CDynamicMgr::DiscardInactive(CDynamic* pObj) {
  if (!pObj) return;
  CThingMgr::Leave(&pObj->GetThingEntry());
  Unlink(pObj);
  if (m_bInPass)
    m_aDiscard.push_back(pObj);
  else
    DeleteObject(pObj);
}

void CDynamicMgr::DropCursor(POSITION* pPos) {
  // Only the first matching registration is dropped.
  auto it = std::find(m_aCursors.begin(), m_aCursors.end(), pPos);
  if (it != m_aCursors.end()) m_aCursors.erase(it);
}

void CDynamicMgr::CallDeleteState(CDynamic* pObj) {
  if (!pObj->IsFlagSet(DYN_CALLONDELETE)) return;
  CLogic* pLogic = pObj->GetLogic();
  if (!pLogic || !pLogic->IsValid()) return;
  // The logic is left in the delete state afterwards.
  pLogic->SetState(LOGIC_STATE_DELETE);
  pLogic->Call(pObj);
}

void CDynamicMgr::Remove(CDynamic* pObj) {
  if (!pObj) return;
  // Already being deleted by an outer call (its state-29 call removed it).
  if (std::find(m_aDying.begin(), m_aDying.end(), pObj) != m_aDying.end()) return;
  m_aDying.push_back(pObj);
  CallDeleteState(pObj);
  m_aDying.erase(std::find(m_aDying.begin(), m_aDying.end(), pObj));
  // Unlisted objects were never put in the list or the maps, so there is nothing to unlink.
  if (!pObj->IsFlagSet(DYN_UNLISTED)) Unlink(pObj);
  DeleteObject(pObj);
}

void CDynamicMgr::FreeAll() {
  if (m_pTrov && m_pTrov->GetWorldMgr()) m_pTrov->GetWorldMgr()->RemoveMainPlaneObjects();
  // Objects created by a deletion call are freed as well: the list ends
  // empty.
  while (!m_List.IsEmpty()) {
    // The head is taken again each time instead of walking, so objects inserted by deletion calls
    // are freed too.
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetHead());
    Remove(pObj);
  }
  // Map entries for objects outside the list are dropped here without deleting those objects.
  m_ActiveMap.RemoveAll();
  m_WorldMap.RemoveAll();
}

void CDynamicMgr::RemoveAllFlagged() {
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    if (!pObj->IsFlagSet(DYN_REMOVE)) continue;
    // The next node may go with this one's deletion call: walk on from a
    // cursor that the unlinking keeps valid.
    m_posSweep = pos;
    Remove(pObj);
    pos = m_posSweep;
  }
  // Cleared so that ForgetNode stops moving a cursor that no walk uses any more.
  m_posSweep = nullptr;
}

// Every object without DYN_KEEP is deleted here, and no deletion call is made.
void CDynamicMgr::RemoveAllNonFlagged() {
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    if (pObj->IsFlagSet(DYN_KEEP)) continue;
    m_posSweep = pos;
    Unlink(pObj);
    DeleteObject(pObj);
    pos = m_posSweep;
  }
  m_posSweep = nullptr;
}

void CDynamicMgr::GiveObjectToObjMgr(POSITION pos, CDynamic* pObj) {
  if (!pObj) return;
  // The list is touched only when pos is the object's own node; the object stays in the world map,
  // so GetWorldDynamicFromBrand still finds it.
  if (pos && pos == pObj->GetPos()) ForgetNode(pos);
  pObj->SetPos(nullptr);
  m_ActiveMap.RemoveKey(BrandKey(pObj->GetBrand()));
}

void CDynamicMgr::RemoveObjectFromObjMgr(POSITION pos, CDynamic* pObj) {
  if (!pObj) return;
  GiveObjectToObjMgr(pos, pObj);
  m_WorldMap.RemoveKey(BrandKey(pObj->GetBrand()));
}

void CDynamicMgr::AddObjectToWorldMap(CDynamic* pObj) {
  if (pObj) m_WorldMap.SetAt(BrandKey(pObj->GetBrand()), pObj);
}

// Inactive means in the world map but not in the active map. Those objects are collected first
// because DiscardInactive removes world-map entries, and the map must not change while
// GetNextAssoc walks it. Returns how many were discarded.
int CDynamicMgr::RemoveAllInactive() {
  std::vector<CDynamic*> aInactive;
  POSITION pos = m_WorldMap.GetStartPosition();
  while (pos) {
    void* key = nullptr;
    void* pValue = nullptr;
    m_WorldMap.GetNextAssoc(pos, key, pValue);
    void* pActive = nullptr;
    if (!m_ActiveMap.Lookup(key, pActive)) aInactive.push_back(static_cast<CDynamic*>(pValue));
  }
  for (CDynamic* pObj : aInactive) DiscardInactive(pObj);
  return int(aInactive.size());
}

// ---------------------------------------------------------------------------
// Lookups

CDynamic* CDynamicMgr::GetDynamicFromID(DWORD dwID) {
  // Walks the list, so the match with the lowest z wins, and objects only in the world map are
  // never found.
  if (!IsEngineValidFast()) return nullptr;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    if (pObj->GetID() == dwID) return pObj;
  }
  return nullptr;
}

CSprite* CDynamicMgr::GetSpriteFromID(DWORD dwID) {
  if (!IsEngineValidFast()) return nullptr;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    // Only objects whose GetType is 5 are returned.
    if (pObj->GetID() == dwID && pObj->GetType() == 5) return static_cast<CSprite*>(pObj);
  }
  return nullptr;
}

CSprite* CDynamicMgr::GetSpriteFromID(DWORD dwID, CLogic* pTemplate) {
  if (!pTemplate || !IsEngineValidFast()) return nullptr;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    // Matches on the logic function, not on the template pointer, so an object started from any
    // template with the same function qualifies.
    if (pObj->GetID() == dwID && pObj->GetType() == 5 && pObj->GetLogic() &&
        pObj->GetLogic()->GetFunction() == pTemplate->GetFunction())
      return static_cast<CSprite*>(pObj);
  }
  return nullptr;
}

CSprite* CDynamicMgr::GetSpriteFromID(DWORD dwID, const char* pLogicName) {
  CLogic* pTemplate = FindTemplate(pLogicName);
  if (!pTemplate) return nullptr;
  return GetSpriteFromID(dwID, pTemplate);
}

CSprite* CDynamicMgr::GetSpriteFromID(DWORD dwID, int nHitType) {
  if (!IsEngineValidFast()) return nullptr;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    if (pObj->GetID() == dwID && pObj->GetType() == 5 && pObj->GetHitType() == DWORD(nHitType))
      return static_cast<CSprite*>(pObj);
  }
  return nullptr;
}

// Walks the list, not the maps, so unlisted objects are not found; GetActiveDynamicFromBrand uses
// the active map instead.
CDynamic* CDynamicMgr::GetDynamicFromBrand(DWORD dwBrand) {
  if (!IsEngineValidFast()) return nullptr;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    if (pObj->GetBrand() == dwBrand) return pObj;
  }
  return nullptr;
}

CSprite* CDynamicMgr::GetSpriteFromBrand(DWORD dwBrand) {
  CDynamic* pObj = GetDynamicFromBrand(dwBrand);
  return pObj && pObj->GetType() == 5 ? static_cast<CSprite*>(pObj) : nullptr;
}

int CDynamicMgr::GetNumIDs(DWORD dwID) {
  if (!IsEngineValidFast()) return 0;
  int n = 0;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    if (static_cast<CDynamic*>(m_List.GetNext(pos))->GetID() == dwID) n++;
  }
  return n;
}

// Zero matches also count as unique: 0 or 1 give 1, and 2 or more give 0.
int CDynamicMgr::IsUniqueID(DWORD dwID) { return GetNumIDs(dwID) >= 2 ? 0 : 1; }

CDynamic* CDynamicMgr::GetActiveDynamicFromBrand(DWORD dwBrand) const {
  void* pValue = nullptr;
  return m_ActiveMap.Lookup(BrandKey(dwBrand), pValue) ? static_cast<CDynamic*>(pValue) : nullptr;
}

CDynamic* CDynamicMgr::GetWorldDynamicFromBrand(DWORD dwBrand) const {
  void* pValue = nullptr;
  return m_WorldMap.Lookup(BrandKey(dwBrand), pValue) ? static_cast<CDynamic*>(pValue) : nullptr;
}

CDynamic* CDynamicMgr::GetFirstDynamic() {
  if (!IsEngineValidFast()) return nullptr;
  // m_posDynamic is a single shared cursor, so only one such iteration runs at a time; ForgetNode
  // keeps it valid when the current object's successor is removed.
  m_posDynamic = m_List.GetHeadPosition();
  return GetNextDynamic();
}

CDynamic* CDynamicMgr::GetNextDynamic() {
  if (!m_posDynamic || !IsEngineValidFast()) return nullptr;
  return static_cast<CDynamic*>(m_List.GetNext(m_posDynamic));
}

CSprite* CDynamicMgr::GetFirstSprite() {
  if (!IsEngineValidFast()) return nullptr;
  m_posSprite = m_List.GetHeadPosition();
  return GetNextSprite();
}

CSprite* CDynamicMgr::GetNextSprite() {
  if (!IsEngineValidFast()) return nullptr;
  while (m_posSprite) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(m_posSprite));
    const int nType = pObj->GetType();
    // Objects of types 5 and 27 are both returned as sprites.
    if (nType == 5 || nType == 27) return static_cast<CSprite*>(pObj);
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// The frame

void CDynamicMgr::Update(int bMeasure) {
  // A logic that runs the pass again (directly or through a nested engine
  // frame) would corrupt the walk: the inner call does nothing.
  if (m_bInPass) return;
  m_aRemove.clear();
  m_aResort.clear();
  m_aDiscard.clear();
  // With bMeasure 0 the previous delta is used again. DWORD subtraction gives the right delta even
  // when the millisecond count wraps.
  if (bMeasure) {
    const DWORD dwNow = timeGetTime();
    CTrovObj::s_timeDelta = dwNow - CTrovObj::s_timeCur;
    CTrovObj::s_timeCur = dwNow;
  }
  const DWORD dwStep = CTrovObj::s_timeDelta;

  // While this is set, DeleteObject, RemoveDeferred and DiscardInactive defer their work or null
  // pending entries.
  m_bInPass = 1;
  m_posPassNext = m_List.GetHeadPosition();
  while (m_posPassNext) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(m_posPassNext));
    m_pPassCur = pObj;
    m_bPassCurDeleted = 0;
    CLogic* pLogic = pObj->GetLogic();
    // The logic is called only when UpdateDelays returns 0 for this step.
    if (pLogic && !pLogic->UpdateDelays(dwStep)) pLogic->Call(pObj);
    // The object is freed, so neither its node nor its flags are read; ForgetNode has already
    // advanced m_posPassNext if it pointed at the object's node.
    if (m_bPassCurDeleted) continue;
    // Objects the logic inserted right after this one are visited too.
    if (pObj->GetPos()) {
      POSITION pos = pObj->GetPos();
      m_List.GetNext(pos);
      m_posPassNext = pos;
    }
    // DYN_REMOVE wins: an object with both flags is only removed.
    if (pObj->IsFlagSet(DYN_REMOVE))
      m_aRemove.push_back(pObj);
    else if (pObj->IsFlagSet(DYN_RESORT))
      m_aResort.push_back(pObj);
  }
  m_pPassCur = nullptr;

  // Deletion calls may remove further entries of the arrays (set to null).
  for (size_t i = 0; i < m_aRemove.size(); i++) {
    CDynamic* pObj = m_aRemove[i];
    if (!pObj) continue;
    // The slot is nulled before the call, so a nested replacement finds nothing of this object
    // left to clear.
    m_aRemove[i] = nullptr;
    Remove(pObj);
  }
  // Discarded objects were unlinked when queued, so only the delete remains.
  for (size_t i = 0; i < m_aDiscard.size(); i++) {
    CDynamic* pObj = m_aDiscard[i];
    if (!pObj) continue;
    m_aDiscard[i] = nullptr;
    DeleteObject(pObj);
  }
  for (size_t i = 0; i < m_aResort.size(); i++) {
    CDynamic* pObj = m_aResort[i];
    if (!pObj) continue;
    m_aResort[i] = nullptr;
    UpdateZOrder(pObj);
  }
  m_aRemove.clear();
  m_aResort.clear();
  m_aDiscard.clear();
  m_bInPass = 0;
}

// The list is in ascending z, so objects with higher z are drawn later, over those below.
void CDynamicMgr::Draw(CPage* pWork) {
  POSITION pos = m_List.GetHeadPosition();
  while (pos) static_cast<CDynamic*>(m_List.GetNext(pos))->Draw(pWork);
}

void CDynamicMgr::Erase(CPage* pWork, CVirtPage* pBack) {
  POSITION pos = m_List.GetHeadPosition();
  while (pos) static_cast<CDynamic*>(m_List.GetNext(pos))->Erase(pWork, pBack);
}

void CDynamicMgr::Swap(CViewPage* pView, CPage* pWork, CVirtPage* pBack) {
  POSITION pos = m_List.GetHeadPosition();
  while (pos) static_cast<CDynamic*>(m_List.GetNext(pos))->Swap(pView, pWork, pBack);
  // Every object shows its area first; only then does the whole list erase itself from the work
  // page.
  Erase(pWork, pBack);
}

void CDynamicMgr::SwapSafe(CViewPage* pView, CPage* pWork, CVirtPage* pBack) {
  POSITION pos = m_List.GetHeadPosition();
  while (pos) static_cast<CDynamic*>(m_List.GetNext(pos))->SwapSafe(pView, pWork, pBack);
  Erase(pWork, pBack);
}

void CDynamicMgr::ClearEraseInfo() {
  POSITION pos = m_List.GetHeadPosition();
  while (pos) static_cast<CDynamic*>(m_List.GetNext(pos))->ClearEraseInfo();
}

// ---------------------------------------------------------------------------
// Hits

BOOL CDynamicMgr::IntersectRect(const CTrovRect& a, const CTrovRect& b) {
  // Edges count as inside: rectangles that only touch, with a.right equal to b.left, intersect.
  return a.right >= b.left && b.right >= a.left && a.bottom >= b.top && b.bottom >= a.top;
}

BOOL CDynamicMgr::IsHit(CDynamic* pA, CDynamic* pB) {
  // pA's hit rectangle is tested against pB's attack rectangle, each moved to its own object's
  // position.
  if (!pA || !pB || pA->GetHitRect().IsAbsent() || pB->GetAttackRect().IsAbsent()) return 0;
  CTrovRect a, b;
  pA->PositionRect(pA->GetHitRect(), a);
  pB->PositionRect(pB->GetAttackRect(), b);
  return IntersectRect(a, b);
}

void CDynamicMgr::DetectHit(CDynamic* pA, CDynamic* pB) {
  if (!pA || !pB) return;
  // An object in world coordinates is never tested against one that is not.
  if (pA->IsFlagSet(DYN_WORLDCOORDS) != pB->IsFlagSet(DYN_WORLDCOORDS)) return;
  if (!pA->IsFlagSet(DYN_CANNOTBEHIT) && !pB->IsFlagSet(DYN_NEVERHITS)) {
    // First A is the one that can be hit. Example: A's hit-type flags 0x2 and B's hit type 0x2
    // give a nonzero h. With an intersection, B's attack logic runs before A's hit handling. The
    // second block repeats this with the roles swapped.
    const DWORD h = pA->GetHitTypeFlags() & pB->GetHitType();
    const DWORD k = pB->GetAttackTypeFlags() & pA->GetHitType();
    if ((h || k) && IsHit(pA, pB)) {
      if (k) pB->DoAttack(pA);
      if (h) pA->DoHit(pB);
    }
  }
  if (!pB->IsFlagSet(DYN_CANNOTBEHIT) && !pA->IsFlagSet(DYN_NEVERHITS)) {
    const DWORD h = pB->GetHitTypeFlags() & pA->GetHitType();
    const DWORD k = pA->GetAttackTypeFlags() & pB->GetHitType();
    if ((h || k) && IsHit(pB, pA)) {
      if (k) pA->DoAttack(pB);
      if (h) pB->DoHit(pA);
    }
  }
}

void CDynamicMgr::DetectHits() {
  POSITION posA = m_List.GetHeadPosition();
  while (posA) {
    CDynamic* pA = static_cast<CDynamic*>(m_List.GetNext(posA));
    if (pA->IsFlagSet(DYN_NOHITTEST)) continue;
    // B starts at the node after A, so each pair is tested once and never an object against
    // itself; DetectHit covers both directions.
    POSITION posB = posA;
    while (posB) {
      CDynamic* pB = static_cast<CDynamic*>(m_List.GetNext(posB));
      if (!pB->IsFlagSet(DYN_NOHITTEST)) DetectHit(pA, pB);
    }
  }
}

// ---------------------------------------------------------------------------
// Debugging

CVirtPage* CDynamicMgr::GetDebugPage() const {
  if (!m_pTrov || !m_pTrov->GetPageMgr()) return nullptr;
  CPage* pWork = m_pTrov->GetPageMgr()->GetWorkPage();
  // Only a work page of type 3 is drawn on, because it is cast to CVirtPage.
  return pWork && pWork->GetType() == 3 ? static_cast<CVirtPage*>(pWork) : nullptr;
}

void CDynamicMgr::DebugPoint(CDynamic* pObj, int& x, int& y) const {
  x = pObj->GetX();
  y = pObj->GetY();
  // Positions are moved from world coordinates into the local frame of the page.
  if (m_pTrov && m_pTrov->GetWorldMgr()) m_pTrov->GetWorldMgr()->WorldToLocal(&x, &y);
}

void CDynamicMgr::DrawDebugRects() {
  CVirtPage* pPage = GetDebugPage();
  if (!pPage) return;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    // An object with an absent position has nothing to mark.
    if (pObj->GetX() == TROV_ABSENT) continue;
    int x, y;
    DebugPoint(pObj, x, y);
    const struct {
      DWORD dwFlag;
      const CTrovRect* pRect;
    } rects[] = {{DYNMGR_DEBUG_HITRECTS, &pObj->GetHitRect()},
                 {DYNMGR_DEBUG_ATTACKRECTS, &pObj->GetAttackRect()},
                 {DYNMGR_DEBUG_BUMPRECTS, &pObj->GetBumpRect()}};
    for (const auto& r : rects) {
      if (!IsFlagSet(r.dwFlag) || r.pRect->IsAbsent()) continue;
      RECT rect = {r.pRect->left + x, r.pRect->top + y, r.pRect->right + x, r.pRect->bottom + y};
      pPage->DrawRect(&rect, 255);
    }
    if (IsFlagSet(DYNMGR_DEBUG_CROSSHAIRS)) pPage->DrawCrossHair(x, y);
  }
}

void CDynamicMgr::DrawDebugZs() {
  CVirtPage* pPage = GetDebugPage();
  if (!pPage || !IsFlagSet(DYNMGR_DEBUG_ZS)) return;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    if (pObj->GetX() == TROV_ABSENT) continue;
    int x, y;
    DebugPoint(pObj, x, y);
    // The value box is 64 by 16 pixels, centred on the object.
    RECT box = {x - 32, y - 8, x + 32, y + 8};
    pPage->DrawValue(&box, pObj->GetZ());
  }
}

int CDynamicMgr::ValidateDynamicZs() {
  // Reports nothing: a debugger's breakpoint goes on the out-of-order case.
  POSITION pos = m_List.GetHeadPosition();
  bool bHave = false;
  int nLast = 0;
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    // Objects awaiting a resort are skipped because their place in the list is still pending. The
    // function returns 1 in every case.
    if (pObj->IsFlagSet(DYN_RESORT)) continue;
    if (bHave && pObj->GetZ() < nLast) break;
    nLast = pObj->GetZ();
    bHave = true;
  }
  return 1;
}

long CDynamicMgr::CalcListCRC() {
  long nSum = 0;
  long nIndex = 0;
  POSITION pos = m_List.GetHeadPosition();
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(m_List.GetNext(pos));
    // Each term is weighted by the object's list index, so the head adds nothing. Example: two
    // objects whose ID, x, y and z add up to 10 and 20 give 0 * 10 + 1 * 20 = 20.
    nSum += nIndex * long(pObj->GetID() + pObj->GetX() + pObj->GetY() + pObj->GetZ());
    nIndex++;
  }
  return nSum;
}
