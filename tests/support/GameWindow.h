// What the tests that run the real game on its window share: the game's
// SDL window, preparing and starting the game, a blank state to stand in for the logo
// screen (so that the engine's frame is all there is), the distance of two
// screen colours and the pixel counts that compare two shots.
#pragma once

#include <SDL.h>

#include <cstdlib>

#include "game/app/BaseState.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/Profile.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace gwtest {

inline SDL_Window* GameWindow() {
  CZepGameWnd* pWnd = CZepGameWnd::GetGameWnd();
  return pWnd ? pWnd->GetNativeWindow() : nullptr;
}

// Before a test starts the real game: the fake clock moves by itself, the
// game reads the pack in sData, may start again in this process, and opens
// a window rather than the full screen.
inline void PrepareGameWindow(FakeClock& clock, const char* sData) {
  clock.SetAutoAdvance(1);
  setenv("GABLEWOOD2_RESOURCES", sData, 1);
  CGameMgr::ResetTermOnceForTests();
  WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
}

// Starts the game in this process as its entry does: the start-up file, the
// window layout, then the application; the application's answer.
inline BOOL StartGame() {
  Game_ReadStartupFile();
  DWORD dwFlags = 0;
  int nWidth = 0, nHeight = 0;
  Game_GetWindowLayout(&dwFlags, &nWidth, &nHeight);
  return g_GameApp.Init(nullptr, GAME_FULL_TITLE, "GABLEWOOD2", nullptr, dwFlags, nWidth, nHeight);
}

class CBlankState : public CBaseState {};
inline CZepGameState* MakeBlankState() { return new CBlankState; }

inline int Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// Pixels of the rectangle (right and bottom outside) that differ between
// two shots by more than 24.
inline int Changed(const WindowShot& a, const WindowShot& b, int l, int t, int r, int bottom) {
  int n = 0;
  for (int y = t; y < bottom; y++)
    for (int x = l; x < r; x++)
      if (Distance(a.At(x, y), b.At(x, y)) > 24) n++;
  return n;
}

// Pixels of the rectangle close to the speech bubbles' text colour
// (0, 84, 166).
inline int BubbleTextPixels(const WindowShot& s, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) {
      const Rgb p = s.At(x, y);
      if (p[0] < 60 && std::abs(p[1] - 84) < 40 && std::abs(p[2] - 166) < 50) n++;
    }
  return n;
}

}  // namespace gwtest
