// The boxes that talk to servers, on a display-free engine and against the
// score server binary: the tell-a-friend exchange under its working box
// (the check, the form with only the filled-in friends, the count), its
// refusals (a server outside our suffix, a bad form reply) and Cancel; the
// net-check box before a link opens and the no-net box after a failed
// check; the e-mail capture, off as the game ships and posted when on.

#include <chrono>
#include <mutex>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/GameGlobals.h"
#include "game/app/GameOptions.h"
#include "game/screens/EmailCaptureState.h"
#include "game/screens/NetCheckState.h"
#include "game/screens/TellFriendState.h"
#include "game/screens/WorkingTellAFriendState.h"
#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepNetGlobals.h"
#include "lib/net/ZepServerPost.h"
#include "lib/std/ZepTime.h"
#include "platform/WinMisc.h"
#include "tests/game/screens/ScreensTest.h"
#include "tests/lib/net/NetTestServers.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/ScoreServerProcess.h"

namespace {

typedef CWorkingTellAFriendState Exchange;

// The screen under the boxes; it notes the commands it is offered.
class CNetBoxesUnder : public CBaseState {
 public:
  static std::vector<std::string>& Log() {
    static std::vector<std::string> s_Log;
    return s_Log;
  }
  BOOL OnPop(DWORD dwID) override {
    Log().push_back("pop " + std::to_string(dwID));
    return 1;
  }
};
CZepGameState* MakeNetBoxesUnder() { return new CNetBoxesUnder; }

std::vector<std::string>& Opened() {
  static std::vector<std::string> s_Opened;
  return s_Opened;
}
BOOL RecordLaunch(const char* url) {
  Opened().push_back(url);
  return TRUE;
}

void SleepForMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class NetBoxesTest : public screenstest::ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    MakeSet("GAME_WORKING", {1}, 320, 120);
    MakeSet("GAME_WORKING_ANIMATION", {1, 2, 3, 4, 5}, 48, 48);
    MakeSet("GAME_MESSAGEBOXES", {1, 7, 9, 10, 12, 29}, 460, 340);
    MakeSet("TELLFRIEND_EDIT", {1, 2}, 320, 40);
    MakeSet("GAME_CHECKBOXES", {1, 2, 3, 4}, 34, 34);
    CStateMgr::SetStateMaker(GAMESTATE_PLAY, MakeNetBoxesUnder);
    ASSERT_TRUE(g_StateMgr.SetState(GAMESTATE_PLAY));
    CNetBoxesUnder::Log().clear();
    Opened().clear();
    SetURLLauncher(RecordLaunch);
    m_hOldWnd = g_hWnd;
    g_hWnd = reinterpret_cast<HWND>(&m_Wnd);
    snprintf(g_sAppGuid, sizeof(g_sAppGuid), "%s", "0A1B-2C3D");
    snprintf(g_sVersionStringWithTimeStamp, 64, "%s", "v1.2.unl.mac (Dec 14)");
    snprintf(g_sLanguage, 64, "%s", "english");
    snprintf(g_sRegion, 64, "%s", "northamerica");
    g_bAlwaysNetConnected = g_bAlreadyCheckedAndPassed = false;
  }
  void TearDown() override {
    g_hWnd = m_hOldWnd;
    SetURLLauncher(nullptr);
    Exchange::SetServerSuffix(nullptr);
    CZepHTTPPost::SetServerAddress(nullptr);
    CStateMgr::SetStateMaker(GAMESTATE_PLAY, nullptr);
    g_bAlwaysNetConnected = g_bAlreadyCheckedAndPassed = false;
    ScreensTest::TearDown();
  }
  void StartServer() {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << m_server.Output();
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
    Exchange::SetServerSuffix("localhost");
  }
  // The commands posted so far, handed on as the game's frame does; the
  // game manager's link commands go to the boxes' entry points.
  std::vector<std::string> Pump() {
    std::vector<std::string> seen;
    MSG msg;
    for (int i = 0; i < 4; i++)
      while (TakePostedMessage(&msg)) {
        if (msg.message != WM_COMMAND) continue;
        const int id = (int)msg.wParam;
        seen.push_back(std::to_string(id) + " " + std::to_string(msg.lParam));
        if (id == GAMECMD_NETCHECKEXIT)
          Dlg_OnNetCheckExit(msg.lParam);
        else if (id == GAMECMD_NONETEXIT)
          Dlg_OnNoNetExit(msg.lParam);
        else
          g_GameMgr.OnCommand(0, (UINT)id, msg.lParam);
      }
    return seen;
  }
  // One frame of the game, its posts handed on.
  std::vector<std::string> Step() {
    m_Clock.Advance(25);
    g_GameMgr.OnUpdate();
    return Pump();
  }
  // Real-time frames until the current state is no longer id (or limitMs).
  void RunWhile(DWORD id, int limitMs) {
    for (int waited = 0; CurID() == id && waited < limitMs; waited += 25) {
      Step();
      SleepForMs(25);
    }
  }
  void SetForm(const char* name, const char* from, std::vector<const char*> to) {
    snprintf(Exchange::m_sFromName, 256, "%s", name);
    snprintf(Exchange::m_sFromEMail, 256, "%s", from);
    char* const aryTo[4] = {Exchange::m_sToEMail1, Exchange::m_sToEMail2, Exchange::m_sToEMail3,
                            Exchange::m_sToEMail4};
    for (int i = 0; i < 4; i++) snprintf(aryTo[i], 256, "%s", i < (int)to.size() ? to[i] : "");
  }
  std::vector<std::string> Rows(const char* sql) { return gwtest::DatabaseRows(m_dir.File("scores.db"), sql); }
  Exchange* Working() { return dynamic_cast<Exchange*>(g_StateMgr.GetCurState()); }

  HWND m_hOldWnd = nullptr;
  gwtest::TempDir m_dir;
  CScoreServerProcess m_server;
};

TEST_F(NetBoxesTest, TheExchangeSendsOnlyTheFilledInFriendsAndCountsTheMails) {
  StartServer();
  SetForm("Ann", "ann@example.org", {"", "", "cy@example.org", ""});
  // The form asks the game manager for the exchange.
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_TELLFRIEND, 0);
  Pump();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_WORKINGTELLAFRIEND);
  EXPECT_TRUE(Working()->IsCheckPhase());
  RunWhile(GAMESTATE_WORKINGTELLAFRIEND, 15000);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(Exchange::m_nNumEMailsSent, 1);
  EXPECT_FALSE(Exchange::GetCanceled());
  EXPECT_EQ(CNetBoxesUnder::Log(), std::vector<std::string>{"pop 44"});
  // The check went enciphered to a rotated name, the form in the clear to
  // the server the check named, carrying only friend 3. Each is kept once,
  // the install id only as its mask.
  const std::vector<std::string> forms = Rows("SELECT body FROM forms ORDER BY rowid");
  ASSERT_EQ(forms.size(), 1u);
  const std::vector<std::string> mask = Rows("SELECT installguid FROM tellfriend");
  ASSERT_EQ(mask.size(), 1u);
  EXPECT_EQ(mask[0].compare(0, 1, "x"), 0) << mask[0];
  EXPECT_EQ(forms[0], "action=check&version=v1.2.unl.mac (Dec 14)&installguid=" + mask[0] +
                          "&language=english&region=northamerica");
  EXPECT_EQ(Rows("SELECT name || ' ' || fromemail || ' ' || toemails || ' ' || version FROM tellfriend"),
            std::vector<std::string>{"Ann ann@example.org cy@example.org v1.2.unl.mac (Dec 14)"});
  EXPECT_EQ(Rows("SELECT host FROM requests ORDER BY rowid").back(), "friends.localhost");
  EXPECT_EQ(Rows("SELECT coding FROM forms ORDER BY rowid"), (std::vector<std::string>{"1"}));
}

TEST_F(NetBoxesTest, NothingGoesToAServerOutsideOurSuffixAndABadReplyCountsNothing) {
  StartServer();
  // The server names friends.localhost, which is not under this suffix.
  Exchange::SetServerSuffix("vantorr.example");
  CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  SetForm("Ann", "ann@example.org", {"bo@example.org"});
  g_StateMgr.PushState(GAMESTATE_WORKINGTELLAFRIEND);
  RunWhile(GAMESTATE_WORKINGTELLAFRIEND, 15000);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(Exchange::m_nNumEMailsSent, 0);
  EXPECT_FALSE(Exchange::GetCanceled());
  EXPECT_TRUE(Rows("SELECT name FROM tellfriend").empty());

  // A form the server refuses: its "retval=error" reply counts nothing.
  Exchange::SetServerSuffix("localhost");
  SetForm("", "ann@example.org", {"bo@example.org"});
  g_StateMgr.PushState(GAMESTATE_WORKINGTELLAFRIEND);
  RunWhile(GAMESTATE_WORKINGTELLAFRIEND, 15000);
  EXPECT_EQ(Exchange::m_nNumEMailsSent, 0);
  // It reached the server, which refused it and kept nothing of it.
  EXPECT_EQ(Rows("SELECT status FROM requests WHERE action = 'tellfriend'"), std::vector<std::string>{"400"});
  EXPECT_TRUE(Rows("SELECT name FROM tellfriend").empty());
}

// A tell-a-friend server that answers as the exchange expects and moves its
// form: the check names form.friends.example, whose form post is redirected
// (307, the form kept) to the address set with MoveFormTo; the form that
// lands is counted.
class MovingFriendsServer {
 public:
  MovingFriendsServer() {
    m_server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> guard(m_lock);
      if (req.body.compare(0, 14, "action=decrypt") == 0) {
        res.set_content("retval=ok&check=ok&mailsrv=form.friends.example", "text/plain");
      } else if (req.get_header_value("Host") == "form.friends.example") {
        res.set_redirect(m_sMoveTo, 307);
      } else if (req.path == "/landed" && req.body.compare(0, 17, "action=tellfriend") == 0) {
        m_nLanded++;
        res.set_content("retval=ok&mailsent=2", "text/plain");
      } else {
        res.set_content("retval=error", "text/plain");
      }
    });
    m_nPort = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) SleepForMs(1);
  }
  ~MovingFriendsServer() {
    m_server.stop();
    m_thread.join();
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_nPort); }
  void MoveFormTo(const std::string& url) {
    std::lock_guard<std::mutex> guard(m_lock);
    m_sMoveTo = url;
  }
  int Landed() {
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nLanded;
  }

 private:
  httplib::Server m_server;
  std::thread m_thread;
  std::mutex m_lock;
  std::string m_sMoveTo;
  int m_nLanded = 0;
  int m_nPort = 0;
};

TEST_F(NetBoxesTest, TheFormFollowsARedirectWithinOurServersOnly) {
  MovingFriendsServer server;
  Exchange::SetServerSuffix("friends.example");
  CZepHTTPPost::SetServerAddress(server.Address().c_str(), {"friends.example"});
  SetForm("Ann", "ann@example.org", {"bo@example.org", "cy@example.org"});

  // Moved to another of our names: followed, the form sent there.
  server.MoveFormTo("http://mail2.friends.example/landed");
  g_StateMgr.PushState(GAMESTATE_WORKINGTELLAFRIEND);
  RunWhile(GAMESTATE_WORKINGTELLAFRIEND, 15000);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(1, server.Landed());
  EXPECT_EQ(Exchange::m_nNumEMailsSent, 2);

  // Moved outside our names (here the same server under its bare address):
  // the players' addresses do not follow.
  server.MoveFormTo("http://" + server.Address() + "/landed");
  g_StateMgr.PushState(GAMESTATE_WORKINGTELLAFRIEND);
  RunWhile(GAMESTATE_WORKINGTELLAFRIEND, 15000);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(1, server.Landed());
  EXPECT_EQ(Exchange::m_nNumEMailsSent, 0);
}

TEST_F(NetBoxesTest, WorkingBoxTurnsItsPictureEscDoesNotCancelButCancelDoes) {
  StartServer();
  // A server that never answers keeps the check running.
  nettest::SilentServer silent;
  silent.Accept();
  CZepHTTPPost::SetServerAddress(silent.Address().c_str());
  SetForm("Ann", "ann@example.org", {"bo@example.org"});
  g_StateMgr.PushState(GAMESTATE_WORKINGTELLAFRIEND);
  ASSERT_NE(Working(), nullptr);
  EXPECT_EQ(Working()->GetCommSubState(), WORKING_BUSY);
  std::vector<int> frames;
  const uint64_t llStart = Zep_GetSystemTime_MS();
  for (int i = 0; i < 16; i++) {
    Step();
    if (frames.empty() || frames.back() != Working()->GetWorkingFrame()) frames.push_back(Working()->GetWorkingFrame());
    SleepForMs(50);
  }
  // A step every 150 ms of the real clock the check runs on, in order: at
  // least five in the 800 ms slept, and no more than the time taken allows
  // (a busy machine takes longer than it slept).
  const uint64_t llTaken = Zep_GetSystemTime_MS() - llStart;
  ASSERT_GE(frames.size(), 5u);
  ASSERT_LE(frames.size(), size_t(llTaken / 150 + 2)) << llTaken << " ms";
  for (size_t i = 0; i < frames.size(); i++) EXPECT_EQ(frames[i], (int)(i % 5) + 1);

  Working()->OnKeyDown(27, 0);
  Pump();
  Step();
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_WORKINGTELLAFRIEND) << "Esc leaves the exchange running";
  PostMessage(g_hWnd, WM_COMMAND, MBCMD_CANCEL, 0);
  Pump();
  Step();
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_TRUE(Exchange::GetCanceled());
  EXPECT_EQ(Exchange::m_nNumEMailsSent, 0);
}

TEST_F(NetBoxesTest, TheCheckBoxOpensTheLinkOnceReachedAndPassedLinksOpenAtOnce) {
  StartServer();
  const char* url = "http://games.vantorr.example/moregames";
  const auto start = std::chrono::steady_clock::now();
  Dlg_DoNetCheck(url);
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_NETCHECK);
  // The box stays at least 750 ms, even with the answer in.
  RunWhile(GAMESTATE_NETCHECK, 5000);
  EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.75);
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(Opened(), std::vector<std::string>{url});
  EXPECT_TRUE(g_bAlreadyCheckedAndPassed);
  // The next link of the run opens without a box.
  Dlg_DoNetCheck("http://games.vantorr.example/other");
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(Opened().size(), 2u);
}

TEST_F(NetBoxesTest, EscEndsTheCheckAndTheNoNetBoxOpensAnywayOrRemembersAlwaysConnected) {
  nettest::SilentServer silent;
  silent.Accept();
  CZepHTTPPost::SetServerAddress(silent.Address().c_str());
  const auto opened = std::chrono::steady_clock::now();
  Dlg_DoNetCheck("http://games.vantorr.example/moregames");
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_NETCHECK);
  // Esc in the first 750 ms does nothing. The box counts real time: on a
  // machine so busy that 750 ms have gone already, the Esc is too late to
  // show it, and only the later one is checked.
  Cur()->OnKeyDown(27, 0);
  if (std::chrono::steady_clock::now() - opened < std::chrono::milliseconds(700)) {
    EXPECT_EQ(CurID(), (DWORD)GAMESTATE_NETCHECK);
  }
  SleepForMs(800);
  Cur()->OnKeyDown(27, 0);
  EXPECT_EQ(Pump(), std::vector<std::string>{"42097 42033"});
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_NONET);
  EXPECT_TRUE(Opened().empty());

  // Ticking the check box sets the option at once; Enter means Yes.
  PostMessage(g_hWnd, WM_COMMAND, NETCMD_CHECKON, 0);
  Pump();
  EXPECT_TRUE(g_bAlwaysNetConnected);
  Cur()->OnKeyDown(13, 0);
  EXPECT_EQ(Pump(), (std::vector<std::string>{"42036 0", "42098 42036"}));
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(Opened().size(), 1u);

  // Always connected: the link opens at once, no box.
  g_bAlreadyCheckedAndPassed = false;
  Dlg_DoNetCheck("http://games.vantorr.example/again");
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_EQ(Opened().size(), 2u);

  // Esc in the no-net box means No: nothing opens.
  g_bAlwaysNetConnected = false;
  Dlg_DoNoNet();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_NONET);
  Cur()->OnKeyDown(27, 0);
  EXPECT_EQ(Pump(), (std::vector<std::string>{"42037 0", "42098 42037"}));
  EXPECT_EQ(Opened().size(), 2u);
  EXPECT_FALSE(g_bAlwaysNetConnected);
}

}  // namespace

namespace {

class EmailCaptureTest : public NetBoxesTest {
 protected:
  void SetUp() override {
    NetBoxesTest::SetUp();
    g_bDoEmailCapture = g_bDidEmailDlg = g_bEmailPosted = false;
    g_sEmail[0] = 0;
    snprintf(g_sEmailServer, sizeof(g_sEmailServer), "%s", "localhost");
    snprintf(g_sEmailFile, sizeof(g_sEmailFile), "%s", "ZepEmailServer/ZepEmailServer");
    snprintf(g_sEmailPostString, sizeof(g_sEmailPostString), "%s", "action=email&email=%s");
  }
  void TearDown() override {
    ZepNet_ServerPostTerm();
    g_bDoEmailCapture = g_bDidEmailDlg = g_bEmailPosted = g_bRedundantEmailPost = false;
    g_sEmail[0] = g_sEmailServer[0] = g_sEmailFile[0] = g_sEmailPostString[0] = 0;
    NetBoxesTest::TearDown();
  }
  // Waits (real time) for the post under way to end; its final state.
  int WaitForPost() {
    int state = EmailCapture_UpdatePost();
    for (int i = 0; i < 400 && state == ZEPSERVERPOST_WORKING; i++) {
      SleepForMs(25);
      state = EmailCapture_UpdatePost();
    }
    return state;
  }
  void Type(const char* text) {
    for (const char* p = text; *p; p++) Cur()->OnChar((UINT)(unsigned char)*p, 0);
  }
  CEmailCaptureState* Box() { return dynamic_cast<CEmailCaptureState*>(g_StateMgr.GetCurState()); }
};

TEST_F(EmailCaptureTest, OffAsTheGameShipsNothingOpens) {
  PostMessage(g_hWnd, WM_COMMAND, GAMECMD_EMAILCAPTURE, 0);
  Pump();
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_FALSE(g_bDidEmailDlg);
}

TEST_F(EmailCaptureTest, AnAddressIsCheckedAndCountsAsPostedOnlyOnceTheServerHasIt) {
  StartServer();
  ASSERT_TRUE(ZepNet_ServerPostInit());
  g_bDoEmailCapture = true;
  Dlg_DoEmailCapture();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_EMAILCAPTURE);
  EXPECT_TRUE(g_bDidEmailDlg);
  // Backspace on the empty field (the mark shown) changes nothing.
  Cur()->OnChar(8, 0);
  EXPECT_STREQ(Box()->GetEmailText(), "_");
  // Five characters with "@" and "." are refused: the field is emptied.
  Type("a@b.c");
  PostMessage(g_hWnd, WM_COMMAND, MBCMD_SUBMIT, 0);
  Pump();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_EMAILCAPTURE);
  EXPECT_EQ(std::string(Box()->GetEmailText()).find('a'), std::string::npos);
  EXPECT_STREQ(g_sEmail, "");
  // Six are taken; the box closes and the address goes to the server.
  Type("a@b.co");
  PostMessage(g_hWnd, WM_COMMAND, MBCMD_SUBMIT, 0);
  std::vector<std::string> seen = Pump();
  EXPECT_EQ(seen.back(), "42085 42103");
  EXPECT_EQ(CurID(), (DWORD)GAMESTATE_PLAY);
  EXPECT_STREQ(g_sEmail, "a@b.co");
  Dlg_OnEmailCaptureExit(MBCMD_SUBMIT);
  EXPECT_FALSE(g_bEmailPosted) << "not before the server has it";
  EXPECT_EQ(WaitForPost(), ZEPSERVERPOST_DONE);
  EXPECT_TRUE(g_bEmailPosted);
  EXPECT_EQ(Rows("SELECT email || ' ' || coding FROM emails"), std::vector<std::string>{"a@b.co 0"});
  // Once delivered, another request sends nothing.
  Dlg_OnEmailCaptureExit(MBCMD_SUBMIT);
  EXPECT_EQ(EmailCapture_UpdatePost(), ZEPSERVERPOST_FREE);

  // The robust post: rotated names and an enciphered body.
  g_bEmailPosted = false;
  g_bRedundantEmailPost = true;
  Dlg_OnEmailCaptureExit(MBCMD_OK);
  EXPECT_EQ(WaitForPost(), ZEPSERVERPOST_DONE);
  EXPECT_TRUE(g_bEmailPosted);
  const std::string last = Rows("SELECT host || ' ' || coding FROM emails ORDER BY rowid").back();
  EXPECT_EQ(last.compare(0, 4, "try1"), 0) << last;
  EXPECT_EQ(last.substr(last.size() - 2), " 1") << last;
}

TEST_F(EmailCaptureTest, AnUndeliveredAddressIsTriedAgainLaterAndNoThanksKeepsTheStoredOne) {
  CZepHTTPPost::SetServerAddress(nettest::ClosedAddress().c_str());
  ASSERT_TRUE(ZepNet_ServerPostInit());
  snprintf(g_sEmail, sizeof(g_sEmail), "%s", "ann@example.org");
  Dlg_OnEmailCaptureExit(MBCMD_OK);
  EXPECT_EQ(WaitForPost(), ZEPSERVERPOST_ALL_FAILED_FAST);
  EXPECT_FALSE(g_bEmailPosted);
  // A format that cannot carry the address posts nothing.
  snprintf(g_sEmailPostString, sizeof(g_sEmailPostString), "%s", "action=email&email=%d");
  Dlg_OnEmailCaptureExit(MBCMD_OK);
  EXPECT_EQ(EmailCapture_UpdatePost(), ZEPSERVERPOST_FREE);

  g_bDoEmailCapture = true;
  Dlg_DoEmailCapture();
  ASSERT_EQ(CurID(), (DWORD)GAMESTATE_EMAILCAPTURE);
  Type("bo@example.org");
  Cur()->OnKeyDown(27, 0);
  EXPECT_EQ(Pump().back(), "42085 42102");
  EXPECT_STREQ(g_sEmail, "ann@example.org");
}

}  // namespace
