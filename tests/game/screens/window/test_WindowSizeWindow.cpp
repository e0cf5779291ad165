// The game's window at sizes other than its own: the title of the real game
// on its window, resized the two ways a window gets resized (the game's own
// SDL call, and another X client, as a window manager or a resize tool does),
// then exposed as the window system exposes a resized window. At every size
// the whole 1024 x 768 picture is shown once, scaled into the largest centred
// rectangle with black bars around it, and a click at a window position
// lands on the picture pixel shown there.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/screens/TitleState.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::Rgb Rgb;
typedef gwtest::WindowShot Shot;
using gwtest::GameWindow;

// Where the picture lies in a window of w x h: the largest 4:3 rectangle,
// centred.
struct Fit {
  double scale;
  int x, y, w, h;
};
Fit FitPicture(int w, int h) {
  Fit f;
  f.scale = std::min(w / 1024.0, h / 768.0);
  f.w = int(std::lround(1024 * f.scale));
  f.h = int(std::lround(768 * f.scale));
  f.x = (w - f.w) / 2;
  f.y = (h - f.h) / 2;
  return f;
}

class WindowSizeTest : public gwtest::TitleTownWindowTest {
 protected:
  // Resizes the window as another X client does (no SDL call in the game).
  static void ResizeFromOutside(int w, int h) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(GameWindow(), &info));
    XResizeWindow(info.info.x11.display, info.info.x11.window, unsigned(w), unsigned(h));
    XSync(info.info.x11.display, False);
  }
  // Frames until the window has its new size, then the window system's
  // exposure of the resized window and a few frames more.
  void SettleAt(int w, int h) {
    for (int i = 0; i < 200; i++) {
      int cw = 0, ch = 0;
      SDL_GetWindowSize(GameWindow(), &cw, &ch);
      if (cw == w && ch == h) break;
      SDL_Delay(5);
      Frame();
    }
    gwtest::InjectWindowEvent(GameWindow(), SDL_WINDOWEVENT_EXPOSED);
    for (int i = 0; i < 4; i++) Frame();
  }
  // Picture pixels of the still parts of the title (sky and logo, the
  // button row) that the window shows where the letterbox puts them.
  static int Mismatches(const Shot& ref, const Shot& shot, const Fit& f, int* pChecked) {
    int nBad = 0, n = 0;
    for (int py = 8; py < 768; py += 16) {
      if (py > 250 && py < 690) continue;  // the town moves by itself
      for (int px = 8; px < 1024; px += 16) {
        const int wx = f.x + int(std::floor((px + 0.5) * f.scale));
        const int wy = f.y + int(std::floor((py + 0.5) * f.scale));
        n++;
        if (gwtest::Distance(ref.At(px, py), shot.At(wx, wy)) > 60) nBad++;
      }
    }
    *pChecked = n;
    return nBad;
  }
  // Pixels outside the picture's rectangle that are not black.
  static int LitBarPixels(const Shot& shot, const Fit& f) {
    int n = 0;
    for (int y = 0; y < shot.h; y += 3)
      for (int x = 0; x < shot.w; x += 3) {
        if (x >= f.x && x < f.x + f.w && y >= f.y && y < f.y + f.h) continue;
        const Rgb p = shot.At(x, y);
        if (p[0] + p[1] + p[2] > 30) n++;
      }
    return n;
  }
};

TEST_F(WindowSizeTest, EverySizeShowsTheWholePictureLetterboxedAndClicksMapThroughIt) {
  ASSERT_EQ(1, gwtest::StartGame());
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  ASSERT_NE(nullptr, GameWindow());
  // At the screen's corner, so that every size stays on the screen.
  SDL_SetWindowPosition(GameWindow(), 0, 0);
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_TITLE));
  // The logo has dropped and settled.
  Frames(2500);
  const Shot ref = gwtest::CaptureWindow(GameWindow());
  ASSERT_EQ(1024, ref.w);
  ASSERT_EQ(768, ref.h);

  struct Size {
    int w, h;
    bool bOutside;
    const char* sName;
  };
  const Size sizes[] = {
      {1200, 900, false, "window_1200x900"},  // larger, same shape
      {800, 600, true, "window_800x600"},     // smaller, same shape
      {1280, 640, false, "window_1280x640"},  // wide: bars left and right
      {700, 900, true, "window_700x900"},     // tall: bars above and below
      {1024, 768, true, "window_1024x768"},   // back to its own size
  };
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.sName);
    if (s.bOutside)
      ResizeFromOutside(s.w, s.h);
    else
      SDL_SetWindowSize(GameWindow(), s.w, s.h);
    SettleAt(s.w, s.h);
    const Shot shot = gwtest::CaptureWindow(GameWindow());
    gwtest::KeepShot(shot, s.sName);
    ASSERT_EQ(s.w, shot.w);
    ASSERT_EQ(s.h, shot.h);
    const Fit f = FitPicture(s.w, s.h);
    int nChecked = 0;
    const int nBad = Mismatches(ref, shot, f, &nChecked);
    EXPECT_LT(nBad, nChecked / 20) << "of " << nChecked << " picture points, " << nBad
                                   << " are not where the letterbox puts them";
    EXPECT_EQ(0, LitBarPixels(shot, f)) << "the bars around the picture are black";

    // The Options button's centre (440, 737), clicked where the window
    // shows it, opens the options box; Escape closes it again.
    const int wx = f.x + int(std::floor(440.5 * f.scale)), wy = f.y + int(std::floor(737.5 * f.scale));
    gwtest::InjectMouseMove(GameWindow(), wx, wy, 0, 0);
    gwtest::InjectClick(GameWindow(), wx, wy);
    for (int i = 0; i < 6 && g_StateMgr.GetCurStateID() != GAMESTATE_OPTIONS; i++) Frame();
    EXPECT_EQ((DWORD)GAMESTATE_OPTIONS, g_StateMgr.GetCurStateID()) << "the click at " << wx << "," << wy;
    gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, true);
    gwtest::InjectKey(GameWindow(), SDL_SCANCODE_ESCAPE, false);
    for (int i = 0; i < 6 && g_StateMgr.GetCurStateID() != GAMESTATE_TITLE; i++) Frame();
    ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
    Frames(200);
  }
}

}  // namespace
