// CLogoState: the maker's animated logo after loading. A short script adds
// the ball with a drum roll, then the star with a cymbal (and the web
// address when the build asks for it), and moves on to the title, or to the
// second logo when the build has one. A click, Space or Escape moves on at
// once.
#pragma once

#include "game/app/BaseState.h"

class CLogoState : public CBaseState {
 public:
  CLogoState();
  ~CLogoState() override;

  using CBaseState::OnKeyDown;
  BOOL Init(DWORD dwID, int nParam, void* pParam, DWORD dwFlags) override;
  void Term() override;
  void Clear() override;
  BOOL OnUpdate() override;
  BOOL OnCommand(int nNotifyCode, int nID, LPARAM lParam) override;
  BOOL OnKeyDown(UINT nChar, LPARAM lKeyCode) override;
  BOOL OnMouseMove(UINT nFlags, int x, int y) override;
  BOOL OnLButtonDown(UINT nFlags, int x, int y) override;
  BOOL OnRePaint(bool bNoUpdate) override;

  // One step of the script when its wait is over (one step a call).
  void UpdateLogoIntro();

  int GetIntroStep() const { return m_nIntroStep; }
  DWORD GetNextState() const { return m_dwNextState; }
  // The time left before the next step (ms).
  static DWORD GetWait();

 protected:
  int m_nIntroStep;
  DWORD m_dwNextState;
};
