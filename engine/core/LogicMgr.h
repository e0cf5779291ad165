// CLogicMgr: the registry of named logic templates. Objects are created with
// the name of their template; names are compared exactly.
#pragma once

#include "engine/core/Logic.h"
#include "platform/mfc/Maps.h"
#include "platform/mfc/MFCString.h"
#include "platform/mfc/PtrList.h"

class CLogicMgr : public CTrovObj {
 public:
  CLogicMgr(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CLogicMgr() override;

  using CTrovObj::Init;
  void Term() override;
  int GetType() override { return 19; }
  // Registers the function under the name (a name registered again now maps
  // to the new template); null for a null function or name.
  virtual CLogic* AddLogic(LOGICFUNC pFunc, const char* pName, DWORD dwFlags);

  CLogic* GetLogic(const char* pName) const;
  // The name of the first template, in map order, with the logic's function;
  // empty when none.
  CString GetLogicName(const CLogic* pLogic) const;
  int GetNumLogics() const { return m_Map.GetCount(); }

 protected:
  CMapStringToOb m_Map;
  // Templates replaced by a second registration of their name: callers may
  // still hold them, so they live until Term.
  CObList m_Replaced;
};
