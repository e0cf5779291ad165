/*
 * Keeps point things in a uniform grid of sectors over a rectangle, and each sector holds a linked
 * list of the things whose point falls in it. Init sizes the sectors to powers of two and
 * allocates the grid, Insert files a thing by its point, and GetThings or CThingIterator visit the
 * sectors covering a clamped rectangle, filtering by exact point containment and optionally
 * unlinking what they return. m_nCount follows links made and broken through the manager. Each
 * sector list names the manager as its owner, so Leave can route removals through it. Things are
 * never freed here; Term only unlinks them before freeing the sectors.
 */
#include "engine/world/ThingMgr.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/core/Dynamic.h"
#include "engine/core/DynamicMgr.h"

CThingMgr::CThingMgr()
    : m_bInit(0),
      m_nCount(0),
      m_nAcross(0),
      m_nDown(0),
      m_nXShift(0),
      m_nYShift(0),
      m_nTotal(0),
      m_nWidth(0),
      m_nHeight(0),
      m_rect{0, 0, 0, 0},
      m_nSectorWidth(1),
      m_nSectorHeight(1),
      m_pSectors(nullptr) {}

CThingMgr::~CThingMgr() { Term(); }

// Natural logarithms divided by ln 2 give the base-2 logarithm.
double CThingMgr::log2(double v) { return std::log(v) / std::log(2.0); }

// The shift of the largest power of two not above the side (sides below 1
// count as 1).
static int SectorShift(LONG nSide) {
  if (nSide < 1) nSide = 1;
  // Example: a side of 100 gives about 6.64, so the shift is 6 and the sector is 64 wide. The
  // result is capped at 30 to keep the shifted value in range.
  int nShift = int(CThingMgr::log2(double(nSide)));
  if (nShift < 0) nShift = 0;
  if (nShift > 30) nShift = 30;
  // The division in double precision may land a hair below an exact power.
  while (nShift < 30 && (LONG(1) << (nShift + 1)) <= nSide) nShift++;
  while (nShift > 0 && (LONG(1) << nShift) > nSide) nShift--;
  return nShift;
}

BOOL CThingMgr::Init(tagRECT rect, tagSIZE sector) {
  // Any earlier grid is released first, so after a failed return the manager is uninitialized.
  Term();
  m_nCount = 0;
  // Reversed corners are swapped so that width and height are never negative.
  if (rect.left > rect.right) swap(rect.left, rect.right);
  if (rect.top > rect.bottom) swap(rect.top, rect.bottom);
  m_rect = rect;
  m_nWidth = int(int64_t(rect.right) - rect.left);
  m_nHeight = int(int64_t(rect.bottom) - rect.top);
  m_nXShift = SectorShift(sector.cx);
  m_nYShift = SectorShift(sector.cy);
  m_nSectorWidth = 1 << m_nXShift;
  m_nSectorHeight = 1 << m_nYShift;
  // The extra sector covers the right and bottom edges, which count as inside. Example: width 640
  // with 64-wide sectors gives 11 columns.
  m_nAcross = m_nWidth / m_nSectorWidth + 1;
  m_nDown = m_nHeight / m_nSectorHeight + 1;
  const int64_t nTotal = int64_t(m_nAcross) * m_nDown;
  // An empty product is refused, and so is a grid of more than 2^26 sectors.
  if (nTotal <= 0 || nTotal > (int64_t(1) << 26)) return 0;
  m_nTotal = int(nTotal);
  m_pSectors = new (std::nothrow) CThingSector[m_nTotal];
  if (!m_pSectors) return 0;
  // The owner links let Leave find this manager from a thing's list.
  for (int i = 0; i < m_nTotal; i++) m_pSectors[i].m_List.SetOwner(this);
  m_bInit = 1;
  return 1;
}

BOOL CThingMgr::Init(tagRECT rect) {
  tagSIZE sector;
  // Sectors default to a tenth of each extent. Example: 640 by 480 gives 64 by 48, which
  // SectorShift rounds down to 64 by 32.
  sector.cx = LONG(std::llabs(int64_t(rect.right) - rect.left) / 10);
  sector.cy = LONG(std::llabs(int64_t(rect.bottom) - rect.top) / 10);
  return Init(rect, sector);
}

void CThingMgr::Term() {
  if (m_pSectors) {
    // The things are not the grid's: only their links are dropped.
    RemoveAll();
    delete[] m_pSectors;
    m_pSectors = nullptr;
  }
  m_bInit = 0;
}

BOOL CThingMgr::Insert(CThingPoint* pThing) {
  if (!m_bInit || !pThing) return 0;
  const tagRECT& r = m_rect;
  if (!ThingInRect(pThing, r)) return 0;
  // A thing already in a list is unlinked first, so it is never in two lists at once.
  if (pThing->GetList()) Delete(pThing);
  // Sectors are stored row by row, m_nAcross to a row.
  const int nIndex = GetYSector(pThing->GetY()) * m_nAcross + GetXSector(pThing->GetX());
  m_pSectors[nIndex].m_List.Insert(pThing);
  m_nCount++;
  return 1;
}

void CThingMgr::Unlink(CThingBase* pThing) {
  // Only linked things are counted down, so unlinking the same thing twice does not skew m_nCount.
  if (!pThing || !pThing->GetList()) return;
  pThing->GetList()->Delete(pThing);
  m_nCount--;
}

void CThingMgr::Delete(CThingBase* pThing) { Unlink(pThing); }

// Serves a thing whose list may belong to any manager or to none. An owned list goes through its
// owner's Unlink so that the owner's count stays right.
void CThingMgr::Leave(CThingBase* pThing) {
  CThingList* pList = pThing ? pThing->GetList() : nullptr;
  if (!pList) return;
  if (pList->GetOwner())
    pList->GetOwner()->Unlink(pThing);
  else
    pList->Delete(pThing);
}

int CThingMgr::RemoveAll() {
  int nRemoved = 0;
  for (int i = 0; m_pSectors && i < m_nTotal; i++) {
    CThingList& list = m_pSectors[i].m_List;
    // Removes things from the head until the list is empty; the things themselves are left alone.
    while (CThingBase* pThing = list.GetFirst()) {
      list.Delete(pThing);
      nRemoved++;
    }
  }
  m_nCount = 0;
  return nRemoved;
}

BOOL CThingMgr::ThingInRect(CThingPoint* pThing, const tagRECT& rect) {
  return pThing && pThing->GetX() >= rect.left && pThing->GetX() <= rect.right && pThing->GetY() >= rect.top &&
         pThing->GetY() <= rect.bottom;
}

// Clamps the rectangle to the grid's; 0 when it lies wholly outside.
static BOOL ClampToGrid(tagRECT& rect, const tagRECT& grid) {
  if (rect.left > grid.right || rect.right < grid.left || rect.top > grid.bottom || rect.bottom < grid.top) return 0;
  if (rect.left < grid.left) rect.left = grid.left;
  if (rect.top < grid.top) rect.top = grid.top;
  if (rect.right > grid.right) rect.right = grid.right;
  if (rect.bottom > grid.bottom) rect.bottom = grid.bottom;
  return 1;
}

int CThingMgr::GetThings(tagRECT rect, int bTakeOut) {
  // Returns 0 for a rectangle wholly outside the grid. Otherwise the rectangle is clamped so the
  // sector range stays inside the array.
  if (!m_bInit || !ClampToGrid(rect, m_rect)) return 0;
  int nTaken = 0;
  const int nLastRow = GetYSector(rect.bottom);
  const int nLastCol = GetXSector(rect.right);
  for (int nRow = GetYSector(rect.top); nRow <= nLastRow; nRow++) {
    for (int nCol = GetXSector(rect.left); nCol <= nLastCol; nCol++) {
      CThingBase* pThing = m_pSectors[nRow * m_nAcross + nCol].m_List.GetFirst();
      while (pThing) {
        // The next link is saved before an unlink can cut the chain.
        CThingBase* pNext = pThing->Next();
        CThingPoint* pPoint = static_cast<CThingPoint*>(pThing);
        // Sectors are coarse, so each thing is tested against the exact rectangle, edges included.
        if (ThingInRect(pPoint, rect)) {
          if (bTakeOut) Unlink(pThing);
          TakeThing(pPoint);
          nTaken++;
        }
        pThing = pNext;
      }
    }
  }
  return nTaken;
}

// ---------------------------------------------------------------------------

CThingIterator::CThingIterator()
    : m_pGrid(nullptr),
      m_pCur(nullptr),
      m_pNext(nullptr),
      m_rect{0, 0, 0, 0},
      m_nFirstCol(0),
      m_nFirstRow(0),
      m_nLastCol(-1),
      m_nLastRow(-1),
      m_nSector(0),
      m_nCol(0),
      m_nRow(0),
      m_nRowStart(0),
      m_bTakeOut(0) {}

CThingPoint* CThingIterator::First(CThingMgr* pGrid, tagRECT rect, int bTakeOut) {
  // Cleared first, so that a failed First leaves Next answering null.
  m_pGrid = nullptr;
  m_pCur = nullptr;
  m_pNext = nullptr;
  if (!pGrid || !pGrid->IsInitialized() || !ClampToGrid(rect, pGrid->GetRect())) return nullptr;
  m_pGrid = pGrid;
  m_rect = rect;
  m_bTakeOut = bTakeOut;
  m_nFirstCol = pGrid->GetXSector(rect.left);
  m_nFirstRow = pGrid->GetYSector(rect.top);
  m_nLastCol = pGrid->GetXSector(rect.right);
  m_nLastRow = pGrid->GetYSector(rect.bottom);
  m_nCol = m_nFirstCol;
  m_nRow = m_nFirstRow;
  m_nRowStart = m_nRow * pGrid->GetSectorsAcross();
  m_nSector = m_nRowStart + m_nCol;
  // Advance starts from the first sector's head and skips empty sectors.
  m_pNext = pGrid->GetSector(m_nSector)->m_List.GetFirst();
  return Advance();
}

CThingPoint* CThingIterator::First(CThingMgr* pGrid, int bTakeOut) {
  if (!pGrid) return nullptr;
  return First(pGrid, pGrid->GetRect(), bTakeOut);
}

CThingPoint* CThingIterator::Next() { return m_pGrid ? Advance() : nullptr; }

CThingPoint* CThingIterator::Advance() {
  for (;;) {
    while (m_pNext) {
      CThingPoint* pThing = static_cast<CThingPoint*>(m_pNext);
      // The next link is saved before the current thing may be unlinked.
      m_pNext = m_pNext->Next();
      if (!CThingMgr::ThingInRect(pThing, m_rect)) continue;
      if (m_bTakeOut) m_pGrid->Unlink(pThing);
      m_pCur = pThing;
      return pThing;
    }
    // Sectors are visited row by row within the clamped column range. After the last one the
    // iterator clears m_pGrid, so later Next calls answer null.
    if (++m_nCol > m_nLastCol) {
      m_nCol = m_nFirstCol;
      if (++m_nRow > m_nLastRow) {
        m_pCur = nullptr;
        m_pGrid = nullptr;
        return nullptr;
      }
      m_nRowStart = m_nRow * m_pGrid->GetSectorsAcross();
    }
    m_nSector = m_nRowStart + m_nCol;
    m_pNext = m_pGrid->GetSector(m_nSector)->m_List.GetFirst();
  }
}

// ---------------------------------------------------------------------------

void CObjMgr::TakeThing(CThingPoint* pThing) {
  // Relies on each thing handed here being a CTrovThing. Its dynamic object goes to the dynamic
  // manager when both exist.
  CDynamic* pObj = static_cast<CTrovThing*>(pThing)->GetDynamic();
  if (m_pDynamicMgr && pObj) m_pDynamicMgr->Insert(pObj, 1);
}
