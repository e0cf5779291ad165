// The scores screen on the memory-page engine: the tab hit boxes, the tab
// the screen opens on, the rows and the highlighted row of the last game,
// switching tabs with the mouse, the hover highlights, the keys and the Menu
// button back to the title, and the title music's rules.
#include <string>
#include <vector>

#include "engine/core/Sprite.h"
#include "game/app/GameApp.h"
#include "game/app/GameOptions.h"
#include "game/app/HighScoreMgr.h"
#include "game/screens/ScoresState.h"
#include "game/screens/TitleLinks.h"
#include "game/screens/TitleState.h"
#include "tests/game/screens/ScreensTest.h"

namespace {

// Title links that only record the music calls in log, in order. The town and tell-friend hooks do
// nothing or answer false or 0, so a test can compare the exact sequence, such as {"title music",
// "stop 3000"}.
class MusicLinks : public CTitleLinks {
 public:
  bool InitTown() override { return false; }
  void TermTown() override {}
  void UpdateTown() override {}
  void DrawTown(bool) override {}
  void TownOnScreenChange() override {}
  void TownOnRestore() override {}
  bool PlayTitleMusic() override {
    log.push_back("title music");
    return true;
  }
  // Logs the fade time with the word, so a stop with a 3000 ms fade reads "stop 3000".
  void StopMusicTrack(int nFadeMs) override { log.push_back("stop " + std::to_string(nFadeMs)); }
  void PlayAmbientTrack(int, int) override {}
  void UpdateAmbient() override {}
  void TermAmbient() override {}
  bool TellFriendBadParams() override { return false; }
  bool TellFriendReadyToSend() override { return false; }
  int TellFriendMailsSent() override { return 0; }
  bool TellFriendCanceled() override { return false; }
  // A fresh MusicLinks comes with each fixture, so every test starts with an empty log.
  std::vector<std::string> log;
};

// Registered for GAMESTATE_ENDLESS in SetUp, so the casual-select command has a state to land on.
// TearDown unregisters it.
CZepGameState* MakeStandIn() { return new screenstest::CTitleStandIn; }

class ScoresTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    MakeSet("SCORES_BACKGROUND", {1}, 1024, 768);
    MakeSet("SCORES_LARGETABS", {1, 2, 3, 4, 5, 6}, 1024, 50);
    MakeSet("SCORES_SMALLTABS", {1, 2, 3}, 492, 49);
    MakeSet("SCORES_LARGETABHIGHLIGHTS", {1, 2, 3, 4, 5, 6}, 164, 45);
    MakeSet("SCORES_SMALLTABHIGHLIGHTS", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 163, 49);
    MakeSet("SCORES_LOGO", {1}, 300, 100);
    MakeSet("SCORES_BUTTONS_MENU", {1, 2, 3, 4}, 120, 40);
    // Leaving the scores screen by key or Menu lands on the title state that MakeTitleStandIn
    // builds.
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, screenstest::MakeTitleStandIn);
    CStateMgr::SetStateMaker(GAMESTATE_ENDLESS, MakeStandIn);
    // The scores screen reaches the music through g_pTitleLinks, so its calls land in m_Music.log.
    // TearDown clears the pointer before the fixture and m_Music go.
    g_pTitleLinks = &m_Music;
    // Every test starts with no finished game, level 1, internet tabs shown and empty score
    // tables. TearDown repeats the same reset, so nothing leaks into the next test.
    g_bIsPlayingTitleMusic = false;
    g_bRemoveInternetHighScoreTabs = false;
    g_pLastGameEntry = nullptr;
    g_nLastGameLocalRank = g_nLastGameDailyRank = g_nLastGameAllTimeRank = 0;
    g_nLevel = 1;
    for (CHighScoreMgr& b : g_aryHighScoreMgrsRegularAll) b.RemoveAllEntries();
  }
  void TearDown() override {
    g_pTitleLinks = nullptr;
    g_bIsPlayingTitleMusic = false;
    g_bRemoveInternetHighScoreTabs = false;
    g_pLastGameEntry = nullptr;
    g_nLastGameLocalRank = g_nLastGameDailyRank = g_nLastGameAllTimeRank = 0;
    for (CHighScoreMgr& b : g_aryHighScoreMgrsRegularAll) b.RemoveAllEntries();
    CStateMgr::SetStateMaker(GAMESTATE_ENDLESS, nullptr);
    ScreensTest::TearDown();
  }
  // dynamic_cast gives null once another state is current, for example after a key has moved to
  // the title. Callers assert it before use.
  CScoresState* Scores() { return dynamic_cast<CScoresState*>(g_StateMgr.GetCurState()); }
  // Only the name, time and guid vary, and every other field is fixed. ASSERT_TRUE in this void
  // helper returns from the helper only, not from the calling test.
  static void Add(CHighScoreMgr& b, const char* sName, int nTime, const char* sGuid) {
    ASSERT_TRUE(b.AddEntry(sName, nTime, 3, 40, sGuid, "install", 1, 2, 3, 0, 0));
  }
  MusicLinks m_Music;
};

TEST(ScoresTabs, HitBoxesAreWidenedByTwoAndTheLowerTabWinsOverlaps) {
  struct Case {
    int x, y, nLarge, nSmall;
  };
  // Each case is a point and the large and small tab expected there, with 0 meaning none. Large
  // tab 1 answers at x -2 but not at -3. Tabs 1 and 2 both cover x 161..166, where tab 1 answers,
  // and tab 2 takes over at 167. Small tab 3 still answers at y 235 but not at 236.
  const Case cases[] = {
      {-2, 127, 1, 0}, {-3, 150, 0, 0}, {80, 126, 0, 0},  // large tab 1 and its margins
      {161, 150, 1, 0}, {166, 150, 1, 0}, {167, 150, 2, 0},  // tabs 1 and 2 overlap at 161..166
      {900, 176, 6, 0}, {1000, 177, 0, 0},
      {28, 183, 0, 1}, {27, 200, 0, 0}, {194, 200, 0, 1}, {196, 200, 0, 2},  // small tabs
      {450, 235, 0, 3}, {450, 236, 0, 0},
  };
  // This is a plain TEST without the fixture's reset, so it sets the flag itself and puts it back
  // at the end.
  g_bRemoveInternetHighScoreTabs = false;
  for (const Case& c : cases) {
    EXPECT_EQ(c.nLarge, CScoresState::CheckLargeTabPos(c.x, c.y)) << c.x << "," << c.y;
    EXPECT_EQ(c.nSmall, CScoresState::CheckSmallTabPos(c.x, c.y)) << c.x << "," << c.y;
  }
  // Without the internet tabs no small tab answers.
  g_bRemoveInternetHighScoreTabs = true;
  // With the internet tabs removed, no small tab answers anywhere, while the large tabs still do.
  EXPECT_EQ(0, CScoresState::CheckSmallTabPos(100, 200));
  EXPECT_EQ(1, CScoresState::CheckLargeTabPos(100, 150));
  g_bRemoveInternetHighScoreTabs = false;
}

TEST_F(ScoresTest, TheFirstTabFollowsTheLastGamesRanks) {
  struct Case {
    int nAllTime, nDaily;
    bool bLocalEntries, bNoTabs;
    int nTab;
  };
  // Fields are the all-time rank, the daily rank, whether the local table has an entry, whether
  // the internet tabs are removed, and the expected tab. An all-time rank from 1 to 20 gives tab
  // 3, even with no local entries. Past 20, a daily rank from 1 to 20 gives tab 2. A daily rank of
  // 21 with local entries gives tab 1. No ranks and no local entries give tab 2. Both cases with
  // the tabs removed give 1.
  const Case cases[] = {
      {1, 5, true, false, 3},  {20, 0, false, false, 3}, {21, 3, true, false, 2}, {0, 20, true, false, 2},
      {0, 21, true, false, 1}, {0, 0, false, false, 2},  {5, 5, true, true, 1},   {0, 0, false, true, 1},
  };
  for (const Case& c : cases) {
    g_nLastGameAllTimeRank = c.nAllTime;
    g_nLastGameDailyRank = c.nDaily;
    g_bRemoveInternetHighScoreTabs = c.bNoTabs;
    // Emptied on every case, so an entry from an earlier case cannot change the answer.
    g_aryHighScoresLocal[0].RemoveAllEntries();
    if (c.bLocalEntries) Add(g_aryHighScoresLocal[0], "Ada", 5000, "{a}");
    EXPECT_EQ(c.nTab, CScoresState::ChooseFirstSmallTab()) << c.nAllTime << " " << c.nDaily;
  }
}

TEST_F(ScoresTest, RowsAndTheLastGamesHighlightedRow) {
  // From row 1 on, rows are 21 px apart: 306 + 19 × 21 = 705 for row 20. Row 0 sits 39 px above
  // row 1.
  EXPECT_EQ(267, CScoresState::RowTop(0));
  EXPECT_EQ(306, CScoresState::RowTop(1));
  EXPECT_EQ(705, CScoresState::RowTop(20));
  g_bRemoveInternetHighScoreTabs = true;
  // Without the internet tabs the rows move up. Row 0 only has to stay more than 12 px above row
  // 1.
  EXPECT_EQ(266, CScoresState::RowTop(1));
  EXPECT_LT(CScoresState::RowTop(0) + 12, CScoresState::RowTop(1)) << "the last game's row clear of row 1";
  g_bRemoveInternetHighScoreTabs = false;

  // Two games of the same name and time: the rank tells which one is ours.
  CHighScoreMgr& daily = g_aryHighScoresDaily[0];
  // The rows go by rank: Bea 1, the two Cy entries 2 and 3, Dot 4. The guid "{mine}" matches
  // neither stored Cy, so the match rests on the other fields. Rank 3 picks row 3, rank 0 picks
  // the first match, row 2, and rank 4 finds no Cy at or after row 4, giving 0.
  Add(daily, "Bea", 4000, "{x}");
  Add(daily, "Cy", 5000, "{y}");
  Add(daily, "Cy", 5000, "{z}");
  Add(daily, "Dot", 6000, "{w}");
  CHighScoreEntry mine;
  ASSERT_TRUE(mine.Init("Cy", 5000, 3, 40, "{mine}", "install", 1, 2, 3, 0, 0));
  // Points at a local entry, so it is reset to null before the test ends.
  g_pLastGameEntry = &mine;
  EXPECT_EQ(3, CScoresState::FindHighlightRow(&daily, 3));
  EXPECT_EQ(2, CScoresState::FindHighlightRow(&daily, 0)) << "unknown rank: the first match";
  EXPECT_EQ(0, CScoresState::FindHighlightRow(&daily, 4)) << "no match at or after its rank";
  g_pLastGameEntry = nullptr;
  EXPECT_EQ(0, CScoresState::FindHighlightRow(&daily, 3)) << "no finished game, no highlight";
}

TEST_F(ScoresTest, TabsSwitchOnThePressAndHighlightUnderThePointer) {
  g_nLevel = 2;
  // Level 2 opens on large tab 2. With no local entry and no ranks, ChooseFirstSmallTab gives the
  // daily tab, 2.
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_SCORES));
  CScoresState* pScores = Scores();
  ASSERT_NE(nullptr, pScores);
  EXPECT_EQ(2, pScores->GetViewLargeTab()) << "the current map";
  EXPECT_EQ(2, pScores->GetViewSmallTab()) << "no local results yet: daily";
  EXPECT_EQ(std::vector<std::string>{"title music"}, m_Music.log);
  EXPECT_TRUE(g_bIsPlayingTitleMusic);

  // Large tab highlights: shown only over another tab than the current.
  auto HighlightShown = [&](int nFrame) {
    int n = 0;
    for (CSprite* s = m_Trov.GetDynamicMgr()->GetFirstSprite(); s; s = m_Trov.GetDynamicMgr()->GetNextSprite()) {
      if (s->GetID() == 202 && !s->IsDrawFlagSet(VISUAL_HIDDEN) && s->GetImageNum() == nFrame) n++;
    }
    return n;
  };
  // (330,150) is over large tab 3, and (200,150) is over tab 2, the current one. (250,200) is over
  // small tab 2, the current one, and (400,200) is over small tab 3.
  pScores->OnMouseMove(0, 330, 150);
  EXPECT_EQ(1, HighlightShown(3));
  pScores->OnMouseMove(0, 200, 150);
  EXPECT_EQ(0, HighlightShown(2)) << "the current tab has no highlight";
  pScores->OnMouseMove(0, 250, 200);
  EXPECT_EQ(0, HighlightShown(2));
  pScores->OnMouseMove(0, 400, 200);
  EXPECT_EQ(1, HighlightShown(3)) << "small tab 3 of the shown map";

  // Tabs switch on the button press: (100,200) picks small tab 1 and (700,150) picks large tab 5.
  // Pressing tab 5 again leaves it as it is, and the release closes the press.
  pScores->OnLButtonDown(1, 100, 200);
  EXPECT_EQ(1, pScores->GetViewSmallTab());
  pScores->OnLButtonDown(1, 700, 150);
  EXPECT_EQ(5, pScores->GetViewLargeTab());
  pScores->OnLButtonDown(1, 700, 150);
  EXPECT_EQ(5, pScores->GetViewLargeTab());
  pScores->OnLButtonUp(1, 700, 150);
}

TEST_F(ScoresTest, KeysAndMenuGoToTheTitleKeepingItsMusicTheMapSelectStopsIt) {
  // Enter, space and Escape each leave for the title, while 'a' leaves the scores screen in place.
  for (UINT nKey : {13u, 32u, 27u}) {
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_SCORES));
    ASSERT_NE(nullptr, Scores());
    Scores()->OnKeyDown('a', 0);
    EXPECT_EQ((DWORD)GAMESTATE_SCORES, CurID());
    Scores()->OnKeyDown(nKey, 0);
    EXPECT_EQ((DWORD)GAMESTATE_TITLE, CurID()) << nKey;
  }
  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_SCORES));
  // OnCommand answers 1 when it handles the command. The log still holds only the first "title
  // music", so the title keeps the music the scores screen started instead of starting it again.
  EXPECT_EQ(1, Scores()->OnCommand(0, SCORESCMD_MENU, 0));
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, CurID());
  EXPECT_EQ(std::vector<std::string>{"title music"}, m_Music.log) << "started once, kept for the title";

  ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_SCORES));
  // Casual select leaves for the endless state. It stops the music with a 3000 ms fade and clears
  // g_bIsPlayingTitleMusic.
  EXPECT_EQ(1, Scores()->OnCommand(0, SCORESCMD_CASUALSELECT, 0));
  EXPECT_EQ((DWORD)GAMESTATE_ENDLESS, CurID());
  EXPECT_EQ((std::vector<std::string>{"title music", "stop 3000"}), m_Music.log);
  EXPECT_FALSE(g_bIsPlayingTitleMusic);
  EXPECT_EQ(0, CountSprites(202)) << "the tab highlights went with the screen";
}

}  // namespace
