// The game's window: the framework's window with the game's answers to
// maximise, the help key and the menu message; mouse and keys go to the game
// manager first.
#pragma once

#include "lib/framework/ZepGameWnd.h"

// Mac key code of F1.
#define GAME_KEY_F1 122

class CGameWnd : public CZepGameWnd {
 public:
  BOOL OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  BOOL OnClose() override;
  BOOL OnKeyDown(UINT key, LPARAM lParam) override;
  BOOL OnActivateApp(BOOL bActive, DWORD threadId) override;
  BOOL OnLButtonDown(UINT flags, int x, int y) override;
  BOOL OnRButtonDown(UINT flags, int x, int y) override;
  BOOL OnLButtonUp(UINT flags, int x, int y) override;
  BOOL OnRButtonUp(UINT flags, int x, int y) override;
  BOOL OnMouseMove(UINT flags, int x, int y) override;
};

extern CGameWnd g_GameWnd;
