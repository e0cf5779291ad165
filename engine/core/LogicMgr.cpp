/*
 * Owns every registered template. AddLogic files new ones by name, GetLogic looks them up,
 * GetLogicName maps back by function, and Term deletes both the live and the replaced templates.
 */
#include "engine/core/LogicMgr.h"

CLogicMgr::CLogicMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags) : CTrovObj(pTrov, dwID, dwFlags), m_Map(10) {}

CLogicMgr::~CLogicMgr() { Term(); }

void CLogicMgr::Term() {
  POSITION pos = m_Map.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_Map.GetNextAssoc(pos, sKey, pObj);
    delete static_cast<CLogic*>(pObj);
  }
  m_Map.RemoveAll();
  while (!m_Replaced.IsEmpty()) delete static_cast<CLogic*>(m_Replaced.RemoveHead());
  CTrovObj::Term();
}

CLogic* CLogicMgr::AddLogic(LOGICFUNC pFunc, const char* pName, DWORD dwFlags) {
  if (!pName) return nullptr;
  // The ID is the count of names before the call; registering a known name again does not add to
  // that count.
  CLogic* pLogic = new CLogic(m_pTrov, DWORD(m_Map.GetCount()), 0);
  if (!pLogic->Init(pFunc, dwFlags)) {
    delete pLogic;
    return nullptr;
  }
  CObject* pOld = nullptr;
  if (m_Map.Lookup(pName, pOld) && pOld) m_Replaced.AddTail(pOld);
  m_Map.SetAt(pName, pLogic);
  return pLogic;
}

CLogic* CLogicMgr::GetLogic(const char* pName) const {
  if (!pName) return nullptr;
  CObject* pObj = nullptr;
  if (!m_Map.Lookup(pName, pObj)) return nullptr;
  return static_cast<CLogic*>(pObj);
}

CString CLogicMgr::GetLogicName(const CLogic* pLogic) const {
  if (!pLogic || !pLogic->GetFunction()) return CString();
  POSITION pos = m_Map.GetStartPosition();
  while (pos) {
    CString sKey;
    CObject* pObj = nullptr;
    m_Map.GetNextAssoc(pos, sKey, pObj);
    // Templates that share one function all match here, so which name comes back depends on map
    // order.
    if (pObj && static_cast<CLogic*>(pObj)->GetFunction() == pLogic->GetFunction()) return sKey;
  }
  return CString();
}
