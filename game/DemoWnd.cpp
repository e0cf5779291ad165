/*
 * Passes left and right button presses on to the game manager, and answers 0 when the window has
 * none.
 */
#include "game/DemoWnd.h"

#include "lib/framework/ZepGameMgr.h"

BOOL CDemoWnd::OnLButtonDown(UINT flags, int x, int y) {
  return GetGameMgr() ? GetGameMgr()->OnLButtonDown(flags, x, y) : 0;
}

BOOL CDemoWnd::OnRButtonDown(UINT flags, int x, int y) {
  return GetGameMgr() ? GetGameMgr()->OnRButtonDown(flags, x, y) : 0;
}
