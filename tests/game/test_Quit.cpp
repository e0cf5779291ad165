// The program itself, quit while it starts and once it runs: by the system
// (SIGTERM), the window's close button and Ctrl+Q. It must end every time,
// shut down once, and leave its preferences whole. Each quit is sent when the
// game's log shows that it reached its step (not after a time), so a busy
// machine changes only how long the test takes. How quickly it ends is
// measured by bench/quit_time (the game promises two seconds); here a bound
// catches only a hang.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/XEvents.h"
#include "tests/support/TestEnv.h"

using namespace gwtest;

namespace {

using Clock = std::chrono::steady_clock;

// A game still running this long after a quit hangs: ten times the two
// seconds the game promises, so a loaded machine never reaches it.
const int kHangMs = 20000;

enum QuitKind { kSigterm, kCloseButton, kCtrlQ };

// Steps of the game's start, as its log names them.
const char kTitleUp[] = "The title town is up";
const char* const kLoadingSteps[] = {"Initializing RezMgr", "Loading global images...",
                                     "Initializing the music loader..."};
const char* KindName(QuitKind k) { return k == kSigterm ? "SIGTERM" : k == kCloseButton ? "close button" : "Ctrl+Q"; }

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

// One run of the game in folders of its own, with the real content pack.
struct GameRun {
  QuitKind kind;
  // The log line after which the quit is sent.
  std::string sStep;
  TempDir config, data;
  pid_t pid = -1;
  Clock::time_point start, quitSent, ended;
  bool bQuitSent = false, bEnded = false, bHung = false;
  int status = 0;
  int inotifyFd = -1;
  // The log read so far (it grows line by line: every line is flushed).
  std::string sLogSeen;

  GameRun(QuitKind k, const char* step) : kind(k), sStep(step) {}
  // The whole start-up and the title: the options, scores and profiles are
  // saved on the way out.
  bool RunsWhole() const { return sStep == kTitleUp; }
  ~GameRun() {
    // Never leave a game process behind, whatever the test found.
    if (pid > 0 && !bEnded) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    if (inotifyFd >= 0) close(inotifyFd);
  }
  std::string Prefs() const { return config.Path() + "/GABLEWOOD2/preferences"; }
  std::string Log() const {
    std::string text;
    ReadFile(data.Path() + "/GABLEWOOD2/GABLEWOOD2.log", text);
    return text;
  }
  std::string Name() const { return std::string(KindName(kind)) + " after \"" + sStep + "\""; }
  // Whether the game has logged its step.
  bool ReachedStep() {
    ReadFile(data.Path() + "/GABLEWOOD2/GABLEWOOD2.log", sLogSeen);
    return sLogSeen.find(sStep) != std::string::npos;
  }

  void Start(bool bWatchPrefs, const char* display = nullptr) {
    std::string dir = config.Path() + "/GABLEWOOD2";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    ASSERT_TRUE(WriteFile(Prefs(), "Display:FullScreen=0\nInternal:EnableLogging=1\nUsers:Keep=me\n"));
    if (bWatchPrefs) {
      inotifyFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      ASSERT_GE(inotifyFd, 0);
      ASSERT_GE(inotify_add_watch(inotifyFd, dir.c_str(), IN_MOVED_TO), 0);
    }
    start = Clock::now();
    pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Gone with the test, whatever becomes of it.
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
      setenv("XDG_DATA_HOME", data.Path().c_str(), 1);
      if (display) setenv("DISPLAY", display, 1);
      // The content pack beside the program.
      unsetenv("GABLEWOOD2_RESOURCES");
      execl(GW_GAME_PROGRAM, GW_GAME_PROGRAM, (char*)nullptr);
      _exit(127);
    }
  }
  // How often the preferences file was replaced.
  int Replacements() {
    int n = 0;
    alignas(inotify_event) char buf[4096];
    ssize_t len;
    while ((len = read(inotifyFd, buf, sizeof buf)) > 0) {
      for (char* p = buf; p < buf + len;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->len && std::string(e->name) == "preferences") n++;
        p += sizeof(inotify_event) + e->len;
      }
    }
    return n;
  }
};

// Runs the games, at most three at a time (more would measure the machine,
// not the game), quits each once it has logged its step (close and Ctrl+Q as
// soon as the window exists from then on), and waits for each to end. The
// test keeps its own connection to the X server open throughout: a server
// whose last client leaves starts afresh and may refuse the next one.
void RunAll(XEvents& x, std::vector<std::unique_ptr<GameRun>>& runs) {
  const size_t kAtOnce = 3;
  // Only a hang meets this: a slow machine reaches the steps later.
  const auto deadline = Clock::now() + std::chrono::seconds(300);
  for (;;) {
    bool bAllDone = true;
    bool bFocusGiven = false;
    size_t nRunning = 0;
    for (auto& r : runs) nRunning += (r->pid > 0 && !r->bEnded) ? 1 : 0;
    for (auto& r : runs) {
      if (r->bEnded) continue;
      bAllDone = false;
      if (r->pid <= 0) {
        if (nRunning >= kAtOnce) continue;
        r->Start(r->RunsWhole());
        if (::testing::Test::HasFatalFailure()) return;
        nRunning++;
      }
      auto now = Clock::now();
      if (waitpid(r->pid, &r->status, WNOHANG) == r->pid) {
        r->bEnded = true;
        r->ended = now;
        continue;
      }
      if (r->bQuitSent) {
        if (now - r->quitSent > std::chrono::milliseconds(kHangMs)) {
          // A hang: counted as a failure below.
          r->bHung = true;
          kill(r->pid, SIGKILL);
        }
        continue;
      }
      if (!r->ReachedStep()) {
        // A game without the focus waits: the first run that waits for the
        // title gets it (the others' keys take it away).
        if (r->RunsWhole() && !bFocusGiven) {
          bFocusGiven = true;
          if (Window w = x.FindOfProcess(r->pid)) x.Focus(w);
        }
        continue;
      }
      if (r->kind == kSigterm) {
        kill(r->pid, SIGTERM);
      } else {
        Window w = x.FindOfProcess(r->pid);
        if (!w) continue;
        if (r->kind == kCloseButton)
          x.Close(w);
        else
          x.Key(w, XK_q, true);
      }
      r->bQuitSent = true;
      r->quitSent = now;
    }
    if (bAllDone || Clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// A representative set: each way of quitting at three steps of the loading
// (the archive opening, the pictures loading, the last of the loading), and
// the system's and the player's quit once the title runs. Three run at a
// time: the whole takes about 30 s.
TEST(Quit, ProgramEndsAfterEveryQuitShutsDownOnceAndKeepsItsPreferences) {
  XEvents x;
  ASSERT_TRUE(x.IsOpen());
  std::vector<std::unique_ptr<GameRun>> runs;
  runs.push_back(std::make_unique<GameRun>(kSigterm, kTitleUp));
  runs.push_back(std::make_unique<GameRun>(kCtrlQ, kTitleUp));
  for (const char* step : kLoadingSteps)
    for (QuitKind k : {kSigterm, kCloseButton, kCtrlQ}) runs.push_back(std::make_unique<GameRun>(k, step));
  RunAll(x, runs);
  if (::testing::Test::HasFatalFailure()) return;

  for (auto& r : runs) {
    SCOPED_TRACE(r->Name());
    ASSERT_TRUE(r->bQuitSent) << "the game window never appeared";
    ASSERT_TRUE(r->bEnded);
    std::string log = r->Log();
    ASSERT_FALSE(r->bHung) << "still running " << kHangMs << " ms after the quit; the log ends with:\n"
                           << log.substr(log.size() > 600 ? log.size() - 600 : 0);
    // SIGTERM before the game took over its signals ends it at once, before
    // anything was started; otherwise it shuts down and ends with status 0.
    if (WIFSIGNALED(r->status)) {
      EXPECT_EQ(WTERMSIG(r->status), SIGTERM);
      EXPECT_EQ(r->kind, kSigterm);
      EXPECT_EQ(log.find("Initializing RezMgr"), std::string::npos) << log;
    } else {
      ASSERT_TRUE(WIFEXITED(r->status));
      EXPECT_EQ(WEXITSTATUS(r->status), 0);
    }
    if (!log.empty()) {
      EXPECT_EQ(Count(log, "Saving options...\n"), Count(log, "CGameMgr::Init() - Enter\n") ? 1u : 0u) << log;
      EXPECT_EQ(Count(log, "Terminating TROV...\n"), Count(log, "Saving options...\n")) << log;
      const std::string kEnd = "Terminating the log system - END\n";
      ASSERT_GE(log.size(), kEnd.size()) << log;
      EXPECT_EQ(log.substr(log.size() - kEnd.size()), kEnd) << "something ran after the shutdown";
    }
    // The preferences are whole: what was there is still there, and no
    // half-written file is left.
    std::string prefs;
    ASSERT_TRUE(ReadFile(r->Prefs(), prefs));
    EXPECT_NE(prefs.find("Internal:EnableLogging=1\n"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("Users:Keep=me\n"), std::string::npos) << prefs;
    EXPECT_EQ(prefs.back(), '\n');
    std::string leftover;
    EXPECT_FALSE(ReadFile(r->Prefs() + ".tmp-" + std::to_string(r->pid), leftover));
    if (r->RunsWhole()) {
      // A whole start and quit: the options, scores and profiles of each
      // go to the file in one replacement.
      EXPECT_NE(prefs.find("Misc:NumRuns=1\n"), std::string::npos) << prefs;
      EXPECT_LE(r->Replacements(), 2);
    }
  }
}

}  // namespace

namespace {

// When the X server goes away the game ends (it does not spin on the dead
// connection, and no destructor of a global calls SDL after Xlib gave up).
TEST(Quit, LosingTheDisplayEndsTheProgram) {
  TempDir tmp;
  const std::string fdFile = tmp.File("display");
  pid_t server = fork();
  ASSERT_GE(server, 0);
  if (server == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    int fd = open(fdFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0 || dup2(fd, 3) < 0) _exit(127);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", (char*)nullptr);
    _exit(127);
  }
  std::string number;
  for (int i = 0; i < 200 && (number.empty() || number.back() != '\n'); i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    ReadFile(fdFile, number);
  }
  ASSERT_FALSE(number.empty()) << "Xvfb did not start";
  const std::string display = ":" + number.substr(0, number.find('\n'));

  GameRun run(kSigterm, "");
  run.Start(false, display.c_str());
  if (HasFatalFailure()) return;
  {
    XEvents x(display.c_str());
    ASSERT_TRUE(x.IsOpen());
    for (int i = 0; i < 1500 && !x.FindOfProcess(run.pid); i++)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_NE(x.FindOfProcess(run.pid), 0u) << "the game window never appeared";
  }
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  const auto lost = Clock::now();
  while (Clock::now() - lost < std::chrono::seconds(3)) {
    if (waitpid(run.pid, &run.status, WNOHANG) == run.pid) {
      run.bEnded = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(run.bEnded) << "still running 3 s after its display went away";
  // It ends by itself, not by a crash.
  EXPECT_TRUE(WIFEXITED(run.status)) << run.status;
}

}  // namespace
