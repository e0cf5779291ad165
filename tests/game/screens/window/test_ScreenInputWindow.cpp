// The screens around play in the real game on its window, played with the
// X server's pointer: the level choice, which has one road (the globe) and
// asks each time before a new game replaces a saved one; the profile list,
// whose one click makes a player current for the whole title at once; the
// maker's button, which checks the connection and opens the more-games
// page in the desktop's browser (a stand-in xdg-open here).
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/SaveGame.h"
#include "game/app/StateMgr.h"
#include "game/app/User.h"
#include "game/play/PlayState.h"
// (A window test before this file in its batch may have included X's
// headers, whose Success macro would rename the net headers' members.)
#pragma push_macro("Success")
#undef Success
#include "game/screens/EmailCaptureState.h"
#pragma pop_macro("Success")
#include "game/screens/GlobeMgr.h"
#include "game/screens/MessageBoxState.h"
#include "game/screens/TitleState.h"
#include "platform/Profile.h"
#include "tests/game/WindowPlayer.h"

namespace {

using gwtest::Rgb;

class ScreenInputWindowTest : public gwtest::PlayerWindowTest {
 protected:
  static bool Is(DWORD dwState) { return g_StateMgr.GetCurStateID() == dwState; }
  // The title's casual button: 24202 open, 24203 locked, 0 none.
  static int TitleCasualButton() {
    for (int nID : {24202, 24203})
      if (CTitleState::GetGui().GetControlFromID(nID)) return nID;
    return 0;
  }
  // The career's mode box from the title, then its Select Level.
  void SelectLevel() {
    Click(287, 711);
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MODE); }, 80)) << "a saved game: the mode box";
    Frames(500);
    Click(584, 411);
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_GLOBE); }, 120)) << "Select Level leads to the globe";
    ASSERT_TRUE(g_GlobeMgr.IsSelectLevel());
    Frames(4000);
  }
};

// Level 5 saved and quit; Select Level twice: the globe each time, and each
// time a level picked there asks first. No keeps the saved game and the
// globe; Yes starts the level picked.
TEST_F(ScreenInputWindowTest, SelectLevelIsTheGlobeAndAsksEachTimeBeforeReplacingTheSavedGame) {
  StartOnWindow();
  for (int n = 1; n <= 5; n++) g_User.SetLevelStatusIfBetter(n, 1);
  EnterLevel(5);
  SaveAndQuitToTitle();
  ASSERT_TRUE(g_GameMgr.ExistValidSaveFile(0));

  for (int nVisit = 0; nVisit < 2; nVisit++) {
    SCOPED_TRACE(nVisit);
    SelectLevel();
    Click(85, 414);  // level 1's button
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MESSAGEBOX); }, 40)) << "the replace warning";
    Frames(500);
    Shot("replace-saved-game");
    Click(579, 493);  // No
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_GLOBE); }, 40)) << "No stays on the globe";
    Frames(500);
    EXPECT_TRUE(Is(GAMESTATE_GLOBE));
    EXPECT_EQ(nullptr, g_pPlayState);
    EXPECT_TRUE(g_GameMgr.ExistValidSaveFile(0)) << "the saved game is kept";
    Click(412, 746);  // the globe's menu button: back to the title
    ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 200));
    Frames(1500);
  }
  // The third time: Yes starts level 1.
  SelectLevel();
  Click(85, 414);
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_MESSAGEBOX); }, 40)) << "the warning once more";
  Frames(500);
  Click(439, 493);  // Yes
  ASSERT_TRUE(FramesUntil([] { return g_pPlayState != nullptr; }, 200)) << "Yes starts the level";
  EXPECT_EQ(1, g_nLevel);
}

// Two players, Mia with seven levels passed (casual open) and Rosa new.
void WriteTwoPlayers() {
  WritePrivateProfileString("Misc", "NumUsers", "2", nullptr);
  WritePrivateProfileString("Misc", "DefaultUserGuid", "TEST-MIA", nullptr);
  WritePrivateProfileString("User0", "Name", "Mia", nullptr);
  WritePrivateProfileString("User0", "Guid", "TEST-MIA", nullptr);
  const std::string sStatus = "0" + std::string(7, '3') + "1" + std::string(36, '0');
  WritePrivateProfileString("User0", "AllLevelStatus", sStatus.c_str(), nullptr);
  WritePrivateProfileString("User1", "Name", "Rosa", nullptr);
  WritePrivateProfileString("User1", "Guid", "TEST-ROSA", nullptr);
}

// The title's casual button under the profile list: "Play Casual" for Mia;
// one click on Rosa makes her current, and the title's greeting and casual
// button are hers at once ("Casual (Locked)"), before Accept; a click on
// Mia brings hers back.
TEST_F(ScreenInputWindowTest, OneClickInTheProfileListMakesTheWholeTitleThatPlayers) {
  WriteTwoPlayers();
  StartOnWindow();
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 2000));
  Frames(2000);
  ASSERT_STREQ("Mia", g_User.GetName());
  EXPECT_EQ(24202, TitleCasualButton()) << "Mia's casual is open";
  const gwtest::WindowShot mia = Shot("title-mia");
  Click(512, 700);  // Change Player
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_USERLIST); }, 80));
  Frames(500);
  CMessageBoxState* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pBox);
  const gwtest::WindowShot list = Shot();
  int x = 0, y = 0;
  ASSERT_TRUE(ControlCentre(&pBox->GetGuiMgr(), 51002, x, y)) << "Rosa's bar";
  Click(x, y);
  Frames(500);
  ASSERT_TRUE(Is(GAMESTATE_USERLIST)) << "one click keeps the list open";
  ASSERT_STREQ("Rosa", g_User.GetName());
  EXPECT_EQ(24203, TitleCasualButton()) << "Rosa's casual is locked";
  const gwtest::WindowShot rosa = Shot("title-rosa-in-list");
  // Mia's "Play Casual" and Rosa's "Casual (Locked)" differ on the button.
  EXPECT_GT(gwtest::Changed(mia, rosa, 640, 690, 820, 732), 300) << "the casual button shows Rosa's";
  EXPECT_GT(gwtest::Changed(mia, rosa, 520, 668, 600, 690), 30) << "the greeting names Rosa";
  EXPECT_LT(gwtest::Changed(list, rosa, 300, 200, 720, 300), 200) << "the list is still drawn over the title";
  ASSERT_TRUE(ControlCentre(&pBox->GetGuiMgr(), 51001, x, y)) << "Mia's bar";
  Frames(500);
  Click(x, y);
  Frames(500);
  ASSERT_STREQ("Mia", g_User.GetName());
  EXPECT_EQ(24202, TitleCasualButton()) << "Mia's casual is open";
}

// Five players: the list shows five bars, one under the other, as they
// are drawn on the screen (the rows of the box's paper between two bars
// down the middle of the list), each gap as wide as the others.
TEST_F(ScreenInputWindowTest, FiveProfilesStandEvenlyInTheList) {
  const char* kNames[] = {"Mia", "Rosa", "Ted", "Uma", "Vic"};
  WritePrivateProfileString("Misc", "NumUsers", "5", nullptr);
  WritePrivateProfileString("Misc", "DefaultUserGuid", "TEST-0", nullptr);
  for (int i = 0; i < 5; i++) {
    const std::string sSection = "User" + std::to_string(i);
    WritePrivateProfileString(sSection.c_str(), "Name", kNames[i], nullptr);
    WritePrivateProfileString(sSection.c_str(), "Guid", ("TEST-" + std::to_string(i)).c_str(), nullptr);
  }
  StartOnWindow();
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 2000));
  Frames(2000);
  Click(512, 700);  // Change Player
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_USERLIST); }, 80));
  MoveTo(20, 20);
  Frames(500);
  CMessageBoxState* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pBox);
  const gwtest::WindowShot list = Shot("userlist-five");
  CZepGuiCtrl* pFirst = pBox->GetGuiMgr().GetControlFromID(51001);
  CZepGuiCtrl* pLast = pBox->GetGuiMgr().GetControlFromID(51005);
  ASSERT_NE(nullptr, pFirst);
  ASSERT_NE(nullptr, pLast) << "the fifth player's bar";
  // Down a column left of the names: the paper is the colour beside the
  // bars, inside the box.
  const int x = pFirst->GetCenterX() - 100;
  const Rgb paper = list.At(pBox->GetBoxRect().left + 40, pFirst->GetCenterY());
  std::vector<int> aryTops, aryBottoms;
  bool bInBar = false;
  for (int y = pFirst->GetRect().top - 4; y < pLast->GetRect().bottom + 4; y++) {
    const bool bBar = gwtest::Distance(list.At(x, y), paper) > 40;
    if (bBar && !bInBar) aryTops.push_back(y);
    if (!bBar && bInBar) aryBottoms.push_back(y);
    bInBar = bBar;
  }
  ASSERT_EQ(5u, aryTops.size()) << "five bars drawn apart";
  ASSERT_EQ(5u, aryBottoms.size());
  for (int i = 1; i < 5; i++) {
    const int nGap = aryTops[i] - aryBottoms[i - 1], nFirstGap = aryTops[1] - aryBottoms[0];
    EXPECT_GE(nGap, 6) << "paper between bars " << i << " and " << i + 1;
    EXPECT_NEAR(nFirstGap, nGap, 1) << "between bars " << i << " and " << i + 1;
  }
}

// A web server on the loopback address that answers every request with a
// small page, counting the requests.
class CLocalPage {
 public:
  CLocalPage() {
    m_nSocket = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    if (m_nSocket < 0 || bind(m_nSocket, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0 || listen(m_nSocket, 8) != 0)
      return;
    socklen_t n = sizeof(a);
    getsockname(m_nSocket, reinterpret_cast<sockaddr*>(&a), &n);
    m_nPort = ntohs(a.sin_port);
    m_Thread = std::thread([this] {
      for (;;) {
        const int c = accept(m_nSocket, nullptr, nullptr);
        if (c < 0 || m_bStop) {
          if (c >= 0) close(c);
          return;
        }
        char buf[4096];
        const ssize_t n = read(c, buf, sizeof(buf));
        if (n > 0) {
          std::lock_guard<std::mutex> lock(m_Lock);
          m_sReceived.append(buf, size_t(n));
        }
        const char kReply[] = "HTTP/1.0 200 OK\r\nContent-Type: text/html\r\nContent-Length: 5\r\n\r\nhello";
        (void)!write(c, kReply, sizeof(kReply) - 1);
        close(c);
        m_nRequests++;
      }
    });
  }
  ~CLocalPage() {
    m_bStop = true;
    if (m_nSocket >= 0) shutdown(m_nSocket, SHUT_RDWR);
    if (m_Thread.joinable()) m_Thread.join();
    if (m_nSocket >= 0) close(m_nSocket);
  }
  int Port() const { return m_nPort; }
  int Requests() const { return m_nRequests; }
  std::string Received() {
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_sReceived;
  }

 private:
  int m_nSocket = -1, m_nPort = 0;
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_nRequests{0};
  std::mutex m_Lock;
  std::string m_sReceived;
  std::thread m_Thread;
};

// The pack with a build of the test's own: the pack's game file with some
// build parameters set otherwise, loose beside the archive (a loose file is
// read in its place); a web server of the test's own, which is also the
// game's server.
class LocalBuildWindowTest : public ScreenInputWindowTest {
 protected:
  // Lines "KEY=value": each key's line in the pack's file is replaced, or
  // added to its build parameters.
  void UseBuild(const std::vector<std::string>& aryLines) {
    ASSERT_GT(m_Page.Port(), 0);
    for (const char* s : {"MAIN.REZ", "startup.zif"})
      ASSERT_EQ(0, symlink((std::string(GW_GAME_DATA) + "/" + s).c_str(), m_Pack.File(s).c_str()));
    std::string sGame;
    ASSERT_TRUE(gwtest::ReadFile(std::string(GW_CONTENT_TREE) + "/INFO/GAME.ZIF", sGame));
    for (const std::string& sLine : aryLines) {
      const std::string sKey = sLine.substr(0, sLine.find('=') + 1);
      const size_t at = sGame.find("\n" + sKey);
      if (at != std::string::npos) {
        sGame.replace(at + 1, sGame.find('\n', at + 1) - at - 1, sLine);
      } else {
        const size_t build = sGame.find("[BUILD]\n");
        ASSERT_NE(std::string::npos, build);
        sGame.insert(build + 8, sLine + "\n");
      }
    }
    ASSERT_TRUE(gwtest::WriteFile(m_Pack.File("game.zif"), sGame));
    setenv("GABLEWOOD2_RESOURCES", m_Pack.Path().c_str(), 1);
    setenv("GABLEWOOD2_SERVER_ADDRESS", ("127.0.0.1:" + std::to_string(m_Page.Port())).c_str(), 1);
  }
  void TearDown() override {
    unsetenv("GABLEWOOD2_SERVER_ADDRESS");
    ScreenInputWindowTest::TearDown();
  }
  gwtest::TempDir m_Pack;
  CLocalPage m_Page;
};

// A build that shows the maker's button and names its page.
class MakersButtonWindowTest : public LocalBuildWindowTest {
 protected:
  void SetUp() override {
    LocalBuildWindowTest::SetUp();
    if (IsSkipped()) return;
    m_sUrl = "http://127.0.0.1:" + std::to_string(m_Page.Port()) + "/more-games";
    UseBuild({"MORE_GAMES_URL=" + m_sUrl, "MORE_GAMES_BUTTON=true", "VANTORR_BUTTON=true"});
    // The desktop's opener: a stand-in that writes what it was given.
    const std::string sOpener = m_Bin.File("xdg-open");
    ASSERT_TRUE(gwtest::WriteFile(sOpener, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" + m_Bin.File("args.tmp") +
                                               "\"\nmv \"" + m_Bin.File("args.tmp") + "\" \"" +
                                               m_Bin.File("args") + "\"\n"));
    chmod(sOpener.c_str(), 0755);
    m_sOldPath = getenv("PATH") ? getenv("PATH") : "";
    setenv("PATH", (m_Bin.Path() + ":" + m_sOldPath).c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", m_sOldPath.c_str(), 1);
    LocalBuildWindowTest::TearDown();
  }
  gwtest::TempDir m_Bin;
  std::string m_sUrl, m_sOldPath;
};

// The maker's button on the title: the connection check's box, the page
// fetched once, then the page opened in the browser, by its address alone.
TEST_F(MakersButtonWindowTest, TheMakersButtonChecksTheConnectionThenOpensThePage) {
  StartOnWindow();
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 2000));
  Frames(2000);
  ASSERT_NE(nullptr, CTitleState::GetGui().GetControlFromPoint(923, 713)) << "the maker's button";
  Click(923, 713);
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_NETCHECK); }, 40)) << "the connection check's box";
  Shot("net-check");
  std::string sArgs;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!gwtest::ReadFile(m_Bin.File("args"), sArgs) && std::chrono::steady_clock::now() < until) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(m_sUrl + "\n", sArgs) << "the browser opens the page; state " << g_StateMgr.GetCurStateID();
  EXPECT_GE(m_Page.Requests(), 1) << "the connection was checked on the page itself";
  Frames(500);
  EXPECT_TRUE(Is(GAMESTATE_TITLE)) << "the title again, no box left";
}

// The shipped build shows no maker's button: nothing stands in its place
// that looks like a button and does nothing.
TEST_F(ScreenInputWindowTest, WithoutItsPageTheMakersButtonIsNotShown) {
  StartOnWindow();
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 2000));
  Frames(3000);
  EXPECT_EQ(nullptr, CTitleState::GetGui().GetControlFromPoint(923, 713));
  const gwtest::WindowShot shot = Shot("title-no-maker");
  // The place shows the town's meadow, not a button's orange face.
  int nOrange = 0;
  for (int y = 700; y < 726; y++)
    for (int x = 880; x < 966; x++) {
      const Rgb c = shot.At(x, y);
      if (c[0] > 230 && c[1] > 160 && c[1] < 215 && c[2] < 120) nOrange++;
    }
  EXPECT_LT(nOrange, 100);
}

// The developer's unlock on the globe: with the developer's keys on (the
// word typed during play), seven clicks on the globe's title sign open
// every city; six change nothing.
TEST_F(ScreenInputWindowTest, SevenClicksOnTheGlobesTitleOpenEveryCityForTheDeveloper) {
  StartOnWindow();
  EnterLevel(4);
  Type("ZEPCPPONLY");
  ASSERT_TRUE(g_bDevMode);
  SaveAndQuitToTitle();
  SelectLevel();
  ASSERT_LT(g_User.GetLevelStatus(20), 2);
  const gwtest::WindowShot before = Shot();
  for (int i = 0; i < 6; i++) Click(179, 66);
  Frames(500);
  EXPECT_LT(g_User.GetLevelStatus(20), 2) << "six clicks change nothing";
  Click(179, 66);
  ASSERT_TRUE(FramesUntil([] { return g_User.GetLevelStatus(35) >= 2; }, 40)) << "the seventh opens the campaign";
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_GLOBE); }, 200));
  Frames(4000);
  EXPECT_TRUE(g_GlobeMgr.IsSelectLevel());
  const gwtest::WindowShot after = Shot("globe-unlocked");
  // City 6's name (387, 561) now stands on its island.
  EXPECT_GT(gwtest::Changed(before, after, 300, 545, 475, 578), 800) << "the cities' names show";
}

// A build with the e-mail capture on: the first title of a run asks for an
// address; one typed and sent goes to the capture's server in the build's
// form; the player is not asked again, and the address and its hand-over
// are kept with the options.
TEST_F(LocalBuildWindowTest, TheEmailCaptureAsksOnceAndSendsTheAddress) {
  UseBuild({"EMAIL_CAPTURE=true", "EMAIL_SERVER=mail.vantorr.example", "EMAIL_FILE=capture.php",
            "EMAIL_POST_STRING=action=email&address=%s"});
  StartOnWindow();
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_EMAILCAPTURE); }, 2000)) << "the box on the first title";
  Frames(500);
  Type("rosa@valley.test");
  Frames(100);
  const gwtest::WindowShot typed = Shot("email-capture");
  // The address shows in the field, white on black.
  const RECT rcBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState())->GetBoxRect();
  int nWhite = 0;
  for (int y = rcBox.top + 141; y < rcBox.top + 162; y++)
    for (int x = rcBox.left + 37; x < rcBox.left + 413; x++) {
      const Rgb c = typed.At(x, y);
      nWhite += c[0] > 200 && c[1] > 200 && c[2] > 200;
    }
  EXPECT_GT(nWhite, 80) << "the address typed shows in the field";
  CMessageBoxState* pBox = dynamic_cast<CMessageBoxState*>(g_StateMgr.GetCurState());
  ASSERT_NE(nullptr, pBox);
  CZepGuiButtonCtrl* pSubmit = nullptr;
  for (CZepGuiCtrl* p = pBox->GetGuiMgr().GetFirstControl(); p; p = pBox->GetGuiMgr().GetNextControl())
    if (auto* pButton = dynamic_cast<CZepGuiButtonCtrl*>(p))
      if (pButton->GetCommand() == MBCMD_SUBMIT) pSubmit = pButton;
  ASSERT_NE(nullptr, pSubmit) << "Submit";
  Click((pSubmit->GetRect().left + pSubmit->GetRect().right) / 2, (pSubmit->GetRect().top + pSubmit->GetRect().bottom) / 2);
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 80));
  EXPECT_STREQ("rosa@valley.test", g_sEmail);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (m_Page.Received().find("capture.php") == std::string::npos && std::chrono::steady_clock::now() < until) {
    Frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string sGot = m_Page.Received();
  EXPECT_NE(std::string::npos, sGot.find("POST /capture.php")) << sGot;
  EXPECT_NE(std::string::npos, sGot.find("action=email&address=rosa@valley.test")) << sGot;
  ASSERT_TRUE(FramesUntil([] { return g_bEmailPosted; }, 400)) << "handed over";
  // The title once more in this run: no box.
  Click(287, 711);  // Career: a new player goes to the globe
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_GLOBE); }, 200));
  Frames(1000);
  Click(412, 746);  // the globe's menu button
  ASSERT_TRUE(FramesUntil([] { return Is(GAMESTATE_TITLE); }, 200));
  Frames(2000);
  EXPECT_TRUE(Is(GAMESTATE_TITLE)) << "asked once";
  g_GameApp.Term();
  char sValue[256] = "";
  GetPrivateProfileString("Misc", "Email", "", sValue, sizeof(sValue), nullptr);
  EXPECT_STREQ("rosa@valley.test", sValue);
  EXPECT_EQ(1, (int)GetPrivateProfileInt("Misc", "EmailPosted", 0, nullptr));
  EXPECT_EQ(1, (int)GetPrivateProfileInt("Misc", "DidEmailDlg", 0, nullptr));
}

}  // namespace
