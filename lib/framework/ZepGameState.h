// A game state: one screen or modal box of the game. While it is current it
// receives the frame update and the input calls; the state manager tells it
// when it is entered, left, covered by a pushed state and uncovered again.
#pragma once

#include "platform/WinTypes.h"

class CZepGameState {
 public:
  CZepGameState();
  virtual ~CZepGameState();

  // Stores the id, the two parameters and the flags; 1.
  virtual BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags);
  virtual void Term();
  virtual void Clear();

  virtual BOOL OnEnter(DWORD dwPrevID);
  virtual BOOL OnExit(DWORD dwNextID);
  virtual BOOL OnUpdate();
  virtual BOOL OnPause();
  virtual BOOL OnResume();
  virtual BOOL OnPush(DWORD dwPushedID);
  virtual BOOL OnPop(DWORD dwPoppedID);
  virtual BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam);
  virtual BOOL OnPaint();

  // Input: 1 when the state handled the call.
  virtual BOOL OnChar();
  virtual BOOL OnChar(UINT nChar, LPARAM lParam);
  virtual BOOL OnImeChar(UINT nChar, LPARAM lParam);
  virtual BOOL OnUniChar(UINT nChar, LPARAM lParam);
  virtual BOOL OnImeComposition(void* pNativeWnd, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnImeStartComposition(void* pNativeWnd, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnImeEndComposition(void* pNativeWnd, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnKeyDown();
  virtual BOOL OnKeyDown(UINT nKey, LPARAM lParam);
  virtual BOOL OnKeyUp();
  virtual BOOL OnKeyUp(UINT nKey, LPARAM lParam);
  virtual BOOL OnMouseMove(UINT nFlags, int x, int y);
  virtual BOOL OnLButtonDown(UINT nFlags, int x, int y);
  virtual BOOL OnRButtonDown(UINT nFlags, int x, int y);
  virtual BOOL OnLButtonUp(UINT nFlags, int x, int y);
  virtual BOOL OnRButtonUp(UINT nFlags, int x, int y);
  virtual BOOL OnLButtonDblClk(UINT nFlags, int x, int y);

  DWORD GetID() const { return m_dwID; }
  DWORD GetFlags() const { return m_dwFlags; }
  int GetParam() const { return m_nParam; }
  void* GetParamPtr() const { return m_pParam; }

 protected:
  DWORD m_dwID;  // 0xFFFFFFFF when none
  int m_nParam;
  void* m_pParam;
  DWORD m_dwFlags;

 private:
  CZepGameState(const CZepGameState&) = delete;
  CZepGameState& operator=(const CZepGameState&) = delete;
};
