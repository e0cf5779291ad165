// The game as scripts/run-game starts it, on a machine where nothing serves
// online records yet: the run command's server part (scripts/score-server
// run, which the run command calls after setting up and building; the test
// builds nothing) starts our score server on the loopback address with its
// database in the player's data folder and starts the program itself. The
// player opens the casual high scores: the boards are exchanged with that
// server and the scores screen comes with no error box. The player quits:
// the command stops the server and ends with the game.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/XEvents.h"
#include "tests/game/XPlayer.h"
#include "tests/support/ScreenProbes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"
#include "tests/tools/scoreserver/RawHttp.h"

using namespace gwtest;

namespace {

using Clock = std::chrono::steady_clock;

const Rgb kCream = {255, 250, 236}, kButton = {244, 187, 85};
const std::vector<Probe> kModeBox = {{320, 300, kCream}, {392, 411, kButton}};
const std::vector<Probe> kScores = {{918, 440, {227, 154, 28}}, {100, 480, {255, 246, 220}}};
const std::vector<Probe> kQuitBox = {{300, 300, {117, 95, 75}}, {400, 493, kButton}, {560, 493, kButton}};

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// A player whose casual mode is open (seven career levels passed), so its
// high scores can be opened from the title. Only the preferences are
// written: the data folder is empty, and nothing serves online records.
const char kPreferences[] =
    "Display:FullScreen=0\nInternal:EnableLogging=1\nMisc:NumUsers=1\nMisc:DefaultUserGuid=RUN-ZOE\n"
    "User0:Name=Zoe\nUser0:Guid=RUN-ZOE\nUser0:ScoreName=Zoe\n"
    "User0:AllLevelStatus=033333331000000000000000000000000000000000000\n";

class RunGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_TRUE(m_pDisplay != nullptr && m_Input.IsReady()) << "no X input extension";
    ASSERT_EQ(0, mkdir((m_Config.Path() + "/GABLEWOOD2").c_str(), 0700));
    ASSERT_TRUE(WriteFile(m_Config.Path() + "/GABLEWOOD2/preferences", kPreferences));
  }
  void TearDown() override {
    // Never leave the command, the game or the server behind.
    if (m_pid > 0) {
      kill(m_pid, SIGTERM);
      for (int i = 0; i < 100 && waitpid(m_pid, nullptr, WNOHANG) == 0; i++) XPlayer::Pause(50);
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
    }
    if (m_pDisplay) XCloseDisplay(m_pDisplay);
  }
  std::string Folder() const { return m_Data.Path() + "/GABLEWOOD2"; }
  std::string Text(const std::string& path) const {
    std::string text;
    ReadFile(path, text);
    return text;
  }
  // Waits (real time) until pred holds.
  template <class Pred>
  bool Until(Pred pred, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      if (pred()) return true;
      XPlayer::Pause(100);
    }
    return pred();
  }
  bool Showing(const std::vector<Probe>& probes) { return Shows(CaptureXWindow(m_pDisplay, m_Window), probes); }
  // Clicks there (again every 2.5 s while nothing happens) until the screen shows.
  bool ClickUntil(int x, int y, const std::vector<Probe>& probes, int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
      m_Input.Click(m_Window, x, y);
      if (Until([&] { return Showing(probes); }, 2500)) return true;
    }
    return false;
  }
  // The game: the command's child that runs the program (the other is the
  // server).
  pid_t GamePid() const {
    std::istringstream children(
        Text("/proc/" + std::to_string(m_pid) + "/task/" + std::to_string(m_pid) + "/children"));
    pid_t pid = 0;
    while (children >> pid)
      if (Text("/proc/" + std::to_string(pid) + "/cmdline").find(GW_GAME_PROGRAM) == 0) return pid;
    return 0;
  }

  TempDir m_Config, m_Data;
  Display* m_pDisplay = XOpenDisplay(nullptr);
  XPlayer m_Input{m_pDisplay};
  pid_t m_pid = -1;
  Window m_Window = 0;
};

TEST_F(RunGameTest, TheRunCommandServesOnlineRecordsWhileTheGameRuns) {
  const std::string errors = m_Data.Path() + "/command.err";
  m_pid = fork();
  ASSERT_GE(m_pid, 0);
  if (m_pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    freopen(errors.c_str(), "w", stderr);
    setenv("XDG_CONFIG_HOME", m_Config.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", m_Data.Path().c_str(), 1);
    setenv("GABLEWOOD2_SCORESERVER", GW_SCORESERVER_BINARY, 1);
    // The pack's address with a free port (other tests may run at once).
    setenv("GABLEWOOD2_SERVER_ADDRESS", "127.0.0.1:0", 1);
    unsetenv("GABLEWOOD2_RESOURCES");
    execlp("bash", "bash", GW_SCORE_SERVER_SCRIPT, "run", GW_GAME_PROGRAM, (char*)nullptr);
    _exit(127);
  }
  // The server, started where the player's data lives.
  const std::string mark = "serving online records at 127.0.0.1:";
  ASSERT_TRUE(Until([&] { return Text(errors).find(mark) != std::string::npos; }, 15000)) << Text(errors);
  const int port = atoi(Text(errors).c_str() + Text(errors).find(mark) + mark.size());
  ASSERT_GT(port, 0);
  EXPECT_NE(std::string::npos, Text(errors).find("(database " + Folder() + "/scores.db)")) << Text(errors);
  EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n")));

  // The game's window and its title.
  XEvents x;
  ASSERT_TRUE(Until([&] { return GamePid() > 0 && (m_Window = x.FindOfProcess(GamePid())) != 0; }, 30000));
  x.Focus(m_Window);
  const std::string log = Folder() + "/GABLEWOOD2.log";
  ASSERT_TRUE(Until([&] { return Text(log).find("The title town is up") != std::string::npos; }, 40000));
  XPlayer::Pause(1500);

  // Casual: its mode box, then the high scores. The exchange runs under the
  // working box and the scores screen follows by itself: an error box
  // would wait for a click, and none is given.
  ASSERT_TRUE(ClickUntil(727, 708, kModeBox, 10000)) << "the casual mode box";
  XPlayer::Pause(500);
  m_Input.Click(m_Window, 580, 411);
  if (!Until([&] { return !Showing(kModeBox); }, 3000)) m_Input.Click(m_Window, 580, 411);
  EXPECT_TRUE(Until([&] { return Showing(kScores); }, 30000)) << "the scores screen, with no box before it";
  // The twelve server boards were fetched from the command's server, by
  // the game's rotated names for it.
  const std::string served = Text(Folder() + "/scoreserver.log");
  EXPECT_GE(Count(served, "action=getscores 200"), 12u) << served;
  EXPECT_NE(std::string::npos, served.find(".localhost POST /ZepLeaderBoard1Servlet")) << served;

  // The player quits (Ctrl+Q, and Yes should the game ask): the game
  // ends, and so do the server and the command.
  x.Focus(m_Window);
  m_Input.Key(m_Window, XK_q, true);
  int status = -1;
  bool bEnded = false, bAsked = false;
  ASSERT_TRUE(Until(
      [&] {
        bEnded = waitpid(m_pid, &status, WNOHANG) == m_pid;
        if (!bEnded && !bAsked && Showing(kQuitBox)) {
          m_Input.Click(m_Window, 439, 493);
          bAsked = true;
        }
        return bEnded;
      },
      20000))
      << "the command ended";
  m_pid = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_NE(std::string::npos, Text(Folder() + "/scoreserver.log").find("scoreserver: stopped"));
  EXPECT_EQ("", rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n", 1000)) << "the server is gone";
}

}  // namespace
