// What the window tests of the late game share: the program wired as it
// wires itself, started with a profile prepared in its preferences (as a
// player who has come that far would have it), and the mouse and keys of a
// player sent to its window; counting the pixels of a colour in a part of
// the window.
#pragma once

#include <SDL.h>

#include <cstdlib>
#include <string>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/play/PlayState.h"
#include "lib/gui/ZepGuiTrov32SpriteButtonCtrl.h"
#include "platform/Profile.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/WindowShot.h"

namespace latetest {

typedef gwtest::Rgb Rgb;
typedef gwtest::WindowShot Shot;

// Pixels of the rectangle (right and bottom outside) for which the test
// holds.
template <typename Test>
int Count(const Shot& s, int l, int t, int r, int b, Test test) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++)
      if (test(s.At(x, y))) n++;
  return n;
}

// The face of the game's buttons (orange, lit or not).
inline bool IsButtonFace(const Rgb& p) { return p[0] > 215 && p[1] > 140 && p[1] < 220 && p[2] < 130; }
// The light letters of a plaque or sign.
inline bool IsLight(const Rgb& p) { return p[0] > 235 && p[1] > 225 && p[2] > 200; }

class LateGameWindowTest : public gwtest::WiredGameWindowTest {
 protected:
  void TearDown() override {
    WiredGameWindowTest::TearDown();
    // The next test's engine is new: its first sprite button registers the
    // buttons' logic again, as in a program of its own.
    CZepGuiTrov32SpriteButtonCtrl::bOneShot = true;
    g_nPlayMode = 0;
    g_nStartLevel = g_nLevel = 1;
    g_bGlobeSelectLevel = false;
  }
  // The profile the game finds at its start: one player with this status
  // string (a digit a level, level 0 first) and these further keys of its
  // section ("Key=value").
  void PrepareProfile(const std::string& sStatus, std::initializer_list<const char*> extra = {}) {
    WritePrivateProfileString("Misc", "NumUsers", "1", nullptr);
    WritePrivateProfileString("Misc", "DefaultUserGuid", "LATE-PLAYER", nullptr);
    WritePrivateProfileString("User0", "Name", "Hana", nullptr);
    WritePrivateProfileString("User0", "Guid", "LATE-PLAYER", nullptr);
    WritePrivateProfileString("User0", "ScoreName", "Hana", nullptr);
    WritePrivateProfileString("User0", "AllLevelStatus", sStatus.c_str(), nullptr);
    for (const char* s : extra) {
      const std::string kv(s);
      const size_t eq = kv.find('=');
      WritePrivateProfileString("User0", kv.substr(0, eq).c_str(), kv.substr(eq + 1).c_str(), nullptr);
    }
  }
  // Starts the game and lets the logo lead to the title.
  void StartToTitle() {
    ASSERT_EQ(1, gwtest::StartGame());
    g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
    ASSERT_NE(nullptr, gwtest::GameWindow());
    g_GameMgr.ResetTime();
    ASSERT_TRUE(FramesUntil(GAMESTATE_TITLE, 800));
    Frames(2000);
  }
  DWORD Cur() { return g_StateMgr.GetCurStateID(); }
  bool FramesUntil(DWORD dwState, int n = 200) {
    for (int i = 0; i < n && Cur() != dwState; i++) Frame();
    return Cur() == dwState;
  }
  template <typename Test>
  bool FramesUntilTrue(Test test, int n) {
    for (int i = 0; i < n && !test(); i++) Frame();
    return test();
  }
  // The pointer moves there and clicks, as a player's does.
  void Click(int x, int y) {
    gwtest::InjectMouseMove(gwtest::GameWindow(), x, y, 0, 0);
    Frame();
    gwtest::InjectClick(gwtest::GameWindow(), x, y);
    Frame();
  }
  void Key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
    gwtest::InjectKey(gwtest::GameWindow(), code, true, mod);
    gwtest::InjectKey(gwtest::GameWindow(), code, false, mod);
    Frame();
  }
  // Capital letters typed with Shift held, as the cheat words are.
  void TypeCapitals(const char* s) {
    gwtest::InjectKey(gwtest::GameWindow(), SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
    for (; *s; s++) Key((SDL_Scancode)(SDL_SCANCODE_A + (*s - 'A')), KMOD_LSHIFT);
    gwtest::InjectKey(gwtest::GameWindow(), SDL_SCANCODE_LSHIFT, false);
    Frame();
  }
  // The title's career (x 287) or casual (x 730) button, then the button
  // of its box at x on the box's row.
  void ChooseInModeBox(int xTitle, int xBox) {
    Click(xTitle, 711);
    ASSERT_TRUE(FramesUntil(GAMESTATE_MODE));
    Frames(200);
    Click(xBox, 384 + 30);
  }
  // A click that starts a level (a globe's or a map select's button), then
  // its intro sign's Continue: the level in play.
  void PlayFrom(int x, int y) {
    Click(x, y);
    ASSERT_TRUE(FramesUntil(GAMESTATE_PLAY));
    ASSERT_TRUE(
        FramesUntilTrue([] { return g_pPlayState && g_pPlayState->GetSubState() == PLAYSUB_INTRO_LEVEL; }, 200));
    Frames(4000);
    Click(512, 550);
    ASSERT_TRUE(FramesUntilTrue([] { return g_pPlayState->GetSubState() == PLAYSUB_PLAY; }, 200));
  }
  Shot Capture(const char* sName) {
    const Shot shot = gwtest::CaptureWindow(gwtest::GameWindow());
    gwtest::KeepShot(shot, sName);
    return shot;
  }
};

}  // namespace latetest
