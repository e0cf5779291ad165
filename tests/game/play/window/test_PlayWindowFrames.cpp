// The play screen's frames in the real game on its window, wired as the
// program is: on the benchmark's busy level (every plot built, jobs
// running, trucks under way) each frame redraws only what changed, and every
// frame's picture is the one a full redraw of the same frame gives (the work
// page redrawn whole from the same draws and compared, pixel for pixel).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/BusyLevel.h"
#include "engine/core/PageMgr.h"
#include "engine/core/Trov.h"
#include "game/GameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/StateMgr.h"
#include "platform/WinMessages.h"
#include "platform/ddraw/FrameKeeper.h"
#include "tests/support/GameWindow.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

class PlayFramesWindowTest : public gwtest::WiredGameWindowTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
};

TEST_F(PlayFramesWindowTest, ABusyTownRedrawsWhatChangedAndShowsWhatAFullRedrawShows) {
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_NE(nullptr, gwtest::GameWindow());
  g_hWnd = g_GameApp.GetGameWnd() ? g_GameApp.GetGameWnd()->GetHandle() : nullptr;
  Frames(4);
  const std::string sPlay = gwbench::StartBusyLevel([this](int n) { Frames(n); }, [] {});
  ASSERT_EQ(sPlay.rfind("play ", 0), 0u) << sPlay;
  ASSERT_EQ(g_StateMgr.GetCurStateID(), GAMESTATE_PLAY) << sPlay;

  CPageMgr* pPages = g_Trov.GetPageMgr();
  ASSERT_NE(nullptr, pPages);
  CFrameKeeper* pKeeper = pPages->GetWorkKeeper();
  ASSERT_NE(nullptr, pKeeper) << "the game's work page keeps its frames";
  pKeeper->SetCheck(true);
  const unsigned long nFallBacks = pKeeper->GetFallBacks(CFrameKeeper::FELL_PAGE_CHANGED) +
                                   pKeeper->GetFallBacks(CFrameKeeper::FELL_SOURCE_CHANGED) +
                                   pKeeper->GetFallBacks(CFrameKeeper::FELL_UNKEPT_SOURCE);
  const int nFrames = 120;
  std::vector<long long> aRedrawn;
  for (int i = 0; i < nFrames; i++) {
    Frames(1);
    const CDrawnArea& redrawn = pPages->GetLastRefill();
    aRedrawn.push_back(redrawn.GetPixelCount());
  }
  EXPECT_EQ(pKeeper->GetFramesUnlikeFullRedraw(), 0u)
      << pKeeper->GetPixelsUnlikeFullRedraw() << " pixels unlike a full redraw in " << pKeeper->GetCheckedFrames()
      << " frames";
  EXPECT_GE(pKeeper->GetCheckedFrames(), unsigned(nFrames * 9 / 10));
  EXPECT_LE(pKeeper->GetFallBacks(CFrameKeeper::FELL_PAGE_CHANGED) +
                pKeeper->GetFallBacks(CFrameKeeper::FELL_SOURCE_CHANGED) +
                pKeeper->GetFallBacks(CFrameKeeper::FELL_UNKEPT_SOURCE) - nFallBacks,
            static_cast<unsigned long>(nFrames / 20))
      << "the play screen's frames are kept";
  // The town draws about 184,000 pixels of sprites a frame; a kept frame
  // redraws a small part of the page.
  std::sort(aRedrawn.begin(), aRedrawn.end());
  EXPECT_LT(aRedrawn[aRedrawn.size() / 2], 1024 * 768 / 8) << "median pixels redrawn";
  gwtest::KeepShot(gwtest::CaptureWindow(gwtest::GameWindow()), "busy_play_kept");
}

}  // namespace
