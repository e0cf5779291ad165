// Base of the game manager: receives every frame tick from the application
// and every input call from the game window. The base measures the frame
// time (at most 100 ms), optionally limits the frame rate, counts frames per
// second, and answers every input call as not handled.
#pragma once

#include "platform/WinTypes.h"

class CZepGameApp;
class CZepGameWnd;

class CZepGameMgr {
 public:
  CZepGameMgr();
  virtual ~CZepGameMgr();

  // Refuses a null window or one without a native window; otherwise binds to
  // the window and its application and starts the clocks. The path is not
  // used by the base.
  virtual BOOL Init(CZepGameWnd* pWnd, const char* path);
  virtual void Term();
  virtual void Clear();
  virtual BOOL IsValid();
  virtual BOOL OnUpdate();
  virtual BOOL OnInactiveUpdate();
  virtual BOOL OnCommand(UINT notifyCode, UINT id, LPARAM lParam);
  virtual BOOL OnPaint();
  virtual BOOL OnMouseMove(UINT flags, int x, int y);
  virtual BOOL OnLButtonDown(UINT flags, int x, int y);
  virtual BOOL OnRButtonDown(UINT flags, int x, int y);
  virtual BOOL OnLButtonUp(UINT flags, int x, int y);
  virtual BOOL OnRButtonUp(UINT flags, int x, int y);
  virtual BOOL OnLButtonDblClk(UINT flags, int x, int y);
  virtual BOOL OnSysCommand(UINT command);
  virtual BOOL OnSysKeyDown(UINT key, LPARAM lParam);
  virtual BOOL OnKeyDown(UINT key, LPARAM lParam);
  virtual BOOL OnKeyUp(UINT key, LPARAM lParam);
  virtual BOOL OnChar(UINT character, LPARAM lParam);
  virtual BOOL OnImeChar(UINT character, LPARAM lParam);
  virtual BOOL OnUniChar(UINT character, LPARAM lParam);
  virtual BOOL OnImeComposition(HWND hWnd, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnImeStartComposition(HWND hWnd, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnImeEndComposition(HWND hWnd, WPARAM wParam, LPARAM lParam);

  // A non-zero limit also sets the minimum frame period to 1000 / limit ms.
  void SetFpsLimit(DWORD limit);
  void ClearFpsLimit() { SetFpsLimit(0); }
  BOOL IsFpsLimit() const { return m_dwFpsLimit != 0; }
  // Clears a set limit (returns 0) or sets this one (returns 1).
  BOOL ToggleFpsLimit(DWORD limit);
  void ResetTime();
  void ResetFps(bool bClear);
  // Spins until the clock has passed start + ms.
  void Snooze(DWORD ms);
  // true: the limiter waits with Sleep (the event loop runs meanwhile);
  // false: with Snooze.
  void SetUsingSleep(bool bUsingSleep) { m_bUsingSleep = bUsingSleep; }
  DWORD GetFrameTime() const { return m_dwFrameTime; }
  DWORD GetFps() const { return m_dwFps; }
  CZepGameWnd* GetGameWnd() const { return m_pGameWnd; }
  CZepGameApp* GetGameApp() const { return m_pGameApp; }

 protected:
  CZepGameWnd* m_pGameWnd;
  CZepGameApp* m_pGameApp;
  bool m_bUsingSleep;
  DWORD m_dwFps;
  DWORD m_dwFpsLimit;
  int m_nFrameCount;
  DWORD m_dwFpsWindowStart;
  DWORD m_dwMinFramePeriod;
  DWORD m_dwLastUpdate;
  DWORD m_dwFrameTime;
  DWORD m_dwPrevFrameEnd;
};
