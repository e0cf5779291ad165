// CPlane: one tiled plane of a loaded world. Only what the world manager
// core needs is here; planes are built by world loading.
#pragma once

#include "engine/core/TrovObj.h"
#include "engine/world/TrovRect.h"

class CPlane : public CTrovObj {
 public:
  CPlane(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags) {}
  ~CPlane() override {}
  int GetType() override { return 26; }

  virtual void SetViewRect(const tagRECT* pRect) {
    if (pRect) m_ViewRect = CTrovRect(*pRect);
  }
  const CTrovRect& GetViewRect() const { return m_ViewRect; }
  // World coordinates to page coordinates (the plane's scroll position).
  virtual void WorldToLocal(int*, int*) {}
  virtual int DeactivateObjects() { return 0; }
  virtual void UpdateSizes() {}
  // Removes the objects the plane's object managers hold.
  virtual void RemoveObjects() {}

 protected:
  CTrovRect m_ViewRect;
};
