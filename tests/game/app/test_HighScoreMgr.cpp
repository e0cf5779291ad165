/*
 * Tests the high-score board manager against its local rules and against a scripted leaderboard
 * server. The local tests cover the sort order, stored round trips, and how a full board makes
 * room. They also cover how Utils_AddScoreName records a finished game from the global game state.
 * The server tests register MakeFake with ZepNetScores_SetFactory before Init, so each link the
 * board creates is a FakeScores kept in s_aryFakes; the daily link is first and the all-time link
 * second. The test then steers BeginPut/BeginGet and CommUpdate through beginResult, result, reply
 * and rankReply. BoardTest resets the shared globals before each test and clears the factory after
 * it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/app/HighScoreMgr.h"
#include "lib/scores/ZepNetScoresLocal.h"
#include "lib/std/ZepTime.h"
#include "platform/Profile.h"
#include "tests/support/TestEnv.h"

namespace {

// A leaderboard client whose server answers are set by the test; the items
// and stored copies are the real ones.
class FakeScores : public CZepNetScoresLocal {
 public:
  // One record per BeginPutToServer call. It holds the item text as it stood when the call was
  // made, and the rank slot the board asked the server to fill.
  struct Put {
    std::string board, items;
    int rankIndex;
    int* rank;
  };
  // A call made while a request is pending returns PENDING and is not recorded. Any other call is
  // recorded before beginResult is checked, so a refused start still appears in puts but leaves
  // nothing pending.
  int BeginPutToServer(const char* board, char*, unsigned long, int rankIndex, int* rank, int, int*) override {
    if (m_bPending) return ZEPNETSCORES_PENDING;
    puts.push_back({board, m_sOutput, rankIndex, rank});
    if (beginResult != ZEPNETSCORES_STARTED) return beginResult;
    m_bPending = true;
    return ZEPNETSCORES_STARTED;
  }
  // Records each request as "board first..last", so fetching ranks 1 to 20 of casual_2_daily is
  // logged as "casual_2_daily 1..20".
  int BeginGetFromServer(const char* board, int first, int last, char*, unsigned long, int*, int, const void*, int,
                         int*, int) override {
    gets.push_back(std::string(board) + " " + std::to_string(first) + ".." + std::to_string(last));
    if (beginResult != ZEPNETSCORES_STARTED) return beginResult;
    m_sInput.clear();
    m_bPending = true;
    return ZEPNETSCORES_STARTED;
  }
  // Returns the scripted result for as long as a request is pending. Only DONE ends the request
  // and delivers reply and rankReply. A failure result leaves the request pending until the board
  // calls CancelServerComm.
  int UpdateServerComm() override {
    if (!m_bPending) return ZEPNETSCORES_NOTHING_PENDING;
    if (result == ZEPNETSCORES_DONE) {
      m_bPending = false;
      m_sInput = reply;
      // The rank is written only through the latest put, and only when that put asked for an item
      // (rankIndex is not 0).
      if (!puts.empty() && puts.back().rank && puts.back().rankIndex) *puts.back().rank = rankReply;
      m_sOutput.clear();
    }
    return result;
  }
  // Counted on every call, even when nothing is pending, so tests can check that the board
  // released a request.
  int CancelServerComm() override {
    cancels++;
    if (!m_bPending) return ZEPNETSCORES_NOTHING_PENDING;
    m_bPending = false;
    return ZEPNETSCORES_CANCELLED;
  }

  // Start results default to STARTED, so CommUpdate reports work in progress until a test sets
  // result to DONE or to a failure.
  int beginResult = ZEPNETSCORES_STARTED;
  int result = ZEPNETSCORES_STARTED;
  int rankReply = 0;
  std::string reply;
  std::vector<Put> puts;
  std::vector<std::string> gets;
  int cancels = 0;
  bool m_bPending = false;
};

// Fakes in creation order, so index 0 and index 1 are the two links made by one board Init.
std::vector<FakeScores*> s_aryFakes;
CZepNetScoresBase* MakeFake() {
  FakeScores* fake = new FakeScores();
  s_aryFakes.push_back(fake);
  return fake;
}

int64_t Now() { return (int64_t)Zep_GetSystemTime(); }
// Time units are 100 ns: 36,000,000,000 × 100 ns is 3600 s, and 24 × kHour equals
// HIGHSCORE_DAY_UNITS (864,000,000,000).
const int64_t kHour = 36000000000LL;

class BoardTest : public ::testing::Test {
 protected:
  // Clears the last-game pointer, both ranks and the options, so the submit counts and rank slots
  // in each test start at zero.
  void SetUp() override {
    s_aryFakes.clear();
    g_pLastGameEntry = nullptr;
    g_nLastGameDailyRank = g_nLastGameAllTimeRank = 0;
    g_GameOptions.Clear();
  }
  // Clears the factory, so a board initialised afterwards gets no fake links.
  void TearDown() override {
    ZepNetScores_SetFactory(nullptr);
    g_pLastGameEntry = nullptr;
    for (CHighScoreMgr& board : g_aryHighScoreMgrsRegularAll) board.Term();
  }
  // A board whose two links are fakes (daily first, all-time second).
  void InitFakeBoard(CHighScoreMgr& board, const char* name = "casual_1") {
    // The factory must be set before Init, because Init creates the links.
    ZepNetScores_SetFactory(MakeFake);
    ASSERT_TRUE(board.Init(name, false, 25));
    ASSERT_EQ(2u, s_aryFakes.size());
    m_pDaily = s_aryFakes[0];
    m_pAllTime = s_aryFakes[1];
  }
  // Every entry gets 5 workers, 7 materials, install id "I", program start 1 and game start 2; the
  // test chooses only the name, time, end time, post counts and game id.
  static void Add(CHighScoreMgr& board, const char* name, int time, int64_t gameEnd, int daily = 0, int allTime = 0,
                  const char* gameId = "{G}") {
    ASSERT_TRUE(board.AddEntry(name, time, 5, 7, gameId, "I", 1, 2, gameEnd, daily, allTime));
  }
  gwtest::ScopedGameFolders m_folders;
  FakeScores* m_pDaily = nullptr;
  FakeScores* m_pAllTime = nullptr;
};

// Sort keys are completion time first, then workers, then materials, all ascending.
TEST_F(BoardTest, SortingByTimeWorkersMaterials) {
  CHighScoreMgr board;
  ASSERT_TRUE(board.Init("casual_2", false, 25));
  struct {
    const char* name;
    int time, workers, materials;
  } adds[] = {{"slow", 900, 1, 1}, {"fast", 100, 9, 9}, {"few", 500, 2, 9}, {"many", 500, 3, 1},
              {"cheap", 500, 2, 4}};
  for (const auto& a : adds) ASSERT_TRUE(board.AddEntry(a.name, a.time, a.workers, a.materials, "", "", 0, 0, 0, 0, 0));
  const char* expect[] = {"fast", "cheap", "few", "many", "slow"};
  ASSERT_EQ(5, board.GetNumEntries());
  for (int i = 0; i < 5; i++) EXPECT_STREQ(expect[i], board.GetEntryAtIndex(i)->GetName()) << i;
  int n = 0;
  for (CHighScoreEntry* e = board.GetFirstEntry(); e; e = board.GetNextEntry()) n++;
  EXPECT_EQ(5, n);
  // With 5 entries the valid indexes are 0 to 4, so index 5 gives null.
  EXPECT_EQ(nullptr, board.GetEntryAtIndex(5));

  // Equal in all three keys: the newcomer goes after them; a strictly better
  // entry in front exchanges the order of the two equal ones.
  CHighScoreMgr ties;
  ASSERT_TRUE(ties.Init("casual_3", false, 25));
  ties.AddEntry("A", 500, 1, 1, "", "", 0, 0, 0, 0, 0);
  ties.AddEntry("B", 500, 1, 1, "", "", 0, 0, 0, 0, 0);
  EXPECT_STREQ("A", ties.GetEntryAtIndex(0)->GetName());
  ties.AddEntry("C", 100, 1, 1, "", "", 0, 0, 0, 0, 0);
  EXPECT_STREQ("C", ties.GetEntryAtIndex(0)->GetName());
  EXPECT_STREQ("B", ties.GetEntryAtIndex(1)->GetName());
  EXPECT_STREQ("A", ties.GetEntryAtIndex(2)->GetName());

  // An empty name or a negative time is refused. A swap of an index with itself succeeds; index 5
  // is out of range.
  EXPECT_FALSE(board.AddEntry("", 1, 1, 1, "", "", 0, 0, 0, 0, 0));
  EXPECT_FALSE(board.AddEntry("neg", -1, 1, 1, "", "", 0, 0, 0, 0, 0));
  EXPECT_TRUE(board.SwapEntries(1, 1));
  EXPECT_FALSE(board.SwapEntries(1, 5));
}

// Saves to the profile section "Scores" under the board name and reads the entries back into a
// fresh board.
TEST_F(BoardTest, LocalBoardRoundTripThroughTheCipher) {
  CHighScoreMgr board;
  ASSERT_TRUE(board.Init("casual_4", false, 25));
  ASSERT_TRUE(board.AddEntry("Ann & [Bo]", 61000, 12, 340, "{1-2-3}", "A-B", 130000000000000001LL,
                             130000000000000002LL, 130000000000000003LL, 2, 3));
  ASSERT_TRUE(board.AddEntry("Zero", 0, 1, 1, "", "", 0, 0, 0, 0, 0));
  EXPECT_EQ(2, board.SaveEntries(g_sIniFile));
  // Static, so the 64 KiB buffer does not sit on the stack.
  static char stored[65536];
  GetPrivateProfileString("Scores", "casual_4", "", stored, sizeof(stored), nullptr);
  // The stored value must begin with this exact prefix, so find returns 0.
  EXPECT_EQ(0, std::string(stored).find("action=decrypt&type=zepenc1"));

  CHighScoreMgr back;
  ASSERT_TRUE(back.Init("casual_4", false, 25));
  // SaveEntries reported 2, but only one entry comes back.
  ASSERT_EQ(1, back.LoadEntries(g_sIniFile));  // the entry with time 0 is not stored
  CHighScoreEntry* e = back.GetEntryAtIndex(0);
  EXPECT_STREQ("Ann & [Bo]", e->GetName());
  EXPECT_EQ(61000, e->GetCompletionTime());
  EXPECT_EQ(12, e->GetWorkersEmployed());
  EXPECT_EQ(340, e->GetMaterialsUsed());
  EXPECT_STREQ("{1-2-3}", e->GetGameGuid());
  EXPECT_STREQ("A-B", e->GetInstallGuid());
  EXPECT_EQ(130000000000000001LL, e->GetProgramStart());
  EXPECT_EQ(130000000000000002LL, e->GetGameStart());
  EXPECT_EQ(130000000000000003LL, e->GetGameEnd());
  EXPECT_EQ(2, e->GetSuccessfulPostsDaily());
  EXPECT_EQ(3, e->GetSuccessfulPostsAllTime());

  // A damaged stored board loads as empty and keeps nothing stale.
  WritePrivateProfileString("Scores", "casual_4", "garbage", nullptr);
  EXPECT_EQ(0, back.LoadEntries(g_sIniFile));
  EXPECT_EQ(0, back.GetNumEntries());
}

// 25 entries with times 1000 to 1024 fill a board of capacity 25.
TEST_F(BoardTest, HiddenEntriesMakeRoom) {
  CHighScoreMgr board;
  ASSERT_TRUE(board.Init("casual_1", false, 25));
  for (int i = 0; i < 25; i++) Add(board, ("P" + std::to_string(i)).c_str(), 1000 + i, Now());
  ASSERT_TRUE(board.IsFull());
  // Position 22 has 2 posts, position 24 has 3: the one at 24 goes.
  board.GetEntryAtIndex(22)->SetSuccessfulPostsDaily(2);
  board.GetEntryAtIndex(24)->SetSuccessfulPostsDaily(1);
  board.GetEntryAtIndex(24)->SetSuccessfulPostsAllTime(2);
  // 5000 is worse than every entry, yet room is made, because an entry already posted can be
  // dropped.
  EXPECT_TRUE(board.MakeRoomFor(5000, 1, 1));
  EXPECT_EQ(24, board.GetNumEntries());
  EXPECT_STREQ("P23", board.GetEntryAtIndex(23)->GetName());
  EXPECT_STREQ("P22", board.GetEntryAtIndex(22)->GetName());
  Add(board, "New", 5000, Now());
  // New sorts last (5000) and fills the freed place at index 24.
  EXPECT_STREQ("New", board.GetEntryAtIndex(24)->GetName());

  // Position 22 is chosen and moved last when it has the most posts.
  board.GetEntryAtIndex(24)->SetSuccessfulPostsDaily(0);
  EXPECT_TRUE(board.RemoveHiddenEntry());
  EXPECT_EQ(24, board.GetNumEntries());
  // The chosen entry is swapped with the last one and then removed. The last entry, New, therefore
  // lands at 22, ahead of P23, and is not re-sorted.
  EXPECT_STREQ("New", board.GetEntryAtIndex(22)->GetName());
}

// No entry has any posts, so nothing is hidden and room comes only from beating the worst entry,
// P24 (1240, 5 workers, 7 materials).
TEST_F(BoardTest, NeverPostedBoardStillTakesABetterResult) {
  CHighScoreMgr board;
  ASSERT_TRUE(board.Init("casual_1", false, 25));
  for (int i = 0; i < 25; i++) Add(board, ("P" + std::to_string(i)).c_str(), 1000 + i * 10, Now());
  EXPECT_FALSE(board.RemoveHiddenEntry());
  // Worse than the worst, or equal to it: refused.
  EXPECT_FALSE(board.MakeRoomFor(5000, 1, 1));
  // An exact tie with the worst entry on all three keys counts as not better.
  EXPECT_FALSE(board.MakeRoomFor(1240, 5, 7));
  EXPECT_EQ(25, board.GetNumEntries());
  // A new best replaces the worst entry.
  EXPECT_TRUE(board.MakeRoomFor(500, 1, 1));
  Add(board, "Best", 500, Now());
  EXPECT_STREQ("Best", board.GetEntryAtIndex(0)->GetName());
  // P24 was dropped, and P23 is now the last entry.
  EXPECT_STREQ("P23", board.GetEntryAtIndex(24)->GetName());
}

// Gives Utils_AddScoreName fixed counts, 9 workers and 44 materials, to store in the new entry.
class FakeTown : public CHighScoreTownLink {
 public:
  int GetTotalWorkers() override { return 9; }
  int GetNumMaterialsUsed() override { return 44; }
};

// Level 2 in play mode 1 maps to board index 1. The call needs a known map, a town link and a
// non-empty name.
TEST_F(BoardTest, AddScoreNameRecordsTheFinishedGame) {
  FakeTown town;
  for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) g_aryHighScoresLocal[i].Init(g_aryBoardNames[i], false, 25);
  g_nPlayMode = 1;
  g_nLevel = 7;
  EXPECT_FALSE(Utils_AddScoreName("Ann", false));  // no board for map 7
  g_nLevel = 2;
  EXPECT_FALSE(Utils_AddScoreName("Ann", false));  // no town yet
  g_pHighScoreTownLink = &town;
  strcpy(g_sGameGuid, "{GAME-1}");
  g_dwLevelTime = 75000;
  g_nLastGameDailyRank = 4;
  EXPECT_FALSE(Utils_AddScoreName("", false));
  ASSERT_TRUE(Utils_AddScoreName("Ann", false));
  CHighScoreMgr& board = g_aryHighScoresLocal[1];
  ASSERT_EQ(1, board.GetNumEntries());
  ASSERT_NE(nullptr, g_pLastGameEntry);
  EXPECT_EQ(board.GetEntryAtIndex(0), g_pLastGameEntry);
  EXPECT_EQ(9, g_pLastGameEntry->GetWorkersEmployed());
  EXPECT_EQ(44, g_pLastGameEntry->GetMaterialsUsed());
  EXPECT_EQ(75000, g_pLastGameEntry->GetCompletionTime());
  // Recording a new entry resets the daily rank given before the call (4) to 0.
  EXPECT_EQ(0, g_nLastGameDailyRank);
  EXPECT_EQ(&g_aryHighScoresLocal[0], Utils_GetScoresForMode(0, 1));
  // Play mode 0 has no board.
  EXPECT_EQ(nullptr, Utils_GetScoresForMode(0, 0));
  // These globals outlive the test, so they are restored here.
  g_pHighScoreTownLink = nullptr;
  g_nPlayMode = 0;
  g_nLevel = 0;
  g_sGameGuid[0] = 0;
  g_dwLevelTime = 0;
}

// 25 entries from 10000 to 10024 fill the board, and no entry has been posted.
TEST_F(BoardTest, AFullOfflineBoardStillTakesANewBest) {
  FakeTown town;
  g_pHighScoreTownLink = &town;
  CHighScoreMgr& board = g_aryHighScoresLocal[0];
  ASSERT_TRUE(board.Init("casual_1", false, 25));
  for (int i = 0; i < 25; i++) Add(board, ("P" + std::to_string(i)).c_str(), 10000 + i, Now());
  g_nPlayMode = 1;
  g_nLevel = 1;
  strcpy(g_sGameGuid, "{SLOW}");
  g_dwLevelTime = 99000;
  // The game at 99000 is worse than all 25 entries. The call still returns true, but
  // g_pLastGameEntry stays null and P24 is kept.
  ASSERT_TRUE(Utils_AddScoreName("Slow", false));  // true, but refused
  EXPECT_EQ(nullptr, g_pLastGameEntry);
  EXPECT_STREQ("P24", board.GetEntryAtIndex(24)->GetName());
  strcpy(g_sGameGuid, "{FAST}");
  g_dwLevelTime = 5000;
  ASSERT_TRUE(Utils_AddScoreName("Fast", false));
  ASSERT_NE(nullptr, g_pLastGameEntry);
  EXPECT_EQ(board.GetEntryAtIndex(0), g_pLastGameEntry);
  // The 5000 result goes first, and the worst entry, P24, is dropped.
  EXPECT_STREQ("P23", board.GetEntryAtIndex(24)->GetName());
  g_pHighScoreTownLink = nullptr;
  g_nPlayMode = 0;
  g_nLevel = 0;
  g_sGameGuid[0] = 0;
  g_dwLevelTime = 0;
}

// Six entries in time order; Last, at index 5, is the game the ranks are requested for.
TEST_F(BoardTest, PostRulesWithAFakeServer) {
  CHighScoreMgr board;
  InitFakeBoard(board);
  int64_t now = Now();
  Add(board, "Old", 1000, now - 25 * kHour, 0, 0, "{OLD}");
  Add(board, "vantorr", 1100, now, 0, 0, "{V}");
  Add(board, "VANTORR", 1150, now, 0, 0, "{V2}");
  Add(board, "Thrice", 1200, now, 3, 3, "{T}");
  Add(board, "Twice", 1300, now, 2, 2, "{W}");
  Add(board, "Last", 1400, now, 0, 0, "{LAST}");
  g_pLastGameEntry = board.GetEntryAtIndex(5);
  g_GameOptions.Clear();

  ASSERT_TRUE(board.BeginPutEntriesToServer());
  EXPECT_TRUE(board.IsPosting());
  // While a post is running, a second post and a fetch are both refused.
  EXPECT_FALSE(board.BeginPutEntriesToServer());
  EXPECT_FALSE(board.BeginGetEntriesFromServer());
  ASSERT_EQ(1u, m_pDaily->puts.size());
  ASSERT_EQ(1u, m_pAllTime->puts.size());
  const std::string& daily = m_pDaily->puts[0].items;
  EXPECT_EQ("casual_1_daily", m_pDaily->puts[0].board);
  EXPECT_EQ(std::string::npos, daily.find("Old"));
  // Both spellings of this name are left out of the daily list, and they are absent from the
  // all-time items as well.
  EXPECT_EQ(std::string::npos, daily.find("antorr"));
  EXPECT_EQ(std::string::npos, daily.find("Thrice"));
  // Entries with 3 posts in a list are left out of it, while 2 posts still qualify. Items are
  // numbered from 1 in board order among the entries sent.
  EXPECT_NE(std::string::npos, daily.find("name[1]=Twice&"));
  EXPECT_NE(std::string::npos, daily.find("name[2]=Last&"));
  EXPECT_NE(std::string::npos, daily.find("numruns[1]=0&numscoresubmits[1]=0&"));
  EXPECT_NE(std::string::npos, daily.find("numscoresubmits[2]=1&"));
  // The rank index is Last's item number in each list: 2 in the daily list and 3 in the all-time
  // list.
  EXPECT_EQ(2, m_pDaily->puts[0].rankIndex);
  EXPECT_EQ(&g_nLastGameDailyRank, m_pDaily->puts[0].rank);
  EXPECT_EQ(4, board.GetEntryAtIndex(0)->GetSuccessfulPostsDaily());  // older than 24 hours

  const std::string& allTime = m_pAllTime->puts[0].items;
  EXPECT_EQ("casual_1_alltime", m_pAllTime->puts[0].board);
  EXPECT_NE(std::string::npos, allTime.find("name[1]=Old&"));
  EXPECT_NE(std::string::npos, allTime.find("name[2]=Twice&"));
  EXPECT_NE(std::string::npos, allTime.find("name[3]=Last&"));
  // The submit counter runs 0 and 1 through the daily items, then 2, 3 and 4 through the all-time
  // items.
  EXPECT_NE(std::string::npos, allTime.find("numscoresubmits[3]=4&"));  // one counter for both lists
  EXPECT_EQ(std::string::npos, allTime.find("Thrice"));
  EXPECT_EQ(3, m_pAllTime->puts[0].rankIndex);
  EXPECT_EQ(&g_nLastGameAllTimeRank, m_pAllTime->puts[0].rank);

  // Working, then done: ranks arrive and posts are counted.
  EXPECT_EQ(HIGHSCORE_COMM_WORKING, board.CommUpdate());
  m_pDaily->result = ZEPNETSCORES_DONE;
  m_pDaily->rankReply = 3;
  // The result is DONE only when both links have finished; one finished link still reports
  // WORKING.
  EXPECT_EQ(HIGHSCORE_COMM_WORKING, board.CommUpdate());
  m_pAllTime->result = ZEPNETSCORES_DONE;
  m_pAllTime->rankReply = 17;
  EXPECT_EQ(HIGHSCORE_COMM_DONE, board.CommUpdate());
  EXPECT_FALSE(board.IsPosting());
  // After DONE has been reported once, the board goes back to idle.
  EXPECT_EQ(HIGHSCORE_COMM_IDLE, board.CommUpdate());
  EXPECT_EQ(3, g_nLastGameDailyRank);
  EXPECT_EQ(17, g_nLastGameAllTimeRank);
  CHighScoreEntry* last = board.GetEntryAtIndex(5);
  EXPECT_EQ(1, last->GetSuccessfulPostsDaily());
  EXPECT_EQ(1, last->GetSuccessfulPostsAllTime());
  // Each item sent gains one post in its list: Twice goes from 2 to 3, Old's all-time count goes
  // from 0 to 1, and Thrice and vantorr are unchanged.
  EXPECT_EQ(3, board.GetEntryAtIndex(4)->GetSuccessfulPostsDaily());
  EXPECT_EQ(3, board.GetEntryAtIndex(3)->GetSuccessfulPostsDaily());
  EXPECT_EQ(4, board.GetEntryAtIndex(0)->GetSuccessfulPostsDaily());
  EXPECT_EQ(1, board.GetEntryAtIndex(0)->GetSuccessfulPostsAllTime());
  EXPECT_EQ(0, board.GetEntryAtIndex(1)->GetSuccessfulPostsAllTime());
  // Two daily and three all-time posts were counted.
  EXPECT_EQ(5, g_GameOptions.GetNumScoreSubmits());
}

TEST_F(BoardTest, TheDailyListKeepsTwentyFourHours) {
  CHighScoreMgr board;
  InitFakeBoard(board);
  int64_t now = Now();
  const int64_t second = 10000000LL;
  // Inside ends 10 s within the 24 hours and Outside ends 10 s beyond them.
  Add(board, "Inside", 1000, now - HIGHSCORE_DAY_UNITS + 10 * second, 0, 0, "{IN}");
  Add(board, "Outside", 2000, now - HIGHSCORE_DAY_UNITS - 10 * second, 0, 0, "{OUT}");
  ASSERT_EQ(864000000000LL, HIGHSCORE_DAY_UNITS);
  ASSERT_TRUE(board.BeginPutEntriesToServer());
  const std::string& daily = m_pDaily->puts[0].items;
  EXPECT_NE(std::string::npos, daily.find("name[1]=Inside&"));
  EXPECT_EQ(std::string::npos, daily.find("Outside"));
  EXPECT_EQ(0, board.GetEntryAtIndex(0)->GetSuccessfulPostsDaily());
  // Outside is marked with 4 daily posts when the post begins. Inside stays at 0 because no reply
  // has arrived yet.
  EXPECT_EQ(4, board.GetEntryAtIndex(1)->GetSuccessfulPostsDaily());
  EXPECT_NE(std::string::npos, m_pAllTime->puts[0].items.find("name[2]=Outside&"));
  // No last game: no rank is asked for.
  EXPECT_EQ(0, m_pDaily->puts[0].rankIndex);
}

// Each list is counted on its own. The all-time success counts even though the overall result is
// FAILED.
TEST_F(BoardTest, FailedPostsAreNotCountedAndAreSentAgain) {
  CHighScoreMgr board;
  InitFakeBoard(board);
  Add(board, "Ann", 1000, Now());
  ASSERT_TRUE(board.BeginPutEntriesToServer());
  m_pDaily->result = ZEPNETSCORES_ALL_FAILED;
  m_pAllTime->result = ZEPNETSCORES_DONE;
  EXPECT_EQ(HIGHSCORE_COMM_FAILED, board.CommUpdate());
  CHighScoreEntry* e = board.GetEntryAtIndex(0);
  EXPECT_EQ(0, e->GetSuccessfulPostsDaily());
  EXPECT_EQ(1, e->GetSuccessfulPostsAllTime());
  EXPECT_EQ(1, m_pDaily->cancels);  // the failed request is released
  EXPECT_EQ(1, g_GameOptions.GetNumScoreSubmits());
  // The next exchange sends the daily entry again.
  m_pDaily->result = ZEPNETSCORES_DONE;
  // Ann now has 0 daily and 1 all-time posts, so both lists are sent again. The all-time fake
  // still answers DONE.
  ASSERT_TRUE(board.BeginPutEntriesToServer());
  EXPECT_EQ(2u, m_pDaily->puts.size());
  EXPECT_EQ(HIGHSCORE_COMM_DONE, board.CommUpdate());
  EXPECT_EQ(1, e->GetSuccessfulPostsDaily());
  EXPECT_EQ(2, e->GetSuccessfulPostsAllTime());
}

TEST_F(BoardTest, CommUpdateResults) {
  CHighScoreMgr board;
  InitFakeBoard(board);
  // Nothing to post: success at once, then idle.
  EXPECT_TRUE(board.BeginPutEntriesToServer());
  EXPECT_EQ(HIGHSCORE_COMM_IDLE, board.CommUpdate());
  EXPECT_TRUE(m_pDaily->puts.empty());

  // The daily post started and failed; the all-time list had nothing: 3.
  Add(board, "Ann", 1000, Now(), 0, 3);
  ASSERT_TRUE(board.BeginPutEntriesToServer());
  EXPECT_TRUE(m_pAllTime->puts.empty());
  m_pDaily->result = ZEPNETSCORES_BAD_REPLY;
  EXPECT_EQ(HIGHSCORE_COMM_FAILED, board.CommUpdate());
  EXPECT_EQ(HIGHSCORE_COMM_IDLE, board.CommUpdate());

  // A refused start fails the post.
  m_pDaily->beginResult = ZEPNETSCORES_REFUSED;
  EXPECT_FALSE(board.BeginPutEntriesToServer());
  EXPECT_FALSE(board.IsPosting());
  // The all-time half refused: the started daily half is cancelled.
  m_pDaily->beginResult = ZEPNETSCORES_STARTED;
  m_pDaily->result = ZEPNETSCORES_STARTED;
  // Resetting the count to 0 makes the all-time half qualify again, so its refusal can be tested.
  board.GetEntryAtIndex(0)->SetSuccessfulPostsAllTime(0);
  m_pAllTime->beginResult = ZEPNETSCORES_REFUSED;
  int cancels = m_pDaily->cancels;
  EXPECT_FALSE(board.BeginPutEntriesToServer());
  EXPECT_EQ(cancels + 1, m_pDaily->cancels);
  EXPECT_FALSE(board.IsPosting());

  // Cancelling a post in progress.
  m_pAllTime->beginResult = ZEPNETSCORES_STARTED;
  // Both links start again; CommCancel then stops the post.
  ASSERT_TRUE(board.BeginPutEntriesToServer());
  board.CommCancel();
  EXPECT_FALSE(board.IsPosting());
  EXPECT_EQ(HIGHSCORE_COMM_IDLE, board.CommUpdate());
}

TEST_F(BoardTest, FetchingAServerBoard) {
  CHighScoreMgr board;
  ZepNetScores_SetFactory(MakeFake);
  // A board with this name and 20 places creates a single link and asks the server for ranks 1 to
  // 20.
  ASSERT_TRUE(board.Init("casual_2_daily", false, 20));
  FakeScores* link = s_aryFakes[0];
  Add(board, "Stale", 1, Now());
  ASSERT_TRUE(board.BeginGetEntriesFromServer());
  EXPECT_EQ(std::vector<std::string>{"casual_2_daily 1..20"}, link->gets);
  EXPECT_EQ(HIGHSCORE_COMM_WORKING, board.CommUpdate());
  link->result = ZEPNETSCORES_DONE;
  link->reply =
      "name[1]=Bo&completiontime[1]=900&workersemployed[1]=3&materialsused[1]=5&gameend[1]=77&"
      "successfulpostsdaily[1]=2&name[2]=Ann&completiontime[2]=800&";
  // The Stale entry is replaced by the reply. Ann (800) sorts before Bo (900). Bo's daily post
  // count from the reply is not kept, but its game end of 77 is.
  EXPECT_EQ(HIGHSCORE_COMM_DONE, board.CommUpdate());
  ASSERT_EQ(2, board.GetNumEntries());
  EXPECT_STREQ("Ann", board.GetEntryAtIndex(0)->GetName());
  EXPECT_STREQ("Bo", board.GetEntryAtIndex(1)->GetName());
  EXPECT_EQ(0, board.GetEntryAtIndex(1)->GetSuccessfulPostsDaily());
  EXPECT_EQ(77, board.GetEntryAtIndex(1)->GetGameEnd());

  ASSERT_TRUE(board.BeginGetEntriesFromServer());
  link->result = ZEPNETSCORES_ALL_FAILED;
  EXPECT_EQ(HIGHSCORE_COMM_FAILED, board.CommUpdate());
  // A failed fetch leaves the board empty.
  EXPECT_EQ(0, board.GetNumEntries());

  link->beginResult = ZEPNETSCORES_REFUSED;
  EXPECT_FALSE(board.BeginGetEntriesFromServer());
  EXPECT_FALSE(board.IsFetching());
}

// No factory is set, so the board has no links. Posting and fetching both return false and leave
// the post counts unchanged.
TEST_F(BoardTest, WithoutANetworkNothingIsPosted) {
  CHighScoreMgr board;
  ASSERT_TRUE(board.Init("casual_1", false, 25));
  Add(board, "Ann", 1000, Now());
  EXPECT_FALSE(board.BeginPutEntriesToServer());
  EXPECT_EQ(0, board.GetEntryAtIndex(0)->GetSuccessfulPostsDaily());
  EXPECT_FALSE(board.BeginGetEntriesFromServer());
}

}  // namespace
