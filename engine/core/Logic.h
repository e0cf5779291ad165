// CLogic: the behaviour of one dynamic object: the function the dynamic
// manager calls once per update pass and the data it keeps between calls
// (state, time and frame delays, eighty words, two user pointers, a linked
// object, optional user data). Templates registered with the logic manager
// are CLogics too; an object's own logic copies a template's function and
// flags.
#pragma once

#include "engine/core/TrovObj.h"

class CArchiver;
class CDynamic;
class CLogic;

typedef int (*LOGICFUNC)(CDynamic*);

// Logic states the engine delivers.
enum {
  LOGIC_STATE_NEW = 0,
  LOGIC_STATE_DEAD = 28,
  LOGIC_STATE_DELETE = 29,
  LOGIC_STATE_DEACTIVATE = 30,
  LOGIC_STATE_PRESAVE = 80,
  LOGIC_STATE_SAVED = 81,
  LOGIC_STATE_LOADED = 82,
  LOGIC_STATE_POSTLOAD = 83
};

// Logic flags (a template's flag word).
enum { LOGIC_FLAG_GROUP1 = 0x1, LOGIC_FLAG_GROUP2 = 0x2, LOGIC_FLAG_ALWAYSACTIVE = 0x4 };

#define LOGIC_NUM_VARS 80

// The application's per-logic user object.
class CUserBase {
 public:
  CUserBase() {}
  virtual ~CUserBase() {}
  virtual int Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra) = 0;
  // A key naming the class in the engine save.
  virtual DWORD GetClassKey() = 0;
};

class CLogic : public CTrovObj {
 public:
  CLogic(CTrov* pTrov, DWORD dwID, DWORD dwFlags);
  ~CLogic() override;

  BOOL IsValid() override { return m_pFunc != nullptr; }
  using CTrovObj::Init;
  void Term() override;
  int GetType() override { return 9; }
  virtual BOOL Init(LOGICFUNC pFunc, DWORD dwFlags);

  LOGICFUNC GetFunction() const { return m_pFunc; }
  DWORD GetState() const { return m_dwState; }
  void SetState(DWORD dwState) { m_dwState = dwState; }
  DWORD GetTimeDelay() const { return m_dwTimeDelay; }
  void SetTimeDelay(DWORD dwMs) { m_dwTimeDelay = dwMs; }
  DWORD GetFrameDelay() const { return m_dwFrameDelay; }
  void SetFrameDelay(DWORD dwPasses) { m_dwFrameDelay = dwPasses; }
  CUserBase* GetUserClass() const { return m_pUserClass; }
  void SetUserClass(CUserBase* pUser) { m_pUserClass = pUser; }
  CDynamic* GetLinkedObject() const { return m_pLinked; }
  void SetLinkedObject(CDynamic* pObj) { m_pLinked = pObj; }
  BYTE* GetUserData() const { return m_pUserData; }
  DWORD GetUserDataSize() const { return m_dwUserDataSize; }

  // 1 when the logic must be skipped in this pass.
  BOOL UpdateDelays(DWORD dwStep);
  BOOL DecTimeDelay(DWORD dwStep);
  BOOL DecFrameDelay();

  // The engine save of the logic.
  int Archive(CArchiver* pArchiver, int nPhase, DWORD dwFlags, long lExtra);
  BOOL PreSave(CArchiver* pArchiver);
  BOOL Save(CArchiver* pArchiver);
  BOOL Load(CArchiver* pArchiver);
  BOOL PostLoad(CArchiver* pArchiver);
  DWORD GetLinkedBrand() const { return m_dwLinkedBrand; }

  // Calls the function once with the object; 0 without a function.
  int Call(CDynamic* pObj) { return m_pFunc ? m_pFunc(pObj) : 0; }

  DWORD m_aryVars[LOGIC_NUM_VARS];
  void* m_pUser1;
  void* m_pUser2;

 protected:
  LOGICFUNC m_pFunc;
  BYTE* m_pUserData;
  CUserBase* m_pUserClass;
  DWORD m_dwState;
  DWORD m_dwTimeDelay;
  DWORD m_dwFrameDelay;
  CDynamic* m_pLinked;
  DWORD m_dwLinkedBrand;
  DWORD m_dwUserDataSize;
};
