// The game's boards against the real score server: what a player's finished
// casual game goes through when the network is there, and when it is not.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/HighScoreMgr.h"
#include "lib/encrypt/ZepEncrypt.h"
#include "lib/net/ZepNetGlobals.h"
#include "lib/net/ZepNetScores.h"
#include "lib/net/ZepServerPost.h"
#include "lib/std/ZepTime.h"
#include "platform/Profile.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"

namespace {

// Polls (every 10 ms, 15 s at most) while the answer is working.
template <class Poll>
int Finish(Poll poll, int working) {
  int state = poll();
  for (int i = 0; i < 1500 && state == working; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = poll();
  }
  return state;
}
int Finish(CHighScoreMgr& board) { return Finish([&] { return board.CommUpdate(); }, HIGHSCORE_COMM_WORKING); }

class BoardServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << m_server.Output();
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
    ASSERT_TRUE(ZepNet_ServerPostInit());
    snprintf(g_sHighScoreServerBase, sizeof(g_sHighScoreServerBase), "scores.example");
    g_GameOptions.Clear();
    g_pLastGameEntry = nullptr;
    g_nLastGameDailyRank = g_nLastGameAllTimeRank = 0;
  }
  void TearDown() override {
    g_pLastGameEntry = nullptr;
    for (CHighScoreMgr& board : g_aryHighScoreMgrsRegularAll) board.Term();
    ZepNet_ServerPostTerm();
    CZepHTTPPost::SetServerAddress(nullptr);
  }
  // A finished game on the local board of map 2, posted as the last game.
  void FinishGame(CHighScoreMgr& local, const char* name, int time, const char* guid) {
    ASSERT_TRUE(local.AddEntry(name, time, 3, 4, guid, "install", 1, 2, (int64_t)Zep_GetSystemTime(), 0, 0));
    for (CHighScoreEntry* e = local.GetFirstEntry(); e; e = local.GetNextEntry())
      if (strcmp(e->GetGameGuid(), guid) == 0) g_pLastGameEntry = e;
  }

  gwtest::TempDir m_dir;
  gwtest::ScopedGameFolders m_folders;
  CScoreServerProcess m_server;
};

TEST_F(BoardServerTest, FinishedGamesReachTheDailyAndAllTimeBoardsAndComeBack) {
  CHighScoreMgr& local = g_aryHighScoresLocal[1];
  ASSERT_TRUE(local.Init("casual_2", false, 25));
  FinishGame(local, "Ann", 90000, "{game-1}");
  ASSERT_TRUE(local.BeginPutEntriesToServer());
  ASSERT_EQ(HIGHSCORE_COMM_DONE, Finish(local));
  EXPECT_EQ(1, g_nLastGameDailyRank);
  EXPECT_EQ(1, g_nLastGameAllTimeRank);

  // A better game, on the same board: it leads both server boards, and the
  // first game (sent again) keeps its place on the server.
  FinishGame(local, "Bo & Cy", 60000, "{game-2}");
  ASSERT_TRUE(local.BeginPutEntriesToServer());
  ASSERT_EQ(HIGHSCORE_COMM_DONE, Finish(local));
  EXPECT_EQ(1, g_nLastGameDailyRank);
  EXPECT_EQ(1, g_nLastGameAllTimeRank);
  EXPECT_EQ(1, local.GetEntryAtIndex(0)->GetSuccessfulPostsDaily());
  EXPECT_EQ(2, local.GetEntryAtIndex(1)->GetSuccessfulPostsAllTime());

  for (CHighScoreMgr* board : {&g_aryHighScoresDaily[1], &g_aryHighScoresAllTime[1]}) {
    ASSERT_TRUE(board->Init(board == &g_aryHighScoresDaily[1] ? "casual_2_daily" : "casual_2_alltime", false, 20));
    ASSERT_TRUE(board->BeginGetEntriesFromServer());
    ASSERT_EQ(HIGHSCORE_COMM_DONE, Finish(*board));
    ASSERT_EQ(2, board->GetNumEntries()) << board->GetBoardName();
    EXPECT_STREQ("Bo & Cy", board->GetEntryAtIndex(0)->GetName());
    EXPECT_EQ(60000, board->GetEntryAtIndex(0)->GetCompletionTime());
    EXPECT_STREQ("Ann", board->GetEntryAtIndex(1)->GetName());
  }
}

// The board's entries say what kind of game they come from: a full game's,
// on the server and in the stored copy (without the item a reader takes an
// entry for a demo's).
TEST_F(BoardServerTest, PostedAndStoredEntriesAreOfAFullGame) {
  CHighScoreMgr& local = g_aryHighScoresLocal[3];
  ASSERT_TRUE(local.Init("casual_4", false, 25));
  FinishGame(local, "Eve", 80000, "{game-4}");
  ASSERT_TRUE(local.BeginPutEntriesToServer());
  ASSERT_EQ(HIGHSCORE_COMM_DONE, Finish(local));

  CZepNetScores fetch;
  ASSERT_TRUE(fetch.Init(&g_ZepServerPost, "scores.example", "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet", "gwd2",
                         g_sVersionStringWithTimeStamp, nullptr, nullptr, 0, nullptr, nullptr));
  for (const char* board : {"casual_4_daily", "casual_4_alltime"}) {
    ASSERT_EQ(ZEPNETSCORES_STARTED,
              fetch.BeginGetFromServer(board, 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    ASSERT_EQ(ZEPNETSCORES_DONE, Finish([&] { return fetch.UpdateServerComm(); }, ZEPNETSCORES_STARTED)) << board;
    EXPECT_EQ(80000, fetch.GetEntryItemInt(1, "completiontime", 0)) << board;
    EXPECT_FALSE(fetch.GetEntryItemBool(1, "demo", true)) << board;
  }

  ASSERT_EQ(1, local.SaveEntries("Gablewood2.ini"));
  char stored[8192], plain[8192];
  ASSERT_GT(GetPrivateProfileString("Scores", "casual_4", "", stored, sizeof(stored), "Gablewood2.ini"), 0u);
  ASSERT_TRUE(zepDecryptFromHTTPString(stored, plain, sizeof(plain), 0));
  EXPECT_NE(nullptr, strstr(plain, "&demo[1]=false&successfulpostsdaily[1]=1&")) << plain;
}

TEST_F(BoardServerTest, WithoutAServerTheBoardsFailAndKeepWhatTheyHave) {
  CHighScoreMgr& local = g_aryHighScoresLocal[2];
  ASSERT_TRUE(local.Init("casual_3", false, 25));
  FinishGame(local, "Dee", 70000, "{game-3}");
  EXPECT_EQ(0, m_server.Stop());

  ASSERT_TRUE(local.BeginPutEntriesToServer());
  EXPECT_EQ(HIGHSCORE_COMM_FAILED, Finish(local));
  EXPECT_EQ(0, g_nLastGameDailyRank);
  ASSERT_EQ(1, local.GetNumEntries());
  EXPECT_EQ(0, local.GetEntryAtIndex(0)->GetSuccessfulPostsDaily());  // sent again next time
  EXPECT_EQ(0, local.GetEntryAtIndex(0)->GetSuccessfulPostsAllTime());

  CHighScoreMgr& daily = g_aryHighScoresDaily[2];
  ASSERT_TRUE(daily.Init("casual_3_daily", false, 20));
  ASSERT_TRUE(daily.BeginGetEntriesFromServer());
  EXPECT_EQ(HIGHSCORE_COMM_FAILED, Finish(daily));
  EXPECT_EQ(0, daily.GetNumEntries());
  // A new exchange can start.
  ASSERT_TRUE(local.BeginPutEntriesToServer());
  local.CommCancel();
}

}  // namespace
