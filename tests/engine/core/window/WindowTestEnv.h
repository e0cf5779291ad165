// A game window on the X server for the page and image tests: an SDL window
// of 1024 x 768 with the GL context, a game-window object the engine keeps,
// and read-backs of what the window shows and of pages.
#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "../PageTestEnv.h"
#include "engine/ddraw/DirectSurf.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/host/HostGL.h"
#include "tests/support/WindowShot.h"

namespace pagetest {

typedef gwtest::Rgb Rgb;

// The windowed game flags: windowed, system-memory copies, clamped delays,
// sound level 2.
const DWORD kWindowed = 0x1680;

class WindowTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() { s_pWindow = gwtest::OpenGLWindow("pages", 1024, 768); }
  static void TearDownTestSuite() { gwtest::CloseGLWindow(s_pWindow); }
  void SetUp() override {
    if (!s_pWindow || !HostGL_EnsureContext()) GTEST_SKIP() << "no window with GL";
  }
  void TearDown() override {
    m_Trov.Term();
    HostGL_SetFullScreen(false);
  }

  BOOL Start(DWORD dwFlags = kWindowed) { return m_Trov.Init(&m_Wnd, 1024, 768, 32, dwFlags); }
  CPageMgr* Pages() { return m_Trov.GetPageMgr(); }
  CVirtPage* Work() { return static_cast<CVirtPage*>(Pages()->GetWorkPage()); }
  CVirtPage* Back() { return Pages()->GetBackPage(); }

  static void FillRect(CVirtPage* page, int l, int t, int r, int b, DWORD color) {
    RECT rc = {l, t, r, b};
    page->GetSurface()->FillRect(&rc, color);
  }

  // The pixels of a page (red, green, blue, alpha), read through a memory
  // surface.
  std::vector<BYTE> ReadPage(CVirtPage* page) {
    std::vector<BYTE> out;
    CDirectDrawMgr* mgr = m_Trov.GetDirectDrawMgr();
    CDirectSurf* mem = mgr->AddOffscreenSurface(page->GetWidth(), page->GetHeight(), 0, 0, DDMGR_NO_KEY);
    if (!mem) return out;
    mem->Blt(nullptr, page->GetSurface(), nullptr, DDBLT_WAIT, nullptr);
    BYTE* p = mem->LockBytes(nullptr);
    if (p) {
      out.assign(p, p + size_t(mem->GetPitch()) * mem->GetHeight());
      mem->Unlock();
    }
    mgr->RemoveSurface(mem);
    return out;
  }
  static Rgb PagePixel(const std::vector<BYTE>& px, int x, int y, int width = 1024) {
    const BYTE* p = px.data() + (size_t(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
  }

  // What the window shows, asked of the X server (window pixels from the
  // top left).
  typedef gwtest::WindowShot Shot;
  static Shot Capture() { return gwtest::CaptureWindow(s_pWindow); }

  static SDL_Window* s_pWindow;
  CZepGameWnd m_Wnd;
  PageTrov m_Trov;
};

inline SDL_Window* WindowTest::s_pWindow = nullptr;

// Opaque fill colours (bytes red, green, blue, alpha).
inline DWORD Color(int r, int g, int b) { return DWORD(r) | DWORD(g) << 8 | DWORD(b) << 16 | 0xFF000000u; }

}  // namespace pagetest
