// The real game on its window, wired as the program wires itself (its links
// and registrations, Game_RegisterParts), with the real content pack; the
// fake clock moves 25 ms a frame and the window's events and posted
// messages are handed on as the program's loop does.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "game/GameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameMgr.h"
#include "game/hints/Fades.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"

namespace gwtest {

class WiredGameWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    PrepareGameWindow(m_Clock, GW_GAME_DATA);
    // What the program's entry does before the game starts.
    Game_RegisterParts();
    IgnoreRealPointerAndFocus(true);
  }
  void TearDown() override {
    Fades_SetCopyObserver(nullptr);
    g_GameApp.Term();
    IgnoreRealPointerAndFocus(false);
  }
  void Frame() {
    m_Clock.Advance(25);
    g_GameMgr.OnUpdate();
    for (int i = 0; i < 3; i++) {
      SDL_Event e;
      while (SDL_PollEvent(&e)) CZepGameWnd::HandleNativeEvent(e);
      MSG msg;
      while (TakePostedMessage(&msg)) CZepGameWnd::HandlePostedMessage(msg);
    }
  }

  ScopedGameFolders m_Folders;
  FakeClock m_Clock{5000};
};

}  // namespace gwtest
