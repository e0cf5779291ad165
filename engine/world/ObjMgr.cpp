/*
 * Keeps inactive world objects in three spatial grids (normal, big, small), chosen by each
 * object's group flags. Objects move between these grids and the dynamic manager's active list as
 * a centre point moves. Init builds all three grids over one world rectangle, each with its own
 * sector size, and sets each group's activation size. ActivateObjects queries the grids around a
 * new centre, and DeactivateObjects walks the active list and parks objects outside their
 * activation rectangle back into a grid. m_nIterGrid and m_Iterator form one shared cursor that
 * GetFirstDynamic must start before GetNextDynamic continues it.
 */
#include "engine/world/ObjMgr.h"

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"

CSuperObjMgr::CSuperObjMgr()
    : m_pDynamicMgr(nullptr),
      m_pNormal(nullptr),
      m_pBig(nullptr),
      m_pSmall(nullptr),
      m_NormalRect{0, 0, 0, 0},
      m_SmallRect{0, 0, 0, 0},
      m_BigRect{0, 0, 0, 0},
      m_NormalHalf{0, 0},
      m_BigHalf{0, 0},
      m_SmallHalf{0, 0},
      m_WorldRect{0, 0, 0, 0},
      m_nLastX(-22222),
      m_nLastY(-22222),
      m_nIterGrid(-1) {}

CSuperObjMgr::~CSuperObjMgr() { Term(); }

BOOL CSuperObjMgr::Init(CDynamicMgr* pDynamicMgr, tagRECT rect, tagSIZE normalSector, tagSIZE bigSector,
                        tagSIZE smallSector, tagSIZE normalActivation, tagSIZE bigActivation,
                        tagSIZE smallActivation) {
  // Calling Term first means a repeated Init frees the previous grids.
  Term();
  if (!pDynamicMgr) return 0;
  m_pNormal = new CObjMgr(pDynamicMgr);
  m_pBig = new CObjMgr(pDynamicMgr);
  m_pSmall = new CObjMgr(pDynamicMgr);
  // If any grid fails, all three are freed and m_pDynamicMgr stays null, so every method that
  // tests it returns 0.
  if (!m_pNormal->Init(rect, normalSector) || !m_pBig->Init(rect, bigSector) || !m_pSmall->Init(rect, smallSector)) {
    Term();
    return 0;
  }
  SetNormalActivationDimensions(&normalActivation);
  SetBigActivationDimensions(&bigActivation);
  SetSmallActivationDimensions(&smallActivation);
  // m_pDynamicMgr is set only after every step has succeeded, because the other methods use it as
  // the initialised test.
  m_pDynamicMgr = pDynamicMgr;
  m_WorldRect = rect;
  Reset();
  return 1;
}

void CSuperObjMgr::Term() {
  delete m_pNormal;
  delete m_pBig;
  delete m_pSmall;
  m_pNormal = m_pBig = m_pSmall = nullptr;
  m_pDynamicMgr = nullptr;
  m_nIterGrid = -1;
}

void CSuperObjMgr::Reset() {
  // The sentinel makes the next ActivateObjects run even at a centre it has seen before.
  m_nLastX = -22222;
  m_nLastY = -22222;
}

static void SetActivation(const tagSIZE* pSize, tagRECT& rect, tagSIZE& half) {
  if (!pSize) return;
  // Example: a size of 640x480 gives rect {0,0,639,479} and half {320,240}, so the activation rect
  // around cx spans cx-320..cx+320.
  rect = {0, 0, pSize->cx - 1, pSize->cy - 1};
  half = {pSize->cx / 2, pSize->cy / 2};
}

void CSuperObjMgr::SetNormalActivationDimensions(const tagSIZE* pSize) {
  SetActivation(pSize, m_NormalRect, m_NormalHalf);
}
void CSuperObjMgr::SetBigActivationDimensions(const tagSIZE* pSize) { SetActivation(pSize, m_BigRect, m_BigHalf); }
void CSuperObjMgr::SetSmallActivationDimensions(const tagSIZE* pSize) {
  SetActivation(pSize, m_SmallRect, m_SmallHalf);
}

CObjMgr* CSuperObjMgr::GetGridFor(CDynamic* pObj) const {
  // DYN_GROUP1 is tested first, so an object with both group flags goes to the big grid.
  if (pObj->IsFlagSet(DYN_GROUP1)) return m_pBig;
  if (pObj->IsFlagSet(DYN_GROUP2)) return m_pSmall;
  return m_pNormal;
}

tagRECT CSuperObjMgr::GetActivationRect(CDynamic* pObj, int cx, int cy) const {
  const tagSIZE& half = pObj->IsFlagSet(DYN_GROUP1) ? m_BigHalf : pObj->IsFlagSet(DYN_GROUP2) ? m_SmallHalf : m_NormalHalf;
  return tagRECT{cx - half.cx, cy - half.cy, cx + half.cx, cy + half.cy};
}

BOOL CSuperObjMgr::AddObject(CDynamic* pObj) {
  if (!pObj || !m_pDynamicMgr) return 0;
  if (!GetGridFor(pObj)->Insert(&pObj->GetThingEntry())) return 0;
  m_pDynamicMgr->AddObjectToWorldMap(pObj);
  return 1;
}

int CSuperObjMgr::ActivateObjects(int cx, int cy) {
  if (!m_pDynamicMgr) return 0;
  // A call at the same centre as the last one does nothing and returns 0.
  if (cx == m_nLastX && cy == m_nLastY) return 0;
  m_nLastX = cx;
  m_nLastY = cy;
  int nMoved = 0;
  const struct {
    CObjMgr* pGrid;
    const tagSIZE* pHalf;
  } grids[3] = {{m_pNormal, &m_NormalHalf}, {m_pBig, &m_BigHalf}, {m_pSmall, &m_SmallHalf}};
  for (const auto& g : grids) {
    tagRECT rect = {cx - g.pHalf->cx, cy - g.pHalf->cy, cx + g.pHalf->cx, cy + g.pHalf->cy};
    // Each grid is queried with its own group's half size, and the counts the grids return are
    // summed.
    nMoved += g.pGrid->GetThings(rect, 1);
  }
  return nMoved;
}

static int ClampInt(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

int CSuperObjMgr::DeactivateObjects(int cx, int cy) {
  if (!m_pDynamicMgr) return 0;
  int nHandled = 0;
  CObList& list = m_pDynamicMgr->GetDynamics();
  // Objects flagged DYN_REMOVEOUTSIDE are dropped only when the centre lies more than 320
  // horizontally or 220 vertically beyond the world rect.
  const BOOL bFarOutside = cx < m_WorldRect.left - 320 || cx > m_WorldRect.right + 320 ||
                           cy < m_WorldRect.top - 220 || cy > m_WorldRect.bottom + 220;
  // The walk may run inside an update pass (a logic scrolled the world) and
  // calls logics on its way: objects go through the manager's deferred
  // removal, and its cursor follows nodes that are unlinked meanwhile.
  POSITION pos = list.GetHeadPosition();
  m_pDynamicMgr->AddCursor(&pos);
  while (pos) {
    CDynamic* pObj = static_cast<CDynamic*>(list.GetNext(pos));
    // Flagged for removal: it goes at the end of the pass, never to a grid.
    if (pObj->IsFlagSet(DYN_REMOVE)) continue;
    if (pObj->IsFlagSet(DYN_REMOVEOUTSIDE) && bFarOutside) {
      m_pDynamicMgr->RemoveDeferred(pObj);
      continue;
    }
    // Always-active objects and objects not in world coordinates are never parked.
    if (pObj->IsFlagSet(DYN_ALWAYSACTIVE) || !pObj->IsFlagSet(DYN_WORLDCOORDS)) continue;
    // The grid point is clamped into the world rect, which the grids were built over. The object's
    // own position is not changed.
    const int x = ClampInt(pObj->GetX(), m_WorldRect.left, m_WorldRect.right);
    const int y = ClampInt(pObj->GetY(), m_WorldRect.top, m_WorldRect.bottom);
    pObj->GetThingEntry().SetPoint(x, y);
    const tagRECT rect = GetActivationRect(pObj, cx, cy);
    // The test is inclusive: an object still inside the rect around the centre stays active.
    if (x >= rect.left && x <= rect.right && y >= rect.top && y <= rect.bottom) continue;
    // The count includes objects deleted here as well as those parked in a grid.
    nHandled++;
    if (pObj->IsFlagSet(DYN_DELETEONDEACTIVATE)) {
      m_pDynamicMgr->RemoveDeferred(pObj);
      continue;
    }
    if (pObj->IsFlagSet(DYN_CALLONDEACTIVATE)) pObj->CallLogicState(LOGIC_STATE_DEACTIVATE);
    // The deactivation call may have flagged it for removal.
    if (pObj->IsFlagSet(DYN_REMOVE)) continue;
    // The manager gives the object up first, and then its thing entry joins the grid for its
    // group.
    m_pDynamicMgr->GiveObjectToObjMgr(pObj->GetPos(), pObj);
    GetGridFor(pObj)->Insert(&pObj->GetThingEntry());
  }
  m_pDynamicMgr->DropCursor(&pos);
  return nHandled;
}

int CSuperObjMgr::ActivateMatching(BOOL bAll) {
  if (!m_pDynamicMgr) return 0;
  int nMoved = 0;
  CObjMgr* grids[3] = {m_pNormal, m_pBig, m_pSmall};
  for (CObjMgr* pGrid : grids) {
    CThingIterator it;
    for (CThingPoint* pThing = it.First(pGrid, 0); pThing; pThing = it.Next()) {
      CDynamic* pObj = static_cast<CTrovThing*>(pThing)->GetDynamic();
      if (!pObj) continue;
      const BOOL bAlways = pObj->IsFlagSet(DYN_ALWAYSACTIVE) ||
                           (pObj->GetLogic() && pObj->GetLogic()->IsFlagSet(LOGIC_FLAG_ALWAYSACTIVE));
      // With bAll 0, only objects that are always active, by their own flag or their logic's flag,
      // are moved.
      if (!bAll && !bAlways) continue;
      pGrid->Delete(pThing);
      // The object leaves its grid before the manager takes it, so it is never in both places.
      m_pDynamicMgr->Insert(pObj, 1);
      nMoved++;
    }
  }
  return nMoved;
}

int CSuperObjMgr::ActivateAlwaysObjects() { return ActivateMatching(0); }
int CSuperObjMgr::ActivateAllObjects() { return ActivateMatching(1); }

int CSuperObjMgr::ProcessObjects(void (*pFunc)(CDynamic*)) {
  if (!pFunc) return 0;
  int nCalls = 0;
  for (CDynamic* pObj = GetFirstDynamic(); pObj; pObj = GetNextDynamic()) {
    pFunc(pObj);
    nCalls++;
  }
  return nCalls;
}

CDynamic* CSuperObjMgr::GetFirstDynamic() {
  // -1 makes GetNextDynamic start from the first grid.
  m_nIterGrid = -1;
  return GetNextDynamic();
}

CDynamic* CSuperObjMgr::GetNextDynamic() {
  CObjMgr* grids[3] = {m_pNormal, m_pBig, m_pSmall};
  for (;;) {
    CThingPoint* pThing = nullptr;
    if (m_nIterGrid < 0) {
      m_nIterGrid = 0;
      pThing = grids[0] ? m_Iterator.First(grids[0], 0) : nullptr;
    } else if (m_nIterGrid < 3) {
      pThing = m_Iterator.Next();
    } else {
      return nullptr;
    }
    // Exhausted, empty or null grids are skipped until a thing turns up or all three grids are
    // done.
    while (!pThing) {
      if (++m_nIterGrid >= 3) return nullptr;
      pThing = grids[m_nIterGrid] ? m_Iterator.First(grids[m_nIterGrid], 0) : nullptr;
    }
    // A thing without a dynamic is passed over by looping again.
    if (CDynamic* pObj = static_cast<CTrovThing*>(pThing)->GetDynamic()) return pObj;
  }
}

int CSuperObjMgr::RemoveObjects() {
  // Only this plane's inactive objects go: deleting every inactive object of
  // the world map would free the objects other planes' grids still link.
  int nRemoved = 0;
  CObjMgr* grids[3] = {m_pNormal, m_pBig, m_pSmall};
  for (CObjMgr* pGrid : grids) {
    if (!pGrid) continue;
    CThingIterator it;
    for (CThingPoint* pThing = it.First(pGrid, 1); pThing; pThing = it.Next()) {
      // nRemoved counts every thing visited, not only those discarded.
      nRemoved++;
      CDynamic* pObj = static_cast<CTrovThing*>(pThing)->GetDynamic();
      // Objects whose brand the manager reports active are left alone. Only inactive ones are
      // discarded.
      if (!pObj || !m_pDynamicMgr || m_pDynamicMgr->IsDynamicActive(pObj->GetBrand())) continue;
      m_pDynamicMgr->DiscardInactive(pObj);
    }
  }
  return nRemoved;
}
