// Things: the points the world's grids hold. CThingBase is a list item that
// knows the sector list holding it; CThingPoint adds a point; CTrovThing
// adds the dynamic object it stands for. Every CDynamic embeds one; the
// grids link them but never own them.
#pragma once

#include "engine/shared/BaseList.h"
#include "platform/Geometry.h"

class CDynamic;
class CThingList;

class CThingBase : public CBaseListItem {
 public:
  CThingBase() : m_pList(nullptr) {
    m_pNext = nullptr;
    m_pPrev = nullptr;
    m_pData = nullptr;
  }
  CThingBase* Next() const { return static_cast<CThingBase*>(m_pNext); }
  CThingList* GetList() const { return m_pList; }
  void SetList(CThingList* pList) { m_pList = pList; }

 protected:
  CThingList* m_pList;
};

class CThingPoint : public CThingBase {
 public:
  CThingPoint() {
    m_ptPos.x = 0;
    m_ptPos.y = 0;
  }
  POINT& GetPoint() { return m_ptPos; }
  int GetX() const { return m_ptPos.x; }
  int GetY() const { return m_ptPos.y; }
  void SetPoint(int x, int y) {
    m_ptPos.x = x;
    m_ptPos.y = y;
  }

 protected:
  POINT m_ptPos;
};

class CTrovThing : public CThingPoint {
 public:
  CTrovThing() : m_pObject(nullptr) {}
  void Link(CDynamic* pObject, int x, int y) {
    m_pObject = pObject;
    SetPoint(x, y);
  }
  CDynamic* GetObject() const { return m_pObject; }
  CDynamic* GetDynamic() const { return m_pObject; }
  void SetDynamic(CDynamic* pObject) { m_pObject = pObject; }

 protected:
  CDynamic* m_pObject;
};
