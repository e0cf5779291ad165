/*
 * Keeps one current state and at most one saved state, both made through the factory and deleted
 * here. SetState exits, destroys and replaces the current state. PushState parks the current state
 * in the saved slot and makes a new one current. PopState destroys the pushed state and brings the
 * saved one back. SetState and PushState create the new state before the old one is touched, so an
 * unknown id leaves everything as it was.
 */
#include "lib/framework/ZepGameStateMgr.h"

namespace {
const DWORD kNoState = 0xFFFFFFFF;
}

CZepGameStateMgr::CZepGameStateMgr() { CZepGameStateMgr::Clear(); }

CZepGameStateMgr::~CZepGameStateMgr() { CZepGameStateMgr::Term(); }

BOOL CZepGameStateMgr::Init(ZepGameStateFactory pFactory) {
  Clear();
  // Init never fails. With a null factory CreateGameState makes nothing, so every SetState and
  // PushState is refused.
  m_pFactory = pFactory;
  return 1;
}

void CZepGameStateMgr::Term() {
  if (m_pCurState) DestroyGameState(m_pCurState);
  if (m_pSaveState) DestroyGameState(m_pSaveState);
  Clear();
}

void CZepGameStateMgr::Clear() {
  m_pFactory = nullptr;
  m_pCurState = nullptr;
  m_pSaveState = nullptr;
  m_dwPrevStateID = kNoState;
}

CZepGameState* CZepGameStateMgr::CreateGameState(DWORD dwID) {
  if (!m_pFactory) return nullptr;
  // Only the id reaches the factory; the parameters and flags go to the state's Init later.
  return m_pFactory(dwID, 0, nullptr, 0);
}

void CZepGameStateMgr::DestroyGameState(CZepGameState* pState) {
  if (!pState) return;
  // The slots are cleared before the delete, so neither one points at a freed state afterwards.
  if (m_pCurState == pState) m_pCurState = nullptr;
  if (m_pSaveState == pState) m_pSaveState = nullptr;
  pState->Term();
  delete pState;
}

BOOL CZepGameStateMgr::SetState(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  if (dwID == kNoState) return 0;
  CZepGameState* pNew = CreateGameState(dwID);
  if (!pNew) return 0;

  DWORD dwPrev = kNoState;
  if (m_pCurState) {
    dwPrev = m_pCurState->GetID();
    m_pCurState->OnExit(dwID);
    DestroyGameState(m_pCurState);
  }
  // The previous id is recorded even when the new state's Init then refuses.
  m_dwPrevStateID = dwPrev;

  if (pNew->Init(dwID, nParam, pParam, dwFlags) != 1) {
    // The old state is gone already; the refused one is not kept either.
    DestroyGameState(pNew);
    return 0;
  }
  m_pCurState = pNew;
  pNew->OnEnter(dwPrev);
  return 1;
}

BOOL CZepGameStateMgr::PushState(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  if (dwID == kNoState || m_pSaveState) return 0;
  CZepGameState* pNew = CreateGameState(dwID);
  if (!pNew) return 0;

  if (m_pCurState) {
    m_pSaveState = m_pCurState;
    m_pCurState = nullptr;
    // The covered state stays alive with its data and is told which id covers it.
    m_pSaveState->OnPush(dwID);
  }
  if (pNew->Init(dwID, nParam, pParam, dwFlags) != 1) {
    // Nothing was pushed after all: the covered state is current again and
    // is told that the pushed one is gone.
    DestroyGameState(pNew);
    if (m_pSaveState) {
      m_pCurState = m_pSaveState;
      m_pSaveState = nullptr;
      m_pCurState->OnPop(dwID);
    }
    return 0;
  }
  m_pCurState = pNew;
  // A pushed state is entered with no previous id, unlike a state set by SetState.
  pNew->OnEnter(kNoState);
  return 1;
}

BOOL CZepGameStateMgr::PopState() {
  if (!m_pSaveState) return 0;
  DWORD dwPopped = kNoState;
  if (m_pCurState) {
    dwPopped = m_pCurState->GetID();
    // The leaving state is told the id of the state it uncovers.
    m_pCurState->OnExit(m_pSaveState->GetID());
    DestroyGameState(m_pCurState);
  }
  m_pCurState = m_pSaveState;
  m_pSaveState = nullptr;
  // The uncovered state hears the popped id twice; popping id 7 gives OnPop(7), then OnEnter(7).
  // m_dwPrevStateID is left unchanged.
  m_pCurState->OnPop(dwPopped);
  m_pCurState->OnEnter(dwPopped);
  return 1;
}
