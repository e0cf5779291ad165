// The world's thing grids: CThingMgr is a uniform grid of sectors over a
// rectangle, each sector a list of point things; CThingIterator walks the
// things inside a rectangle; CObjMgr is the grid whose taken things become
// active dynamic objects.
#pragma once

#include "engine/shared/BaseList.h"
#include "engine/world/TrovThing.h"
#include "platform/Geometry.h"
#include "platform/WinTypes.h"

class CDynamicMgr;
class CThingMgr;

class CThingList {
 public:
  CThingBase* GetFirst() const { return static_cast<CThingBase*>(m_List.GetFirst()); }
  // The grid whose sector holds the list (its count goes with the things).
  CThingMgr* GetOwner() const { return m_pOwner; }
  void SetOwner(CThingMgr* pOwner) { m_pOwner = pOwner; }
  void Insert(CThingBase* pThing) {
    m_List.InsertFirst(pThing);
    pThing->SetList(this);
  }
  void Delete(CThingBase* pThing) {
    m_List.Delete(pThing);
    pThing->SetList(nullptr);
  }

 protected:
  CBaseList m_List;
  CThingMgr* m_pOwner = nullptr;
};

class CThingSector {
 public:
  CThingList m_List;
};

class CThingMgr : public CObject {
 public:
  CThingMgr();
  virtual ~CThingMgr();

  // Called for every thing GetThings takes.
  virtual void TakeThing(CThingPoint* pThing) = 0;

  BOOL Init(tagRECT rect, tagSIZE sector);
  BOOL Init(tagRECT rect);
  void Term();
  BOOL Insert(CThingPoint* pThing);
  void Delete(CThingBase* pThing);
  int RemoveAll();
  static BOOL ThingInRect(CThingPoint* pThing, const tagRECT& rect);
  int GetThings(tagRECT rect, int bTakeOut);

  int GetXSector(int x) const { return (x - m_rect.left) >> m_nXShift; }
  int GetYSector(int y) const { return (y - m_rect.top) >> m_nYShift; }
  static void swap(LONG& a, LONG& b) {
    const LONG t = a;
    a = b;
    b = t;
  }
  static double log2(double v);

  BOOL IsInitialized() const { return m_bInit; }
  int GetCount() const { return m_nCount; }
  int GetSectorsAcross() const { return m_nAcross; }
  int GetSectorsDown() const { return m_nDown; }
  int GetSectorWidth() const { return m_nSectorWidth; }
  int GetSectorHeight() const { return m_nSectorHeight; }
  const tagRECT& GetRect() const { return m_rect; }
  CThingSector* GetSector(int nIndex) const { return m_pSectors + nIndex; }
  // Takes the thing out of its list (the count goes down by one).
  void Unlink(CThingBase* pThing);
  // Takes the thing out of whatever grid holds it; nothing when none does.
  static void Leave(CThingBase* pThing);

 protected:
  BOOL m_bInit;
  int m_nCount;
  int m_nAcross;
  int m_nDown;
  int m_nXShift;
  int m_nYShift;
  int m_nTotal;
  int m_nWidth;
  int m_nHeight;
  tagRECT m_rect;
  int m_nSectorWidth;
  int m_nSectorHeight;
  CThingSector* m_pSectors;
};

class CThingIterator : public CObject {
 public:
  CThingIterator();
  CThingPoint* First(CThingMgr* pGrid, tagRECT rect, int bTakeOut);
  CThingPoint* First(CThingMgr* pGrid, int bTakeOut);
  CThingPoint* Next();

 protected:
  // The next thing inside the rectangle from m_pNext on, moving through the
  // sectors; null at the end.
  CThingPoint* Advance();

  CThingMgr* m_pGrid;
  CThingPoint* m_pCur;
  CThingBase* m_pNext;
  tagRECT m_rect;
  int m_nFirstCol, m_nFirstRow, m_nLastCol, m_nLastRow;
  int m_nSector;
  int m_nCol, m_nRow;
  int m_nRowStart;
  int m_bTakeOut;
};

class CObjMgr : public CThingMgr {
 public:
  explicit CObjMgr(CDynamicMgr* pDynamicMgr) : m_pDynamicMgr(pDynamicMgr) {}
  // Inserts the thing's object into the dynamic-object list and both maps.
  void TakeThing(CThingPoint* pThing) override;

 protected:
  CDynamicMgr* m_pDynamicMgr;
};
