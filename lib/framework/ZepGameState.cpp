/*
 * Default behaviour of a game state. Init records the id, the two parameters and the flags, and
 * Clear resets them to no id (0xFFFFFFFF) and zero; Term is Clear. Enter, exit, update, push and
 * pop answer 1, so a manager goes on. Pause, resume, command, paint and every input call answer 0,
 * meaning not handled, so a derived state overrides only what it handles.
 */
#include "lib/framework/ZepGameState.h"

// Clear runs here, so GetID reads 0xFFFFFFFF before Init has run.
CZepGameState::CZepGameState() { Clear(); }

// Term is virtual, but from here only this class's own Term runs.
CZepGameState::~CZepGameState() { CZepGameState::Term(); }

BOOL CZepGameState::Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) {
  m_dwID = dwID;
  m_nParam = nParam;
  m_pParam = pParam;
  m_dwFlags = dwFlags;
  // This Init never refuses, but CZepGameStateMgr destroys any state whose Init answers anything
  // but 1.
  return 1;
}

void CZepGameState::Term() { Clear(); }

void CZepGameState::Clear() {
  m_dwID = 0xFFFFFFFF;
  m_nParam = 0;
  m_pParam = nullptr;
  m_dwFlags = 0;
}

BOOL CZepGameState::OnEnter(DWORD) { return 1; }
BOOL CZepGameState::OnExit(DWORD) { return 1; }
BOOL CZepGameState::OnUpdate() { return 1; }
BOOL CZepGameState::OnPause() { return 0; }
BOOL CZepGameState::OnResume() { return 0; }
BOOL CZepGameState::OnPush(DWORD) { return 1; }
BOOL CZepGameState::OnPop(DWORD) { return 1; }
BOOL CZepGameState::OnCommand(int, int, LPARAM) { return 0; }
BOOL CZepGameState::OnPaint() { return 0; }
BOOL CZepGameState::OnChar() { return 0; }
BOOL CZepGameState::OnChar(UINT, LPARAM) { return 0; }
BOOL CZepGameState::OnImeChar(UINT, LPARAM) { return 0; }
BOOL CZepGameState::OnUniChar(UINT, LPARAM) { return 0; }
BOOL CZepGameState::OnImeComposition(void*, WPARAM, LPARAM) { return 0; }
BOOL CZepGameState::OnImeStartComposition(void*, WPARAM, LPARAM) { return 0; }
BOOL CZepGameState::OnImeEndComposition(void*, WPARAM, LPARAM) { return 0; }
BOOL CZepGameState::OnKeyDown() { return 0; }
BOOL CZepGameState::OnKeyDown(UINT, LPARAM) { return 0; }
BOOL CZepGameState::OnKeyUp() { return 0; }
BOOL CZepGameState::OnKeyUp(UINT, LPARAM) { return 0; }
BOOL CZepGameState::OnMouseMove(UINT, int, int) { return 0; }
BOOL CZepGameState::OnLButtonDown(UINT, int, int) { return 0; }
BOOL CZepGameState::OnRButtonDown(UINT, int, int) { return 0; }
BOOL CZepGameState::OnLButtonUp(UINT, int, int) { return 0; }
BOOL CZepGameState::OnRButtonUp(UINT, int, int) { return 0; }
BOOL CZepGameState::OnLButtonDblClk(UINT, int, int) { return 0; }
