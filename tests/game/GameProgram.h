// The game program started as a child in folders of a test's own, played
// with the X server's own mouse and keyboard, watched through its log and
// its window's pixels; the player's files it leaves are read back by the
// test. Used by the tests of the player's files.
#pragma once

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/XEvents.h"
#include "tests/game/XPlayer.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

namespace gwtest {

// A point of the game's picture and the colour it must have there (or, with
// bNot, must not have).
struct ScreenMark {
  int x, y;
  Rgb rgb;
  int tol;
  bool bNot = false;
};
typedef std::vector<ScreenMark> ScreenMarks;

inline bool ShowsMarks(const WindowShot& s, const ScreenMarks& marks) {
  if (s.w < 1024 || s.h < 768) return false;
  for (const ScreenMark& m : marks) {
    const Rgb c = s.At(m.x, m.y);
    const bool bNear = std::abs(c[0] - m.rgb[0]) + std::abs(c[1] - m.rgb[1]) + std::abs(c[2] - m.rgb[2]) <= m.tol;
    if (bNear == m.bNot) return false;
  }
  return true;
}

// The screens the player's-files tests pass through, by colours they alone
// show (the game's 1024 x 768 picture).
namespace screens {
const Rgb kButton = {244, 187, 85};
const Rgb kCream = {255, 250, 236};
const ScreenMarks kTitle = {{195, 700, {247, 208, 138}, 30}, {640, 700, {247, 208, 138}, 30}, {512, 40, {119, 190, 232}, 40}};
// The career's mode box with a saved game (Continue, then Select a level),
// and without one (Select a level alone).
const ScreenMarks kModeBox = {{320, 300, kCream, 20}, {392, 411, kButton, 45}};
const ScreenMarks kModeBoxSelect = {{320, 300, kCream, 20}, {470, 400, {247, 210, 143}, 40}, {392, 411, kCream, 20}};
const ScreenMarks kGlobe = {{300, 20, {32, 66, 126}, 40}, {20, 740, {63, 146, 203}, 50}};
const ScreenMarks kSign = {{230, 200, {109, 88, 71}, 30}, {450, 548, kButton, 45}};
const ScreenMarks kPlay = {{845, 650, kButton, 45}, {200, 700, {93, 71, 52}, 25}, {300, 15, {93, 64, 39}, 25}};
// Play with no sign over the town.
const ScreenMarks kPlaying = {{845, 650, kButton, 45},
                              {200, 700, {93, 71, 52}, 25},
                              {300, 15, {93, 64, 39}, 25},
                              {230, 200, {109, 88, 71}, 30, true}};
// The play screen's bars, whatever shows over the town.
const ScreenMarks kTown = {{200, 700, {93, 71, 52}, 25}, {300, 15, {93, 64, 39}, 25}};
const ScreenMarks kPassSign = {{360, 95, {95, 183, 96}, 30}, {660, 95, {95, 183, 96}, 30}};
const ScreenMarks kQuitQuestion = {{300, 300, {117, 95, 75}, 30}, {400, 493, kButton, 45}, {560, 493, kButton, 45}};
const ScreenMarks kGameMenu = {{340, 540, {79, 59, 38}, 30}, {420, 281, kButton, 45}, {600, 281, kButton, 45}};
const ScreenMarks kQuitChoice = {{300, 300, {117, 95, 75}, 30}, {372, 439, kButton, 45}, {450, 483, kButton, 45}};
// The profiles' list and its Yes/No box over the title.
const ScreenMarks kProfileList = {{320, 200, kCream, 20}, {397, 551, kButton, 45}, {620, 551, kButton, 45}};
const ScreenMarks kYesNoBox = {{300, 300, {117, 95, 75}, 30}, {400, 493, kButton, 45}, {560, 493, kButton, 45}};
}  // namespace screens

// Preferences of a player who passed the first seven levels (level 8
// open), with the log on, in a window.
inline std::string PlayerAtLevelEight(const std::string& more = std::string()) {
  const std::string status = "0" + std::string(7, '3') + "1" + std::string(36, '0');
  return "Display:FullScreen=0\nInternal:EnableLogging=1\nMisc:NumUsers=1\nMisc:DefaultUserGuid=GW-MIA\n"
         "User0:Name=Mia\nUser0:Guid=GW-MIA\nUser0:ScoreName=Mia\nUser0:AllLevelStatus=" +
         status + "\n" + more;
}

class GameProgram {
 public:
  using Clock = std::chrono::steady_clock;

  // The folders XDG_CONFIG_HOME and XDG_DATA_HOME point at, and the X
  // server (null: $DISPLAY).
  GameProgram(std::string sConfig, std::string sData, const char* sDisplay = nullptr)
      : m_sConfig(std::move(sConfig)), m_sData(std::move(sData)), m_pDisplay(XOpenDisplay(sDisplay)),
        m_Input(m_pDisplay), m_sDisplay(sDisplay ? sDisplay : "") {}
  ~GameProgram() {
    Kill(SIGKILL);
    LetGoOfDisplay();
  }

  // The program is started through this command (its words, then the
  // program's path) as a terminal starts a command: in a session and
  // process group of its own, with INT, QUIT and HUP at their defaults.
  // Pid() is then the command's process, GamePid() the program's.
  void StartThrough(std::vector<std::string> command) { m_command = std::move(command); }
  // The program's process: Pid(), or the command's child that runs it (0
  // while there is none).
  pid_t GamePid() const {
    if (m_command.empty() || m_pid <= 0) return m_pid;
    for (const pid_t child : ChildrenOf(m_pid)) {
      std::string cmdline;
      if (ReadFile("/proc/" + std::to_string(child) + "/cmdline", cmdline) &&
          cmdline.compare(0, sizeof(GW_GAME_PROGRAM), std::string(GW_GAME_PROGRAM, sizeof(GW_GAME_PROGRAM))) == 0)
        return child;
    }
    return 0;
  }
  GameProgram(const GameProgram&) = delete;
  GameProgram& operator=(const GameProgram&) = delete;

  bool Ready() const { return m_pDisplay && m_Input.IsReady(); }
  // Closes the test's connection to the X server (before the server goes
  // away: Xlib would end the test on a dead connection); the program is
  // neither watched nor played after this.
  void LetGoOfDisplay() {
    if (m_pDisplay) XCloseDisplay(m_pDisplay);
    m_pDisplay = nullptr;
    m_Window = 0;
  }
  const std::string& Why() const { return m_sWhy; }
  pid_t Pid() const { return m_pid; }
  std::string PrefsPath() const { return m_sConfig + "/GABLEWOOD2/preferences"; }
  std::string DataFolder() const { return m_sData + "/GABLEWOOD2"; }
  std::string LogPath() const { return DataFolder() + "/GABLEWOOD2.log"; }
  std::string SavePath(int nMode, const std::string& sGuid) const {
    return DataFolder() + (nMode == 0 ? "/Gablewood2_Campaign_" : "/Gablewood2_Casual_") + sGuid + ".sav";
  }
  // What the program wrote to its standard error.
  std::string Errors() const {
    std::string text;
    ReadFile(m_sData + "/stderr.txt", text);
    return text;
  }

  // Starts the program (with NAME=VALUE settings added to its environment)
  // without waiting for anything.
  bool Launch(const std::vector<std::string>& env = {}) {
    std::string text;
    ReadFile(LogPath(), text);
    m_nLogStart = text.size();
    m_Window = 0;
    m_pid = fork();
    if (m_pid < 0) return Fail("the game could not be started");
    if (m_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      setenv("XDG_CONFIG_HOME", m_sConfig.c_str(), 1);
      setenv("XDG_DATA_HOME", m_sData.c_str(), 1);
      if (!m_sDisplay.empty()) setenv("DISPLAY", m_sDisplay.c_str(), 1);
      unsetenv("GABLEWOOD2_RESOURCES");
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      FILE* err = freopen((m_sData + "/stderr.txt").c_str(), "a", stderr);
      (void)err;
      if (!m_command.empty()) {
        setsid();
        for (const int nSignal : {SIGINT, SIGQUIT, SIGHUP}) signal(nSignal, SIG_DFL);
        std::vector<const char*> argv;
        for (const std::string& word : m_command) argv.push_back(word.c_str());
        argv.push_back(GW_GAME_PROGRAM);
        argv.push_back(nullptr);
        execvp(argv[0], (char* const*)argv.data());
        _exit(127);
      }
      execl(GW_GAME_PROGRAM, GW_GAME_PROGRAM, (char*)nullptr);
      _exit(127);
    }
    return true;
  }
  // Starts it, waits for its window and takes the logo away with a click:
  // true once the title is up.
  bool StartToTitle(const std::vector<std::string>& env = {}) { return Launch(env) && ToTitle(); }
  // From a launch (and any box at start answered): true once the title is
  // up.
  bool ToTitle() {
    if (!WaitForWindow()) return false;
    const auto until = Clock::now() + std::chrono::seconds(60);
    while (RunLog().find("The title town is up") == std::string::npos) {
      if (Clock::now() > until || !IsRunning()) return Fail("the title never came: " + Tail());
      // The logo gives way to a click once it shows.
      if (RunLog().find("Logo's first frame") != std::string::npos) Click(512, 384);
      XPlayer::Pause(250);
    }
    return Reach("the title", screens::kTitle, 20000);
  }
  bool WaitForWindow() {
    XEvents x(m_sDisplay.empty() ? nullptr : m_sDisplay.c_str());
    if (!x.IsOpen()) return Fail("no connection to the X server");
    const auto until = Clock::now() + std::chrono::seconds(60);
    pid_t game = 0;
    while (!(game = GamePid()) || !(m_Window = x.FindOfProcess(game))) {
      if (Clock::now() > until || !IsRunning()) return Fail("the game's window never appeared: " + Tail());
      XPlayer::Pause(20);
    }
    x.Focus(m_Window);
    return true;
  }
  // Gives the game's window the keyboard focus again (a game without it
  // stands still, as in the background).
  void Focus() {
    XEvents x(m_sDisplay.empty() ? nullptr : m_sDisplay.c_str());
    if (x.IsOpen() && m_Window) x.Focus(m_Window);
  }
  bool IsRunning() {
    if (m_pid <= 0) return false;
    if (waitpid(m_pid, &m_nStatus, WNOHANG) == m_pid) {
      m_pid = -1;
      return false;
    }
    return true;
  }
  // Waits for the program to end by itself; its wait status, or -1 when it
  // still runs after ms.
  int WaitForEnd(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (IsRunning()) {
      if (Clock::now() > until) return -1;
      XPlayer::Pause(20);
    }
    return m_nStatus;
  }
  // The program, or the command and all of its process group.
  void Kill(int nSignal) {
    if (m_pid <= 0) return;
    kill(m_command.empty() ? m_pid : -m_pid, nSignal);
    if (nSignal == SIGKILL || nSignal == SIGTERM) {
      waitpid(m_pid, &m_nStatus, 0);
      m_pid = -1;
    }
  }

  std::string Log() const {
    std::string text;
    ReadFile(LogPath(), text);
    return text;
  }
  // The log of the current run.
  std::string RunLog() const {
    const std::string text = Log();
    return text.size() > m_nLogStart ? text.substr(m_nLogStart) : std::string();
  }
  std::string Tail() const {
    const std::string text = RunLog();
    return text.size() > 800 ? text.substr(text.size() - 800) : text;
  }
  // Waits until the log of this run holds the line n times.
  bool WaitForLog(const std::string& line, int ms, size_t n = 1) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      const std::string log = RunLog();
      size_t count = 0;
      for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) count++;
      if (count >= n) return true;
      if (Clock::now() > until) return Fail("the log never said \"" + line + "\": " + Tail());
      XPlayer::Pause(50);
    }
  }

  WindowShot Shot() { return m_Window && m_pDisplay ? CaptureXWindow(m_pDisplay, m_Window) : WindowShot(); }
  // Waits until the window shows the screen.
  bool Reach(const std::string& sName, const ScreenMarks& marks, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    do {
      if (ShowsMarks(Shot(), marks)) return true;
      XPlayer::Pause(100);
    } while (Clock::now() < until && IsRunning());
    return Fail("the game never showed " + sName + ": " + Tail());
  }
  // Clicks there (again every 2.5 s while nothing happens) until the
  // screen shows: a busy machine may take more than a second for the next
  // screen, and a click repeated sooner would land on it instead.
  bool ClickUntil(int x, int y, const std::string& sName, const ScreenMarks& marks, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    do {
      Click(x, y);
      const auto next = Clock::now() + std::chrono::milliseconds(2500);
      while (Clock::now() < next) {
        if (ShowsMarks(Shot(), marks)) return true;
        XPlayer::Pause(100);
      }
    } while (Clock::now() < until && IsRunning());
    return Fail("the game never showed " + sName + ": " + Tail());
  }
  void Click(int x, int y) {
    if (m_Window) m_Input.Click(m_Window, x, y);
  }
  // The window manager's close request (the window's close button).
  void CloseWindow() {
    XEvents x(m_sDisplay.empty() ? nullptr : m_sDisplay.c_str());
    if (x.IsOpen() && m_Window) x.Close(m_Window);
  }
  void Key(KeySym sym, bool bControl = false) {
    if (m_Window) m_Input.Key(m_Window, sym, bControl);
  }
  void Type(const std::string& text) {
    if (m_Window) m_Input.Type(m_Window, text);
  }

  // From the title of a player without a saved game: the career's mode
  // box, Select a level, the globe, level 8's button, its intro sign and
  // its first moments of play.
  bool PlayLevelEight() {
    return ClickUntil(284, 708, "the career's mode box", screens::kModeBoxSelect, 15000) &&
           ClickUntil(509, 411, "the globe", screens::kGlobe, 15000) &&
           ClickUntil(608, 410, "level 8's intro sign", screens::kSign, 20000) &&
           ClickUntil(510, 548, "level 8's play", screens::kPlaying, 15000);
  }
  // In play, the developer's word that passes the level, typed once a
  // second until the pass sign shows (a word typed before play takes keys
  // is lost).
  bool PassWithTheCheatWord() {
    for (int i = 0; i < 5; i++) {
      XPlayer::Pause(1000);
      Type("ZEPFINISH");
      if (Reach("the pass sign", screens::kPassSign, 3000)) return true;
    }
    return false;
  }
  // From the title: the career's mode box and Continue.
  bool ContinueCareer(const std::string& sName, const ScreenMarks& marks) {
    return ClickUntil(284, 708, "the career's mode box", screens::kModeBox, 15000) &&
           ClickUntil(434, 411, sName, marks, 20000);
  }
  // Ctrl+Q over play, then Yes in the quit question.
  bool QuitWithCtrlQ() {
    Key(XK_q, true);
    if (!Reach("the quit question", screens::kQuitQuestion, 10000)) return false;
    Click(439, 493);
    return true;
  }

 private:
  bool Fail(const std::string& why) {
    m_sWhy = why;
    // The window's last picture, for people, where GW_SHOTS says.
    if (const char* sDir = std::getenv("GW_SHOTS")) Shot().Save(std::string(sDir) + "/unreached.ppm");
    return false;
  }

  std::string m_sConfig, m_sData;
  Display* m_pDisplay;
  XPlayer m_Input;
  std::string m_sDisplay;
  std::vector<std::string> m_command;
  pid_t m_pid = -1;
  int m_nStatus = 0;
  Window m_Window = 0;
  size_t m_nLogStart = 0;
  std::string m_sWhy;
};

// A test of the program in folders of its own (XDG_CONFIG_HOME and
// XDG_DATA_HOME), with a connection to its X server held throughout: a
// server whose last client leaves starts afresh and may refuse the next
// one. m_pHold is null without a display.
class GameProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) return;
    m_pHold.reset(new GameProgram(m_Config.Path(), m_Data.Path()));
    if (!m_pHold->Ready()) m_pHold.reset();
  }
  void WritePrefs(const std::string& text) {
    ASSERT_EQ(0, mkdir((m_Config.Path() + "/GABLEWOOD2").c_str(), 0700));
    ASSERT_TRUE(WriteFile(m_Config.Path() + "/GABLEWOOD2/preferences", text));
  }
  std::string Prefs() const { return m_Config.Path() + "/GABLEWOOD2/preferences"; }
  std::string Bytes(const std::string& path) const {
    std::string text;
    ReadFile(path, text);
    return text;
  }

  TempDir m_Config, m_Data;
  std::unique_ptr<GameProgram> m_pHold;
};

// A private X server for a test that takes its display away.
class PrivateXServer {
 public:
  PrivateXServer() { Start(); }
  ~PrivateXServer() { Stop(); }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  const char* Name() const { return m_sName.empty() ? nullptr : m_sName.c_str(); }
  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }
  bool Start() {
    Stop();
    const std::string fdFile = m_Dir.File("display");
    remove(fdFile.c_str());
    m_pid = fork();
    if (m_pid < 0) return false;
    if (m_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      FILE* f = fopen(fdFile.c_str(), "w");
      if (!f || dup2(fileno(f), 3) < 0) _exit(127);
      FILE* null = freopen("/dev/null", "w", stderr);
      (void)null;
      execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    std::string number;
    for (int i = 0; i < 400 && (number.empty() || number.back() != '\n'); i++) {
      XPlayer::Pause(25);
      ReadFile(fdFile, number);
    }
    if (number.empty()) return false;
    m_sName = ":" + number.substr(0, number.find('\n'));
    return true;
  }

 private:
  TempDir m_Dir;
  pid_t m_pid = -1;
  std::string m_sName;
};

}  // namespace gwtest
