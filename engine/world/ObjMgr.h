// CSuperObjMgr: a plane's placed objects while they are away from the view:
// three grids (normal, big and small objects), each with its own sector size
// and activation distance, and the rules that move objects between the
// grids and the dynamic-object list.
#pragma once

#include "engine/world/ThingMgr.h"

class CDynamic;
class CDynamicMgr;

class CSuperObjMgr : public CObject {
 public:
  CSuperObjMgr();
  virtual ~CSuperObjMgr();

  BOOL Init(CDynamicMgr* pDynamicMgr, tagRECT rect, tagSIZE normalSector, tagSIZE bigSector, tagSIZE smallSector,
            tagSIZE normalActivation, tagSIZE bigActivation, tagSIZE smallActivation);
  void Term();
  void Reset();
  void SetNormalActivationDimensions(const tagSIZE* pSize);
  void SetBigActivationDimensions(const tagSIZE* pSize);
  void SetSmallActivationDimensions(const tagSIZE* pSize);

  // The object enters the grid of its size class, inactive, and the dynamic
  // manager's world map.
  BOOL AddObject(CDynamic* pObj);
  int ActivateObjects(int cx, int cy);
  int DeactivateObjects(int cx, int cy);
  int ActivateAlwaysObjects();
  int ActivateAllObjects();
  int ProcessObjects(void (*pFunc)(CDynamic*));
  CDynamic* GetFirstDynamic();
  CDynamic* GetNextDynamic();
  int RemoveObjects();

  CObjMgr* GetNormalGrid() const { return m_pNormal; }
  CObjMgr* GetBigGrid() const { return m_pBig; }
  CObjMgr* GetSmallGrid() const { return m_pSmall; }
  // The grid of the object's size class (flag 0x800000 big, else 0x1000000
  // small, else normal).
  CObjMgr* GetGridFor(CDynamic* pObj) const;
  int GetLastCenterX() const { return m_nLastX; }
  int GetLastCenterY() const { return m_nLastY; }

 protected:
  // The activation rectangle of a size class around the centre.
  tagRECT GetActivationRect(CDynamic* pObj, int cx, int cy) const;
  int ActivateMatching(BOOL bAll);

  CDynamicMgr* m_pDynamicMgr;
  CObjMgr* m_pNormal;
  CObjMgr* m_pBig;
  CObjMgr* m_pSmall;
  tagRECT m_NormalRect, m_SmallRect, m_BigRect;
  tagSIZE m_NormalHalf, m_BigHalf, m_SmallHalf;
  tagRECT m_WorldRect;
  int m_nLastX, m_nLastY;
  CThingIterator m_Iterator;
  int m_nIterGrid;
};
