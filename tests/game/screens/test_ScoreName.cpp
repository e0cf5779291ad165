// The score-name box on the memory-page engine: typing the name (UTF-8 and
// UTF-16 kept in step, the 127-byte limit, Backspace, the cursor), OK and
// Esc storing the finished game once, the cheater notice, the box that
// leaves at once with online records off, and the exchange of the 18 boards
// with the real score server: boards started one after another, success
// merging the game into the fetched boards, failure and Cancel giving the
// error box with its check box.
#include <signal.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "game/app/GameApp.h"
#include "game/app/GameOptions.h"
#include "game/app/HighScoreMgr.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "game/screens/ScoreNameState.h"
#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepNetGlobals.h"
#include "lib/std/ZepTime.h"
#include "lib/std/ZepUTF.h"
#include "tests/game/screens/ScreensTest.h"
#include "tests/support/ScoreServerProcess.h"

namespace {

// The play screen under the box: it records what reaches it.
class CScoreNameUnder : public CBaseState {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> s_Log;
    return s_Log;
  }
  BOOL OnRePaint(bool) override { return 1; }
  BOOL OnPop(DWORD dwID) override {
    Log().push_back("pop " + std::to_string(dwID));
    return 1;
  }
};
CZepGameState* MakeScoreNamePlayUnder() { return new CScoreNameUnder; }
CZepGameState* MakeScoreNameTitleUnder() { return new CScoreNameUnder; }

class TownLink : public CHighScoreTownLink {
 public:
  int GetTotalWorkers() override { return 7; }
  int GetNumMaterialsUsed() override { return 420; }
};

class ScoreNameTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    for (int n : {1, 12, 34}) AddSet("GAME_MESSAGEBOXES", n, 460, 344);
    AddSet("GAME_WORKING", 1, 420, 220);
    for (int n = 1; n <= 5; n++) AddSet("GAME_WORKING_ANIMATION", n, 48, 48);
    for (const char* s : {"GAME_BUTTONS_OK", "GAME_BUTTONS_CANCEL", "GAME_CHECKBOXES"})
      for (int n = 1; n <= 4; n++) AddSet(s, n, 100, 30);
    CStateMgr::SetStateMaker(GAMESTATE_PLAY, MakeScoreNamePlayUnder);
    CStateMgr::SetStateMaker(GAMESTATE_TITLE, MakeScoreNameTitleUnder);
    m_hOldWnd = g_hWnd;
    g_hWnd = reinterpret_cast<HWND>(&m_Wnd);
    g_pHighScoreTownLink = &m_Town;
    g_GameOptions.Clear();
    g_bCheater = false;
    // The first profile (made from the login name) with no score name yet.
    g_GameOptions.SetHighScoreDefaultName("");
    g_bDisableRecordsServerCommunications = true;
    g_bForceDisableInternetHighScores = false;
    m_nOldMode = g_nPlayMode;
    m_nOldLevel = g_nLevel;
    g_nPlayMode = 1;
    g_nLevel = 2;
    g_dwLevelTime = 95000;
    snprintf(g_sGameGuid, sizeof(g_sGameGuid), "%s", "{game-one}");
    ASSERT_TRUE(g_aryHighScoresLocal[1].Init("casual_2", false, 25));
    CScoreNameUnder::Log().clear();
  }
  void TearDown() override {
    g_pLastGameEntry = nullptr;
    for (CHighScoreMgr& board : g_aryHighScoreMgrsRegularAll) board.Term();
    g_pHighScoreTownLink = nullptr;
    // The profile made for the score name goes with the test.
    g_UserMgr.Clear();
    g_User.Clear();
    g_nPlayMode = m_nOldMode;
    g_nLevel = m_nOldLevel;
    g_bDisableRecordsServerCommunications = false;
    g_bForceDisableInternetHighScores = false;
    g_bCheater = false;
    g_hWnd = m_hOldWnd;
    CStateMgr::SetStateMaker(GAMESTATE_PLAY, nullptr);
    ScreensTest::TearDown();
  }
  void AddSet(const char* sName, int n, int w, int h) {
    ASSERT_NE(m_Trov.GetImageMgr()->AddImage(w, h, sName, n, 0), nullptr) << sName << n;
  }
  // The box over play (the name entry), or over the title.
  CScoreNameState* Open(DWORD dwUnder) {
    if (!g_StateMgr.SetState(dwUnder)) return nullptr;
    g_StateMgr.PushState(GAMESTATE_SCORENAME);
    return Box();
  }
  CScoreNameState* Box() { return dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurState()); }
  // Handles the posted commands; answers the 42066 results seen.
  std::vector<LPARAM> Pump() {
    std::vector<LPARAM> closed;
    MSG msg;
    for (int i = 0; i < 4; i++)
      while (TakePostedMessage(&msg)) {
        if (msg.message != WM_COMMAND) continue;
        if (msg.wParam == SCORENAMECMD_CLOSED) closed.push_back(msg.lParam);
        if (g_StateMgr.GetCurState()) g_StateMgr.GetCurState()->OnCommand(0, (int)msg.wParam, msg.lParam);
      }
    return closed;
  }
  void Type(CScoreNameState* pBox, const std::string& sUtf8) {
    // As the window hands over text: each byte, then the whole character.
    for (size_t i = 0; i < sUtf8.size();) {
      const unsigned char c = (unsigned char)sUtf8[i];
      const size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      uint32_t cp = n == 1 ? c : (c & (0xFF >> (n + 1)));
      for (size_t k = 1; k < n; k++) cp = (cp << 6) | ((unsigned char)sUtf8[i + k] & 0x3F);
      for (size_t k = 0; k < n; k++) pBox->OnChar((unsigned char)sUtf8[i + k], 0);
      pBox->OnUniChar(cp, 0);
      i += n;
    }
  }
  // Frames of 25 ms (the game clock takes at most 100 ms a frame); the
  // posted commands stay queued.
  void Frames(DWORD dwMs) {
    for (DWORD t = 0; t < dwMs; t += 25) {
      m_Clock.Advance(dwMs - t < 25 ? dwMs - t : 25);
      g_GameMgr.OnUpdate();
    }
  }
  static std::string Wide(const CScoreNameState* pBox) {
    char s[512];
    ZepConvertUTF16ToUTF8(reinterpret_cast<const UTF16*>(pBox->GetWideName()), s, sizeof(s), 0);
    return s;
  }

  gwtest::ScopedGameFolders m_Folders;
  TownLink m_Town;
  HWND m_hOldWnd = nullptr;
  int m_nOldMode = 0, m_nOldLevel = 0;
};

TEST_F(ScoreNameTest, TypingKeepsTheNameInStepUpTo127Bytes) {
  CScoreNameState* pBox = Open(GAMESTATE_PLAY);
  ASSERT_NE(nullptr, pBox);
  ASSERT_FALSE(pBox->IsWorking());
  EXPECT_STREQ("_", pBox->GetName()) << "an empty name with the cursor";

  struct Case {
    std::string sStart;  // typed first
    std::string sThen;   // then this
    int nBackspaces;
    std::string sExpect;
  };
  const std::string s126(126, 'x'), s127(127, 'x');
  const Case cases[] = {
      {"ab", "", 1, "a"},
      {"", "", 1, ""},                                   // Backspace on nothing
      {"Zo\xC3\xAB", "", 0, "Zo\xC3\xAB"},               // two-byte characters come whole
      {"A\xF0\x9F\x8F\xA0", "", 0, "A\xF0\x9F\x8F\xA0"},  // a pair of UTF-16 halves
      {"A\xF0\x9F\x8F\xA0", "", 1, "A"},                 // Backspace takes the pair
      {s126, "\xC3\xA9", 0, s126},                       // the 128th byte is refused
      {s126, "y", 0, s126 + "y"},
      {s127, "\xE2\x82\xAC", 0, s127},
      {"tab\x09", "", 0, "tab"},                         // control characters change nothing
      {s126 + "\xF0\x9F\x8F\xA0", "", 0, s126},          // a refused pair leaves no half behind
  };
  for (const Case& c : cases) {
    // Clear the name.
    for (int i = 0; i < 140; i++) pBox->OnChar(8, 0);
    Type(pBox, c.sStart);
    Type(pBox, c.sThen);
    for (int i = 0; i < c.nBackspaces; i++) pBox->OnChar(8, 0);
    EXPECT_EQ(c.sExpect + "_", pBox->GetName()) << c.sStart << " + " << c.sThen;
    EXPECT_EQ(c.sExpect, Wide(pBox)) << c.sStart << " + " << c.sThen << ": the copies agree";
  }
  // Typing after a refused pair still works.
  Type(pBox, "!");
  EXPECT_EQ(s126 + "!_", pBox->GetName());
}

TEST_F(ScoreNameTest, TheProfileNameIsOfferedAndTheCursorBlinks) {
  g_User.SetScoreName("Gwen Adair");
  CScoreNameState* pBox = Open(GAMESTATE_PLAY);
  ASSERT_NE(nullptr, pBox);
  EXPECT_STREQ("Gwen Adair_", pBox->GetName());
  Frames(200);
  EXPECT_STREQ("Gwen Adair_", pBox->GetName());
  Frames(60);
  EXPECT_STREQ("Gwen Adair", pBox->GetName());
  Frames(260);
  EXPECT_STREQ("Gwen Adair_", pBox->GetName());
  // Not while an input method composes.
  pBox->OnImeStartComposition(nullptr, 0, 0);
  EXPECT_STREQ("Gwen Adair", pBox->GetName());
  Frames(600);
  EXPECT_STREQ("Gwen Adair", pBox->GetName());
  pBox->OnImeEndComposition(nullptr, 0, 0);
  g_User.SetScoreName("");
}

TEST_F(ScoreNameTest, OkStoresTheGameOnceEscConfirmsAndTheBoxClosesWithRecordsOff) {
  CScoreNameState* pBox = Open(GAMESTATE_PLAY);
  ASSERT_NE(nullptr, pBox);
  Type(pBox, "Nell");
  // Enter twice before the commands are handled: one entry.
  pBox->OnKeyDown(13, 0);
  pBox->OnKeyDown(13, 0);
  EXPECT_EQ(std::vector<LPARAM>{MBCMD_OK}, Pump());
  EXPECT_EQ((DWORD)GAMESTATE_PLAY, CurID());
  EXPECT_EQ(std::vector<std::string>{"pop 8"}, CScoreNameUnder::Log());
  CHighScoreMgr& board = g_aryHighScoresLocal[1];
  ASSERT_EQ(1, board.GetNumEntries());
  EXPECT_STREQ("Nell", board.GetEntryAtIndex(0)->GetName());
  EXPECT_EQ(95000, board.GetEntryAtIndex(0)->GetCompletionTime());
  EXPECT_EQ(7, board.GetEntryAtIndex(0)->GetWorkersEmployed());
  EXPECT_EQ(420, board.GetEntryAtIndex(0)->GetMaterialsUsed());
  EXPECT_EQ(board.GetEntryAtIndex(0), g_pLastGameEntry);
  EXPECT_STREQ("Nell", g_User.GetScoreName()) << "offered next time";

  // Esc confirms the offered name too.
  snprintf(g_sGameGuid, sizeof(g_sGameGuid), "%s", "{game-two}");
  pBox = Open(GAMESTATE_PLAY);
  ASSERT_NE(nullptr, pBox);
  EXPECT_STREQ("Nell_", pBox->GetName());
  pBox->OnKeyDown(27, 0);
  EXPECT_EQ(std::vector<LPARAM>{MBCMD_OK}, Pump());
  EXPECT_EQ(2, board.GetNumEntries());
  g_User.SetScoreName("");
}

TEST_F(ScoreNameTest, ACheaterIsToldAndNothingIsStored) {
  g_bCheater = true;
  screenstest::GameTexts texts(
      "[string]\nID=NO_HIGH_SCORE_CHEATER_TITLE\nval=No score\n[string]\nID=NO_HIGH_SCORE_CHEATER_BODY\nval=Cheats were used.\n");
  g_bLanguageIsEnglish = true;
  CScoreNameState* pBox = Open(GAMESTATE_PLAY);
  ASSERT_NE(nullptr, pBox);
  // As written, like every other box's words.
  EXPECT_STREQ("No score", CMessageBoxState::m_sTitleText);
  EXPECT_STREQ("Cheats were used.", CMessageBoxState::m_sBodyText);
  Type(pBox, "abc");
  EXPECT_STREQ("", pBox->GetName());
  pBox->OnKeyDown(13, 0);
  EXPECT_EQ(std::vector<LPARAM>{MBCMD_OK}, Pump());
  EXPECT_EQ(0, g_aryHighScoresLocal[1].GetNumEntries());
  EXPECT_EQ(nullptr, g_pLastGameEntry);
}

TEST_F(ScoreNameTest, OverAnotherScreenWithRecordsOffTheBoxLeavesAfterOneFrameSilently) {
  CScoreNameState* pBox = Open(GAMESTATE_TITLE);
  ASSERT_NE(nullptr, pBox);
  EXPECT_TRUE(pBox->IsExitAtOnce());
  EXPECT_FALSE(pBox->IsGettingHighScoreData());
  Frames(25);
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, CurID());
  EXPECT_EQ(std::vector<std::string>{"pop 8"}, CScoreNameUnder::Log());
  EXPECT_TRUE(Pump().empty()) << "nothing posted";
}

// ---------------------------------------------------------------------------
// The exchange with the real score server

class ScoreExchangeTest : public ScoreNameTest {
 protected:
  void SetUp() override {
    ScoreNameTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(m_Server.Start(GW_SCORESERVER_BINARY, m_Dir.File("scores.db"))) << m_Server.Output();
    CZepHTTPPost::SetServerAddress(m_Server.Address().c_str());
    ASSERT_TRUE(ZepNet_ServerPostInit());
    snprintf(g_sHighScoreServerBase, sizeof(g_sHighScoreServerBase), "scores.example");
    for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++) {
      const std::string sName = std::string("casual_") + std::to_string(i + 1);
      ASSERT_TRUE(g_aryHighScoresLocal[i].Init(sName.c_str(), false, 25));
      ASSERT_TRUE(g_aryHighScoresDaily[i].Init((sName + "_daily").c_str(), false, 20));
      ASSERT_TRUE(g_aryHighScoresAllTime[i].Init((sName + "_alltime").c_str(), false, 20));
    }
    g_bDisableRecordsServerCommunications = false;
  }
  void TearDown() override {
    while (g_StateMgr.ExistSaveState()) g_StateMgr.PopState();
    ZepNet_ServerPostTerm();
    CZepHTTPPost::SetServerAddress(nullptr);
    ScoreNameTest::TearDown();
  }
  // Frames of 25 ms until the box is gone or shows its error (real time
  // passes too, for the server's answers).
  void RunExchange(int nMaxFrames = 2000) {
    for (int i = 0; i < nMaxFrames; i++) {
      CScoreNameState* pBox = Box();
      if (!pBox || pBox->IsComError()) return;
      Frames(25);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }

  gwtest::TempDir m_Dir;
  CScoreServerProcess m_Server;
};

TEST_F(ScoreExchangeTest, TheNamedGameReachesTheDailyAndAllTimeBoardsAndTheBoxLeavesSilently) {
  // Someone else's game on the server first.
  snprintf(g_sGameGuid, sizeof(g_sGameGuid), "%s", "{other}");
  g_dwLevelTime = 80000;
  CScoreNameState* pBox = Open(GAMESTATE_PLAY);
  ASSERT_NE(nullptr, pBox);
  Type(pBox, "Otto");
  // Enter twice before the commands are handled: the game enters once.
  pBox->OnKeyDown(13, 0);
  pBox->OnKeyDown(13, 0);
  EXPECT_TRUE(Pump().empty());
  ASSERT_TRUE(Box() && Box()->IsWorking()) << "the name entry turns into the working box";
  EXPECT_EQ(1, g_aryHighScoresLocal[1].GetNumEntries());
  RunExchange();
  ASSERT_EQ(nullptr, Box()) << "the box leaves by itself";
  EXPECT_TRUE(Pump().empty()) << "silently";
  EXPECT_EQ(1, g_nLastGameDailyRank);

  // The player's game: slower, second on both boards.
  snprintf(g_sGameGuid, sizeof(g_sGameGuid), "%s", "{mine}");
  g_dwLevelTime = 95000;
  pBox = Open(GAMESTATE_PLAY);
  ASSERT_NE(nullptr, pBox);
  EXPECT_STREQ("Otto_", pBox->GetName()) << "the name typed last time";
  for (int i = 0; i < 4; i++) pBox->OnChar(8, 0);
  Type(pBox, "Nell \xC3\xA9t\xC3\xA9");
  pBox->OnKeyDown(13, 0);
  Pump();
  RunExchange();
  ASSERT_EQ(nullptr, Box());
  EXPECT_EQ(2, g_nLastGameDailyRank);
  EXPECT_EQ(2, g_nLastGameAllTimeRank);
  for (CHighScoreMgr* pBoard : {&g_aryHighScoresDaily[1], &g_aryHighScoresAllTime[1]}) {
    ASSERT_EQ(2, pBoard->GetNumEntries()) << pBoard->GetBoardName();
    EXPECT_STREQ("Otto", pBoard->GetEntryAtIndex(0)->GetName());
    EXPECT_STREQ("Nell \xC3\xA9t\xC3\xA9", pBoard->GetEntryAtIndex(1)->GetName());
    EXPECT_EQ(95000, pBoard->GetEntryAtIndex(1)->GetCompletionTime());
  }
  EXPECT_EQ(0, g_aryHighScoresDaily[0].GetNumEntries()) << "the other maps' boards were fetched empty";
}

TEST_F(ScoreExchangeTest, BoardsStartOneAfterAnotherAtMost333MsApart) {
  // A server that does not answer: every board waits, so each starts on
  // its own time.
  kill(m_Server.Pid(), SIGSTOP);
  // Every local board has a result to send.
  for (int i = 0; i < HIGHSCORE_NUM_MAPS; i++)
    ASSERT_TRUE(g_aryHighScoresLocal[i].AddEntry("Pip", 60000 + i, 2, 3, ("{g" + std::to_string(i) + "}").c_str(),
                                                 "install", 1, 2, (int64_t)Zep_GetSystemTime(), 0, 0));
  CScoreNameState* pBox = Open(GAMESTATE_TITLE);
  ASSERT_NE(nullptr, pBox);
  ASSERT_TRUE(pBox->IsGettingHighScoreData());
  Frames(10);
  EXPECT_EQ(1, pBox->GetBoardsStarted()) << "board 0 at once";
  Frames(300);
  EXPECT_EQ(1, pBox->GetBoardsStarted());
  Frames(23);
  EXPECT_EQ(2, pBox->GetBoardsStarted()) << "board 1 at 333 ms";
  for (int k = 2; k < 18; k++) Frames(333);
  EXPECT_EQ(18, pBox->GetBoardsStarted()) << "the last about 5.7 s after the first";
  EXPECT_TRUE(pBox->IsWorking());
  // Cancel: every request stops and the error box comes up.
  pBox->OnCommand(0, MBCMD_CANCEL, 0);
  EXPECT_TRUE(pBox->IsComError());
  EXPECT_FALSE(pBox->IsGettingHighScoreData());
  for (CHighScoreMgr& board : g_aryHighScoreMgrsRegularAll) EXPECT_EQ(HIGHSCORE_COMM_IDLE, board.CommUpdate());
  kill(m_Server.Pid(), SIGCONT);
  // OK (here by Esc) closes it with 42066.
  pBox->OnKeyDown(27, 0);
  EXPECT_EQ(std::vector<LPARAM>{MBCMD_OK}, Pump());
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, CurID());
}

TEST_F(ScoreExchangeTest, AFailedFetchShowsTheErrorBoxWhoseCheckBoxTurnsRecordsOff) {
  m_Server.Stop();
  CScoreNameState* pBox = Open(GAMESTATE_TITLE);
  ASSERT_NE(nullptr, pBox);
  RunExchange(4000);
  pBox = Box();
  ASSERT_NE(nullptr, pBox);
  ASSERT_TRUE(pBox->IsComError());
  EXPECT_FALSE(pBox->IsWorking());
  EXPECT_EQ(0, g_aryHighScoresDaily[1].GetNumEntries());

  // The check box: ticked turns online records off, unticked on again;
  // a build that forces them off keeps them off.
  pBox->OnCommand(0, SCORENAMECMD_RECORDSOFF, 0);
  EXPECT_TRUE(g_bDisableRecordsServerCommunications);
  pBox->OnCommand(0, SCORENAMECMD_RECORDSON, 0);
  EXPECT_FALSE(g_bDisableRecordsServerCommunications);
  g_bForceDisableInternetHighScores = true;
  g_bDisableRecordsServerCommunications = true;
  pBox->OnCommand(0, SCORENAMECMD_RECORDSON, 0);
  EXPECT_TRUE(g_bDisableRecordsServerCommunications);
  g_bForceDisableInternetHighScores = false;
  // The error box never goes back to working: OK closes it.
  pBox->OnKeyDown(13, 0);
  EXPECT_EQ(std::vector<LPARAM>{MBCMD_OK}, Pump());
  EXPECT_EQ((DWORD)GAMESTATE_TITLE, CurID());
}

}  // namespace
