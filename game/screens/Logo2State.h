// CLogo2State: the second, still logo some builds show after the first. It
// moves on to the title 2.2 s after it started, or at once on a click,
// Space or Escape.
#pragma once

#include "game/app/BaseState.h"

class CLogo2State : public CBaseState {
 public:
  CLogo2State();
  ~CLogo2State() override;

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

  // The tick count at which the screen moves on.
  static DWORD GetEndTime();
};
