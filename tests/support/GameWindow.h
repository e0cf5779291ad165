// What the tests that run the real game on its window share: the game's
// SDL window, a blank state to stand in for the logo screen (so that the
// engine's frame is all there is), and the distance of two screen colours.
#pragma once

#include <SDL.h>

#include <cstdlib>

#include "game/app/BaseState.h"
#include "lib/framework/ZepGameWnd.h"
#include "tests/support/WindowShot.h"

namespace gwtest {

inline SDL_Window* GameWindow() {
  CZepGameWnd* pWnd = CZepGameWnd::GetGameWnd();
  return pWnd ? pWnd->GetNativeWindow() : nullptr;
}

class CBlankState : public CBaseState {};
inline CZepGameState* MakeBlankState() { return new CBlankState; }

inline int Distance(const Rgb& a, const Rgb& b) {
  return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

}  // namespace gwtest
