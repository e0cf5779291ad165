// The frame's refill on the real game's window: the work page is refilled
// from the back page only where something was drawn, so after every frame
// the two pages must match wherever the game draws - over the animated logo
// and title town, while a box is pushed over the title and after it is
// popped, and through the screen transition to the globe - and the window
// shows each screen whole.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "engine/ddraw/DirectSurf.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "game/play/PlayRegister.h"
#include "game/screens/Screens.h"
#include "game/screens/TitleState.h"
#include "game/sim/PlotLogics.h"
#include "lib/framework/ZepGameWnd.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

typedef gwtest::WindowShot Shot;
using gwtest::GameWindow;

// The pixels of a page, read through a memory surface.
std::vector<BYTE> ReadPage(CVirtPage* pPage) {
  std::vector<BYTE> out;
  CDirectDrawMgr* pMgr = g_Trov.GetDirectDrawMgr();
  if (!pPage || !pMgr) return out;
  CDirectSurf* pMem = pMgr->AddOffscreenSurface(pPage->GetWidth(), pPage->GetHeight(), 0, 0, DDMGR_NO_KEY);
  if (!pMem) return out;
  pMem->Blt(nullptr, pPage->GetSurface(), nullptr, DDBLT_WAIT, nullptr);
  if (BYTE* p = pMem->LockBytes(nullptr)) {
    out.assign(p, p + size_t(pMem->GetPitch()) * pMem->GetHeight());
    pMem->Unlock();
  }
  pMgr->RemoveSurface(pMem);
  return out;
}

// The real game on its window, with the tip arrows' logic that its title
// town's hints use.
class FrameRefillWindowTest : public gwtest::TitleTownWindowTest {
 protected:
  // Pixels where the work page differs from the back page after the frame.
  int PagesDiffer() {
    CPageMgr* pPages = g_Trov.GetPageMgr();
    if (!pPages) return -1;
    const std::vector<BYTE> work = ReadPage(static_cast<CVirtPage*>(pPages->GetWorkPage()));
    const std::vector<BYTE> back = ReadPage(pPages->GetBackPage());
    if (work.empty() || work.size() != back.size()) return -1;
    int n = 0;
    for (size_t i = 0; i < work.size(); i += 4) n += std::memcmp(&work[i], &back[i], 3) != 0;
    return n;
  }
  // Runs frames while the test holds; every nCheck frames the pages are
  // compared. The frames run.
  int RunChecked(int nMax, int nCheck, const std::function<bool()>& keepOn, const char* sWhere) {
    int n = 0;
    for (; n < nMax && keepOn(); n++) {
      Frame();
      if (n % nCheck == 0) {
        EXPECT_EQ(0, PagesDiffer()) << sWhere << ", frame " << n;
      }
    }
    return n;
  }
};

TEST_F(FrameRefillWindowTest, EveryScreenShowsWholeAfterManyFramesOfPartialRefills) {
  ASSERT_EQ(1, gwtest::StartGame());
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  ASSERT_NE(nullptr, GameWindow());
  ASSERT_EQ((DWORD)GAMESTATE_LOGO, g_StateMgr.GetCurStateID());
  CPageMgr* pPages = g_Trov.GetPageMgr();
  ASSERT_NE(nullptr, pPages);
  m_Clock.SetAutoAdvance(0);
  g_GameMgr.ResetTime();

  // The logo's script: most of its frames refill only what moved.
  long long nPartial = 0, nFrames = 0;
  RunChecked(800, 90, [&] {
    if (nFrames++ > 0 && !pPages->GetLastRefill().IsAll()) nPartial++;
    return g_StateMgr.GetCurStateID() == GAMESTATE_LOGO;
  }, "logo");
  ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  EXPECT_GT(nPartial, nFrames / 2) << "frames refilled in part";

  // The title town animates for four seconds.
  int nTown = 0;
  RunChecked(160, 40, [&] { return ++nTown <= 160; }, "title");
  const Shot title = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(title, "refill_title");
  EXPECT_LT(pPages->GetLastRefill().GetPixelCount(), 1024LL * 768 / 2) << "the town's frame refills in part";

  // A box pushed over the title, then popped: the title is whole again.
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_OPTIONS, 0);
  int nBox = 0;
  RunChecked(40, 13, [&] { return ++nBox <= 40; }, "options box");
  ASSERT_EQ((DWORD)GAMESTATE_OPTIONS, g_StateMgr.GetCurStateID());
  const Shot box = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(box, "refill_box");
  EXPECT_GT(gwtest::Changed(title, box, 0, 0, 1024, 768), 20000) << "the box shows";
  g_StateMgr.PopState();
  int nAfter = 0;
  RunChecked(40, 13, [&] { return ++nAfter <= 40; }, "after the box");
  ASSERT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  const Shot again = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(again, "refill_title_again");
  // The sky and the logo hold still; the town below may have moved on.
  EXPECT_LT(gwtest::Changed(title, again, 0, 0, 1024, 300), 1024 * 300 / 50) << "no trace of the box";

  // The career button's transition to the globe, checked every frame. The
  // commands that change screens run whole frames of their own: the clock
  // moves by itself from here.
  m_Clock.SetAutoAdvance(1);
  PostMessage(g_hWnd, WM_COMMAND, TITLECMD_CAREER, 0);
  RunChecked(60, 1, [&] { return g_StateMgr.GetCurStateID() != GAMESTATE_GLOBE; }, "transition");
  ASSERT_EQ((DWORD)GAMESTATE_GLOBE, g_StateMgr.GetCurStateID());
  int nGlobe = 0;
  RunChecked(40, 13, [&] { return ++nGlobe <= 40; }, "globe");
  const Shot globe = gwtest::CaptureWindow(GameWindow());
  gwtest::KeepShot(globe, "refill_globe");
  EXPECT_GT(gwtest::Changed(again, globe, 0, 0, 1024, 768), 100000) << "the globe replaced the title";
}

}  // namespace
