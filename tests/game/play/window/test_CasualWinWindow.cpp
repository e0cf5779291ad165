// A casual game played to its end in the real game on its window, wired as
// the program is, with the score server the run command serves (on the
// loopback address, its database in the player's data folder): casual map 1
// starts as the
// casual select starts it, the player wins it (plots selected with clicks on
// the window, the bar's moves, the goals met by the town itself), the pass
// sign's Continue is clicked, the name is typed into the score-name box, and
// the scores screen shows it on the local board and, fetched back from the
// server, on the daily board.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "game/GameLinks.h"
#include "game/app/CommandIds.h"
#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/SpriteUtils.h"
#include "game/app/StateMgr.h"
#include "game/hints/Effects.h"
#include "game/hints/PersonLogics.h"
#include "game/hints/SignLogics.h"
#include "game/hints/SignMgr.h"
#include "game/hints/Spotlights.h"
#include "game/hints/TipMgr.h"
#include "game/play/Bar.h"
#include "game/play/BarMenuBuilding.h"
#include "game/play/BarMenuOffer.h"
#include "game/play/BarMenuPlot.h"
#include "game/play/BarMenuRes.h"
#include "game/play/BarPlayPart.h"
#include "game/play/BarTab.h"
#include "game/play/PlayEventPart.h"
#include "game/play/PlayRegister.h"
#include "game/play/PlayState.h"
#include "game/play/TopBar.h"
#include "game/screens/MailState.h"
#include "game/screens/PopupTipState.h"
#include "game/screens/ScoreNameState.h"
#include "game/screens/ScoresState.h"
#include "game/screens/Screens.h"
#include "game/sim/GoalBase.h"
#include "game/sim/GoalMgr.h"
#include "game/sim/LevelMgr.h"
#include "game/sim/MapMgr.h"
#include "game/sim/MapPlot.h"
#include "game/sim/ModeMgr.h"
#include "game/sim/Player.h"
#include "game/sim/PlotLogics.h"
#include "lib/gui/ZepGuiCtrl.h"
#include "lib/gui/ZepGuiMgr.h"
#include "lib/net/ZepNetGlobals.h"
#include "platform/WinMessages.h"
#include "tests/support/CasualPlan.h"
#include "tests/support/GameWindow.h"
#include "tests/support/RunCommandServer.h"
#include "tests/support/SdlInject.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace {

using gwtest::CasualMove;
using gwtest::CasualPlan;
using gwtest::GameWindow;
using gwtest::Rgb;

// Pixels of the rectangle on the gold band of the last game's rows
// (255, 211, 107).
int HighlightPixels(const gwtest::WindowShot& s, int l, int t, int r, int b) {
  int n = 0;
  for (int y = t; y < b; y++)
    for (int x = l; x < r; x++) {
      const Rgb p = s.At(x, y);
      if (p[0] > 240 && p[1] > 190 && p[1] < 225 && p[2] < 130) n++;
    }
  return n;
}

class CasualWinWindowTest : public gwtest::GameWindowBase {
 protected:
  void SetUp() override {
    GameWindowBase::SetUp();
    if (IsSkipped()) return;
    m_eHandOn = kHandOnCommands;
    ASSERT_TRUE(m_Server.Start(GW_SCORE_SERVER_SCRIPT, GW_SCORESERVER_BINARY)) << "scripts/score-server start";
    // What the program's entry does before the game starts.
    Game_RegisterParts();
    gwtest::IgnoreRealPointerAndFocus(true);
  }
  void TearDown() override {
    if (IsSkipped()) return;
    g_GameApp.Term();
    ZepNet_ServerPostTerm();
    gwtest::IgnoreRealPointerAndFocus(false);
    m_Server.Stop();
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

  gwtest::RunCommandServer m_Server;
};

TEST_F(CasualWinWindowTest, MapOneWonThenTheNameTypedIsOnTheLocalAndDailyBoards) {
  // The program's network link starts the server post as the game starts.
  ASSERT_TRUE(ZepNet_ServerPostInit());
  ASSERT_EQ(1, gwtest::StartGame());
  ASSERT_FALSE(g_bForceDisableInternetHighScores) << "the pack lets online records on";
  ASSERT_FALSE(g_bDisableRecordsServerCommunications);
  for (int i = 0; i < 4; i++) Frame();

  // Casual map 1, as the casual select starts it.
  g_nPlayMode = 1;
  g_nStartLevel = 1;
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState && g_pPlayState->GetSubState() == PLAYSUB_PLAY; }, 800));
  ASSERT_EQ(1, g_nLevel);
  ASSERT_EQ(1, g_nPlayMode);
  Save(gwtest::CaptureWindow(GameWindow()), "casual1-start.ppm");

  // Played to its goals, within the map's time.
  CasualPlan plan;
  EXPECT_EQ(1000000, plan.MoneyGoal());
  EXPECT_EQ(55, plan.AppealGoal());
  const DWORD dwLimit = g_LevelMgr.GetLevelTimer();
  // The hands: clicks on the window; a bar button is pressed while it is
  // shown and enabled, and posts its command as a click on it does.
  gwtest::CasualHands hands;
  hands.click = [&](int x, int y) {
    gwtest::InjectClick(GameWindow(), x, y);
    Frame();
  };
  hands.press = [&](int nID) {
    // A menu just opened shows and enables its buttons over its next
    // frames.
    auto Ready = [&]() -> bool {
      CZepGuiCtrl* p = g_pPlayState ? g_pPlayState->GetZepGui()->GetControlFromID(nID) : nullptr;
      return p && !p->IsDisabled() && !g_Bar.IsIgnoringMouseEvents();
    };
    for (int i = 0; i < 8 && !Ready(); i++) Frame();
    if (!Ready()) return false;
    PostMessage(g_hWnd, WM_COMMAND, nID, 0);
    Frame();
    return true;
  };
  hands.tab = [&](int nTab) {
    CBarTab* p = g_Bar.GetTab(nTab);
    if (!p || p->IsLocked() || g_Bar.IsIgnoringMouseEvents()) return false;
    PostMessage(g_hWnd, WM_COMMAND, BARTAB_COMMAND_BASE + nTab, 0);
    Frame();
    return true;
  };
  int nMoves = 0, nRefused = 0;
  bool bHalfShot = false;
  while (g_pPlayState && g_pPlayState->GetSubState() == PLAYSUB_PLAY && g_dwLevelTime < 2 * dwLimit) {
    // The player acts once the bar and the map take the mouse.
    const bool bInput = !g_Bar.IsIgnoringMouseEvents() && !g_MapMgr.IsIgnoreMouseEvents();
    const CasualMove m = bInput ? plan.Next() : CasualMove();
    if (m.kind != CasualMove::kNone) {
      // A press the bar does not take yet (its tabs as play opens) is
      // tried again at the next glance, as a player clicks again.
      if (!gwtest::PlayCasualMove(m, hands)) {
        nRefused++;
        printf("not taken: %s at %u ms, bar menu %d\n", m.Describe().c_str(), (unsigned)g_dwLevelTime,
               g_Bar.GetCurMenuType());
      }
      nMoves++;
    }
    for (int i = 0; i < 3; i++) Frame(100);
    if (!bHalfShot && g_dwLevelTime > dwLimit / 2) {
      Save(gwtest::CaptureWindow(GameWindow()), "casual1-playing.ppm");
      bHalfShot = true;
    }
  }
  const DWORD dwWon = g_dwLevelTime;
  EXPECT_LE(nRefused, 3) << "of " << nMoves << " moves";
  ASSERT_TRUE(g_GoalMgr.AreAllGoalsMet()) << "money " << g_Player.GetMoney() << ", appeal " << g_nAppeal;
  EXPECT_LE(dwWon, dwLimit);
  printf("casual map 1 won at %u ms of game time (limit %u) in %d moves\n", (unsigned)dwWon, (unsigned)dwLimit,
         nMoves);

  // The pass sign; its Continue, clicked.
  ASSERT_TRUE(FramesUntil([] { return g_SignMgr.GetCurSignType() == SIGN_PASS; }, 400));
  ASSERT_TRUE(FramesUntil([] { return Utils_ExistSpriteWithIDAndLogicState(SIGN_SPRITE_ID, SIGNLOGIC_DOCKED); }, 400));
  for (int i = 0; i < 12; i++) Frame();
  Save(gwtest::CaptureWindow(GameWindow()), "casual1-pass.ppm");
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 512, 550));
  ASSERT_TRUE(FramesUntil([] { return g_StateMgr.GetCurStateID() == GAMESTATE_SCORENAME; }, 1200))
      << "the score-name box over the finished game";
  auto* pBox = dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pBox);
  for (int i = 0; i < 4; i++) Frame();

  // The name, typed: Backspace clears what is offered, then the letters.
  for (int i = 0; i < 40; i++) {
    gwtest::InjectKey(GameWindow(), SDL_SCANCODE_BACKSPACE, true);
    gwtest::InjectKey(GameWindow(), SDL_SCANCODE_BACKSPACE, false);
  }
  ASSERT_TRUE(gwtest::InjectText(GameWindow(), "Wren Z\xC3\xA9"));
  for (int i = 0; i < 6; i++) Frame();
  EXPECT_EQ(0, strncmp(pBox->GetName(), "Wren Z\xC3\xA9", 8)) << pBox->GetName();
  Save(gwtest::CaptureWindow(GameWindow()), "casual1-name.ppm");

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
  EXPECT_TRUE(BoardHas(g_aryHighScoresDaily[0], "Wren Z\xC3\xA9")) << "fetched back from the server";
  EXPECT_EQ(0, access((m_Folders.DataHome() + "/GABLEWOOD2/scores.db").c_str(), R_OK)) << "the player's boards";
  // The game's time is the one on the boards.
  ASSERT_NE(nullptr, g_pLastGameEntry);
  EXPECT_EQ(dwWon, (DWORD)g_pLastGameEntry->GetCompletionTime());

  // The screen opens on map 1's all-time board, where the game ranks
  // first: highlighted in its own row and in row 1.
  CScoresState* pScores = Scores();
  ASSERT_NE(nullptr, pScores);
  EXPECT_EQ(1, pScores->GetViewLargeTab());
  EXPECT_EQ(1, g_nLastGameAllTimeRank);
  EXPECT_EQ(3, pScores->GetViewSmallTab());
  for (int i = 0; i < 4; i++) Frame();
  const gwtest::WindowShot allTime = gwtest::CaptureWindow(GameWindow());
  Save(allTime, "casual1-alltime.ppm");
  EXPECT_GT(HighlightPixels(allTime, 240, 267, 560, 281), 20) << "the last game's row";
  EXPECT_GT(HighlightPixels(allTime, 240, 306, 560, 320), 20) << "row 1";
  EXPECT_EQ(0, HighlightPixels(allTime, 240, 327, 560, 341)) << "row 2 is empty";

  // The local tab, then the daily tab: real clicks; the name highlighted in
  // row 1 of each.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 100, 212));
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(1, pScores->GetViewSmallTab());
  const gwtest::WindowShot local = gwtest::CaptureWindow(GameWindow());
  Save(local, "casual1-local.ppm");
  EXPECT_GT(HighlightPixels(local, 240, 267, 560, 281), 20) << "the last game's row";
  EXPECT_GT(HighlightPixels(local, 240, 306, 560, 320), 20) << "the name on the local board";
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 270, 212));
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(2, pScores->GetViewSmallTab());
  const gwtest::WindowShot daily = gwtest::CaptureWindow(GameWindow());
  Save(daily, "casual1-daily.ppm");
  EXPECT_GT(HighlightPixels(daily, 240, 306, 560, 320), 20) << "the name on the daily board";
  EXPECT_GT(gwtest::Changed(local, daily, 30, 185, 522, 234), 500) << "the tab in front changed";

  // Map 2's board: nothing of this game is highlighted there.
  ASSERT_TRUE(gwtest::InjectClick(GameWindow(), 245, 150));
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(2, pScores->GetViewLargeTab());
  EXPECT_EQ(0, HighlightPixels(gwtest::CaptureWindow(GameWindow()), 240, 267, 560, 330));

  // Return goes back to the title.
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_RETURN, true);
  gwtest::InjectKey(GameWindow(), SDL_SCANCODE_RETURN, false);
  Frame();
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, g_StateMgr.GetCurStateID());
  g_StateMgr.Term();
}

}  // namespace
