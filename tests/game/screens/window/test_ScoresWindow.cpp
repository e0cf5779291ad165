// The end of a casual game in the real game on its window, with the score
// server running: casual map 1 passes, the pass sign's Continue (a real
// click) leads to the score-name box over the town, the name is typed as
// SDL text and confirmed with Return, the box exchanges the boards with the
// server and the scores screen opens on the board where the game ranks;
// its tabs, clicked, show the name on the all-time, local and daily boards.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/TipMgr.h"
#include "game/play/PlayHints.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlaySigns.h"
#include "game/play/PlayState.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoresState.h"
#include "game/screens/Screens.h"
#include "game/sim/PlotLogics.h"
#include "lib/net/ZepNetGlobals.h"
#include "platform/WinMessages.h"
#include "tests/support/GameWindow.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::GameWindow;
using gwtest::Rgb;

// Pixels of the rectangle in the highlight colour of the last game's rows
// (245, 103, 35), anti-aliased text included.
int HighlightPixels(const gwtest::WindowShot& s, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) {
      const Rgb p = s.At(x, y);
      if (p[0] > 200 && p[1] > 80 && p[1] < 150 && p[2] < 90) n++;
    }
  return n;
}

class ScoresWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(m_Server.Start(GW_SCORESERVER_BINARY, m_Dir.File("scores.db"))) << m_Server.Output();
    setenv("GABLEWOOD2_SERVER_ADDRESS", m_Server.Address().c_str(), 1);
    gwtest::PrepareGameWindow(m_Clock, GW_GAME_DATA);
    Screens_Register();
    PlotLogics_Install();
    PlayState_Register();
    PersonLogics_Register();
    TipArrowLogic_Register();
    SignLogics_Register();
    PlayHints_Install();
    PlaySigns_Install();
  }
  void TearDown() override {
    if (IsSkipped()) return;
    g_GameApp.Term();
    ZepNet_ServerPostTerm();
    PlaySigns_Uninstall();
    PlayHints_Uninstall();
    SignLogics_Unregister();
    TipArrowLogic_Unregister();
    PersonLogics_Unregister();
    PlayState_Unregister();
    Screens_Unregister();
    unsetenv("GABLEWOOD2_SERVER_ADDRESS");
    g_nPlayMode = 0;
    g_nLevel = g_nStartLevel = 1;
    g_pLastGameEntry = nullptr;
    g_nLastGameLocalRank = g_nLastGameDailyRank = g_nLastGameAllTimeRank = 0;
  }
  void Frame() {
    m_Clock.Advance(25);
    g_GameMgr.OnUpdate();
    MSG m;
    while (TakePostedMessage(&m))
      if (m.message == WM_COMMAND) g_GameMgr.OnCommand(0, (UINT)m.wParam, m.lParam);
  }
  template <class Pred>
  bool FramesUntil(Pred pred, int n, int nSleepMs = 0) {
    for (int i = 0; i < n; i++) {
      if (pred()) return true;
      Frame();
      if (nSleepMs) std::this_thread::sleep_for(std::chrono::milliseconds(nSleepMs));
    }
    return pred();
  }
  static void Save(const gwtest::WindowShot& shot, const char* sName) {
    if (const char* sDir = std::getenv("GW_SHOTS")) shot.Save(std::string(sDir) + "/" + sName);
  }
  static bool BoardHas(CHighScoreMgr& board, const char* sName) {
    for (int i = 0; i < board.GetNumEntries(); i++)
      if (strcmp(board.GetEntryAtIndex(i)->GetName(), sName) == 0) return true;
    return false;
  }
  CScoresState* Scores() { return dynamic_cast<CScoresState*>(g_StateMgr.GetCurState()); }

  gwtest::TempDir m_Dir;
  CScoreServerProcess m_Server;
  gwtest::ScopedGameFolders m_Folders;
  gwtest::FakeClock m_Clock{5000};
};

TEST_F(ScoresWindowTest, ACasualGamesNameReachesTheLocalAndDailyBoards) {
  // The program's network link starts the server post as the game starts
  // (only the program installs the game's links).
  ASSERT_TRUE(ZepNet_ServerPostInit());
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_FALSE(g_bForceDisableInternetHighScores) << "the pack lets online records on";
  ASSERT_FALSE(g_bRemoveInternetHighScoreTabs);
  ASSERT_FALSE(g_bDisableRecordsServerCommunications);
  for (int i = 0; i < 4; i++) Frame();

  // Casual map 1, as the casual map select starts it.
  g_nPlayMode = 1;
  g_nStartLevel = 1;
  PostMessage(g_hWnd, WM_COMMAND, 40005, 0);
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState && g_pPlayState->GetSubState() == PLAYSUB_PLAY; }, 400));
  ASSERT_EQ(1, g_nLevel);
  for (int i = 0; i < 40; i++) Frame();  // a little play time

  // The map passes (as the play screen does when the goals are met); the
  // pass sign's Continue is clicked.
  SDL_WarpMouseInWindow(GameWindow(), 1000, 740);
  PostMessage(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_LEVEL_PASS);
  Frame();
  ASSERT_EQ(SIGN_PASS, g_SignMgr.GetCurSignType());
  ASSERT_TRUE(FramesUntil([] { return Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); }, 300));
  for (int i = 0; i < 12; i++) Frame();
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 550));
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == GAMESTATE_SCORENAME; }, 1200))
      << "the score-name box over the finished game";
  ASSERT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetSaveState()->GetID());
  auto* pBox = dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pBox);
  ASSERT_FALSE(pBox->IsWorking());
  for (int i = 0; i < 4; i++) Frame();

  // The name, typed: Backspace clears what is offered, then the letters.
  for (int i = 0; i < 40; i++) {
    gwtest::InjectKey(GameWindow(), SDL_SCANCODE_BACKSPACE, true);
    gwtest::InjectKey(GameWindow(), SDL_SCANCODE_BACKSPACE, false);
  }
  ASSERT_TRUE(gwtest::InjectText(GameWindow(), "Wren Z\xC3\xA9"));
  for (int i = 0; i < 6; i++) Frame();
  EXPECT_EQ(0, strncmp(pBox->GetName(), "Wren Z\xC3\xA9", 8)) << pBox->GetName();
  const gwtest::WindowShot typed = gwtest::CaptureWindow(GameWindow());
  Save(typed, "scorename-typed.ppm");

  // Return: the game enters the local board, the box exchanges the boards.
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_RETURN, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_RETURN, false);
  Frame();
  ASSERT_TRUE(BoardHas(g_aryHighScoresLocal[0], "Wren Z\xC3\xA9"));
  ASSERT_TRUE(FramesUntil(
      [] {
        auto* b = dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurState());
        return !b || b->IsComError();
      },
      3000, 4))
      << "the exchange ends";
  ASSERT_NE((DWORD)GAMESTATE_SCORENAME, g_StateMgr.GetCurStateID()) << "no error box";
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == GAMESTATE_SCORES; }, 40));
  EXPECT_EQ(1, g_nLastGameDailyRank);
  EXPECT_EQ(1, g_nLastGameAllTimeRank);
  EXPECT_TRUE(BoardHas(g_aryHighScoresDaily[0], "Wren Z\xC3\xA9"));
  EXPECT_TRUE(BoardHas(g_aryHighScoresAllTime[0], "Wren Z\xC3\xA9"));

  // The screen opens on the all-time board of map 1, the game highlighted
  // in its own row and in row 1.
  CScoresState* pScores = Scores();
  ASSERT_NE(nullptr, pScores);
  EXPECT_EQ(1, pScores->GetViewLargeTab());
  EXPECT_EQ(3, pScores->GetViewSmallTab());
  for (int i = 0; i < 4; i++) Frame();
  const gwtest::WindowShot allTime = gwtest::CaptureWindow(GameWindow());
  Save(allTime, "scores-alltime.ppm");
  EXPECT_GT(HighlightPixels(allTime, 240, 267, 560, 281), 20) << "the last game's row";
  EXPECT_GT(HighlightPixels(allTime, 240, 306, 560, 320), 20) << "row 1";
  EXPECT_EQ(0, HighlightPixels(allTime, 240, 327, 560, 341)) << "row 2 is empty";

  // The local tab, then the daily tab: real clicks.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 100, 212));
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(1, pScores->GetViewSmallTab());
  const gwtest::WindowShot local = gwtest::CaptureWindow(GameWindow());
  Save(local, "scores-local.ppm");
  EXPECT_GT(HighlightPixels(local, 240, 306, 560, 320), 20) << "the name on the local board";
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 270, 212));
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(2, pScores->GetViewSmallTab());
  const gwtest::WindowShot daily = gwtest::CaptureWindow(GameWindow());
  Save(daily, "scores-daily.ppm");
  EXPECT_GT(HighlightPixels(daily, 240, 306, 560, 320), 20) << "the name on the daily board";
  EXPECT_GT(gwtest::Changed(local, daily, 30, 185, 522, 234), 500) << "the tab in front changed";

  // Map 2's board: nothing of this game is highlighted there.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 245, 150));
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(2, pScores->GetViewLargeTab());
  const gwtest::WindowShot map2 = gwtest::CaptureWindow(GameWindow());
  Save(map2, "scores-map2.ppm");
  EXPECT_EQ(0, HighlightPixels(map2, 240, 267, 560, 330));

  // Return goes back to the title.
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_RETURN, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_RETURN, false);
  Frame();
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  g_StateMgr.Term();
}

}  // namespace
