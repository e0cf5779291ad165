// CTrovThing: a dynamic object's entry in the world's thing grid: the
// object it stands for and its point. The grid links these through the list
// link; the object only keeps its own.
#pragma once

#include "engine/shared/BaseList.h"
#include "platform/Geometry.h"

class CDynamic;

class CTrovThing : public CBaseListItem {
 public:
  CTrovThing() : m_pObject(nullptr) {
    m_pNext = nullptr;
    m_pPrev = nullptr;
    m_pData = nullptr;
    m_ptPos.x = 0;
    m_ptPos.y = 0;
  }
  void Link(CDynamic* pObject, int x, int y) {
    m_pObject = pObject;
    m_ptPos.x = x;
    m_ptPos.y = y;
  }
  CDynamic* GetObject() const { return m_pObject; }
  POINT& GetPoint() { return m_ptPos; }

 protected:
  CDynamic* m_pObject;
  POINT m_ptPos;
};
