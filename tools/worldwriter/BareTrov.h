// CBareTrov: an engine with only what worlds and engine saves need (the
// dynamic-object, logic and world managers), for tools, tests and fuzz
// targets that have no window.
#pragma once

#include "engine/core/DynamicMgr.h"
#include "engine/core/LogicMgr.h"
#include "engine/core/Trov.h"
#include "engine/world/WorldMgr.h"

class CBareTrov : public CTrov {
 public:
  explicit CBareTrov(int nWidth = 640, int nHeight = 480) {
    m_pDynamicMgr = new CDynamicMgr(this, 0, 0);
    m_pLogicMgr = new CLogicMgr(this, 0, 0);
    m_pWorldMgr = new CWorldMgr(this, 0, 0);
    m_pDynamicMgr->Init();
    m_pLogicMgr->Init();
    m_pWorldMgr->Init(nWidth, nHeight);
    m_bValidFast = 1;
  }
  ~CBareTrov() override { Term(); }
};
