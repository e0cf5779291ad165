// The resource interface answered from the layered archives of a CRezMgr.
// A name whose last part holds '*' or '?' is matched against every item of
// the named folder as "NAME.TYPE", ignoring case, whatever its type.
#pragma once

#include "lib/rez/ZepRez.h"

class CRezMgr;

class CZepRezWrapRezMgr : public CZepRez {
 public:
  CZepRezWrapRezMgr() : m_pRezMgr(nullptr) {}
  explicit CZepRezWrapRezMgr(CRezMgr* mgr) : m_pRezMgr(mgr) {}

  int Init(CRezMgr* mgr) {
    m_pRezMgr = mgr;
    return 1;
  }
  CRezMgr* GetRezMgr() const { return m_pRezMgr; }

  int Get(const char* name, BYTE** data, int* length, char** foundName, int* foundNameSize) override;

 private:
  CRezMgr* m_pRezMgr;
};
