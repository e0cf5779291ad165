// The state machine of screens: one current state and at most one saved
// state underneath a pushed one. States are made by id through the factory
// (or an override of CreateGameState) and owned by the manager.
#pragma once

#include "lib/framework/ZepGameState.h"
#include "platform/WinTypes.h"

// Makes a new state for an id, or returns null for an id it does not know.
typedef CZepGameState* (*ZepGameStateFactory)(DWORD dwID, int nParam, void* pParam,
                                              DWORD dwFlags);

class CZepGameStateMgr {
 public:
  CZepGameStateMgr();
  virtual ~CZepGameStateMgr();

  virtual BOOL Init(ZepGameStateFactory pFactory);
  virtual void Term();
  virtual void Clear();
  // Replaces the current state (a saved state stays saved). 1, or 0 when
  // refused.
  virtual BOOL SetState(DWORD dwID, int nParam = 0, void* pParam = nullptr, DWORD dwFlags = 0);
  // Saves the current state and makes a new one current over it; 0 while a
  // state is already saved.
  virtual BOOL PushState(DWORD dwID, int nParam = 0, void* pParam = nullptr, DWORD dwFlags = 0);
  // Ends the pushed state and resumes the saved one; 0 when none is saved.
  virtual BOOL PopState();
  virtual CZepGameState* CreateGameState(DWORD dwID);
  virtual void DestroyGameState(CZepGameState* pState);

  CZepGameState* GetCurState() const { return m_pCurState; }
  // The current state's id, 0 when there is none.
  DWORD GetCurStateID() const { return m_pCurState ? m_pCurState->GetID() : 0; }
  CZepGameState* GetSaveState() const { return m_pSaveState; }
  BOOL ExistSaveState() const { return m_pSaveState != nullptr; }
  // The state current before the last SetState, 0xFFFFFFFF when none.
  DWORD GetPrevStateID() const { return m_dwPrevStateID; }

 protected:
  ZepGameStateFactory m_pFactory;
  CZepGameState* m_pCurState;
  CZepGameState* m_pSaveState;
  DWORD m_dwPrevStateID;

 private:
  CZepGameStateMgr(const CZepGameStateMgr&) = delete;
  CZepGameStateMgr& operator=(const CZepGameStateMgr&) = delete;
};
