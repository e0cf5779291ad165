// The game as scripts/run-game starts it, on a machine where nothing serves
// online records yet: the run command's server part (scripts/score-server
// run, which the run command calls after setting up and building; the test
// builds nothing) starts our score server on the loopback address with its
// database in the player's data folder and starts the program itself. The
// player opens the casual high scores: the boards are exchanged with that
// server and the scores screen comes with no error box. The player quits:
// the command stops the server and ends with the game. The same when
// another program holds the game's port: the game plays with our server on
// a port of its own.
//
// The command's server part on its own (RunCommand, no window): another
// program on the game's port is left alone and ours is served on a free
// port; an IPv6 loopback address is taken with or without its brackets; a
// data folder that cannot be written is named; stop ends only the server
// start started, and says so when there is none, and finds it however its
// data folder is spelled; a server is started only for a real loopback
// address, and a start that starts none fails without an address, naming
// what stands in the way; starts at once leave one server that stop ends;
// a start asked to end leaves no server without its pid file; a flood of
// requests does not grow the server's log without bound.
//
// The command as a terminal starts it: the game is given the signals the
// command was given, so Ctrl+C, INT to the command and a closed terminal
// end the real game in play (its town saved), then the server, then the
// command; the player's folder and files are the player's alone; and the
// script's last edges: a relative data home, a stop given another server
// program, a pid file's bytes, a process that ends as the script reads
// its files, and the processes the script signals.
#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/game/GameProgram.h"
#include "tests/game/XEvents.h"
#include "tests/game/XPlayer.h"
#include "tests/support/SaveFileCheck.h"
#include "tests/support/ScreenProbes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"
#include "tests/tools/scoreserver/RawHttp.h"

using namespace gwtest;

namespace {

using Clock = std::chrono::steady_clock;

const Rgb kRunCream = {255, 250, 236}, kRunButton = {244, 187, 85};
const std::vector<Probe> kRunModeBox = {{320, 300, kRunCream}, {392, 411, kRunButton}};
const std::vector<Probe> kRunScores = {{918, 440, {227, 154, 28}}, {100, 480, {255, 246, 220}}};
const std::vector<Probe> kQuitBox = {{300, 300, {117, 95, 75}}, {400, 493, kRunButton}, {560, 493, kRunButton}};

size_t CountOf(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// The head of a request (up to its blank line), read for a second at most.
std::string ReadHead(int fd) {
  std::string head;
  for (int i = 0; i < 20 && head.find("\r\n\r\n") == std::string::npos && head.size() < 65536; i++) {
    pollfd p = {fd, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    char buffer[4096];
    const ssize_t n = recv(fd, buffer, sizeof(buffer), 0);
    if (n <= 0) break;
    head.append(buffer, (size_t)n);
  }
  return head;
}

// A program that is not our score server on a loopback port: it says "ok"
// to a health check, as many servers do, and 501 to everything else.
class CStranger {
 public:
  CStranger() {
    m_fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(addr);
    if (m_fd < 0 || bind(m_fd, (sockaddr*)&addr, size) != 0 || listen(m_fd, 16) != 0 ||
        getsockname(m_fd, (sockaddr*)&addr, &size) != 0)
      return;
    m_nPort = ntohs(addr.sin_port);
    m_thread = std::thread([this] { Serve(); });
  }
  ~CStranger() {
    m_bStop = true;
    if (m_thread.joinable()) m_thread.join();
    if (m_fd >= 0) close(m_fd);
  }
  int Port() const { return m_nPort; }
  int Posts() const { return m_nPosts; }

 private:
  void Serve() {
    while (!m_bStop) {
      pollfd p = {m_fd, POLLIN, 0};
      if (poll(&p, 1, 50) <= 0) continue;
      const int client = accept(m_fd, nullptr, nullptr);
      if (client < 0) continue;
      const std::string request = ReadHead(client);
      if (request.compare(0, 5, "POST ") == 0) m_nPosts++;
      rawhttp::SendAll(client, request.compare(0, 12, "GET /health ") == 0
                                   ? "HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok"
                                   : "HTTP/1.0 501 Not Implemented\r\nContent-Length: 0\r\n\r\n");
      close(client);
    }
  }
  int m_fd = -1, m_nPort = 0;
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_nPosts{0};
  std::thread m_thread;
};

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

  // The whole session through the run command, the game's address asked
  // for being address: the server started, the high scores exchanged with
  // it, then the player quits.
  void PlayThroughTheRunCommand(const std::string& address);
};

void RunGameTest::PlayThroughTheRunCommand(const std::string& address) {
  const std::string errors = m_Data.Path() + "/command.err";
  m_pid = fork();
  ASSERT_GE(m_pid, 0);
  if (m_pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    freopen(errors.c_str(), "w", stderr);
    setenv("XDG_CONFIG_HOME", m_Config.Path().c_str(), 1);
    setenv("XDG_DATA_HOME", m_Data.Path().c_str(), 1);
    setenv("GABLEWOOD2_SCORESERVER", GW_SCORESERVER_BINARY, 1);
    setenv("GABLEWOOD2_SERVER_ADDRESS", address.c_str(), 1);
    unsetenv("GABLEWOOD2_RESOURCES");
    execlp("bash", "bash", GW_SCORE_SERVER_SCRIPT, "run", GW_GAME_PROGRAM, (char*)nullptr);
    _exit(127);
  }
  // The server, started where the player's data lives.
  const std::string mark = "serving online records at 127.0.0.1:";
  ASSERT_TRUE(Until([&] { return Text(errors).find(mark) != std::string::npos; }, 15000)) << Text(errors);
  const int port = atoi(Text(errors).c_str() + Text(errors).find(mark) + mark.size());
  ASSERT_GT(port, 0);
  EXPECT_NE(std::string::npos, Text(errors).find("(database " + Folder() + "/scores.db, process ")) << Text(errors);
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
  ASSERT_TRUE(ClickUntil(727, 708, kRunModeBox, 10000)) << "the casual mode box";
  XPlayer::Pause(500);
  m_Input.Click(m_Window, 580, 411);
  if (!Until([&] { return !Showing(kRunModeBox); }, 3000)) m_Input.Click(m_Window, 580, 411);
  EXPECT_TRUE(Until([&] { return Showing(kRunScores); }, 30000)) << "the scores screen, with no box before it";
  // The twelve server boards were fetched from the command's server, by
  // the game's rotated names for it.
  const std::string served = Text(Folder() + "/scoreserver.log");
  EXPECT_GE(CountOf(served, "action=getscores 200"), 12u) << served;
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

TEST_F(RunGameTest, TheRunCommandServesOnlineRecordsWhileTheGameRuns) {
  // The pack's address with a free port (other tests may run at once).
  PlayThroughTheRunCommand("127.0.0.1:0");
}

// Another program holds the game's port: the game plays with our server,
// on a port of its own, and sends the other program nothing.
TEST_F(RunGameTest, AnotherProgramOnTheGamesPortLeavesTheGameWithOurServer) {
  CStranger stranger;
  ASSERT_GT(stranger.Port(), 0);
  PlayThroughTheRunCommand("127.0.0.1:" + std::to_string(stranger.Port()));
  EXPECT_EQ(0, stranger.Posts()) << "the game's posts went to the other program";
}

// ---------------------------------------------------------------------------
// The run command's server part on its own

// One GET over IPv6 to [::1]:port; the whole reply.
std::string FetchIPv6(int port, const std::string& path) {
  const int fd = socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 addr = {};
  addr.sin6_family = AF_INET6;
  addr.sin6_addr = in6addr_loopback;
  addr.sin6_port = htons((uint16_t)port);
  std::string reply;
  if (fd >= 0 && connect(fd, (sockaddr*)&addr, sizeof(addr)) == 0 &&
      rawhttp::SendAll(fd, "GET " + path + " HTTP/1.0\r\n\r\n"))
    reply = rawhttp::ReadAll(fd, 5000);
  if (fd >= 0) close(fd);
  return reply;
}

class RunCommandTest : public ::testing::Test {
 protected:
  struct Outcome {
    int nStatus = -1;
    std::string sOut, sErr;
  };
  std::string Folder() const { return m_Data.Path() + "/GABLEWOOD2"; }
  // The script with these arguments, the game's address asked for and the
  // player's data in m_Data; it is killed should it run past a minute.
  Outcome Run(const std::vector<std::string>& args, const std::string& address, const char* sWrapper = nullptr) {
    return Finish(Begin(args, address, sWrapper, "run"), "run");
  }
  // The script started with its output in files named after tag (and the
  // player's data in dataHome, else m_Data); Finish waits for it.
  pid_t Begin(const std::vector<std::string>& args, const std::string& address, const char* sWrapper,
              const std::string& tag, const std::string& dataHome = "") {
    const std::string out = m_Work.File(tag + ".out"), err = m_Work.File(tag + ".err");
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (!freopen(out.c_str(), "w", stdout) || !freopen(err.c_str(), "w", stderr)) _exit(126);
    // A group of its own, as a command started from a terminal has, with
    // the terminal's signals at their defaults unless said otherwise.
    if (m_bOwnGroup) {
      setpgid(0, 0);
      for (const int nSignal : {SIGINT, SIGQUIT, SIGHUP}) signal(nSignal, SIG_DFL);
    }
    for (const int nSignal : m_ignored) signal(nSignal, SIG_IGN);
    if (!m_sFolder.empty() && chdir(m_sFolder.c_str()) != 0) _exit(126);
    setenv("XDG_DATA_HOME", dataHome.empty() ? m_Data.Path().c_str() : dataHome.c_str(), 1);
    setenv("GABLEWOOD2_SCORESERVER", GW_SCORESERVER_BINARY, 1);
    setenv("GABLEWOOD2_SERVER_ADDRESS", address.c_str(), 1);
    for (const std::string& variable : m_env) putenv(const_cast<char*>(variable.c_str()));
    std::vector<const char*> argv;
    if (sWrapper) argv = {"unshare", "-rm", "bash", "-c", sWrapper, "wrapper"};
    for (const std::string& word : m_as) argv.push_back(word.c_str());
    argv.push_back("bash");
    argv.push_back(GW_SCORE_SERVER_SCRIPT);
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    execvp(argv[0], (char* const*)argv.data());
    _exit(127);
  }
  // Past nWaitMs the script is killed, and its status is -1.
  Outcome Finish(pid_t pid, const std::string& tag, int nWaitMs = 60000) {
    Outcome o;
    if (pid < 0) return o;
    int status = 0;
    bool bEnded = false;
    for (int waited = 0; waited < nWaitMs && !(bEnded = waitpid(pid, &status, WNOHANG) == pid); waited += 50)
      XPlayer::Pause(50);
    if (!bEnded) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
    }
    if (bEnded && WIFEXITED(status)) o.nStatus = WEXITSTATUS(status);
    ReadFile(m_Work.File(tag + ".out"), o.sOut);
    ReadFile(m_Work.File(tag + ".err"), o.sErr);
    while (!o.sOut.empty() && o.sOut.back() == '\n') o.sOut.pop_back();
    return o;
  }
  // The port of "host:port" or "[host]:port".
  static int PortOf(const std::string& address) { return atoi(address.c_str() + address.rfind(':') + 1); }
  void TearDown() override {
    m_env.clear();
    m_as.clear();
    m_ignored.clear();
    m_sFolder.clear();
    Run({"stop"}, "");
  }

  TempDir m_Data, m_Work;
  // Environment variables ("NAME=value") of the scripts started from now,
  // and whether each is started in a process group of its own.
  std::vector<std::string> m_env;
  bool m_bOwnGroup = false;
  // Signals the scripts are started to ignore, and the folder they are
  // started in (empty: the test's).
  std::vector<int> m_ignored;
  std::string m_sFolder;
  // The command the scripts are started through (another user's, say).
  std::vector<std::string> m_as;
};

// The command stands for the game here: it writes down the address it was
// given and what answers there.
const char kProbe[] =
    "printf '%s' \"$GABLEWOOD2_SERVER_ADDRESS\" >\"$0.address\"; port=${GABLEWOOD2_SERVER_ADDRESS##*:}; "
    "exec 3<>/dev/tcp/127.0.0.1/$port && printf 'GET /moregames HTTP/1.0\\r\\n\\r\\n' >&3 && cat <&3 >\"$0.page\"";

TEST_F(RunCommandTest, AnotherProgramOnTheGamesPortIsLeftAloneAndOursServesOnAFreePort) {
  CStranger stranger;
  ASSERT_GT(stranger.Port(), 0);
  const std::string taken = "127.0.0.1:" + std::to_string(stranger.Port());
  const std::string probe = m_Work.File("probe");
  const Outcome o = Run({"run", "bash", "-c", kProbe, probe}, taken);
  EXPECT_EQ(0, o.nStatus) << o.sErr;
  std::string given, page;
  ReadFile(probe + ".address", given);
  ReadFile(probe + ".page", page);
  EXPECT_EQ(0u, given.find("127.0.0.1:")) << given;
  EXPECT_NE(taken, given) << "the game was sent to the other program";
  EXPECT_NE(std::string::npos, page.find("<h1>More games</h1>"))
      << "our server answers where the game was sent: " << page;
  EXPECT_NE(std::string::npos, o.sErr.find(taken + " is held by another program")) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("serving online records at " + given + " instead")) << o.sErr;
  EXPECT_EQ(0, stranger.Posts());

  // Ours answering at the address is used as it is, and left running.
  const Outcome first = Run({"start"}, taken);
  ASSERT_EQ(0u, first.sOut.find("127.0.0.1:")) << first.sErr;
  ASSERT_NE(taken, first.sOut);
  const Outcome second = Run({"start"}, first.sOut);
  EXPECT_EQ(first.sOut, second.sOut);
  EXPECT_NE(std::string::npos, second.sErr.find("a score server already answers at " + first.sOut)) << second.sErr;
  EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(PortOf(first.sOut), "GET /health HTTP/1.0\r\n\r\n")));
}

TEST_F(RunCommandTest, AnIPv6LoopbackAddressIsTakenWithOrWithoutItsBrackets) {
  for (const char* sAsked : {"[::1]:0", "::1:0"}) {
    SCOPED_TRACE(sAsked);
    const Outcome o = Run({"start"}, sAsked);
    ASSERT_EQ(0, o.nStatus) << o.sErr;
    EXPECT_EQ(0u, o.sOut.find("[::1]:")) << "the address the game is given: " << o.sOut << "\n" << o.sErr;
    const int port = PortOf(o.sOut);
    ASSERT_GT(port, 0) << o.sErr;
    EXPECT_EQ("ok", rawhttp::Body(FetchIPv6(port, "/health"))) << o.sErr;
    EXPECT_NE(std::string::npos, o.sErr.find("serving online records at [::1]:" + std::to_string(port))) << o.sErr;
    Run({"stop"}, "");
    EXPECT_EQ("", FetchIPv6(port, "/health")) << "stopped";
  }
}

TEST_F(RunCommandTest, ADataFolderThatCannotBeWrittenIsNamed) {
  ASSERT_EQ(0, mkdir(Folder().c_str(), 0700));
  // The folder read-only: its permissions, or for the superuser (whom
  // permissions do not stop) a read-only view of it.
  const bool bRoot = geteuid() == 0;
  const std::string wrapper =
      "mount --bind -o ro \"$XDG_DATA_HOME/GABLEWOOD2\" \"$XDG_DATA_HOME/GABLEWOOD2\" && exec \"$@\"";
  if (!bRoot) {
    ASSERT_EQ(0, chmod(Folder().c_str(), 0500));
  }
  const std::string probe = m_Work.File("probe");
  const Outcome o =
      Run({"run", "bash", "-c", "echo played >\"$0\"", probe}, "127.0.0.1:0", bRoot ? wrapper.c_str() : nullptr);
  if (!bRoot) chmod(Folder().c_str(), 0700);
  EXPECT_EQ(0, o.nStatus) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("the data folder " + Folder() + " cannot be written")) << o.sErr;
  EXPECT_EQ(std::string::npos, o.sErr.find("scoreserver.log")) << "no log that cannot be written is named: " << o.sErr;
  std::string played;
  EXPECT_TRUE(ReadFile(probe, played)) << "the game is started all the same";
}

// A process that is not ours although its command line says
// "scoreserver": stop must leave it alone.
pid_t StartImpostor(const std::vector<const char*>& argv) {
  const pid_t pid = fork();
  if (pid == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    execvp(argv[0], (char* const*)argv.data());
    _exit(127);
  }
  return pid;
}

bool Alive(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

void EndImpostor(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

TEST_F(RunCommandTest, StopEndsOnlyTheServerStartStarted) {
  // Nothing was started: told, and nothing stopped.
  Outcome o = Run({"stop"}, "");
  EXPECT_EQ(1, o.nStatus);
  EXPECT_NE(std::string::npos, o.sErr.find("nothing was stopped")) << o.sErr;

  // A stale pid file naming other processes whose command lines hold the
  // word: a stranger, and our own program serving another database.
  ASSERT_EQ(0, mkdir(Folder().c_str(), 0700));
  const std::string otherDb = m_Work.File("other.db");
  const pid_t strangers[] = {
      StartImpostor({"bash", "-c", "sleep 60", "scoreserver", nullptr}),
      StartImpostor({GW_SCORESERVER_BINARY, "--bind", "127.0.0.1", "--port", "0", "--db", otherDb.c_str(), nullptr})};
  for (const pid_t pid : strangers) {
    ASSERT_GT(pid, 0);
    SCOPED_TRACE(pid);
    ASSERT_TRUE(WriteFile(Folder() + "/scoreserver.pid", std::to_string(pid) + "\n"));
    XPlayer::Pause(200);
    o = Run({"stop"}, "");
    EXPECT_EQ(1, o.nStatus);
    EXPECT_NE(std::string::npos, o.sErr.find("process " + std::to_string(pid) + " of ")) << o.sErr;
    EXPECT_NE(std::string::npos, o.sErr.find("nothing was stopped")) << o.sErr;
    XPlayer::Pause(200);
    EXPECT_TRUE(Alive(pid)) << "a process start did not start was stopped";
    EndImpostor(pid);
  }

  // The one start started: stopped, and said.
  const Outcome started = Run({"start"}, "127.0.0.1:0");
  ASSERT_EQ(0, started.nStatus) << started.sErr;
  const int port = PortOf(started.sOut);
  ASSERT_EQ("ok", rawhttp::Body(rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n"))) << started.sErr;
  o = Run({"stop"}, "");
  EXPECT_EQ(0, o.nStatus) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("stopped the score server")) << o.sErr;
  EXPECT_EQ("", rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n", 1000)) << "the server is gone";
}

// The processes of our server program serving the database db.
std::vector<pid_t> ServersOf(const std::string& db) {
  std::vector<pid_t> found;
  DIR* proc = opendir("/proc");
  if (!proc) return found;
  while (const dirent* entry = readdir(proc)) {
    const pid_t pid = atoi(entry->d_name);
    if (pid <= 0) continue;
    std::string cmdline;
    if (!ReadFile("/proc/" + std::to_string(pid) + "/cmdline", cmdline)) continue;
    std::vector<std::string> args;
    for (size_t at = 0; at < cmdline.size();) {
      const size_t end = cmdline.find('\0', at);
      args.push_back(cmdline.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? cmdline.size() : end + 1;
    }
    if (args.empty() || args[0] != GW_SCORESERVER_BINARY) continue;
    for (size_t i = 0; i + 1 < args.size(); i++)
      if (args[i] == "--db" && args[i + 1] == db) found.push_back(pid);
  }
  closedir(proc);
  return found;
}

// Whether a child of process pid runs the program named (its comm).
bool RunsChild(pid_t pid, const char* sName) {
  for (const pid_t child : ChildrenOf(pid)) {
    std::string name;
    if (ReadFile("/proc/" + std::to_string(child) + "/comm", name) && name == std::string(sName) + "\n") return true;
  }
  return false;
}

// A start that starts no server (an address it cannot serve, or a server
// that does not start) says why, prints no address and fails, so a script
// that runs it does not go on as if a server answered.
TEST_F(RunCommandTest, AStartThatStartsNoServerSaysWhyAndFails) {
  const char kOtherMachine[] = "none is started for an address of another machine";
  const struct {
    const char* sAsked;
    const char* sWhy;
  } cases[] = {
      {"127.0.0.1:99999", "is not an address with a port"},
      {"127.0.0.1", "is not an address with a port"},
      {"127.1:0", kOtherMachine},
      {"127.example.invalid:0", kOtherMachine},
      {"127.0.0.1.example.invalid:0", kOtherMachine},
      {"127.0.0.256:0", kOtherMachine},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sAsked);
    const Outcome o = Run({"start"}, c.sAsked);
    EXPECT_EQ(1, o.nStatus) << o.sErr;
    EXPECT_EQ("", o.sOut) << "no address is given";
    EXPECT_NE(std::string::npos, o.sErr.find(c.sWhy)) << o.sErr;
    std::string pid;
    EXPECT_FALSE(ReadFile(Folder() + "/scoreserver.pid", pid)) << "a server was started: " << pid;
  }

  // What stands in the way in the data folder, or of the server program:
  // each named as what it is.
  const std::string notRun = m_Work.File("not-a-program");
  ASSERT_TRUE(WriteFile(notRun, "#!/bin/sh\n"));
  ASSERT_EQ(0, chmod(notRun.c_str(), 0644));
  // The data folder on a small file system that is full.
  const char kFull[] =
      "mount -t tmpfs -o size=64k tmpfs \"$XDG_DATA_HOME/GABLEWOOD2\" || exit 125; "
      "head -c 65536 /dev/zero >\"$XDG_DATA_HOME/GABLEWOOD2/filler\" 2>/dev/null; exec \"$@\"";
  const struct {
    const char* sWhat;
    const char* sMade;  // made in the data folder: a folder of that name
    std::string sProgram;
    const char* sWrapper;
    std::string sWhy;
  } stands[] = {
      {"a lock file that is a folder", "scoreserver.lock", "", nullptr,
       "the lock file {F}/scoreserver.lock is a folder"},
      {"a log that is a folder", "scoreserver.log", "", nullptr, "the log {F}/scoreserver.log is a folder"},
      {"a pid file that is a folder", "scoreserver.pid", "", nullptr, "the pid file {F}/scoreserver.pid is a folder"},
      {"a program without its permission to run", nullptr, notRun, nullptr,
       notRun + " is not a program that can be run"},
      {"a program that is a folder", nullptr, m_Work.Path(), nullptr,
       m_Work.Path() + " is not a program that can be run"},
      {"a full data folder", nullptr, "", kFull,
       "the score server did not start: cannot open database {F}/scores.db: database or disk is full"},
  };
  for (const auto& c : stands) {
    SCOPED_TRACE(c.sWhat);
    TempDir home;
    const std::string folder = home.Path() + "/GABLEWOOD2";
    ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
    if (c.sMade) {
      ASSERT_EQ(0, mkdir((folder + "/" + c.sMade).c_str(), 0700));
    }
    m_env.clear();
    if (!c.sProgram.empty()) m_env.push_back("GABLEWOOD2_SCORESERVER=" + c.sProgram);
    const Outcome o = Finish(Begin({"start"}, "127.0.0.1:0", c.sWrapper, "stands", home.Path()), "stands");
    m_env.clear();
    if (c.sWrapper && (o.nStatus == 125 || o.sErr.compare(0, 9, "unshare: ") == 0)) {
      std::printf("  (no small file system can be mounted here: %s left out)\n", c.sWhat);
      continue;
    }
    std::string why = c.sWhy;
    if (why.find("{F}") != std::string::npos) why.replace(why.find("{F}"), 3, folder);
    EXPECT_EQ(1, o.nStatus) << o.sErr;
    EXPECT_EQ("", o.sOut) << "no address is given";
    EXPECT_NE(std::string::npos, o.sErr.find(why)) << o.sErr;
    EXPECT_TRUE(ServersOf(folder + "/scores.db").empty());
  }

  // The folder's database served by a server not started here: ours does
  // not start, and says why in the server's own words.
  mkdir(Folder().c_str(), 0700);
  const std::string db = Folder() + "/scores.db", said = m_Work.File("other.out");
  const pid_t other = StartImpostor({"bash", "-c", "exec \"$0\" --bind 127.0.0.1 --port 0 --db \"$1\" >\"$2\" 2>&1",
                                     GW_SCORESERVER_BINARY, db.c_str(), said.c_str(), nullptr});
  std::string text;
  for (int i = 0; i < 200 && text.find("listening on") == std::string::npos; i++) {
    XPlayer::Pause(50);
    ReadFile(said, text);
  }
  ASSERT_NE(std::string::npos, text.find("listening on")) << text;
  const Outcome o = Run({"start"}, "127.0.0.1:0");
  EXPECT_EQ(1, o.nStatus) << o.sErr;
  EXPECT_EQ("", o.sOut);
  EXPECT_NE(std::string::npos, o.sErr.find("the score server did not start: ")) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("is in use by another score server")) << o.sErr;
  EndImpostor(other);

  // A loopback address other than 127.0.0.1 is ours to serve.
  const Outcome served = Run({"start"}, "127.0.0.2:0");
  ASSERT_EQ(0, served.nStatus) << served.sErr;
  EXPECT_EQ(0u, served.sOut.find("127.0.0.2:")) << served.sOut << "\n" << served.sErr;
}

// A stop by another user of the host, who can see the server's command
// line but not its program: the server is named as another user's, and
// both it and its pid file are left for that user's stop, even in a data
// folder everyone may write.
TEST_F(RunCommandTest, AnotherUsersStopLeavesTheServerAndItsPidFile) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) {
    std::printf("  (not run as root with setpriv here: another user's stop left out)\n");
    return;
  }
  ASSERT_EQ(0, chmod(m_Data.Path().c_str(), 0755));
  ASSERT_EQ(0, mkdir(Folder().c_str(), 0777));
  ASSERT_EQ(0, chmod(Folder().c_str(), 0777));
  const Outcome started = Run({"start"}, "127.0.0.1:0");
  ASSERT_EQ(0, started.nStatus) << started.sErr;
  const int port = PortOf(started.sOut);
  std::string pidfile;
  ASSERT_TRUE(ReadFile(Folder() + "/scoreserver.pid", pidfile));

  m_as = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
  const Outcome o = Run({"stop"}, "");
  m_as.clear();
  EXPECT_EQ(1, o.nStatus) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("run by another user, who alone can stop it: nothing was stopped"))
      << o.sErr;
  std::string kept;
  EXPECT_TRUE(ReadFile(Folder() + "/scoreserver.pid", kept));
  EXPECT_EQ(pidfile, kept);
  EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n")));

  // Its own user's stop finds it.
  const Outcome stopped = Run({"stop"}, "");
  EXPECT_EQ(0, stopped.nStatus) << stopped.sErr;
  EXPECT_EQ("", rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n", 1000)) << "the server is gone";
}

// Starts for one data folder at once, as two scripts started together
// would: one server runs, each start tells the truth about it with the one
// address, the pid file names it, and stop ends it.
TEST_F(RunCommandTest, StartsAtOnceLeaveOneServerThatStopEnds) {
  for (const int n : {2, 3, 5}) {
    SCOPED_TRACE(std::to_string(n) + " starts at once");
    TempDir home;
    const std::string folder = home.Path() + "/GABLEWOOD2", db = folder + "/scores.db";
    std::vector<pid_t> starts;
    for (int i = 0; i < n; i++)
      starts.push_back(Begin({"start"}, "127.0.0.1:0", nullptr, "start" + std::to_string(i), home.Path()));
    std::vector<Outcome> outcomes;
    for (int i = 0; i < n; i++) outcomes.push_back(Finish(starts[(size_t)i], "start" + std::to_string(i)));

    const std::vector<pid_t> servers = ServersOf(db);
    EXPECT_EQ(1u, servers.size());
    if (servers.size() == 1) {
      const std::string server = std::to_string(servers[0]);
      std::string pidfile;
      EXPECT_TRUE(ReadFile(folder + "/scoreserver.pid", pidfile));
      EXPECT_EQ(server + "\n" + outcomes[0].sOut + "\n", pidfile) << "the pid file names the server that runs";
      int started = 0;
      for (const Outcome& o : outcomes) {
        EXPECT_EQ(0, o.nStatus) << o.sErr;
        EXPECT_EQ(outcomes[0].sOut, o.sOut) << "every start gives the one address\n" << o.sErr;
        if (o.sErr.find("serving online records at " + o.sOut + " (database " + db + ", process " + server + ")") !=
            std::string::npos)
          started++;
        else
          EXPECT_NE(std::string::npos, o.sErr.find("already answers at " + o.sOut + ": the one started here for " +
                                                   folder + " (process " + server + ")"))
              << o.sErr;
      }
      EXPECT_EQ(1, started) << "one start says it started the server";
    }
    const int port = PortOf(outcomes[0].sOut);
    EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n")));

    const Outcome stopped = Finish(Begin({"stop"}, "", nullptr, "stop", home.Path()), "stop");
    EXPECT_EQ(0, stopped.nStatus) << stopped.sErr;
    EXPECT_NE(std::string::npos, stopped.sErr.find("stopped the score server")) << stopped.sErr;
    EXPECT_TRUE(ServersOf(db).empty()) << "a server runs on after stop";
    EXPECT_EQ("", rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n", 1000)) << "the server is gone";
    // Nothing is left behind should the row have failed.
    for (const pid_t pid : ServersOf(db)) kill(pid, SIGKILL);
  }
}

// One data folder spelled two ways, and the server program too: start
// with one spelling, then start and stop with the other. The second start
// names the server that runs, stop ends it, and its pid file goes only
// then.
TEST_F(RunCommandTest, StopFindsTheServerStartStartedHoweverItsFolderIsSpelled) {
  const std::string dataLink = m_Work.File("data-link"), program = GW_SCORESERVER_BINARY;
  ASSERT_EQ(0, symlink(m_Data.Path().c_str(), dataLink.c_str()));
  const std::string programLink = m_Work.File("scoreserver-link"), programHard = m_Work.File("scoreserver-hard");
  ASSERT_EQ(0, symlink(program.c_str(), programLink.c_str()));
  const bool bHard = link(program.c_str(), programHard.c_str()) == 0;
  const struct {
    const char* sWhat;
    std::string sStartHome, sStopHome, sStopProgram;
  } cases[] = {
      {"a slash at its end, then none", m_Data.Path() + "/", m_Data.Path(), program},
      {"as it is, then through a link", m_Data.Path(), dataLink, program},
      {"through a link with slashes at its end, then as it is", dataLink + "//", m_Data.Path(), program},
      {"the program through a link", m_Data.Path(), m_Data.Path(), programLink},
      {"the program by another name of its file", m_Data.Path(), m_Data.Path(), programHard},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    if (c.sStopProgram == programHard && !bHard) {
      std::printf("  (no second name can be given to the program here: %s left out)\n", c.sWhat);
      continue;
    }
    m_env.clear();
    const Outcome started = Finish(Begin({"start"}, "127.0.0.1:0", nullptr, "start", c.sStartHome), "start");
    ASSERT_EQ(0, started.nStatus) << started.sErr;
    const int port = PortOf(started.sOut);
    const std::string folder = (c.sStartHome == dataLink + "//" ? dataLink : m_Data.Path()) + "/GABLEWOOD2";
    EXPECT_NE(std::string::npos, started.sErr.find("(database " + folder + "/scores.db, process ")) << started.sErr;

    m_env = {"GABLEWOOD2_SCORESERVER=" + c.sStopProgram};
    const Outcome again = Finish(Begin({"start"}, "127.0.0.1:0", nullptr, "again", c.sStopHome), "again");
    EXPECT_EQ(started.sOut, again.sOut) << again.sErr;
    EXPECT_NE(std::string::npos, again.sErr.find("the one started here for ")) << again.sErr;
    const Outcome stopped = Finish(Begin({"stop"}, "", nullptr, "stop", c.sStopHome), "stop");
    EXPECT_EQ(0, stopped.nStatus) << stopped.sErr;
    EXPECT_NE(std::string::npos, stopped.sErr.find("stopped the score server")) << stopped.sErr;
    EXPECT_EQ("", rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n", 1000)) << "the server is gone";
    std::string pidfile;
    EXPECT_FALSE(ReadFile(Folder() + "/scoreserver.pid", pidfile)) << pidfile;
    m_env.clear();
    // Nothing is left behind should the row have failed.
    for (const pid_t pid : ServersOf(folder + "/scores.db")) kill(pid, SIGKILL);
    unlink((Folder() + "/scoreserver.pid").c_str());
  }
}

// Start asked to end while its server starts (held at a step of its start
// by the server's test seam): by Ctrl+C (SIGINT to start and its server,
// as a terminal sends it), by a signal to start alone, or to both (as a
// time limit sends it). No server is left without the pid file that stop
// finds it by.
TEST_F(RunCommandTest, StartAskedToEndLeavesNoServerWithoutItsPidFile) {
  const struct {
    const char* sHow;
    int nSignal;
    bool bGroup;
    const char* sStep;
  } cases[] = {
      {"Ctrl+C at the database", SIGINT, true, "database"},
      {"Ctrl+C at the socket", SIGINT, true, "bind"},
      {"SIGTERM to start alone at the socket", SIGTERM, false, "bind"},
      {"SIGHUP to start alone at the log", SIGHUP, false, "log"},
      {"SIGTERM to start and its server at the log", SIGTERM, true, "log"},
  };
  m_bOwnGroup = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sHow);
    TempDir home;
    const std::string folder = home.Path() + "/GABLEWOOD2", db = folder + "/scores.db", held = m_Work.File("held");
    m_env = {"GABLEWOOD2_TEST_SCORESERVER_HOLD=" + std::string(c.sStep) + ":" + held};
    const pid_t start = Begin({"start"}, "127.0.0.1:0", nullptr, "start", home.Path());
    for (int i = 0; i < 300 && access(held.c_str(), F_OK) != 0; i++) XPlayer::Pause(50);
    ASSERT_EQ(0, access(held.c_str(), F_OK)) << "the server was held";
    ASSERT_EQ(0, kill(c.bGroup ? -start : start, c.nSignal));
    unlink(held.c_str());
    const Outcome o = Finish(start, "start");
    EXPECT_NE(-1, o.nStatus) << "start ends with a status of its own: " << o.sErr;
    m_env.clear();
    // Every server of the folder named by the pid file (those that end
    // given the time to).
    std::string pidfile;
    auto unnamed = [&] {
      pidfile.clear();
      ReadFile(folder + "/scoreserver.pid", pidfile);
      for (const pid_t pid : ServersOf(db))
        if (pidfile.compare(0, std::to_string(pid).size() + 1, std::to_string(pid) + "\n") != 0) return true;
      return false;
    };
    for (int i = 0; i < 100 && unnamed(); i++) XPlayer::Pause(50);
    EXPECT_FALSE(unnamed()) << "a server runs that no pid file names\n" << o.sErr;
    Finish(Begin({"stop"}, "", nullptr, "stop", home.Path()), "stop");
    for (const pid_t pid : ServersOf(db)) kill(pid, SIGKILL);
  }
}

// Start asked to end as it writes the pid file (its renaming held by a
// tracer): the server it started is stopped, and no pid file names it.
TEST_F(RunCommandTest, StartAskedToEndAsItWritesThePidFileLeavesNoPidFileOfIt) {
  if (system("strace -o /dev/null true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no strace here (scripts/setup installs it) to hold start at its pid file";
  const std::string db = Folder() + "/scores.db";
  m_as = {"strace", "-f",
          "-o",     "/dev/null",
          "-e",     "trace=rename,renameat,renameat2",
          "-e",     "inject=rename,renameat,renameat2:delay_enter=2000000"};
  const pid_t start = Begin({"start"}, "127.0.0.1:0", nullptr, "start");
  m_as.clear();
  pid_t script = 0;
  // The script is the tracer's child; it is held renaming its pid file.
  auto renaming = [&] {
    const std::vector<pid_t> children = ChildrenOf(start);
    script = children.empty() ? 0 : children[0];
    return script && RunsChild(script, "mv");
  };
  for (int i = 0; i < 6000 && !renaming(); i++) XPlayer::Pause(10);
  ASSERT_TRUE(renaming()) << "start renames its pid file";
  ASSERT_EQ(0, kill(script, SIGTERM));
  const Outcome o = Finish(start, "start");
  EXPECT_EQ(143, o.nStatus) << o.sErr;
  EXPECT_EQ("", o.sOut) << "no address is given";
  EXPECT_NE(std::string::npos, o.sErr.find("is stopped again")) << o.sErr;
  EXPECT_TRUE(ServersOf(db).empty());
  std::string pidfile;
  EXPECT_FALSE(ReadFile(Folder() + "/scoreserver.pid", pidfile)) << pidfile;
  const Outcome stopped = Run({"stop"}, "");
  EXPECT_NE(std::string::npos, stopped.sErr.find("no score server started here runs")) << stopped.sErr;
}

// Start or stop asked to end while another holds the folder's lock: it
// ends at once, long before the lock's minute is out, and starts nothing.
TEST_F(RunCommandTest, AStartOrStopWaitingForTheLockEndsWhenAskedTo) {
  const struct {
    const char* sCommand;
    int nSignal;
    int nStatus;
  } cases[] = {{"start", SIGTERM, 143}, {"start", SIGHUP, 129}, {"stop", SIGTERM, 143}};
  ASSERT_EQ(0, mkdir(Folder().c_str(), 0700));
  struct Held {
    int fd;
    ~Held() {
      if (fd >= 0) close(fd);
    }
  } lock{open((Folder() + "/scoreserver.lock").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)};
  ASSERT_TRUE(lock.fd >= 0 && flock(lock.fd, LOCK_EX) == 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sCommand) + " given signal " + std::to_string(c.nSignal));
    const pid_t script = Begin({c.sCommand}, "127.0.0.1:0", nullptr, c.sCommand);
    for (int i = 0; i < 6000 && !RunsChild(script, "flock"); i++) XPlayer::Pause(10);
    ASSERT_TRUE(RunsChild(script, "flock")) << "the script waits for the lock";
    ASSERT_EQ(0, kill(script, c.nSignal));
    // Its wait for the lock lasts a minute: ended within half of it, the
    // script ended by the signal (-1: it waited on).
    const Outcome o = Finish(script, c.sCommand, 30000);
    EXPECT_EQ(c.nStatus, o.nStatus) << o.sErr;
    EXPECT_TRUE(ServersOf(Folder() + "/scores.db").empty());
    EXPECT_NE(0, access((Folder() + "/scoreserver.pid").c_str(), F_OK));
  }
}

// The run command while start's server serves the folder: the game is
// given that server (the database has one), and it is left running.
TEST_F(RunCommandTest, TheRunCommandUsesTheServerStartStarted) {
  const Outcome started = Run({"start"}, "127.0.0.1:0");
  ASSERT_EQ(0, started.nStatus) << started.sErr;
  const std::string probe = m_Work.File("probe");
  const Outcome o = Run({"run", "bash", "-c", kProbe, probe}, "127.0.0.1:0");
  EXPECT_EQ(0, o.nStatus) << o.sErr;
  std::string given;
  ReadFile(probe + ".address", given);
  EXPECT_EQ(started.sOut, given) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("the one started here for " + Folder())) << o.sErr;
  EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(PortOf(started.sOut), "GET /health HTTP/1.0\r\n\r\n")))
      << "start's server runs on after the game";
}

long SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : 0;
}

// One client floods start's server with health checks and unknown paths:
// its log in the player's data folder grows by a bounded amount, not a
// line a request, and the server still serves; the flood is summed up when
// the server stops.
TEST_F(RunCommandTest, AFloodOfRequestsCannotGrowTheServersLogWithoutBound) {
  const Outcome started = Run({"start"}, "127.0.0.1:0");
  ASSERT_EQ(0, started.nStatus) << started.sErr;
  const int port = PortOf(started.sOut);
  const std::string log = Folder() + "/scoreserver.log";
  const long before = SizeOf(log) + SizeOf(log + ".old");
  const int kRequests = 4000, kSenders = 2;
  EXPECT_EQ(kRequests, rawhttp::Flood(port, kRequests, kSenders));
  // A line a request would be about 200 KB.
  const long grown = SizeOf(log) + SizeOf(log + ".old") - before;
  EXPECT_LT(grown, 48 * 1024) << "the log grew by " << grown << " bytes";
  EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(port, "GET /health HTTP/1.0\r\n\r\n")));

  const Outcome stopped = Run({"stop"}, "");
  EXPECT_EQ(0, stopped.nStatus) << stopped.sErr;
  std::string text;
  ReadFile(log, text);
  EXPECT_NE(std::string::npos, text.find("more like this from 127.0.0.0/8: host=flood GET /health 200\n")) << text;
  EXPECT_NE(std::string::npos, text.find("more requests from 127.0.0.0/8 not logged one by one")) << text;
  EXPECT_NE(std::string::npos, text.find("scoreserver: listening on " + started.sOut)) << text;
  EXPECT_NE(std::string::npos, text.find("scoreserver: stopped\n")) << text;
}

// ---------------------------------------------------------------------------
// The signals the run command hands on, and its last edges

// A file that opens but cannot be read (a folder, a process's memory where
// nothing is mapped, or the children of a process that ends as they are
// read, which the tests look at all the time) is a failure the tests'
// reader reports; it threw, and a test failed on a process that ended
// while it was looked at.
TEST(RunCommandSupport, AFileThatOpensButCannotBeReadIsAFailureNotAnException) {
  for (const char* sPath : {"/tmp", "/proc/self/mem"}) {
    SCOPED_TRACE(sPath);
    std::string bytes;
    bool bRead = true;
    EXPECT_NO_THROW(bRead = ReadFile(sPath, bytes));
    EXPECT_FALSE(bRead);
  }
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  std::vector<pid_t> children = {1};
  EXPECT_NO_THROW(children = ChildrenOf(ended));
  EXPECT_TRUE(children.empty());
}

// The usual file mask while one exists (the user's mask lets others read
// what is made, unless it is made for its user alone).
class CUsualFileMask {
 public:
  CUsualFileMask() : m_nOld(umask(022)) {}
  ~CUsualFileMask() { umask(m_nOld); }

 private:
  mode_t m_nOld;
};

// Which of INT, QUIT and HUP a line "SigIgn: MASK" of a process's status
// says it ignores.
std::vector<int> IgnoredIn(const std::string& status) {
  const size_t at = status.find("SigIgn:");
  const unsigned long long mask = at == std::string::npos ? 0 : strtoull(status.c_str() + at + 7, nullptr, 16);
  std::vector<int> ignored;
  for (const int nSignal : {SIGHUP, SIGINT, SIGQUIT})
    if (mask >> (nSignal - 1) & 1) ignored.push_back(nSignal);
  return ignored;
}

// The command run starts is given the signals run was given: started as a
// terminal starts it, INT, QUIT and HUP at their defaults (before, it
// ignored INT and QUIT, as a command a script starts in the background
// does, so Ctrl+C never reached the game); a signal run was started to
// ignore (Ctrl+C turned off, nohup) it ignores too. It makes its files
// with the user's file mask, not the one run makes the player's folder
// with.
TEST_F(RunCommandTest, TheCommandIsGivenTheSignalsTheRunCommandWasGiven) {
  const struct {
    const char* sHow;
    std::vector<int> ignored;
  } cases[] = {{"as a terminal starts it", {}}, {"with Ctrl+C ignored", {SIGINT}}, {"under nohup", {SIGHUP}}};
  CUsualFileMask mask;
  m_bOwnGroup = true;
  const std::string probe = m_Work.File("probe");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sHow);
    m_ignored = c.ignored;
    const Outcome o = Run(
        {"run", "bash", "-c", "umask >\"$0.umask\"; exec grep SigIgn /proc/self/status >\"$0\"", probe}, "127.0.0.1:0");
    EXPECT_EQ(0, o.nStatus) << o.sErr;
    std::string status, given;
    EXPECT_TRUE(ReadFile(probe, status)) << o.sErr;
    EXPECT_EQ(c.ignored, IgnoredIn(status)) << status;
    ReadFile(probe + ".umask", given);
    EXPECT_EQ("0022\n", given);
  }
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : (mode_t)-1;
}

// A relative XDG_DATA_HOME is no data home, as the game takes it: start
// and stop use ~/.local/share, wherever they are started from (before,
// each used the folder under its own working folder, and the server's
// database was not the game's). The folders made for the data folder are
// the player's alone (0700), and so is each file start and its server make
// in it (before: 0755 and 0644, open to every user of the machine).
TEST_F(RunCommandTest, ARelativeDataHomeIsTakenAsTheGameTakesItAndWhatStartMakesIsThePlayersAlone) {
  TempDir home;
  const std::string share = home.Path() + "/.local/share", folder = share + "/GABLEWOOD2";
  CUsualFileMask mask;
  m_env = {"XDG_DATA_HOME=relative/data", "HOME=" + home.Path()};
  m_sFolder = m_Work.Path();
  const Outcome started = Run({"start"}, "127.0.0.1:0");
  ASSERT_EQ(0, started.nStatus) << started.sErr;
  EXPECT_NE(std::string::npos, started.sErr.find("(database " + folder + "/scores.db, process ")) << started.sErr;
  EXPECT_NE(0, access(m_Work.File("relative").c_str(), F_OK)) << "a data folder under the working folder";
  for (const std::string& made : {home.Path() + "/.local", share, folder}) EXPECT_EQ(0700u, ModeOf(made)) << made;
  for (const char* sFile : {"scoreserver.lock", "scoreserver.pid", "scores.db", "scoreserver.log"})
    EXPECT_EQ(0600u, ModeOf(folder + "/" + sFile)) << sFile;

  // Stopped from another folder, with another relative data home.
  m_env = {"XDG_DATA_HOME=elsewhere", "HOME=" + home.Path()};
  m_sFolder = home.Path();
  const Outcome stopped = Run({"stop"}, "");
  EXPECT_EQ(0, stopped.nStatus) << stopped.sErr;
  EXPECT_NE(std::string::npos, stopped.sErr.find("stopped the score server")) << stopped.sErr;
  EXPECT_TRUE(ServersOf(folder + "/scores.db").empty());
  for (const pid_t pid : ServersOf(folder + "/scores.db")) kill(pid, SIGKILL);
}

// Stop given another server program than start was: the folder's server
// is named as what it is and its pid file kept (before, the pid file was
// removed, and no stop could find the server again); stop given the
// program start was given ends it.
TEST_F(RunCommandTest, AStopGivenAnotherProgramKeepsThePidFileOfTheFoldersServer) {
  const Outcome started = Run({"start"}, "127.0.0.1:0");
  ASSERT_EQ(0, started.nStatus) << started.sErr;
  std::string pidfile, kept;
  ASSERT_TRUE(ReadFile(Folder() + "/scoreserver.pid", pidfile));
  m_env = {"GABLEWOOD2_SCORESERVER=/bin/true"};
  const Outcome o = Run({"stop"}, "");
  m_env.clear();
  EXPECT_EQ(1, o.nStatus) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("serves " + Folder() + "/scores.db but is not /bin/true")) << o.sErr;
  EXPECT_TRUE(ReadFile(Folder() + "/scoreserver.pid", kept));
  EXPECT_EQ(pidfile, kept);
  EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(PortOf(started.sOut), "GET /health HTTP/1.0\r\n\r\n")));
  const Outcome stopped = Run({"stop"}, "");
  EXPECT_EQ(0, stopped.nStatus) << stopped.sErr;
  EXPECT_TRUE(ServersOf(Folder() + "/scores.db").empty());
}

// Whether text holds a byte a terminal takes as a control (other than the
// line break).
bool HoldsControlBytes(const std::string& text) {
  for (const unsigned char c : text)
    if ((c < 0x20 && c != '\n') || c == 0x7f) return true;
  return false;
}

// A pid file with a terminal's control bytes in it (a title, a cleared
// screen): stop, and start finding its server not where the file says,
// name what it holds escaped; before, they wrote its bytes to the
// terminal.
TEST_F(RunCommandTest, APidFilesBytesAreNeverWrittenRawToTheTerminal) {
  const std::string kEscapes = "\x1b]0;owned\x07\x1b[2J";
  ASSERT_EQ(0, mkdir(Folder().c_str(), 0700));
  ASSERT_TRUE(WriteFile(Folder() + "/scoreserver.pid", kEscapes + "\n"));
  Outcome o = Run({"stop"}, "");
  EXPECT_EQ(1, o.nStatus) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("nothing was stopped")) << o.sErr;
  EXPECT_FALSE(HoldsControlBytes(o.sErr)) << o.sErr;

  const Outcome started = Run({"start"}, "127.0.0.1:0");
  ASSERT_EQ(0, started.nStatus) << started.sErr;
  std::string pidfile;
  ASSERT_TRUE(ReadFile(Folder() + "/scoreserver.pid", pidfile));
  ASSERT_TRUE(WriteFile(Folder() + "/scoreserver.pid", pidfile.substr(0, pidfile.find('\n') + 1) + kEscapes + "\n"));
  o = Run({"start"}, "127.0.0.1:0");
  EXPECT_EQ(1, o.nStatus) << o.sErr;
  EXPECT_NE(std::string::npos, o.sErr.find("does not answer at ")) << o.sErr;
  EXPECT_FALSE(HoldsControlBytes(o.sErr)) << o.sErr;
}

// The script reading a process's files as the process ends (its files
// gone between two reads: here a process whose status file is not there,
// or whose command line is not) prints nothing of it; before, "/proc/N/stat:
// No such file or directory" reached the terminal.
TEST_F(RunCommandTest, AProcessThatEndsAsTheScriptReadsItsFilesPrintsNothing) {
  ASSERT_EQ(0, mkdir(Folder().c_str(), 0700));
  ASSERT_TRUE(WriteFile(Folder() + "/scores.db", ""));
  // A process that takes a moment to end when told to, and is gone then.
  const std::string victimPid = m_Work.File("victim");
  const pid_t parent = StartImpostor({"bash", "-c",
                                      "bash -c 'trap \"sleep 0.3; exit\" TERM; while :; do sleep 0.05; done' & "
                                      "echo $! >\"$0\"; wait",
                                      victimPid.c_str(), nullptr});
  std::string victim;
  for (int i = 0; i < 200 && victim.empty(); i++) {
    XPlayer::Pause(20);
    ReadFile(victimPid, victim);
  }
  victim = victim.substr(0, victim.find('\n'));
  ASSERT_FALSE(victim.empty());
  // Its files as the script sees them, in a file system of the script's
  // own: our program serving this folder, and no status file.
  const std::string kFake =
      "mount -t tmpfs tmpfs \"/proc/$VICTIM\" || exit 125; ln -s \"$GABLEWOOD2_SCORESERVER\" \"/proc/$VICTIM/exe\"; "
      "[ -z \"$WITH_COMMAND_LINE\" ] || printf 'scoreserver\\0--db\\0%s\\0' \"$XDG_DATA_HOME/GABLEWOOD2/scores.db\" "
      ">\"/proc/$VICTIM/cmdline\"; exec \"$@\"";
  const struct {
    const char* sWhat;
    bool bCommandLine;
  } cases[] = {{"its command line gone", false}, {"its status gone as it ends", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    ASSERT_TRUE(WriteFile(Folder() + "/scoreserver.pid", victim + "\n"));
    m_env = {"VICTIM=" + victim, std::string("WITH_COMMAND_LINE=") + (c.bCommandLine ? "1" : "")};
    const Outcome o = Finish(Begin({"stop"}, "", kFake.c_str(), "stop"), "stop");
    m_env.clear();
    if (o.nStatus == 125 || o.sErr.compare(0, 9, "unshare: ") == 0) {
      EndImpostor(parent);
      GTEST_SKIP() << "no file system of its own can be mounted for the script here: " << o.sErr;
    }
    EXPECT_NE(-1, o.nStatus) << o.sErr;
    std::istringstream lines(o.sErr);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(0u, line.find("score-server: ")) << o.sErr;
  }
  EndImpostor(parent);
}

// A start whose server's launch failed, then asked to end (SIGTERM) while
// it prepares another: it signals no process that has ended (before, it
// sent TERM to the failed server's number, and to the number of the
// process started last, which the system may have given another process
// by then).
TEST_F(RunCommandTest, AStartAskedToEndSignalsNoProcessThatHasEnded) {
  if (system("strace -o /dev/null true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "no strace here (scripts/setup installs it) to see the signals the script sends";
  // A server that never starts, and a free port that no one holds.
  const std::string failing = m_Work.File("failing-server"), bin = m_Work.File("bin"), held = m_Work.File("held");
  ASSERT_TRUE(WriteFile(failing, "#!/bin/sh\necho 'scoreserver: not started: the port is taken' >&2\nexit 1\n"));
  ASSERT_EQ(0, chmod(failing.c_str(), 0755));
  // Its second temporary file (the second launch's) is held while the
  // file "held" is there.
  ASSERT_EQ(0, mkdir(bin.c_str(), 0700));
  ASSERT_TRUE(
      WriteFile(bin + "/mktemp",
                "#!/bin/sh\nn=$(cat \"$HOLD.count\" 2>/dev/null || echo 0); n=$((n + 1)); echo $n >\"$HOLD.count\"\n"
                "if [ $n = 2 ]; then : >\"$HOLD\"; while [ -e \"$HOLD\" ]; do sleep 0.05; done; fi\n"
                "PATH=${PATH#*:} exec mktemp \"$@\"\n"));
  ASSERT_EQ(0, chmod((bin + "/mktemp").c_str(), 0755));
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(addr);
  ASSERT_TRUE(bind(fd, (sockaddr*)&addr, size) == 0 && getsockname(fd, (sockaddr*)&addr, &size) == 0);
  const int port = ntohs(addr.sin_port);
  close(fd);

  const std::string trace = m_Work.File("trace");
  const char* sPath = getenv("PATH");
  m_env = {"GABLEWOOD2_SCORESERVER=" + failing, "HOLD=" + held,
           "PATH=" + bin + ":" + (sPath ? sPath : "/usr/bin:/bin")};
  m_as = {"strace", "-f", "-o", trace, "-e", "trace=kill"};
  const pid_t start = Begin({"start"}, "127.0.0.1:" + std::to_string(port), nullptr, "start");
  m_as.clear();
  m_env.clear();
  for (int i = 0; i < 1000 && access(held.c_str(), F_OK) != 0; i++) XPlayer::Pause(20);
  ASSERT_EQ(0, access(held.c_str(), F_OK)) << "the second launch";
  const std::vector<pid_t> traced = ChildrenOf(start);
  ASSERT_FALSE(traced.empty());
  ASSERT_EQ(0, kill(traced[0], SIGTERM));
  unlink(held.c_str());
  const Outcome o = Finish(start, "start");
  EXPECT_EQ(143, o.nStatus) << o.sErr;
  std::string calls;
  ReadFile(trace, calls);
  std::istringstream lines(calls);
  for (std::string line; std::getline(lines, line);) {
    const bool bStop = line.find("SIGTERM") != std::string::npos || line.find("SIGKILL") != std::string::npos;
    EXPECT_FALSE(bStop && line.find("ESRCH") != std::string::npos) << "a signal to a process that had ended: " << line;
  }
}

// The run command started as a terminal starts it, with the real game in
// play: Ctrl+C (INT to the command's process group), INT to the command
// alone, and the terminal closed (HUP to the group). Before, the game had
// INT ignored: Ctrl+C stopped only the server under it and the game played
// on, and INT to the command ended nothing; a hang-up ended the server by
// the system's default, with no word in its log. Now each ends the game as
// a quit does (its town saved, status 0), then the server (stopped by the
// command: TERM, signal 15), then the command with the game's status. The
// game's saved town and log, like everything in the data folder, are the
// player's alone.
class RunCommandInPlayTest : public GameProgramTest {};

#define RUN_STEP(x) ASSERT_TRUE(x) << game.Why() << game.Errors()

TEST_F(RunCommandInPlayTest, CtrlCAndAClosedTerminalEndTheGameThenTheServerThenTheCommand) {
  if (!m_pHold) GTEST_SKIP() << "no display or no X input extension";
  CUsualFileMask mask;
  WritePrefs(PlayerAtLevelEight());
  GameProgram game(m_Config.Path(), m_Data.Path());
  game.StartThrough({"bash", GW_SCORE_SERVER_SCRIPT, "run"});
  const std::vector<std::string> env = {std::string("GABLEWOOD2_SCORESERVER=") + GW_SCORESERVER_BINARY,
                                        "GABLEWOOD2_SERVER_ADDRESS=127.0.0.1:0"};
  const std::string save = game.SavePath(0, "GW-MIA"), db = game.DataFolder() + "/scores.db",
                    serverLog = game.DataFolder() + "/scoreserver.log";
  const struct {
    const char* sHow;
    int nSignal;
    bool bGroup;
  } cases[] = {
      {"Ctrl+C", SIGINT, true}, {"INT to the command alone", SIGINT, false}, {"the terminal closed", SIGHUP, true}};
  bool bFirst = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sHow);
    RUN_STEP(game.StartToTitle(env));
    if (bFirst) {
      RUN_STEP(game.PlayLevelEight());
    } else {
      RUN_STEP(game.ContinueCareer("the continued town", screens::kTown));
    }
    bFirst = false;
    XPlayer::Pause(1500);
    const std::string old = Bytes(save), logged = Bytes(serverLog);
    ASSERT_EQ(1u, ServersOf(db).size()) << "the command's server";
    ASSERT_EQ(0, kill(c.bGroup ? -game.Pid() : game.Pid(), c.nSignal));
    // A bound for a fault only (a command that never ends).
    const int status = game.WaitForEnd(30000);
    ASSERT_NE(-1, status) << "still running 30 s after the signal: " << game.Tail() << game.Errors();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << " " << game.Tail();
    const std::string now = Bytes(save);
    EXPECT_TRUE(IsWholeSave(now));
    EXPECT_NE(old, now) << "the town is saved";
    EXPECT_NE(std::string::npos, game.RunLog().find("Terminating the log system - END")) << game.Tail();
    const std::string stopped = Bytes(serverLog).substr(logged.size());
    EXPECT_NE(std::string::npos, stopped.find("scoreserver: stopping (signal 15)\n")) << stopped;
    EXPECT_NE(std::string::npos, stopped.find("scoreserver: stopped\n")) << stopped;
    EXPECT_TRUE(ServersOf(db).empty()) << "the server ended with the command";
    for (const pid_t pid : ServersOf(db)) kill(pid, SIGKILL);
  }
  EXPECT_EQ(0700u, ModeOf(game.DataFolder()));
  for (const std::string& file : {save, game.LogPath(), db, serverLog}) EXPECT_EQ(0600u, ModeOf(file)) << file;
}

}  // namespace
