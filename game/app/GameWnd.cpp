#include "game/app/GameWnd.h"

#include "engine/core/Trov.h"
#include "game/app/GameMgr.h"
#include "game/app/GameUtils.h"
#include "game/app/PlayerFiles.h"

BOOL CGameWnd::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_SYSCOMMAND) {
    // Maximising a window goes to full screen; full screen has nothing to
    // maximise.
    if (wParam == SC_MAXIMIZE && g_Trov.IsValid() && g_Trov.IsWindowed()) {
      PostCommand(GAMECMD_TOGGLE_SCREEN, 0);
      return 1;
    }
    return 0;
  }
  if (msg == WM_INITMENU) {
    g_GameMgr.UpdateMenus();
    return 1;
  }
  return CZepGameWnd::OnMessage(msg, wParam, lParam);
}

BOOL CGameWnd::OnClose() {
  // While the closing flag is set a close request changes nothing.
  if (IsClosing()) return 1;
  // Play writes the town before the window goes; when that fails the
  // player may choose to stay in the town.
  if (!CPlayerFiles::ConfirmLeavingPlay()) return 1;
  return CZepGameWnd::OnClose();
}

BOOL CGameWnd::OnKeyDown(UINT key, LPARAM lParam) {
  if (lParam == GAME_KEY_F1) {
    PostCommand(GAMECMD_HELP, 0);
    return 1;
  }
  if (g_GameMgr.OnKeyDown(key, lParam)) return 1;
  return CZepGameWnd::OnKeyDown(key, lParam);
}

BOOL CGameWnd::OnActivateApp(BOOL bActive, DWORD threadId) {
  // Behind another window the game stands still (only the logo runs on):
  // the log says when, since a still screen looks like a hang.
  Utils_LogTrace(bActive ? "The game's window is in front: play runs\n"
                         : "The game's window is behind another: play waits\n");
  return CZepGameWnd::OnActivateApp(bActive, threadId);
}

BOOL CGameWnd::OnLButtonDown(UINT flags, int x, int y) {
  return g_GameMgr.OnLButtonDown(flags, x, y) ? 1 : CZepGameWnd::OnLButtonDown(flags, x, y);
}

BOOL CGameWnd::OnRButtonDown(UINT flags, int x, int y) {
  return g_GameMgr.OnRButtonDown(flags, x, y) ? 1 : CZepGameWnd::OnRButtonDown(flags, x, y);
}

BOOL CGameWnd::OnLButtonUp(UINT flags, int x, int y) {
  return g_GameMgr.OnLButtonUp(flags, x, y) ? 1 : CZepGameWnd::OnLButtonUp(flags, x, y);
}

BOOL CGameWnd::OnRButtonUp(UINT flags, int x, int y) {
  return g_GameMgr.OnRButtonUp(flags, x, y) ? 1 : CZepGameWnd::OnRButtonUp(flags, x, y);
}

BOOL CGameWnd::OnMouseMove(UINT flags, int x, int y) {
  return g_GameMgr.OnMouseMove(flags, x, y) ? 1 : CZepGameWnd::OnMouseMove(flags, x, y);
}
