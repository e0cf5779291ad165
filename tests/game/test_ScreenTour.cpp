// The whole game visited as a player visits it: the program itself on its
// window, driven only by the mouse and keyboard of the X server. From the
// start through loading, logo and title, a new profile typed in, the globe,
// level one with its intro sign, the tutorial's prompts and a construction,
// the pass sign, the boxes of the title and of play, the scores, the casual
// select and a casual map, a letter in the mail, Select Level over a saved
// game (the globe and its question), a player chosen in the profile list, and
// a saved game continued after the program was quit and started again. Each screen is captured,
// must be drawn (not black, not one flat colour) and must show what marks
// it; the captures go to one contact sheet in the build folder. The log of
// the runs is searched for resources the game could not find.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/game/XEvents.h"
#include "tests/game/XPlayer.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/ScreenProbes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/WindowShot.h"

using namespace gwtest;

namespace {

using Clock = std::chrono::steady_clock;

// The colours that mark each screen (the game's 1024 x 768 picture).
const Rgb kButton = {244, 187, 85};
const Rgb kCream = {255, 250, 236};
const Probes kLogo = {{100, 100, {254, 235, 187}, 30}, {900, 700, {252, 236, 201}, 30}};
const Probes kTitle = {{195, 700, {247, 208, 138}, 30}, {640, 700, {247, 208, 138}, 30}, {512, 40, {119, 190, 232}, 40}};
// The title with no box over it (the boxes leave the title's buttons in
// sight): none of the profile list's, the name box's, the mode box's or
// the options' cream.
const Probes kTitleBare = {{195, 700, {247, 208, 138}, 30},       {640, 700, {247, 208, 138}, 30},
                           {512, 40, {119, 190, 232}, 40},        {320, 300, {255, 250, 236}, 20, true},
                           {320, 200, {255, 250, 236}, 20, true}, {390, 261, {255, 250, 236}, 20, true}};
// The title with its logo landed.
const Probes kTitleLogo = {{560, 140, {255, 246, 220}, 25}, {700, 150, {255, 246, 220}, 25}, {420, 220, {242, 177, 61}, 30},
                           {195, 700, {247, 208, 138}, 30}};
const Probes kProfileList = {{320, 200, kCream, 20}, {397, 551, kButton, 45}, {620, 551, kButton, 45}};
const Probes kNameBox = {{320, 300, kCream, 20}, {700, 350, kCream, 20}, {320, 200, kCream, 20, true}};
const Probes kGlobe = {{300, 20, {32, 66, 126}, 40}, {20, 740, {63, 146, 203}, 50}};
// A sign over the town (an intro sign, or the rating's): the board and its
// button, with no pass sign's green plaque (the pass sign hangs the same
// board and button where the next sign hangs them).
const Probes kSign = {{230, 200, {109, 88, 71}, 30}, {450, 548, kButton, 45}, {360, 95, {95, 183, 96}, 30, true}};
const Probes kBubble = {{490, 160, {255, 248, 227}, 20}, {850, 170, {255, 248, 227}, 20}};
const Probes kMoneyMenu = {{60, 712, {242, 177, 61}, 40}, {75, 712, {122, 77, 22}, 40}};
const Probes kConstructMenu = {{495, 690, {247, 209, 140}, 30}, {565, 700, {79, 60, 43}, 30}};
// The house menu: the Bungalow's warm face and the locked Farmhouse's grey one
// (beside its picture of the farmhouse).
const Probes kHouseMenu = {{370, 690, {247, 209, 140}, 30}, {454, 690, {216, 212, 205}, 30}};
const Probes kConstructing = {{540, 714, {127, 197, 94}, 40}, {600, 700, {81, 60, 44}, 30}};
const Probes kPassSign = {{360, 95, {95, 183, 96}, 30}, {660, 95, {95, 183, 96}, 30}};
const Probes kModeBox = {{320, 300, kCream, 20}, {392, 411, kButton, 45}};
// A Yes/No box over the globe.
const Probes kGlobeBox = {{300, 300, {117, 95, 75}, 30}, {400, 493, kButton, 45}, {560, 493, kButton, 45},
                          {20, 740, {63, 146, 203}, 50}};
const Probes kGlobeNoBox = {{300, 20, {32, 66, 126}, 40}, {20, 740, {63, 146, 203}, 50}, {400, 493, kButton, 45, true}};
const Probes kModeBoxOne = {{320, 300, kCream, 20}, {470, 400, {247, 210, 143}, 40}, {392, 411, kCream, 20}};
const Probes kOptions = {{340, 400, {93, 71, 53}, 25}, {660, 400, {93, 71, 53}, 25}, {390, 261, {255, 248, 228}, 20},
                         {430, 572, kButton, 45}};
const Probes kGameMenu = {{340, 540, {79, 59, 38}, 30}, {420, 281, kButton, 45}, {600, 281, kButton, 45}};
const Probes kHelp = {{230, 450, {255, 246, 220}, 20}, {620, 500, kButton, 45}};
const Probes kQuitChoice = {{300, 300, {117, 95, 75}, 30}, {372, 439, kButton, 45}, {450, 483, kButton, 45}};
const Probes kQuitConfirm = {{300, 300, {117, 95, 75}, 30}, {400, 493, kButton, 45}, {560, 493, kButton, 45}};
const Probes kScores = {{918, 440, {227, 154, 28}, 40}, {100, 480, {255, 246, 220}, 20}};
const Probes kCasualSelect = {{280, 216, {113, 178, 88}, 30}, {280, 318, {83, 145, 59}, 30}};
const Probes kPlay = {{845, 650, kButton, 45}, {200, 700, {93, 71, 52}, 25}, {300, 15, {93, 64, 39}, 25}};
// Play with no sign over the town (the bars show beside a sign too).
const Probes kPlayNoSign = {{845, 650, kButton, 45},
                            {200, 700, {93, 71, 52}, 25},
                            {300, 15, {93, 64, 39}, 25},
                            {230, 200, {109, 88, 71}, 30, true}};
const Probes kCasualMap = {{60, 15, {214, 186, 162}, 30}, {600, 20, {87, 59, 35}, 30}};

// Log lines that name a picture, sound, file or text the game looked for
// and did not find.
const char* const kMissingMarks[] = {"not found for",    "is missing",        "are missing",
                                     "cannot be made",   "could not be made", "could not be set up",
                                     "no box picture",   "cannot be read",    "no window title",
                                     "does not match its arguments"};

// Drawn: many colours and some contrast; empty when so, else why not.
std::string NotDrawn(const WindowShot& s) {
  if (s.w < 1024 || s.h < 768) return "no picture of the window";
  std::set<int> colours;
  double sum = 0, sum2 = 0;
  long n = 0, dark = 0;
  for (int y = 0; y < s.h; y += 3)
    for (int x = 0; x < s.w; x += 3) {
      const Rgb p = s.At(x, y);
      colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      const double l = 0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2];
      sum += l;
      sum2 += l * l;
      n++;
      if (p[0] + p[1] + p[2] < 24) dark++;
    }
  const double mean = sum / n, sd = std::sqrt(std::max(0.0, sum2 / n - mean * mean));
  std::ostringstream why;
  if (dark * 2 > n) why << "mostly black (" << dark * 100 / n << "%) ";
  if (colours.size() < 40) why << "only " << colours.size() << " colours ";
  if (sd < 10) why << "flat (brightness spread " << sd << ") ";
  return why.str();
}

// The screen is drawn and shows its marks.
bool IsShown(const WindowShot& s, const Probes& probes) { return NotDrawn(s).empty() && Mismatch(s, probes).empty(); }

// One of the screen's marks is coming: since the earlier shot, a point has
// come clearly nearer the colour it is to show (the screen moving in,
// before all of its marks show).
bool Coming(const WindowShot& earlier, const WindowShot& now, const Probes& probes) {
  for (const Probe& p : probes)
    if (!p.bNot && Dist(now.At(p.x, p.y), p.rgb) + 40 < Dist(earlier.At(p.x, p.y), p.rgb)) return true;
  return false;
}

// How much of the picture (percent of a grid of points) differs clearly
// between two shots.
int ChangedPercent(const WindowShot& a, const WindowShot& b) {
  if (a.w != b.w || a.h != b.h || a.w == 0) return 100;
  long n = 0, changed = 0;
  for (int y = 0; y < a.h; y += 4)
    for (int x = 0; x < a.w; x += 4, n++)
      if (Dist(a.At(x, y), b.At(x, y)) > 40) changed++;
  return int(changed * 100 / n);
}

// Pixels of the rectangle (right and bottom outside) that differ clearly
// between two shots.
int TourChanged(const WindowShot& a, const WindowShot& b, int l, int t, int r, int bottom) {
  int n = 0;
  for (int y = t; y < bottom; y++)
    for (int x = l; x < r; x++)
      if (Dist(a.At(x, y), b.At(x, y)) > 40) n++;
  return n;
}

// The tutorial's arrows that point down at the lots the mayor means: the
// centres of the patches of the arrows' orange on the town.
std::vector<std::array<int, 2>> TutorialArrows(const WindowShot& s) {
  const Rgb kArrow = {242, 177, 61};
  const int kCell = 32, kCols = 1024 / kCell, kRows = 768 / kCell;
  std::vector<int> count(kCols * kRows, 0);
  // Solid orange (a 5 x 5 patch): the arrows, not the thin ring around a
  // selected lot or the lots' little flags.
  auto solid = [&](int x, int y) {
    for (int dy = -2; dy <= 2; dy++)
      for (int dx = -2; dx <= 2; dx++)
        if (Dist(s.At(x + dx, y + dy), kArrow) >= 24) return false;
    return true;
  };
  for (int y = 90; y < 600; y++)
    for (int x = 0; x < 880; x++)
      if (solid(x, y)) count[(y / kCell) * kCols + x / kCell]++;
  std::vector<std::array<int, 2>> found;
  for (;;) {
    const int best = int(std::max_element(count.begin(), count.end()) - count.begin());
    if (count[best] < 14) break;
    const int cx = (best % kCols) * kCell + kCell / 2, cy = (best / kCols) * kCell + kCell / 2;
    found.push_back({cx, cy});
    for (int r = 0; r < kRows; r++)
      for (int c = 0; c < kCols; c++)
        if (std::abs(c * kCell - cx) < 64 && std::abs(r * kCell - cy) < 64) count[r * kCols + c] = 0;
  }
  return found;
}

// The player's profile prepared before the first start: a second player
// who has passed the first seven levels, so that the casual maps are open
// and level 8, where letters come in the mail, can be chosen on the globe
// (playing seven levels through would take the tour an hour). Only the
// preferences file the game reads at start is written; nothing is set from
// inside the game.
std::string PreparedPreferences() {
  std::string status = "0" + std::string(7, '3') + "1" + std::string(36, '0');
  return "Display:FullScreen=0\nInternal:EnableLogging=1\nMisc:NumUsers=1\nMisc:DefaultUserGuid=TOUR-MIA\n"
         "User0:Name=Mia\nUser0:Guid=TOUR-MIA\nUser0:ScoreName=Mia\nUser0:AllLevelStatus=" +
         status + "\n";
}

class Tour {
 public:
  Tour() : m_pDisplay(XOpenDisplay(nullptr)), m_Input(m_pDisplay) { m_Start = Clock::now(); }
  ~Tour() {
    End();
    if (m_pDisplay) XCloseDisplay(m_pDisplay);
  }
  bool Ready(std::string& why, const std::string& sPreferences = PreparedPreferences()) {
    if (!m_pDisplay) why = "no display";
    else if (!m_Input.IsReady()) why = "the X server's input extension (libXtst) is missing";
    else if (!m_Server.Start(GW_SCORESERVER_BINARY, m_Data.File("scores.db"))) why = "the score server did not start";
    else {
      const std::string dir = m_Config.Path() + "/GABLEWOOD2";
      if (mkdir(dir.c_str(), 0700) != 0 || !WriteFile(dir + "/preferences", sPreferences))
        why = "the preferences could not be written";
    }
    mkdir(GW_TOUR_DIR, 0755);
    remove((std::string(GW_TOUR_DIR) + "/unreached.ppm").c_str());
    return why.empty();
  }
  // The pictures of this tour go to files named with this prefix (a second
  // tour keeps the first one's).
  void SetShotPrefix(const std::string& sPrefix) { m_sShotPrefix = sPrefix; }
  const std::string& Failure() const { return m_sFailure; }
  int Seconds() const { return (int)std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - m_Start).count(); }

  // Starts the program and waits for its window.
  bool Start() {
    m_nLogStart = Log().size();
    m_Here.clear();
    m_pid = fork();
    if (m_pid < 0) return Fail("the game could not be started");
    if (m_pid == 0) {
      prctl(PR_SET_PDEATHSIG, SIGKILL);
      setenv("XDG_CONFIG_HOME", m_Config.Path().c_str(), 1);
      setenv("XDG_DATA_HOME", m_Data.Path().c_str(), 1);
      setenv("GABLEWOOD2_SERVER_ADDRESS", m_Server.Address().c_str(), 1);
      unsetenv("GABLEWOOD2_RESOURCES");
      execl(GW_GAME_PROGRAM, GW_GAME_PROGRAM, (char*)nullptr);
      _exit(127);
    }
    XEvents x;
    const auto until = Clock::now() + std::chrono::seconds(30);
    while (!(m_Window = x.FindOfProcess(m_pid)) && Clock::now() < until) XPlayer::Pause(20);
    if (!m_Window) return Fail("the game's window never appeared");
    Focus();
    return true;
  }
  // Gives the game's window the keyboard focus, as a window manager gives
  // a new window (the game plays only while it has it).
  void Focus() {
    if (!m_Window) return;
    m_Focus.Focus(m_Window);
  }
  // Waits for the program to end by itself; true when it ended well.
  bool WaitForEnd(int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (Clock::now() < until) {
      if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
        m_pid = -1;
        m_Window = 0;
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
        return Fail("the game ended with status " + std::to_string(status));
      }
      XPlayer::Pause(50);
    }
    return Fail("the game did not end within " + std::to_string(ms) + " ms");
  }
  // Ctrl+Q: over the town the game asks first (Yes ends it); outside the
  // town's own screens it ends at once (saving the level). True when it
  // ended well.
  bool QuitWithCtrlQ(const std::string& sBox) {
    Key(XK_q, true);
    if (Reach(sBox, kQuitConfirm, 3000))
      Click(439, 493);
    else  // the game ended at once: no box to keep a picture of
      remove((std::string(GW_TOUR_DIR) + "/unreached.ppm").c_str());
    return WaitForEnd(10000);
  }
  void End() {
    if (m_pid > 0) {
      kill(m_pid, SIGKILL);
      waitpid(m_pid, nullptr, 0);
      m_pid = -1;
    }
  }

  std::string Log() const {
    std::string text;
    ReadFile(m_Data.Path() + "/GABLEWOOD2/GABLEWOOD2.log", text);
    return text;
  }
  // The log of the current run.
  std::string RunLog() const {
    const std::string text = Log();
    return text.size() > m_nLogStart ? text.substr(m_nLogStart) : std::string();
  }
  bool WaitForLog(const std::string& line, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < until) {
      if (RunLog().find(line) != std::string::npos) return true;
      XPlayer::Pause(100);
    }
    return Fail("the log never said \"" + line + "\"");
  }

  WindowShot Shot() { return CaptureXWindow(m_pDisplay, m_Window); }
  // A picture taken with the game held still (stopped, then let go), so
  // that a screen shown only for a moment is caught whole however slowly
  // the picture is taken.
  WindowShot HeldShot() {
    if (m_pid > 0) kill(m_pid, SIGSTOP);
    WindowShot shot = Shot();
    if (m_pid > 0) kill(m_pid, SIGCONT);
    return shot;
  }

  // Waits until the window shows the screen (drawn, with its marks).
  bool Reach(const std::string& name, const Probes& probes, int ms, WindowShot* pShot = nullptr) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    WindowShot shot;
    std::string why;
    do {
      shot = Shot();
      why = NotDrawn(shot);
      if (why.empty()) why = Mismatch(shot, probes);
      if (why.empty()) {
        if (pShot) *pShot = shot;
        Reached(probes);
        return true;
      }
      XPlayer::Pause(120);
    } while (Clock::now() < until);
    shot.Save(std::string(GW_TOUR_DIR) + "/unreached.ppm");
    return Fail("the tour could not reach " + name + " (" + why + "); the window's last picture is " + GW_TOUR_DIR +
                "/unreached.ppm");
  }
  // Clicks there until the screen shows. The click is made again only
  // when it was not taken: the game has read it, and for 2.5 s since then
  // it has gone on showing the screen the click was meant to leave (the
  // one the tour last reached, its marks there, the picture much as it
  // was), with no mark of the next screen coming. A screen that has moved
  // on, or is between two (a box gone, a fade, a sign falling, a screen
  // loading behind the last picture), is waited for and never clicked
  // again: the next screen may have its own button where this one's stood
  // (the next sign's Continue, a locked map card).
  bool ClickUntil(int x, int y, const std::string& name, const Probes& probes, int ms, WindowShot* pShot = nullptr) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    WindowShot shot = Shot();
    // Marks the screen before the click has too would let the tour go on
    // before the click was taken.
    if (IsShown(shot, probes))
      return Fail("the window shows " + name + " before the click: its marks do not tell it from the screen before");
    // The screen the click leaves, by the marks it was reached by, but for
    // those under the pointer (a button pointed at changes its face).
    Probes from;
    for (const Probe& p : m_Here)
      if (std::abs(p.x - x) > 70 || std::abs(p.y - y) > 25) from.push_back(p);
    auto shown = [&](const WindowShot& s) { return IsShown(s, probes); };
    for (;;) {
      const WindowShot before = shot;
      Clock::time_point seen = Clock::now();
      auto stayed = [&](const WindowShot& earlier, const WindowShot& s) {
        // Something moving may cover a mark for a moment: the screen is
        // left once no look for a second has shown its marks.
        if (IsShown(s, from)) seen = Clock::now();
        return Clock::now() - seen < std::chrono::seconds(1) && ChangedPercent(before, s) < 25 &&
               !Coming(earlier, s, probes);
      };
      Click(x, y);
      const After after = WatchClick(until, shot, shown, stayed);
      if (after == After::kDone) {
        if (pShot) *pShot = shot;
        Reached(probes);
        m_sFailure.clear();
        return true;
      }
      if (after == After::kLate) return Reach(name, probes, 0, pShot);
      printf("[tour %3d s] the click for %s was not taken: clicked again\n", Seconds(), name.c_str());
      fflush(stdout);
    }
  }
  // What came of a click: what was waited for, nothing (the screen stayed
  // as it was), or the deadline.
  enum class After { kDone, kNotTaken, kLate };
  // Looks at the window after a click (shot: the picture before it; then
  // the last look) until done(shot) holds; or until the click shows itself
  // not taken: the game has read it (it answered a ping sent after it) and
  // every look since, for 2.5 s, was still(earlier, look), earlier being a
  // look half a second to a second before, while the game kept reading
  // its events. A game that stops answering (a screen loading behind the
  // last picture) starts the wait again once it answers.
  template <class Done, class Still>
  After WatchClick(Clock::time_point until, WindowShot& shot, Done done, Still still) {
    const auto kNotTakenAfter = std::chrono::milliseconds(2500), kStuckAfter = std::chrono::milliseconds(1000),
               kEarlier = std::chrono::milliseconds(500);
    long nPing = m_Focus.Ping(m_Window);
    Clock::time_point sent = Clock::now(), since = sent, recentAt = sent;
    bool bRead = false, bReading = true;
    WindowShot earlier = shot, recent = shot;
    for (;; XPlayer::Pause(120)) {
      shot = Shot();
      const Clock::time_point now = Clock::now();
      if (now - recentAt >= kEarlier) {
        earlier = recent;
        recent = shot;
        recentAt = now;
      }
      if (done(shot)) return After::kDone;
      if (now >= until) return After::kLate;
      if (m_Focus.IsAnswered(nPing)) {
        // Read the click, or back to reading after a stop.
        if (!bRead || !bReading) since = now;
        bRead = bReading = true;
        nPing = m_Focus.Ping(m_Window);
        sent = now;
      } else if (now - sent > kStuckAfter) {
        bReading = false;
      }
      if (!still(earlier, shot)) since = now;
      if (bRead && bReading && now - since >= kNotTakenAfter) return After::kNotTaken;
    }
  }
  // Clicks the lot under the tutorial's arrow (the level's layout decides
  // where the player's lots are) until the screen shows.
  bool ClickArrowedLotUntil(const std::string& name, const Probes& probes, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    std::vector<std::array<int, 2>> arrows;
    while ((arrows = TutorialArrows(Shot())).empty() && Clock::now() < until) XPlayer::Pause(300);
    if (arrows.empty()) return Reach(name, probes, 0);
    // The arrows bob: a shot may catch one of them between frames. The
    // most seen in a few looks are the lots the lesson points at.
    for (int i = 0; i < 8 && arrows.size() < 2; i++) {
      XPlayer::Pause(150);
      const auto more = TutorialArrows(Shot());
      if (more.size() > arrows.size()) arrows = more;
    }
    m_Arrows = arrows;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    return ClickUntil(arrows[0][0], arrows[0][1] + 55, name, probes, (int)std::max<long long>(left, 1000));
  }
  // Clicks until the screen shows, lets it settle, and keeps it.
  bool Open(int x, int y, const std::string& name, const Probes& probes, int ms, int settleMs) {
    if (!ClickUntil(x, y, name, probes, ms)) return false;
    XPlayer::Pause(settleMs);
    return Keep(name, probes);
  }
  // Reaches the screen, waits a moment for it to settle, and keeps it.
  bool Visit(const std::string& name, const Probes& probes, int ms, int settleMs = 400) {
    if (!Reach(name, probes, ms)) return false;
    XPlayer::Pause(settleMs);
    return Keep(name, probes);
  }
  // Keeps the window's picture as the screen's (checked again: the screen
  // must still be there).
  bool Keep(const std::string& name, const Probes& probes) {
    WindowShot shot;
    if (!Reach(name, probes, 3000, &shot)) return false;
    return Keep(name, shot);
  }
  bool Keep(const std::string& name, const WindowShot& shot) {
    char file[64];
    snprintf(file, sizeof file, "%s%02d.ppm", m_sShotPrefix.c_str(), (int)m_Stops.size() + 1);
    shot.Save(std::string(GW_TOUR_DIR) + "/" + file);
    m_Stops.push_back({name, file});
    printf("[tour %3d s] %s\n", Seconds(), name.c_str());
    fflush(stdout);
    return true;
  }

  // Resizes the game's window as the player's desktop does (another X
  // client), at the screen's top left so that all of it can be captured,
  // and waits for the window to take the size.
  bool Resize(int w, int h) {
    XMoveResizeWindow(m_pDisplay, m_Window, 0, 0, unsigned(w), unsigned(h));
    XSync(m_pDisplay, False);
    const auto until = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < until) {
      XWindowAttributes a{};
      if (XGetWindowAttributes(m_pDisplay, m_Window, &a) && a.width == w && a.height == h) return true;
      XPlayer::Pause(50);
    }
    return Fail("the window did not take the size " + std::to_string(w) + "x" + std::to_string(h));
  }

  void Click(int x, int y) { m_Input.Click(m_Window, x, y); }

  void Key(KeySym sym, bool bControl = false) { m_Input.Key(m_Window, sym, bControl); }
  void Type(const std::string& text) { m_Input.Type(m_Window, text); }

  // One picture of the screens, each with its name under it.
  bool WriteContactSheet(const std::string& path) {
    std::vector<std::string> args = {"montage", "-font", "DejaVu-Sans", "-pointsize", "13", "-background", "#30261c",
                                     "-fill", "#f4e6c8"};
    for (const Stop& s : m_Stops) {
      args.push_back("-label");
      args.push_back(s.name);
      args.push_back(std::string(GW_TOUR_DIR) + "/" + s.file);
    }
    for (const char* a : {"-tile", "5x", "-geometry", "256x192+6+6", "-title", "Gablewood 2: the screen tour"})
      args.push_back(a);
    args.push_back(path);
    remove(path.c_str());
    pid_t pid = fork();
    if (pid < 0) return Fail("montage could not be started");
    if (pid == 0) {
      std::vector<char*> argv;
      for (std::string& a : args) argv.push_back(&a[0]);
      argv.push_back(nullptr);
      execvp("montage", argv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    struct stat st {};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || stat(path.c_str(), &st) != 0 || st.st_size == 0)
      return Fail("the contact sheet was not written (montage, from imagemagick, status " + std::to_string(status) +
                  ")");
    return true;
  }
  size_t NumStops() const { return m_Stops.size(); }
  // The arrows the tutorial showed when a lot was last clicked under one.
  const std::vector<std::array<int, 2>>& Arrows() const { return m_Arrows; }

  // Lines of all runs' logs that name something the game did not find.
  std::vector<std::string> MissingResourceLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Log());
    std::string line;
    while (std::getline(in, line))
      for (const char* mark : kMissingMarks)
        if (line.find(mark) != std::string::npos && std::find(lines.begin(), lines.end(), line) == lines.end())
          lines.push_back(line);
    return lines;
  }

 private:
  struct Stop {
    std::string name, file;
  };
  bool Fail(const std::string& why) {
    m_sFailure = why;
    return false;
  }
  // The screen the tour now sees, the one the next click leaves.
  void Reached(const Probes& probes) {
    m_Here = probes;
    // A wait that ran out left its picture; the screen came after all.
    remove((std::string(GW_TOUR_DIR) + "/unreached.ppm").c_str());
  }

  TempDir m_Config, m_Data;
  CScoreServerProcess m_Server;
  Display* m_pDisplay;
  XPlayer m_Input;
  XEvents m_Focus;
  pid_t m_pid = -1;
  Window m_Window = 0;
  size_t m_nLogStart = 0;
  std::vector<Stop> m_Stops;
  std::vector<std::array<int, 2>> m_Arrows;
  Probes m_Here;
  std::string m_sFailure;
  std::string m_sShotPrefix;
  Clock::time_point m_Start;
};

#define STEP(x) ASSERT_TRUE(x) << tour.Failure()

// A tour needs a display, and the game at a player's pace (the sanitized
// game is too slow for it: the tours run in the plain suite).
#if defined(__SANITIZE_ADDRESS__)
#define GW_TOUR_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GW_TOUR_SANITIZED 1
#endif
#endif
#ifdef GW_TOUR_SANITIZED
#define SKIP_WITHOUT_A_PLAYERS_PACE() \
  GTEST_SKIP() << "the tour runs in the plain suite: sanitized, the game is too slow for a player's pace"
#else
#define SKIP_WITHOUT_A_PLAYERS_PACE() \
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display"
#endif

// The tour's pictures on one contact sheet, and what the game looked for
// and did not find (the content pack's fault).
void FinishTour(Tour& tour, const std::string& sSheetName) {
  const std::string sheet = std::string(GW_TOUR_DIR) + "/" + sSheetName;
  STEP(tour.WriteContactSheet(sheet));
  printf("[tour %3d s] %zu screens; contact sheet %s\n", tour.Seconds(), tour.NumStops(), sheet.c_str());
  const std::vector<std::string> missing = tour.MissingResourceLines();
  for (const std::string& line : missing) printf("missing resource: %s\n", line.c_str());
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing-resource lines in the log";
}

TEST(ScreenTour, EveryScreenIsReachedByMouseAndKeysAndShowsItself) {
  SKIP_WITHOUT_A_PLAYERS_PACE();
  Tour tour;
  std::string why;
  ASSERT_TRUE(tour.Ready(why)) << why;

  // ---- The first run: a new player, level one and the boxes.
  STEP(tour.Start());
  // The loading screen: the valley with its green progress bar.
  {
    WindowShot shot;
    bool bSeen = false;
    const auto until = Clock::now() + std::chrono::seconds(30);
    // The loading is short (its pictures are decoded when first shown):
    // the game is held still for each look and runs a few milliseconds
    // between looks, and the full bar held as the loading screen ends
    // counts too, so the look goes on until the first screen is set.
    while (!bSeen && Clock::now() < until && tour.RunLog().find("CGameMgr::Init() - Exit") == std::string::npos) {
      shot = tour.HeldShot();
      if (NotDrawn(shot).empty() && Mismatch(shot, kLogo).size())
        for (int y = 0; y < shot.h && !bSeen; y += 2)
          for (int x = 0; x < shot.w && !bSeen; x += 2) bSeen = Dist(shot.At(x, y), {15, 220, 0}) < 30;
      if (!bSeen) XPlayer::Pause(5);
    }
    ASSERT_TRUE(bSeen) << "the tour could not reach the loading screen (drawn, with its green bar)";
    tour.Keep("Loading", shot);
  }
  tour.Focus();
  STEP(tour.Visit("Logo", kLogo, 30000, 800));
  STEP(tour.WaitForLog("The title town is up", 30000));
  // The title's logo drops in after its reveal.
  STEP(tour.Visit("Title", kTitleLogo, 10000));

  // A new profile: the list, New, the name typed, OK.
  STEP(tour.Open(510, 697, "Profile list", kProfileList, 5000, 0));
  STEP(tour.ClickUntil(397, 551, "the profile name box", kNameBox, 5000));
  tour.Type("Rosa");
  STEP(tour.Visit("Profile name typed", kNameBox, 2000));
  STEP(tour.ClickUntil(442, 476, "the title after the new profile", kTitleBare, 5000));

  // The globe of a new player, its first level's button, the intro sign.
  XPlayer::Pause(600);
  STEP(tour.Open(284, 708, "Globe", kGlobe, 8000, 1500));
  // The level's button comes with the city once the guide has greeted the
  // player.
  Probes levelOne = kGlobe;
  levelOne.push_back({82, 420, kButton, 45});
  STEP(tour.Reach("the first level's button on the globe", levelOne, 20000));
  STEP(tour.Open(82, 410, "Level 1: intro sign", kSign, 15000, 1200));

  // The tutorial: the mayor's prompts, the rent, the first construction
  // (a tab or a lot takes a click once the mayor has had his say).
  STEP(tour.Open(510, 548, "Tutorial prompt", kBubble, 10000, 800));
  STEP(tour.Open(85, 625, "Money menu", kMoneyMenu, 30000, 0));
  STEP(tour.ClickArrowedLotUntil("the construct menu of a lot", kConstructMenu, 60000));
  STEP(tour.Visit("Construct menu", kConstructMenu, 2000, 1500));
  STEP(tour.ClickUntil(514, 700, "the house menu of the construct menu", kHouseMenu, 20000));
  STEP(tour.Visit("Construct: houses", kHouseMenu, 2000, 1000));
  STEP(tour.ClickUntil(397, 700, "a construction under way", kConstructing, 20000));
  STEP(tour.Visit("Construction", kConstructing, 2000, 1500));
  // The skip button asks first; the player stays with the lesson.
  STEP(tour.Open(90, 58, "Skip tutorial box", kQuitConfirm, 5000, 0));
  STEP(tour.ClickUntil(579, 493, "the lesson after No", Probes{{300, 300, {117, 95, 75}, 30, true}}, 5000));
  // The second house on the other lot the arrows showed, once the mayor
  // lets the player build alone.
  ASSERT_GE(tour.Arrows().size(), 2u) << "the tutorial showed fewer than two lots";
  STEP(tour.ClickUntil(tour.Arrows()[1][0], tour.Arrows()[1][1] + 55, "the second lot's construct menu", kConstructMenu,
                       60000));
  STEP(tour.ClickUntil(514, 700, "the second lot's house menu", kHouseMenu, 10000));
  STEP(tour.ClickUntil(397, 700, "the second construction", kConstructing, 10000));
  // Both houses built: the pass sign.
  STEP(tour.Reach("level 1's pass sign", kPassSign, 60000));
  XPlayer::Pause(1500);
  STEP(tour.Keep("Level 1: pass sign", kPassSign));
  STEP(tour.Open(510, 548, "Level 2: intro sign", kSign, 15000, 0));

  // The in-game menu and its help pages.
  STEP(tour.ClickUntil(510, 548, "level 2's play", kPlayNoSign, 10000));
  STEP(tour.Open(877, 650, "Game menu", kGameMenu, 10000, 0));
  STEP(tour.Open(509, 453, "Help", kHelp, 5000, 0));
  STEP(tour.ClickUntil(509, 500, "play after the help", Probes{{230, 450, {255, 246, 220}, 20, true}}, 5000));

  // Ctrl+Q: the quit box; Yes saves the game and ends the program.
  XPlayer::Pause(500);
  tour.Key(XK_q, true);
  STEP(tour.Visit("Quit box (Ctrl+Q)", kQuitConfirm, 5000));
  tour.Click(439, 493);
  STEP(tour.WaitForEnd(10000));

  // ---- The second run: the saved game continued, the other player's
  // casual map, scores, globe and mail.
  STEP(tour.Start());
  STEP(tour.WaitForLog("The title town is up", 40000));
  STEP(tour.Reach("the title of the second run", kTitleLogo, 10000));
  STEP(tour.Open(284, 708, "Mode box (career)", kModeBox, 8000, 0));
  // Select Level over the saved game: the globe, where a level picked asks
  // before it replaces the saved game; No keeps it, and the globe's menu
  // leads back to the title.
  STEP(tour.ClickUntil(584, 411, "the globe from Select Level", kGlobe, 10000));
  XPlayer::Pause(2500);
  STEP(tour.Open(82, 410, "Replace saved game? (globe)", kGlobeBox, 10000, 300));
  STEP(tour.ClickUntil(579, 493, "the globe after No", kGlobeNoBox, 5000));
  // (The title is told by its buttons, before its logo has landed, so that
  // no repeated click lands on the title's Options.)
  STEP(tour.ClickUntil(412, 746, "the title from the globe", kTitle, 10000));
  STEP(tour.Reach("the title's logo after the globe", kTitleLogo, 15000));
  STEP(tour.ClickUntil(284, 708, "the career's mode box again", kModeBox, 8000));
  STEP(tour.Open(434, 411, "Saved game continued", kPlay, 15000, 1500));
  {
    const std::string log = tour.RunLog();
    const size_t at = log.find("CPlayState::Init() - Enter");
    ASSERT_NE(at, std::string::npos) << "no play after Continue";
    EXPECT_EQ(log.find("SetSub_Reset", at), std::string::npos) << "Continue started a new level, not the saved one";
  }
  // Save & Quit, to the title.
  STEP(tour.ClickUntil(877, 650, "the game menu of the continued game", kGameMenu, 10000));
  STEP(tour.Open(509, 324, "Quit box (Save & Quit)", kQuitChoice, 5000, 0));
  STEP(tour.ClickUntil(432, 439, "the title after Save & Quit", kTitleLogo, 15000));

  // Options over the title.
  STEP(tour.ClickUntil(437, 734, "the options box", kOptions, 5000));
  STEP(tour.Visit("Options", kOptions, 2000));
  // Cancel, until the box has gone (the title's marks show beside it).
  STEP(tour.ClickUntil(589, 572, "the title after the options", kTitleBare, 5000));

  // A window made larger by the desktop: the whole title, scaled once and
  // centred (1280 x 900 leaves bands at the sides), its buttons where the
  // scale puts them.
  STEP(tour.Resize(1280, 900));
  {
    const double k = 900.0 / 768;
    const int x0 = int((1280 - 1024 * k) / 2);
    Probes scaled;
    for (const Probe& p : kTitle) scaled.push_back({x0 + int(p.x * k), int(p.y * k), p.rgb, p.tol});
    scaled.push_back({x0 / 2, 450, {0, 0, 0}, 30});
    scaled.push_back({1280 - x0 / 2, 450, {0, 0, 0}, 30});
    WindowShot shot;
    const auto until = Clock::now() + std::chrono::seconds(10);
    bool bSeen = false;
    while (!bSeen && Clock::now() < until) {
      shot = tour.Shot();
      bSeen = shot.w == 1280 && shot.h == 900 && Mismatch(shot, scaled).empty();
      if (!bSeen) XPlayer::Pause(120);
    }
    ASSERT_TRUE(bSeen) << "the resized title: " << Mismatch(shot, scaled);
    tour.Keep("Title in a resized window", shot);
  }
  STEP(tour.Resize(1024, 768));
  STEP(tour.Reach("the title at its own size again", kTitle, 5000));

  // The other player (prepared with seven levels passed).
  STEP(tour.ClickUntil(510, 697, "the profile list of the second run", kProfileList, 5000));
  tour.Click(508, 342);
  XPlayer::Pause(500);
  // One click: the title under the list is the other player's at once.
  STEP(tour.Keep("Profile list: the other player", kProfileList));
  STEP(tour.ClickUntil(620, 551, "the title for the other player", kTitleBare, 5000));
  XPlayer::Pause(800);

  // Casual: the mode box, the high scores, the map select, a map.
  STEP(tour.Open(727, 708, "Mode box (casual)", kModeBox, 8000, 0));
  STEP(tour.Open(580, 411, "Scores", kScores, 15000, 1500));
  STEP(tour.ClickUntil(509, 745, "the title after the scores", kTitleLogo, 10000));
  STEP(tour.ClickUntil(727, 708, "the casual mode box again", kModeBox, 8000));
  STEP(tour.Open(430, 411, "Casual select", kCasualSelect, 10000, 1500));
  STEP(tour.Open(381, 290, "Casual map 1", kCasualMap, 15000, 2000));
  STEP(tour.ClickUntil(877, 650, "the casual game's menu", kGameMenu, 10000));
  STEP(tour.ClickUntil(509, 324, "the casual game's quit box", kQuitChoice, 5000));
  STEP(tour.ClickUntil(432, 439, "the title after the casual game", kTitleLogo, 15000));

  // The globe once more, in level select, and level 8 chosen on it.
  STEP(tour.ClickUntil(284, 708, "the career's mode box of the other player", kModeBoxOne, 8000));
  STEP(tour.Open(509, 411, "Globe (select level)", kGlobe, 10000, 2500));
  STEP(tour.Open(608, 410, "Level 8: intro sign", kSign, 15000, 800));
  STEP(tour.ClickUntil(510, 548, "level 8's play", kPlayNoSign, 10000));
  {
    // A letter arrives at one of the houses (its icon over the house, just
    // after a rent collection); the player clicks the house that shows a
    // new icon, which opens the letter when it is one (a repair or a sale
    // opens the bar's menu instead).
    const int xs[] = {110, 270, 430, 590, 750}, ys[] = {265, 415, 565};
    // The letter covers the middle of the town.
    auto letterArea = [](const WindowShot& a, const WindowShot& b) { return TourChanged(a, b, 100, 60, 924, 560); };
    XPlayer::Pause(1500);
    WindowShot base = tour.Shot();
    bool bLetter = false;
    WindowShot letter;
    const auto until = Clock::now() + std::chrono::seconds(100);
    while (!bLetter && Clock::now() < until) {
      XPlayer::Pause(500);
      const WindowShot now = tour.Shot();
      int hx = 0, hy = 0;
      for (int y : ys)
        for (int x : xs)
          if (!hx && TourChanged(base, now, x - 22, y - 22, x + 22, y + 22) >= 150) {
            hx = x;
            hy = y;
          }
      base = now;
      if (!hx) continue;
      // One house at a time: what the click opened is waited for before
      // the next click (which would land on a letter fading in).
      tour.Click(hx, hy);
      letter = now;
      auto opened = [&](const WindowShot& s) { return letterArea(now, s) > 60000; };
      auto quiet = [&](const WindowShot& a, const WindowShot& b) { return letterArea(a, b) < 20000; };
      bLetter = tour.WatchClick(until, letter, opened, quiet) == Tour::After::kDone;
      base = letter;
    }
    ASSERT_TRUE(bLetter) << "the tour could not reach a letter in the mail of level 8";
    // The letter once it has faded in (two looks alike).
    for (int i = 0; i < 12; i++) {
      XPlayer::Pause(250);
      const WindowShot next = tour.Shot();
      const bool bSettled = letterArea(letter, next) < 3000;
      letter = next;
      if (bSettled) break;
    }
    ASSERT_EQ(NotDrawn(letter), "") << "the letter";
    STEP(tour.Keep("Mail letter", letter));
    // Its OK takes the gift and closes it.
    STEP(tour.ClickUntil(509, 379, "play after the letter",
                         Probes{{700, 240, {255, 248, 229}, 20, true}, {300, 240, {255, 248, 229}, 20, true}}, 10000));
  }
  // Ctrl+Q: outside the town's own screens the game ends at once (saving
  // the level); over the town it asks first.
  STEP(tour.QuitWithCtrlQ("the quit box of the second run"));

  FinishTour(tour, "contact-sheet.png");
}

// The end of the campaign, played as a player who has come that far: level
// 35 chosen on the globe and passed (the level's pass words, a cheat word
// typed on the keyboard stands for the last goals), its gift and its
// rating, the globe's vote for the valley's pride, the globe after it, and
// the intro of the winning city's bonus level. The profile holds levels 1
// to 34 passed (by turns perfectly) and the first seven cities' gifts.
std::string EndOfCareerPreferences() {
  std::string status = "0";
  for (int n = 1; n <= 34; n++) status += n % 2 ? '3' : '2';
  status += "1" + std::string(10, '0');
  return "Display:FullScreen=0\nInternal:EnableLogging=1\nMisc:NumUsers=1\nMisc:DefaultUserGuid=TOUR-HANA\n"
         "User0:Name=Hana\nUser0:Guid=TOUR-HANA\nUser0:ScoreName=Hana\nUser0:AllLevelStatus=" +
         status + "\nUser0:AllCityGifts=0111111100\nUser0:AllCityRatings=00040304030403000000\n";
}

TEST(ScreenTour, TheEndOfTheCampaignIsReachedByMouseAndKeys) {
  SKIP_WITHOUT_A_PLAYERS_PACE();
  Tour tour;
  tour.SetShotPrefix("end-");
  std::string why;
  ASSERT_TRUE(tour.Ready(why, EndOfCareerPreferences())) << why;
  STEP(tour.Start());
  STEP(tour.WaitForLog("The title town is up", 40000));
  STEP(tour.Reach("the title", kTitleLogo, 10000));

  // The career's box, Select Level, the globe, level 35.
  STEP(tour.ClickUntil(284, 708, "the career's box", kModeBoxOne, 8000));
  STEP(tour.Open(509, 411, "Globe: every city open", kGlobe, 10000, 2500));
  STEP(tour.Open(985, 697, "Level 35: intro sign", kSign, 15000, 800));
  STEP(tour.ClickUntil(510, 548, "level 35's play", kPlayNoSign, 10000));
  XPlayer::Pause(1500);
  tour.Type("ZEPFINISH");
  STEP(tour.Reach("level 35's pass sign", kPassSign, 20000));
  XPlayer::Pause(2500);
  STEP(tour.Keep("Level 35: pass sign", kPassSign));

  // The last city's gift (its key on the sign), then its rating (the
  // stars under their blue ribbon). The signs come one after the other
  // through the same button: each is told by what it shows.
  const Probes kGiftSign = {{230, 200, {109, 88, 71}, 30},
                            {512, 548, kButton, 45},
                            {360, 95, {95, 183, 96}, 30, true},
                            {448, 418, {253, 239, 206}, 30}};
  const Probes kRateSign = {{230, 200, {109, 88, 71}, 30},
                            {512, 548, kButton, 45},
                            {448, 425, {76, 116, 185}, 30},
                            {576, 425, {76, 116, 185}, 30}};
  STEP(tour.Open(510, 548, "Level 35: the gift", kGiftSign, 15000, 1000));
  STEP(tour.Open(510, 548, "Level 35: the rating", kRateSign, 15000, 1000));
  tour.Click(590, 467);
  XPlayer::Pause(1000);

  // The globe's vote: the guide's words, then a Vote button on each island.
  const Probes kVote = {{20, 740, {63, 146, 203}, 50}, {30, 228, kButton, 50}, {785, 515, kButton, 50}};
  STEP(tour.ClickUntil(510, 548, "the globe's vote buttons", kVote, 120000));
  XPlayer::Pause(1500);
  STEP(tour.Keep("Globe: the vote", kVote));
  // Pine Ridge wins; the globe once the cheering is over.
  tour.Click(322, 516);
  XPlayer::Pause(16000);
  STEP(tour.Visit("Globe: after the vote", kGlobe, 5000));

  // The winner's bonus level, from its Bonus button.
  const Probes kBonus = {{20, 740, {63, 146, 203}, 50}, {272, 516, kButton, 70}, {785, 515, kButton, 50, true}};
  STEP(tour.Reach("the bonus button", kBonus, 30000));
  STEP(tour.Open(322, 516, "Bonus level 41: intro sign", kSign, 20000, 800));
  STEP(tour.QuitWithCtrlQ("the quit box of the bonus level"));

  FinishTour(tour, "contact-sheet-end.png");
}

}  // namespace

#undef STEP
#undef SKIP_WITHOUT_A_PLAYERS_PACE
#undef GW_TOUR_SANITIZED
