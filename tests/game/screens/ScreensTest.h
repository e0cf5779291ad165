// Fixture of the screen tests: a display-free engine made the game's engine,
// whose work and back pages are 32-bit memory surfaces (so what a screen
// draws can be read back), image sets made in memory, the screens' states
// and logics installed, the clock replaced, and the game manager's frame
// driven by hand.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DynamicMgr.h"
#include "engine/core/ImageMgr.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Sprite.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectDrawMgr.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/BaseState.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/Logics.h"
#include "game/app/StateMgr.h"
#include "game/screens/Screens.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/WinMessages.h"
#include "platform/host/HostAudio.h"
#include "tests/engine/core/TestTrov.h"
#include "tests/support/TestEnv.h"

namespace screenstest {

// Language texts in the game's information store for one test.
class GameTexts {
 public:
  explicit GameTexts(const std::string& text) {
    Empty();
    if (!text.empty()) g_ZepInfo.LoadFromBuf(text.data(), (int)text.size());
  }
  ~GameTexts() { Empty(); }
  static void Empty() {
    while (CZepInfoType* type = g_ZepInfo.GetFirstType()) {
      g_ZepInfo.Delete(type);
      delete type;
    }
  }
};

// Pages that need no display: the three page objects with their sizes; the
// work and back pages get surfaces of the engine's surface manager once it
// runs (in memory without a window), so what a screen draws can be read
// back. The view page has no surface: showing it does nothing.
class MemoryPageMgr : public CPageMgr {
 public:
  explicit MemoryPageMgr(CTrov* pTrov) : CPageMgr(pTrov, 0, 0) {}
  using CPageMgr::Init;
  BOOL Init(int nWidth, int nHeight, int nDepth, DWORD) override {
    CPageMgr::Term();
    m_pViewPage = new CViewPage(m_pTrov, 0, 0);
    m_pWorkPage = new CVirtPage(m_pTrov, 1, 0);
    m_pBackPage = new CVirtPage(m_pTrov, 2, 0);
    // A windowed engine asks for the display's depth (0): 32 bits here.
    if (nDepth == 0) nDepth = 32;
    return m_pViewPage->CPage::Init(nWidth, nHeight, nDepth) && m_pWorkPage->CPage::Init(nWidth, nHeight, nDepth) &&
           m_pBackPage->CPage::Init(nWidth, nHeight, nDepth);
  }
  bool AttachSurfaces(CDirectDrawMgr* pMgr) {
    m_pWork = pMgr->AddOffscreenSurface(m_pWorkPage->GetWidth(), m_pWorkPage->GetHeight(), 32, 0, DDMGR_NO_KEY);
    m_pBack = pMgr->AddOffscreenSurface(m_pBackPage->GetWidth(), m_pBackPage->GetHeight(), 32, 0, DDMGR_NO_KEY);
    return m_pWork && m_pBack && m_pWorkPage->Init(m_pWork) && m_pBackPage->Init(m_pBack);
  }
  CDirectSurf* m_pWork = nullptr;
  CDirectSurf* m_pBack = nullptr;
};

class ScreensTrov : public gwtest::TestTrov {
 public:
  MemoryPageMgr* Pages() { return static_cast<MemoryPageMgr*>(GetPageMgr()); }

 protected:
  CPageMgr* CreatePageMgr() override { return new MemoryPageMgr(this); }
};

// A title screen that only records that it was entered.
class CTitleStandIn : public CZepGameState {
 public:
  static int& Entered() {
    static int s_n = 0;
    return s_n;
  }
  BOOL OnEnter(DWORD dwPrev) override {
    Entered()++;
    return CZepGameState::OnEnter(dwPrev);
  }
};
inline CZepGameState* MakeTitleStandIn() { return new CTitleStandIn; }

class ScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HostAudio_SetPullMode(true);
    CTrovObj::s_timeCur = 0;
    ASSERT_EQ(1, m_Trov.Init(&m_Wnd, 1024, 768, 32, 0x1680));
    ASSERT_TRUE(m_Trov.GetDirectDrawMgr()->Init(nullptr, 0, 0, 0, 0, DDSCL_NORMAL));
    ASSERT_TRUE(m_Trov.Pages()->AttachSurfaces(m_Trov.GetDirectDrawMgr()));
    m_pOldTrov = g_pTrov;
    g_pTrov = &m_Trov;
    m_pOldRez = g_pStateRezMgr;
    g_pStateRezMgr = nullptr;
    Screens_Register();
    AddLogics(&m_Trov);
    g_StateMgr.Init(nullptr);
    ClearPostedMessages();
    g_bDoLogo2 = false;
    g_bDoVantorrLogoURL = false;
    CTitleStandIn::Entered() = 0;
    g_GameMgr.ResetTime();
  }
  void TearDown() override {
    g_StateMgr.Term();
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, nullptr);
    Screens_Unregister();
    ClearPostedMessages();
    g_bDoLogo2 = false;
    g_bDoVantorrLogoURL = false;
    g_pTrov = m_pOldTrov;
    g_pStateRezMgr = m_pOldRez;
    m_Trov.Term();
    HostAudio_SetPullMode(false);
    CTrovObj::s_timeCur = 0;
  }

  // A set of w x h images with the given numbers, filled with one colour.
  void MakeSet(const char* sName, std::initializer_list<int> numbers, int w = 20, int h = 20) {
    for (int n : numbers) {
      if (!m_Trov.GetImageMgr()->GetImage(sName, n)) {
        ASSERT_NE(m_Trov.GetImageMgr()->AddImage(w, h, sName, n, 0), nullptr) << sName << n;
      }
    }
  }
  // The logo's sets as the content pack has them.
  void MakeLogoSets() {
    MakeSet("LOGO_BALL", {1, 2, 3, 4, 5});
    MakeSet("LOGO_STAR", {0, 1, 2, 3});
    MakeSet("LOGO_URL", {1, 2, 3, 4, 5, 6});
  }

  // One frame of the game manager ms after the last one; answers the states
  // posted with command 42023 during it (each once per post).
  std::vector<LPARAM> Frame(DWORD dwMs) {
    m_Clock.Advance(dwMs);
    g_GameMgr.OnUpdate();
    return TakeStatePosts();
  }
  static std::vector<LPARAM> TakeStatePosts() {
    std::vector<LPARAM> posts;
    MSG msg;
    while (TakePostedMessage(&msg))
      if (msg.message == WM_COMMAND && msg.wParam == 42023) posts.push_back(msg.lParam);
    return posts;
  }

  CSprite* Sprite(DWORD dwID) { return m_Trov.GetDynamicMgr()->GetSpriteFromID(dwID); }
  int CountSprites(DWORD dwID) { return m_Trov.GetDynamicMgr()->GetNumIDs(dwID); }
  CBaseState* Cur() { return dynamic_cast<CBaseState*>(g_StateMgr.GetCurState()); }
  DWORD CurID() { return g_StateMgr.GetCurStateID(); }

  // Red, green, blue of a pixel of a memory page.
  static std::array<int, 3> Pixel(CDirectSurf& surface, int x, int y) {
    BYTE* p = surface.LockBytes(nullptr);
    std::array<int, 3> rgb = {-1, -1, -1};
    if (p) {
      const BYTE* q = p + size_t(y) * surface.GetPitch() + size_t(x) * 4;
      rgb = {q[0], q[1], q[2]};
      surface.Unlock();
    }
    return rgb;
  }
  static void FillSurface(CDirectSurf& surface, DWORD dwValue) {
    RECT rc = {0, 0, surface.GetWidth(), surface.GetHeight()};
    surface.FillRect(&rc, dwValue);
  }

  gwtest::FakeClock m_Clock{100000};
  CZepGameWnd m_Wnd;
  ScreensTrov m_Trov;
  CTrov* m_pOldTrov = nullptr;
  CRezMgr* m_pOldRez = nullptr;
};

}  // namespace screenstest
