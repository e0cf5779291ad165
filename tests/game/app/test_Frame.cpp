/*
 * Tests the game manager's frame, input, command, screen-switch, restoration, volume and
 * cover-sprite handling against counting screen states. FrameTest builds on StatesTest: it
 * replaces the base-state makers with counting ones and points the game window, the screens' links
 * and the user data path at test objects. Each check then reads what a call left behind: the
 * current state id, how many frames ran, the posted messages, the calls recorded by FakeLinks, the
 * traces and the log. The counters and the posted queue are process-wide, so SetUp zeroes or
 * drains them and TearDown puts the globals back.
 */
#include <cstring>
#include <string>
#include <vector>

#include "StatesTest.h"
#include "game/app/CommandIds.h"
#include "game/app/FrameLinks.h"
#include "game/app/GameApp.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "game/app/SaveGame.h"
#include "game/app/User.h"
#include "game/app/UserMgr.h"
#include "platform/WinMessages.h"

using namespace gwtest;

namespace {

// A screen state that counts its frames and may take a command.
class CountingState : public CBaseState {
 public:
  // Counts the frame and then runs the base frame, so the base behaviour is kept. Tests read
  // s_nUpdates before and after a call to learn how many frames that call ran.
  BOOL OnUpdate() override {
    s_nUpdates++;
    return CBaseState::OnUpdate();
  }
  // Takes only the command whose id equals s_nTakes. SetUp sets that to 0, so every command with a
  // non-zero id goes on to the game manager unless a test names one.
  BOOL OnCommand(int, int nID, LPARAM) override { return nID == s_nTakes; }
  // Counts the repaint without drawing anything and reports success.
  BOOL OnRePaint(bool) override {
    s_nRePaints++;
    return 1;
  }
  // These counters are static, so they are shared by every CountingState and outlive each state
  // object; FrameTest::SetUp zeroes them.
  static int s_nUpdates;
  static int s_nRePaints;
  static int s_nTakes;
};
int CountingState::s_nUpdates = 0;
int CountingState::s_nRePaints = 0;
int CountingState::s_nTakes = 0;
// Registered for every id in kStates, so each of those screens becomes a CountingState.
CZepGameState* MakeCounting() { return new CountingState(); }

// The screens' side, recording every call as a line.
class FakeLinks : public CFrameLinks {
 public:
  // Each call is recorded as its name followed by its arguments, joined by single spaces. An empty
  // key therefore leaves two spaces in a row, as in "GAME_MESSAGEBOXHEADERS_BRAMBLEBUNS  42032".
  void DoZifBox(int nBox, const char* sHeader, const char* sKey, int b1, int b2) override {
    Add("DoZifBox " + N(nBox) + " " + sHeader + " " + sKey + " " + N(b1) + " " + N(b2));
  }
  void DoBox(int nBox, const char* sHeader, int nString, int b1, int b2) override {
    Add("DoBox " + N(nBox) + " " + sHeader + " " + N(nString) + " " + N(b1) + " " + N(b2));
  }
  // Answers the button that the current table row sets. The box-answer rows use it as the pressed
  // button, for example 42036 for Yes in the quit box.
  int GetBoxButtonPressed() override { return m_nButton; }
  void DoZifMessage(const char* sKey, bool, int nBox) override { Add("DoZifMessage " + std::string(sKey) + " " + N(nBox)); }
  void DoAbout() override { Add("DoAbout"); }
  void DoOptions(bool) override { Add("DoOptions"); }
  void DoNetCheck(const char*) override { Add("DoNetCheck"); }
  void OnNetCheckExit(LPARAM l) override { Add("OnNetCheckExit " + N((int)l)); }
  void OnNoNetExit(LPARAM l) override { Add("OnNoNetExit " + N((int)l)); }
  void DoEmailCapture() override { Add("DoEmailCapture"); }
  void OnEmailCaptureExit(LPARAM l) override { Add("OnEmailCaptureExit " + N((int)l)); }
  void SetGlobeSelectLevel(bool b) override { Add(std::string("SetGlobeSelectLevel ") + (b ? "1" : "0")); }
  // Answers 1, so the screen switch treats the play screen as rebuilt.
  BOOL PlayStateOnScreenChange(CZepGameState*) override {
    Add("PlayStateOnScreenChange");
    return 1;
  }
  BOOL TitleStateOnScreenChange(CZepGameState*) override {
    Add("TitleStateOnScreenChange");
    return 1;
  }
  void RestoreMessageBoxDrawStatics() override { Add("RestoreMessageBoxDrawStatics"); }
  void MessageBoxDrawStaticsOnScreenChange() override { Add("MessageBoxDrawStaticsOnScreenChange"); }
  void SetAmbientVolume(int n) override { Add("SetAmbientVolume " + N(n)); }
  // Never supplies a set; CoverSprites installs its fake set through g_pCoverSpriteSet instead.
  CCoverSpriteSet* MakeCoverSpriteSet() override { return nullptr; }

  static std::string N(int n) { return std::to_string(n); }
  void Add(const std::string& s) { m_Calls.push_back(s); }
  // Joins the recorded calls with '|', so tests compare the order and the count as well. For
  // example {"DoAbout","DoOptions"} gives "DoAbout|DoOptions", and no calls give "".
  std::string Joined() const {
    std::string s;
    for (const std::string& c : m_Calls) s += (s.empty() ? "" : "|") + c;
    return s;
  }
  std::vector<std::string> m_Calls;
  int m_nButton = 0;
};

// The play screen's sprite list, recording its calls.
class FakeCoverSet : public CCoverSpriteSet {
 public:
  // Records every argument: "-" stands for a null folder, and " create" is added only when bCreate
  // is set. The call always reports success.
  bool Init(const char* sPath, const char* sItem, const char* sSet, const char* sFolder, int z, DWORD id,
            const char* sLogic, bool bCreate) override {
    m_Calls.push_back(std::string("Init ") + sPath + " " + sItem + " " + sSet + " " + (sFolder ? sFolder : "-") +
                      " " + std::to_string(z) + " " + std::to_string(id) + " " + sLogic + (bCreate ? " create" : ""));
    return true;
  }
  // Records whether the terminate call asked for the sprites to be removed.
  void Term(bool bRemove) override { m_Calls.push_back(bRemove ? "Term remove" : "Term"); }
  std::vector<std::string> m_Calls;
};

// Posted messages, each as "message wParam lParam".
std::vector<std::string> TakePosted() {
  // Draining empties the queue. A call whose result is thrown away, as at the start of each table
  // row, therefore clears messages left by earlier steps.
  std::vector<std::string> out;
  MSG m;
  while (TakePostedMessage(&m))
    out.push_back(std::to_string(m.message) + " " + std::to_string(m.wParam) + " " + std::to_string(m.lParam));
  return out;
}

// The base fixture gave base-state makers to LOGO, TITLE, PLAY, LOADING and GLOBE. This list adds
// LOGO2 and leaves LOADING as a base state.
const DWORD kStates[] = {GAMESTATE_LOGO, GAMESTATE_LOGO2, GAMESTATE_TITLE, GAMESTATE_PLAY, GAMESTATE_GLOBE};

class FrameTest : public StatesTest {
 protected:
  void SetUp() override {
    StatesTest::SetUp();
    // Must run after StatesTest::SetUp, because it overwrites the makers that the base registered
    // there.
    for (DWORD id : kStates) CStateMgr::SetStateMaker(id, MakeCounting);
    CountingState::s_nUpdates = CountingState::s_nRePaints = CountingState::s_nTakes = 0;
    // The previous window is kept here and put back in TearDown.
    m_pOldWnd = g_hWnd;
    g_hWnd = &m_Wnd;
    // Clears messages that earlier tests left in the process-wide posted queue.
    ClearPostedMessages();
    g_pFrameLinks = &m_Links;
    g_bDevMode = false;
    g_bTotalPause = false;
    g_nPlayMode = 0;
    // Puts the user data under the scoped game folders, with a trailing slash, before
    // g_UserMgr.Init runs. Save files written by these tests therefore go to a temporary folder.
    snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s/", m_Folders.DataHome().c_str());
    g_UserMgr.Init();
    g_User.Clear();
    // RestorationHandler can switch itself off for good, as FailedRestorationTurnsTheHandlerOff
    // shows, so it is switched back on before each test.
    CGameMgr::ResetRestorationForTests();
  }
  void TearDown() override {
    // States are terminated before their makers are removed and before the base TearDown runs.
    g_StateMgr.Term();
    for (DWORD id : kStates) CStateMgr::SetStateMaker(id, nullptr);
    ClearPostedMessages();
    g_hWnd = m_pOldWnd;
    g_pFrameLinks = nullptr;
    g_bTotalPause = false;
    g_pCoverSpriteSet = nullptr;
    // -1 is the value that means no cover-sprite level, as CoverSprites checks.
    g_nCoverSpriteLevel = -1;
    g_UserMgr.Init();
    g_User.Clear();
    g_sUserDataPath[0] = 0;
    g_sZifMsgID[0] = 0;
    StatesTest::TearDown();
  }
  ScopedGameFolders m_Folders;
  FakeLinks m_Links;
  HWND m_pOldWnd = nullptr;
};

// A frame of 250 ms moves the game clock by 100 and the real clock by 250.
TEST_F(FrameTest, GameClockStepsAtMost100AndTheRealClockIsNotCapped) {
  // The first update after entering the title sets the starting point. Each table row then
  // measures only its own step.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  EXPECT_EQ(1, g_GameMgr.OnUpdate());
  struct Row {
    DWORD ms, game, clock;
  };
  // Each row gives the real step, the expected game step and the expected clock step. For example
  // {101,100,101}: a 101 ms frame moves the game by 100 but the clock by 101. Even {0,0,0} still
  // runs one update.
  const Row rows[] = {{250, 100, 250}, {40, 40, 40}, {100, 100, 100}, {101, 100, 101}, {0, 0, 0}, {5000, 100, 5000}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.ms);
    // Game time is checked as a difference, so the value it started from does not matter.
    const DWORD dwGame = g_dwGameTime;
    const int nUpdates = CountingState::s_nUpdates;
    m_Clock.Advance(r.ms);
    EXPECT_EQ(1, g_GameMgr.OnUpdate());
    EXPECT_EQ(r.game, g_dwDeltaTime);
    EXPECT_EQ(r.game, g_dwGameTime - dwGame);
    EXPECT_EQ(r.clock, g_dwClockDeltaTime);
    // The clock time must follow the fake clock exactly, because its step is never capped.
    EXPECT_EQ(m_Clock.Now(), g_dwClockTime);
    EXPECT_EQ(nUpdates + 1, CountingState::s_nUpdates);
  }
}

// In the background only the logo keeps running.
TEST_F(FrameTest, InactiveUpdatesRunOnlyTheLogo) {
  // Each state is entered in turn. OnInactiveUpdate answers 0 every time, and only GAMESTATE_LOGO
  // gains an update; LOGO2 does not.
  for (DWORD id : kStates) {
    SCOPED_TRACE(id);
    ASSERT_EQ(1, g_StateMgr.SetState(id));
    const int n = CountingState::s_nUpdates;
    EXPECT_EQ(0, g_GameMgr.OnInactiveUpdate());
    EXPECT_EQ(id == GAMESTATE_LOGO ? n + 1 : n, CountingState::s_nUpdates);
  }
  // Without any state the inactive update still answers 0.
  g_StateMgr.Term();
  EXPECT_EQ(0, g_GameMgr.OnInactiveUpdate());
}

// Control-S (19) toggles the total pause only in developer mode; a paused
// frame does nothing.
TEST_F(FrameTest, ControlSTogglesTheTotalPauseOnlyInDeveloperMode) {
  // Key 19 is Control-S. With no state it is not handled.
  EXPECT_EQ(0, g_GameMgr.OnKeyDown(19, 0));  // no state
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_PLAY));
  EXPECT_EQ(0, g_GameMgr.OnKeyDown(19, 0));
  EXPECT_FALSE(g_bTotalPause);
  g_bDevMode = true;
  // Another key, 20, is not handled even in developer mode.
  EXPECT_EQ(0, g_GameMgr.OnKeyDown(20, 0));
  EXPECT_EQ(1, g_GameMgr.OnKeyDown(19, 0));
  EXPECT_TRUE(g_bTotalPause);

  // Runs one frame first, so the paused frame below is measured on its own.
  g_GameMgr.OnUpdate();
  const DWORD dwGame = g_dwGameTime;
  const int n = CountingState::s_nUpdates;
  m_Clock.Advance(50);
  // The paused frame still answers 1, but neither the game time nor the state moves.
  EXPECT_EQ(1, g_GameMgr.OnUpdate());
  EXPECT_EQ(dwGame, g_dwGameTime);
  EXPECT_EQ(n, CountingState::s_nUpdates);
  // Out of developer mode the pause no longer holds frames.
  g_bDevMode = false;
  // g_bTotalPause is still set here; only the developer-mode flag has changed, and that alone lets
  // the frame run again.
  EXPECT_EQ(1, g_GameMgr.OnUpdate());
  EXPECT_EQ(n + 1, CountingState::s_nUpdates);
  g_bDevMode = true;
  // A second Control-S in developer mode clears the pause.
  EXPECT_EQ(1, g_GameMgr.OnKeyDown(19, 0));
  EXPECT_FALSE(g_bTotalPause);
  // Input without a state is not handled.
  g_StateMgr.Term();
  // Without a state, mouse and character input answer 0.
  EXPECT_EQ(0, g_GameMgr.OnLButtonDown(0, 1, 1));
  EXPECT_EQ(0, g_GameMgr.OnChar('a', 0));
}

// The command table: each row starts in a state, runs one command and looks
// at the state after it, the frames run first, the posted messages, the
// screens' calls and the traces.
TEST_F(FrameTest, CommandTable) {
  // One row per command. `start` is the state entered before the command, `cmd`, `lParam` and
  // `button` describe the command, and the remaining fields are the expected results.
  struct Row {
    const char* what;
    DWORD start;
    UINT cmd;
    LPARAM lParam;
    int button;
    DWORD after;         // state id after the command
    int frames;          // frames run before it acted
    const char* posted;  // "" none
    const char* links;   // the screens' calls, "" none
    const char* trace;   // a trace line, or null
  };
  // The format TakePosted produces: WM_CLOSE with both parameters 0.
  const std::string close = std::to_string(WM_CLOSE) + " 0 0";
  // A posted WM_COMMAND with wParam 42023 and lParam 46. 46 is the id that the "set state GLOBE"
  // row uses to reach GAMESTATE_GLOBE.
  const std::string toGlobe = std::to_string(WM_COMMAND) + " 42023 46";
  // Only some SETSTATE ids move the state: 46 does, while 16, 23 and 34 leave the title in place.
  // Rows with a frame count of 2 ran two updates inside the command before it acted.
  const Row rows[] = {
      {"quit outside play closes at once", GAMESTATE_TITLE, GAMECMD_QUIT, 0, 0, GAMESTATE_TITLE, 2, close.c_str(), "",
       nullptr},
      {"quit in play asks first", GAMESTATE_PLAY, GAMECMD_QUIT, 0, 0, GAMESTATE_PLAY, 2, "",
       "DoZifBox 42046 GAME_MESSAGEBOXHEADERS_QUITCONFIRMATION MSG_QUITCONFIRMATION_PLAY 42036 42037", nullptr},
      {"quit box, Yes", GAMESTATE_PLAY, GAMECMD_BOXANSWER, 42046, 42036, GAMESTATE_PLAY, 0, close.c_str(), "", nullptr},
      {"quit box, No", GAMESTATE_PLAY, GAMECMD_BOXANSWER, 42046, 42037, GAMESTATE_PLAY, 0, "", "", nullptr},
      {"unknown box", GAMESTATE_PLAY, GAMECMD_BOXANSWER, 12345, 42036, GAMESTATE_PLAY, 0, "", "", nullptr},
      {"set state SELECT", GAMESTATE_TITLE, GAMECMD_SETSTATE, 16, 0, GAMESTATE_TITLE, 0, "", "", nullptr},
      {"set state DOWNLOAD", GAMESTATE_TITLE, GAMECMD_SETSTATE, 23, 0, GAMESTATE_TITLE, 0, "", "", nullptr},
      {"set state JOIN", GAMESTATE_TITLE, GAMECMD_SETSTATE, 34, 0, GAMESTATE_TITLE, 0, "", "", nullptr},
      {"set state GLOBE", GAMESTATE_TITLE, GAMECMD_SETSTATE, 46, 0, GAMESTATE_GLOBE, 0, "", "", nullptr},
      {"toggle during the logo", GAMESTATE_LOGO, 40009, 0, 0, GAMESTATE_LOGO, 0, "", "", "Toggle Screen failed!!!\n"},
      {"toggle during the second logo", GAMESTATE_LOGO2, 40009, 0, 0, GAMESTATE_LOGO2, 0, "", "",
       "Toggle Screen failed!!!\n"},
      {"title", GAMESTATE_PLAY, 40001, 0, 0, GAMESTATE_TITLE, 0, "", "", nullptr},
      {"back to title", GAMESTATE_PLAY, GAMECMD_TITLE, 0, 0, GAMESTATE_TITLE, 0, "", "", nullptr},
      {"title unless there", GAMESTATE_GLOBE, 42080, 0, 0, GAMESTATE_TITLE, 0, "", "", nullptr},
      {"new game", GAMESTATE_TITLE, GAMECMD_NEWGAME, 0, 0, GAMESTATE_PLAY, 2, "", "", nullptr},
      {"play", GAMESTATE_TITLE, 42167, 0, 0, GAMESTATE_PLAY, 2, "", "", nullptr},
      {"select has no screen", GAMESTATE_TITLE, 40011, 0, 0, GAMESTATE_TITLE, 2, "", "", nullptr},
      {"download has no screen", GAMESTATE_TITLE, 43081, 0, 0, GAMESTATE_TITLE, 2, "", "", nullptr},
      {"about", GAMESTATE_TITLE, 40007, 0, 0, GAMESTATE_TITLE, 0, "", "DoAbout", nullptr},
      {"options box", GAMESTATE_TITLE, 40014, 0, 0, GAMESTATE_TITLE, 0, "", "DoOptions", nullptr},
      {"string box", GAMESTATE_TITLE, 42063, 7, 0, GAMESTATE_TITLE, 0, "",
       "DoBox 42064 GAME_MESSAGEBOXHEADERS_DEFAULT 7 42032 0", nullptr},
      {"string box 2", GAMESTATE_TITLE, 42210, 9, 0, GAMESTATE_TITLE, 0, "",
       "DoBox 42064 GAME_MESSAGEBOXHEADERS_DEFAULT 9 42032 0", nullptr},
      {"error box", GAMESTATE_TITLE, 42077, 0, 0, GAMESTATE_TITLE, 0, "",
       "DoZifBox 42064 GAME_MESSAGEBOXHEADERS_BRAMBLEBUNS  42032 0", nullptr},
      {"reset records question", GAMESTATE_TITLE, 42054, 42162, 0, GAMESTATE_TITLE, 0, "",
       "DoZifBox 42165 GAME_MESSAGEBOXHEADERS_HIGHSCORES MSG_RESETHOMERECORDSCONFIRMATON 42036 42037", nullptr},
      {"reset records, other lParam", GAMESTATE_TITLE, 42054, 1, 0, GAMESTATE_TITLE, 0, "", "", nullptr},
      {"load error box", GAMESTATE_TITLE, 43090, 0, 0, GAMESTATE_TITLE, 0, "", "DoZifMessage ERROR_LOADGAME 42064",
       nullptr},
      {"campaign load without a save", GAMESTATE_TITLE, 43042, 0, 0, GAMESTATE_TITLE, 2, toGlobe.c_str(),
       "SetGlobeSelectLevel 1", nullptr},
      {"net check exit", GAMESTATE_TITLE, 42097, 3, 0, GAMESTATE_TITLE, 0, "", "OnNetCheckExit 3", nullptr},
      {"no net exit", GAMESTATE_TITLE, 42098, 4, 0, GAMESTATE_TITLE, 0, "", "OnNoNetExit 4", nullptr},
      {"e-mail capture", GAMESTATE_TITLE, 42086, 0, 0, GAMESTATE_TITLE, 0, "", "DoEmailCapture", nullptr},
      {"e-mail capture exit", GAMESTATE_TITLE, 42085, 2, 0, GAMESTATE_TITLE, 0, "", "OnEmailCaptureExit 2", nullptr},
      {"more games", GAMESTATE_TITLE, 42094, 0, 0, GAMESTATE_TITLE, 2, "", "DoNetCheck", nullptr},
      {"menu has no screen here", GAMESTATE_TITLE, GAMECMD_MENU, 0, 0, GAMESTATE_TITLE, 0, "", "", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    // Each row starts from a freshly made state object, so the pointer comparison below shows
    // whether the command re-entered the state.
    g_StateMgr.Term();
    ASSERT_EQ(1, g_StateMgr.SetState(r.start));
    CZepGameState* pBefore = g_StateMgr.GetCurState();
    // 55 is a marker value. Only the new-game row is expected to reset the save size, to 0.
    g_dwSaveDataSize = 55;
    // New game must add exactly one play to the count for mode 0.
    const int nPlays = g_GameOptions.GetNumModePlays(0);
    TakePosted();
    m_Links.m_Calls.clear();
    m_Links.m_nButton = r.button;
    Traces().clear();
    const int nUpdates = CountingState::s_nUpdates;

    // Every command in the table is handled, so each one answers 1.
    EXPECT_EQ(1, g_GameMgr.OnCommand(0, r.cmd, r.lParam));
    EXPECT_EQ(r.after, g_StateMgr.GetCurStateID());
    // When the id stays the same, the object must stay the same too: the state was not rebuilt.
    if (r.after == r.start) {
      EXPECT_EQ(pBefore, g_StateMgr.GetCurState());
    }
    EXPECT_EQ(r.frames, CountingState::s_nUpdates - nUpdates);
    const std::vector<std::string> posted = TakePosted();
    // An empty `posted` string in the row means no message may be posted at all; otherwise exactly
    // one message is expected.
    if (r.posted[0]) {
      ASSERT_EQ(1u, posted.size());
      EXPECT_EQ(r.posted, posted[0]);
    } else {
      EXPECT_TRUE(posted.empty());
    }
    // The whole chain of screen calls must match exactly, including its order.
    EXPECT_EQ(r.links, m_Links.Joined());
    // A trace is only required when the row names one.
    if (r.trace) {
      EXPECT_TRUE(Traced(r.trace));
    }
    if (r.cmd == GAMECMD_NEWGAME) {
      EXPECT_EQ(0u, g_dwSaveDataSize);
      EXPECT_EQ(nPlays + 1, g_GameOptions.GetNumModePlays(0));
    } else {
      EXPECT_EQ(55u, g_dwSaveDataSize);
    }
  }
  // The log line below comes from the "campaign load without a save" row in mode 0.
  g_dwSaveDataSize = 0;
  EXPECT_NE(std::string::npos, Log().find("Load game data failure, going to globe screen...\n"));

  // A casual game without a save shows the error instead.
  g_nPlayMode = 1;
  m_Links.m_Calls.clear();
  // In mode 1 with no save, the error message is shown and nothing is posted for the globe screen.
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, 43042, 0));
  EXPECT_EQ("DoZifMessage ERROR_LOADGAME 42064", m_Links.Joined());
  EXPECT_TRUE(TakePosted().empty());
  g_nPlayMode = 0;

  // The state is asked first; what it takes goes no further.
  CountingState::s_nTakes = GAMECMD_QUIT;
  // The current state is the title, from the last row. There quit would post WM_CLOSE, but the
  // state takes the command first, so nothing is posted.
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, GAMECMD_QUIT, 0));
  EXPECT_TRUE(TakePosted().empty());
  CountingState::s_nTakes = 0;
  // Repaint goes to the current state.
  const int nRePaints = CountingState::s_nRePaints;
  // 42059 is the repaint command that RestorationHandler also posts; it reaches the current
  // state's OnRePaint.
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, 42059, 0));
  EXPECT_EQ(nRePaints + 1, CountingState::s_nRePaints);
  // Commands outside the table are not handled.
  EXPECT_EQ(0, g_GameMgr.OnCommand(0, 43041, 0));
  EXPECT_EQ(0, g_GameMgr.OnCommand(0, 99999, 0));

  // Without the screens built in the box commands are handled and logged.
  g_pFrameLinks = nullptr;
  // Without links the about command still answers 1, and it writes a log line instead of calling
  // the screens.
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, 40007, 0));
  EXPECT_NE(std::string::npos, Log().find("The about box is not part of this build\n"));
}

// A saved game loads through command 43042 into the play screen.
TEST_F(FrameTest, LoadCommandStartsThePlayScreenFromTheSave) {
  class Body : public CSaveGameBody {
   public:
    // Writes four bytes and returns the position just past them, which makes the saved size 4, as
    // checked at 676.
    BYTE* Save(BYTE* p, DWORD) override {
      memcpy(p, "TOWN", 4);
      return p + 4;
    }
  } body;
  g_pSaveGameBody = &body;
  g_nPlayMode = 1;
  // Saves in mode 1: first to memory, then to file. ExistValidSaveFile(1) then finds that file.
  ASSERT_EQ(1, g_GameMgr.SaveGameDataToMemory());
  ASSERT_EQ(1, g_GameMgr.SaveGameDataToFile());
  g_pSaveGameBody = nullptr;
  EXPECT_EQ(1, g_GameMgr.ExistValidSaveFile(1));
  g_nPlayMode = 0;
  // Cleared so that the check at 675 shows the load itself set the flag.
  g_bUseSaveGameData = false;
  // The campaign has no save; the casual one loads once the mode says so.
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  // In mode 0 there is no save, so LoadGame answers 0.
  EXPECT_EQ(0, g_GameMgr.LoadGame());
  g_nPlayMode = 1;
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, 43042, 0));
  EXPECT_EQ((DWORD)GAMESTATE_PLAY, g_StateMgr.GetCurStateID());
  EXPECT_TRUE(g_bUseSaveGameData);
  EXPECT_EQ(4u, g_dwSaveDataSize);
  // No calls to the screens: a successful load shows no error box.
  EXPECT_EQ("", m_Links.Joined());
  // Removes the save file written above.
  EXPECT_EQ(1, g_GameMgr.DeleteSaveFile(1));
  g_bUseSaveGameData = false;
  g_dwSaveDataSize = 0;
  g_nPlayMode = 0;
}

// Full screen on a desktop lower than 768 lines: the toggle shows the error
// box and the engine stays full screen. Windowed, it goes full screen and
// the title rebuilds itself.
TEST_F(FrameTest, ScreenToggle) {
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  // The desktop became one lower than a window: the game went full screen.
  HostWindow_SetScreenSizeOverride(1024, 600);
  ASSERT_TRUE(m_Trov.IsWindowed());
  // The desktop change answers 0 and moves the engine to full screen.
  EXPECT_EQ(0, g_GameMgr.OnDisplayChange());
  ASSERT_TRUE(m_Trov.IsFullScreen());
  m_Links.m_Calls.clear();
  g_sZifMsgID[0] = 0;
  // The switch back to windowed fails. It records "CANTRUNWINDOWED" as the message id and shows
  // the error box.
  EXPECT_EQ(0, g_GameMgr.OnScreenChange());
  EXPECT_STREQ("CANTRUNWINDOWED", g_sZifMsgID);
  EXPECT_EQ("DoZifBox 42064 GAME_MESSAGEBOXHEADERS_BRAMBLEBUNS CANTRUNWINDOWED 42032 0", m_Links.Joined());
  EXPECT_TRUE(m_Trov.IsFullScreen());
  m_Links.m_Calls.clear();
  Traces().clear();
  // The toggle command is still handled (answers 1) but leaves a failure trace.
  EXPECT_EQ(1, g_GameMgr.OnCommand(0, 40009, 0));
  EXPECT_TRUE(Traced("Toggle Screen failed!!!\n"));

  // Marking the engine windowed again makes the next switch run from windowed to full screen. That
  // switch succeeds and repaints the title once.
  m_Trov.SetFlagsForTest(m_Trov.GetFlags() | TROV_FLAG_WINDOWED);
  m_Links.m_Calls.clear();
  const int nRePaints = CountingState::s_nRePaints;
  EXPECT_EQ(1, g_GameMgr.OnScreenChange());
  EXPECT_TRUE(m_Trov.IsFullScreen());
  EXPECT_TRUE(m_Trov.IsDrawOK());
  EXPECT_FALSE(g_bScreenChanging);
  // The message-box statics are rebuilt before the title screen's own rebuild.
  EXPECT_EQ("MessageBoxDrawStaticsOnScreenChange|TitleStateOnScreenChange", m_Links.Joined());
  EXPECT_EQ(nRePaints + 1, CountingState::s_nRePaints);

  // The play screen rebuilds itself too; other screens through the base.
  m_Trov.SetFlagsForTest(m_Trov.GetFlags() | TROV_FLAG_WINDOWED);
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_PLAY));
  m_Links.m_Calls.clear();
  EXPECT_EQ(1, g_GameMgr.OnScreenChange());
  EXPECT_EQ("MessageBoxDrawStaticsOnScreenChange|PlayStateOnScreenChange", m_Links.Joined());
  // Set windowed again, because each successful switch leaves the engine in full screen.
  m_Trov.SetFlagsForTest(m_Trov.GetFlags() | TROV_FLAG_WINDOWED);
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_GLOBE));
  m_Links.m_Calls.clear();
  EXPECT_EQ(1, g_GameMgr.OnScreenChange());
  EXPECT_EQ("MessageBoxDrawStaticsOnScreenChange", m_Links.Joined());

  // No state: nothing switches.
  g_StateMgr.Term();
  // With no state the switch answers 0.
  EXPECT_EQ(0, g_GameMgr.OnScreenChange());
}

TEST_F(FrameTest, RestorationHandlerRestoresAndAsksForARepaint) {
  // RestorationHandler answers 0 while there is no state.
  EXPECT_EQ(0, CGameMgr::RestorationHandler());  // no state
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  // Drains the messages posted by entering the state.
  TakePosted();
  EXPECT_EQ(1, CGameMgr::RestorationHandler());
  EXPECT_FALSE(g_bRestoring);
  EXPECT_EQ("RestoreMessageBoxDrawStatics", m_Links.Joined());
  const std::vector<std::string> posted = TakePosted();
  ASSERT_EQ(1u, posted.size());
  // A successful restoration posts exactly one repaint command, 42059.
  EXPECT_EQ(std::to_string(WM_COMMAND) + " 42059 0", posted[0]);
  const std::string log = Log();
  // Each log line is searched on its own, so only their presence is checked, not their order.
  for (const char* line : {"RestorationHandler() - ENTER\n", "RestorationHandler() - BEGIN\n",
                           "RestorationHandler() - Restore the pages...\n",
                           "RestorationHandler() - Restore global images\n",
                           "RestorationHandler() - Restore message box draw statics\n",
                           "RestorationHandler() - Restore current game state\n", "RestorationHandler() - SUCCESS\n"})
    EXPECT_NE(std::string::npos, log.find(line)) << line;
  // It stays on after a success.
  EXPECT_EQ(1, CGameMgr::RestorationHandler());
}

// A failed restoration asks for a repaint and turns the handler off for
// good.
TEST_F(FrameTest, FailedRestorationTurnsTheHandlerOff) {
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  TakePosted();
  // With no page manager, page restoration fails. The manager is put back before the checks, so
  // TearDown terminates an engine that is whole.
  CPageMgr* pPages = m_Trov.SwapPageMgr(nullptr);
  EXPECT_EQ(0, CGameMgr::RestorationHandler());
  m_Trov.SwapPageMgr(pPages);
  EXPECT_FALSE(g_bRestoring);
  EXPECT_NE(std::string::npos, Log().find("RestorationHandler() - Page restoration failed\n"));
  const std::vector<std::string> posted = TakePosted();
  ASSERT_EQ(1u, posted.size());
  EXPECT_EQ(std::to_string(WM_COMMAND) + " 42059 0", posted[0]);
  EXPECT_EQ("", m_Links.Joined());
  // Off for good: the pages are back, the handler still refuses.
  EXPECT_EQ(0, CGameMgr::RestorationHandler());
  // A refused call posts no repaint.
  EXPECT_TRUE(TakePosted().empty());
  EXPECT_EQ(std::string::npos, Log().find("RestorationHandler() - SUCCESS\n"));
}

// A desktop change while windowed runs the switch as from full screen: on a
// desktop too low for a window it shows the "CANTRUNWINDOWED" box.
TEST_F(FrameTest, DisplayChange) {
  ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
  ASSERT_TRUE(m_Trov.IsWindowed());
  HostWindow_SetScreenSizeOverride(1024, 600);
  // While g_bRestoring is set, a desktop change answers 1 and changes nothing: the engine stays
  // windowed and no box appears.
  g_bRestoring = true;
  EXPECT_EQ(1, g_GameMgr.OnDisplayChange());
  g_bRestoring = false;
  EXPECT_TRUE(m_Trov.IsWindowed());
  EXPECT_EQ("", m_Links.Joined());

  // Once g_bRestoring is cleared, the same desktop change switches the engine and shows the box.
  EXPECT_EQ(0, g_GameMgr.OnDisplayChange());
  EXPECT_TRUE(m_Trov.IsFullScreen());
  EXPECT_EQ("DoZifBox 42064 GAME_MESSAGEBOXHEADERS_BRAMBLEBUNS CANTRUNWINDOWED 42032 0", m_Links.Joined());
  // In full screen a desktop change does nothing.
  m_Links.m_Calls.clear();
  // In full screen a desktop change answers 1 and calls nothing.
  EXPECT_EQ(1, g_GameMgr.OnDisplayChange());
  EXPECT_EQ("", m_Links.Joined());
}

TEST_F(FrameTest, AudioVolumesAreClamped) {
  // 150 is clamped to 100 for the master volume and -5 to 0 for the music. The ambient volume
  // follows the music value, as the recorded calls show: 0, then 70.
  g_GameMgr.UpdateAudioVolumes(150, -5);
  EXPECT_EQ(100, m_Trov.GetSoundMgr()->GetMasterVolume());
  EXPECT_EQ(0, g_nMusicVolume);
  g_GameMgr.UpdateAudioVolumes(30, 70);
  EXPECT_EQ(30, m_Trov.GetSoundMgr()->GetMasterVolume());
  EXPECT_EQ(70, g_nMusicVolume);
  EXPECT_EQ("SetAmbientVolume 0|SetAmbientVolume 70", m_Links.Joined());
  // Ends with both volumes at 100.
  g_GameMgr.UpdateAudioVolumes(100, 100);
}

// Level 3 twice builds once; level 0 loads the title's cut-outs.
TEST_F(FrameTest, CoverSprites) {
  // The archive has cut-outs for level 3 and for the title only; level 5 has none.
  OpenArchive({{"MAPS/IMAGES/CUTOUTS/LEVEL03/001.png", "x"}, {"TITLE/IMAGES/CUTOUTS/001.png", "x"}});
  // With no set installed nothing is built, and the level stays -1.
  g_GameMgr.CreateCoverSpritesForLevel(3);  // no set: nothing
  EXPECT_EQ(-1, g_nCoverSpriteLevel);

  FakeCoverSet* pSet = new FakeCoverSet();
  g_pCoverSpriteSet = pSet;
  g_GameMgr.CreateCoverSpritesForLevel(3);
  // Asking again for the level that is already built adds no second Init.
  g_GameMgr.CreateCoverSpritesForLevel(3);
  EXPECT_EQ(3, g_nCoverSpriteLevel);
  ASSERT_EQ(1u, pSet->m_Calls.size());
  // The set is initialised from the lower-case path and folder name, with the upper-case folder
  // id, z 2, id 6401 and the DoNothing logic.
  EXPECT_EQ("Init maps/images/cutouts level03 MAPCOVERSPRITES MAPS_IMAGES_CUTOUTS_LEVEL03 2 6401 DoNothing create", pSet->m_Calls[0]);

  // Level 0 removes the level-3 sprites and then loads the title cut-outs.
  g_GameMgr.CreateCoverSpritesForLevel(0);
  EXPECT_EQ(0, g_nCoverSpriteLevel);
  ASSERT_EQ(3u, pSet->m_Calls.size());
  EXPECT_EQ("Term remove", pSet->m_Calls[1]);
  EXPECT_EQ("Init title/info cutouts TITLE_CUTOUTS TITLE_IMAGES_CUTOUTS 2 6401 DoNothing create", pSet->m_Calls[2]);

  // A level without cut-outs clears the set.
  g_GameMgr.CreateCoverSpritesForLevel(5);
  // Level 5 has no folder, so the set is terminated and the level becomes -1.
  EXPECT_EQ(-1, g_nCoverSpriteLevel);
  ASSERT_EQ(4u, pSet->m_Calls.size());
  EXPECT_EQ("Term remove", pSet->m_Calls[3]);
  // A negative level leaves the level at -1 and makes no call, since the set is already cleared.
  g_GameMgr.CreateCoverSpritesForLevel(-2);
  EXPECT_EQ(-1, g_nCoverSpriteLevel);
  EXPECT_EQ(4u, pSet->m_Calls.size());

  // Re-creating after a switch keeps a level whose folder is there.
  g_GameMgr.CreateCoverSpritesForLevel(3);
  // Re-creating and restoring the images keeps level 3, because its folder exists.
  g_GameMgr.ReCreateCoverSpriteImages();
  g_GameMgr.RestoreCoverSpriteImages();
  EXPECT_EQ(3, g_nCoverSpriteLevel);

  // Afterwards both the set pointer and the level are back to their empty values.
  g_GameMgr.DeleteCoverSprites();
  EXPECT_EQ(nullptr, g_pCoverSpriteSet);
  EXPECT_EQ(-1, g_nCoverSpriteLevel);
}

}  // namespace

namespace {

// A game manager bound to a window object without starting the game.
class WindowGameMgr : public CGameMgr {
 public:
  // Binds the window directly, without running the game's start-up.
  explicit WindowGameMgr(CZepGameWnd* pWnd) { m_pGameWnd = pWnd; }
  // Detaches the window before the base destructor runs, and resets the term-once guard.
  ~WindowGameMgr() override {
    m_pGameWnd = nullptr;
    CGameMgr::ResetTermOnceForTests();
  }
};

// 42106 and 42107 set and clear the window's closing flag.
TEST_F(FrameTest, ClosingFlagCommands) {
  {
    WindowGameMgr mgr(&m_Wnd);
    ASSERT_EQ(1, g_StateMgr.SetState(GAMESTATE_TITLE));
    // 42106 sets the window's closing flag and 42107 clears it; both answer 1.
    EXPECT_EQ(1, mgr.OnCommand(0, 42106, 0));
    EXPECT_TRUE(m_Wnd.IsClosing());
    EXPECT_EQ(1, mgr.OnCommand(0, 42107, 0));
    EXPECT_FALSE(m_Wnd.IsClosing());
    // Painting without a drawing engine state still answers 1 with a window.
    EXPECT_EQ(1, mgr.OnPaint());
  }
  // Once the manager has been destroyed, the guard is reset again, and the log and the app-log
  // flag are set up as SetUp did, so the check below still logs to m_sLog.
  CGameMgr::ResetTermOnceForTests();
  g_Log.Init(m_sLog.c_str(), true, false);
  g_bUseAppLog = true;
  // g_GameMgr has no window bound here, so painting answers 0.
  EXPECT_EQ(0, g_GameMgr.OnPaint());  // no window
}

}  // namespace
