// CFixedMgr: the queue of fixed objects (tiles, pixels) drawn into the pages.
// Skeleton: the root creates, starts and draws it; the full fixed-object
// manager comes later.
#pragma once

#include "engine/core/TrovObj.h"

class CPage;
class CVirtPage;

class CFixedMgr : public CTrovObj {
 public:
  CFixedMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CFixedMgr() override;

  int GetType() override { return 17; }
  virtual void Draw(CPage* pWork, CVirtPage* pBack);
  void RemoveAll() {}
};
