/*
 * Checks CZepGameWnd against a real SDL window on an X server. Injected SDL events are served by
 * the event loop during Sleep and must reach the CRecordingApp handlers as Windows-style calls,
 * which are listed in a CallLog. The fixture makes a centred 1024x768 window on a screen forced to
 * 1280x800, ignores the real pointer and focus, and pumps once so start-up messages are handled
 * before the log is cleared. Tests that call Run do so under a CWatchdog, which posts WM_CLOSE
 * after a timeout so a stuck loop fails instead of hanging. Other tests read drawn pixels back
 * from X, check key state seen before any window has focus, and check message box parenting.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <dlfcn.h>

#include <array>
#include <cstring>

#include "lib/framework/ZepEventLoop.h"
#include "platform/ddraw/DDraw.h"
#include "platform/host/HostGL.h"
#include "platform/MessageBox.h"
#include "platform/WinInput.h"
#include "platform/host/HostMessageBox.h"
#include "platform/WinTime.h"
#include "platform/host/HostEvents.h"
#include "platform/host/HostKeys.h"
#include "platform/host/HostMenuKeys.h"
#include "platform/host/HostWindow.h"
#include "tests/lib/framework/RecordingApp.h"
#include "tests/support/SdlInject.h"

namespace {

using gwtest::CallLog;
using gwtest::CRecordingApp;
// Red, green and blue channels, in that order.
typedef std::array<int, 3> Pixel;

// Posts WM_CLOSE from another thread if a test's loop has not ended in time,
// so a broken loop fails the test instead of hanging it.
class CWatchdog {
 public:
  explicit CWatchdog(HWND wnd, int ms = 5000) {
    // The predicate guards against spurious wakeups and against a destructor that finishes before
    // the wait begins. Only a real timeout sets m_bFired and posts WM_CLOSE.
    m_thread = std::thread([this, wnd, ms] {
      std::unique_lock<std::mutex> lock(m_lock);
      if (!m_cv.wait_for(lock, std::chrono::milliseconds(ms), [this] { return m_bDone; })) {
        m_bFired = true;
        PostMessage(wnd, WM_CLOSE, 0, 0);
      }
    });
  }
  ~CWatchdog() {
    {
      // m_bDone is set under the lock before notify, so the thread sees it whether it is already
      // waiting or not. The join keeps the thread from outliving the members it uses.
      std::lock_guard<std::mutex> lock(m_lock);
      m_bDone = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }
  bool Fired() const { return m_bFired; }

 private:
  std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_bDone = false;
  // Atomic because it is written on the watchdog thread and read by Fired on the test thread.
  std::atomic<bool> m_bFired{false};
  std::thread m_thread;
};

class GameWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearPostedMessages();
    HostKeys_ClearKeyState();
    HostWindow_SetScreenSizeOverride(1280, 800);
    // Only injected input: other test programs on the same X server move
    // the pointer and take the focus.
    ASSERT_TRUE(HostEvents_Init());
    gwtest::IgnoreRealPointerAndFocus(true);
    ASSERT_TRUE(m_app.Init(nullptr, "Test", "TESTAPP", "", ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_CENTERED, 1024, 768));
    m_pWindow = m_app.GetGameWnd()->GetNativeWindow();
    // The wait and pump let window-creation events be handled, so clearing the log afterwards
    // leaves each test only its own input.
    Sleep(20);
    Pump();
    m_log.lines.clear();
  }
  void TearDown() override {
    m_app.Term();
    gwtest::IgnoreRealPointerAndFocus(false);
    HostWindow_SetScreenSizeOverride(0, 0);
    ClearPostedMessages();
    HostKeys_ClearKeyState();
  }
  // Lets the loop take everything queued so far.
  void Pump() {
    // Each Sleep(0) lets the loop serve what is queued; this does it three times in a row.
    for (int i = 0; i < 3; i++) Sleep(0);
  }

  CallLog m_log;
  CRecordingApp m_app{&m_log};
  SDL_Window* m_pWindow = nullptr;
};

// What the input method sends while the user composes text.
bool InjectEditing(SDL_Window* window, const char* utf8, int cursor) {
  SDL_Event event;
  SDL_zero(event);
  event.type = SDL_TEXTEDITING;
  event.edit.windowID = SDL_GetWindowID(window);
  // snprintf cuts text that is too long to the event's fixed buffer and always terminates it.
  snprintf(event.edit.text, sizeof(event.edit.text), "%s", utf8);
  event.edit.start = cursor;
  // True when SDL accepted the event into its queue.
  return SDL_PushEvent(&event) == 1;
}

using Inject = std::function<void(SDL_Window*)>;
struct InputCase {
  const char* name;
  Inject inject;
  std::vector<std::string> expect;
};

TEST_F(GameWndTest, InputBecomesHandlerCalls) {
  // Each case starts from a cleared log and key state, then injects input, pumps, and compares the
  // calls. Ctrl-click and the middle button become right-button calls, and a double click logs
  // lbuttondblclick before lbuttondown. A click above the client area (y -3) produces nothing.
  // Each byte of typed text goes to OnChar, then the whole character goes to OnUniChar, and a
  // malformed byte becomes 65533.
  const InputCase cases[] = {
      {"click", [](SDL_Window* w) { gwtest::InjectClick(w, 100, 200); },
       {"lbuttondown 1 100 200", "lbuttonup 0 100 200"}},
      {"control-click is a right click",
       [](SDL_Window* w) {
         // Ctrl is held through the click, so both the press and the release come out as
         // right-button calls.
         gwtest::InjectKey(w, SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
         gwtest::InjectClick(w, 5, 6);
         gwtest::InjectKey(w, SDL_SCANCODE_LCTRL, false);
       },
       {"rbuttondown 10 5 6", "rbuttonup 8 5 6"}},
      {"middle button is right too", [](SDL_Window* w) { gwtest::InjectClick(w, 1, 2, SDL_BUTTON_MIDDLE); },
       {"rbuttondown 2 1 2", "rbuttonup 0 1 2"}},
      {"double click offers the double click first",
       [](SDL_Window* w) { gwtest::InjectMouseButton(w, 7, 8, SDL_BUTTON_LEFT, true, 2); },
       {"lbuttondblclick 1 7 8", "lbuttondown 1 7 8"}},
      {"title strip is not ours", [](SDL_Window* w) { gwtest::InjectClick(w, 50, -3); }, {}},
      {"shift drag",
       [](SDL_Window* w) {
         // The logged move carries the position 30,40, not the deltas 3,-2.
         gwtest::InjectKey(w, SDL_SCANCODE_RSHIFT, true, KMOD_RSHIFT);
         gwtest::InjectMouseMove(w, 30, 40, 3, -2);
         gwtest::InjectKey(w, SDL_SCANCODE_RSHIFT, false);
       },
       {"mousemove 4 30 40"}},
      {"key press: key down with the Mac code, then the typed text",
       [](SDL_Window* w) {
         // The key release is logged after the char and unichar calls from the text.
         gwtest::InjectKey(w, SDL_SCANCODE_A, true);
         gwtest::InjectText(w, "a");
         gwtest::InjectKey(w, SDL_SCANCODE_A, false);
       },
       {"keydown 97 0", "char 97", "unichar 97", "keyup 97 0"}},
      {"text reaches OnChar byte by byte, then OnUniChar as code points",
       [](SDL_Window* w) { gwtest::InjectText(w, "\xC3\xA9\xF0\x9F\x98\x80z"); },
       {"char 195", "char 169", "unichar 233", "char 240", "char 159", "char 152", "char 128", "unichar 128512",
        "char 122", "unichar 122"}},
      {"a malformed byte is one replacement character",
       [](SDL_Window* w) { gwtest::InjectText(w, "\xE3\x81q\x80"); },
       {"char 227", "unichar 65533", "char 129", "unichar 65533", "char 113", "unichar 113", "char 128",
        "unichar 65533"}},
      {"composition: start once, each change, then the committed text",
       [](SDL_Window* w) {
         // The start is logged only once. Each edit logs a compose whose first number equals the
         // unichar of its text: 107, then 12363. The end with an empty string comes before the
         // committed bytes reach OnChar.
         InjectEditing(w, "k", 1);
         InjectEditing(w, "\xE3\x81\x8B", 1);
         gwtest::InjectText(w, "\xE3\x81\x8B");
       },
       {"ime start own window", "ime compose 107 0x88 \"k\" 1", "ime compose 12363 0x88 \"\xE3\x81\x8B\" 1",
        "ime end \"\"", "char 227", "char 129", "char 139", "unichar 12363"}},
      {"composition emptied ends it once",
       [](SDL_Window* w) {
         // The second empty edit logs nothing, because the composition already ended.
         InjectEditing(w, "n", 1);
         InjectEditing(w, "", 0);
         InjectEditing(w, "", 0);
       },
       {"ime start own window", "ime compose 110 0x88 \"n\" 1", "ime end \"\""}},
      {"return types its control character",
       [](SDL_Window* w) { gwtest::InjectKey(w, SDL_SCANCODE_RETURN, true); }, {"keydown 13 36", "char 13"}},
      {"held keys do not repeat",
       [](SDL_Window* w) {
         // The repeat flag is set: neither the repeated key nor its text produces any call.
         gwtest::InjectKey(w, SDL_SCANCODE_B, true, KMOD_NONE, true);
         gwtest::InjectText(w, "b");
       },
       {}},
      {"modifier keys alone are not key presses",
       [](SDL_Window* w) { gwtest::InjectKey(w, SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT); }, {}},
      {"menu keys become commands",
       [](SDL_Window* w) {
         // Ctrl+Q, Alt+Return and F1 each become a command delivered to the app, the window and
         // the manager, in that order.
         gwtest::InjectKey(w, SDL_SCANCODE_Q, true, KMOD_LCTRL);
         gwtest::InjectKey(w, SDL_SCANCODE_RETURN, true, KMOD_LALT);
         gwtest::InjectKey(w, SDL_SCANCODE_F1, true);
       },
       {"app command 0 40002 0", "wnd command 0 40002 0", "mgr command 0 40002 0",
        "app command 0 40009 0", "wnd command 0 40009 0", "mgr command 0 40009 0",
        "app command 0 42060 0", "wnd command 0 42060 0", "mgr command 0 42060 0"}},
      {"zoom", [](SDL_Window* w) { gwtest::InjectWindowEvent(w, SDL_WINDOWEVENT_MAXIMIZED); },
       {"message 274 0xF030"}},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    m_log.lines.clear();
    // Clearing the key state stops a modifier left down in one case from changing the next.
    HostKeys_ClearKeyState();
    c.inject(m_pWindow);
    Pump();
    EXPECT_EQ(m_log.lines, c.expect);
  }
}

TEST_F(GameWndTest, KeyMapAndMouseDeltasFollowInput) {
  int dx = 0, dy = 0;
  // This first read clears any deltas gathered during SetUp.
  CZepGameWnd::GetLastMouseDeltas(dx, dy);
  gwtest::InjectKey(m_pWindow, SDL_SCANCODE_LSHIFT, true, KMOD_LSHIFT);
  gwtest::InjectMouseMove(m_pWindow, 10, 10, 3, 4);
  gwtest::InjectMouseMove(m_pWindow, 12, 9, 2, -1);
  Pump();
  EXPECT_TRUE(macIsKeyDown(56));
  // The deltas add up since the last read: 3+2 = 5 and 4+(-1) = 3. Reading again gives 0,0.
  CZepGameWnd::GetLastMouseDeltas(dx, dy);
  EXPECT_EQ(dx, 5);
  EXPECT_EQ(dy, 3);
  CZepGameWnd::GetLastMouseDeltas(dx, dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
  gwtest::InjectKey(m_pWindow, SDL_SCANCODE_LSHIFT, false);
  Pump();
  EXPECT_FALSE(macIsKeyDown(56));
}

TEST_F(GameWndTest, BackgroundApplicationGetsNoInput) {
  // Once focus is lost, the app goes inactive and clicks, keys and text are dropped, but posted
  // commands still reach the manager.
  gwtest::InjectWindowEvent(m_pWindow, SDL_WINDOWEVENT_FOCUS_LOST);
  Pump();
  EXPECT_FALSE(m_app.IsActive());
  gwtest::InjectClick(m_pWindow, 10, 10);
  gwtest::InjectKey(m_pWindow, SDL_SCANCODE_A, true);
  gwtest::InjectText(m_pWindow, "a");
  Pump();
  EXPECT_TRUE(m_log.lines.empty());
  // Commands still flow while in the background.
  m_app.GetGameWnd()->PostCommand(40100, 0);
  Pump();
  EXPECT_TRUE(m_log.Has("mgr command 0 40100 0"));
  gwtest::InjectWindowEvent(m_pWindow, SDL_WINDOWEVENT_FOCUS_GAINED);
  Pump();
  EXPECT_TRUE(m_app.IsActive());
}

TEST_F(GameWndTest, CompositionEndsWhenTheFocusGoes) {
  // Losing focus ends the open composition, and the window logs "ime end" itself. After focus
  // returns, a new edit starts a fresh composition that is still open at the end.
  InjectEditing(m_pWindow, "a", 1);
  gwtest::InjectWindowEvent(m_pWindow, SDL_WINDOWEVENT_FOCUS_LOST);
  // The input method's own end arrives in the background and is dropped.
  InjectEditing(m_pWindow, "", 0);
  gwtest::InjectWindowEvent(m_pWindow, SDL_WINDOWEVENT_FOCUS_GAINED);
  InjectEditing(m_pWindow, "b", 1);
  Pump();
  EXPECT_EQ(m_log.lines, std::vector<std::string>({"ime start own window", "ime compose 97 0x88 \"a\" 1",
                                                   "ime end \"\"", "ime start own window",
                                                   "ime compose 98 0x88 \"b\" 1"}));
  EXPECT_TRUE(m_app.GetGameWnd()->IsImeComposing());
}

TEST_F(GameWndTest, FlushedPressesAreDropped) {
  gwtest::InjectClick(m_pWindow, 10, 10);
  gwtest::InjectKey(m_pWindow, SDL_SCANCODE_A, true);
  gwtest::InjectText(m_pWindow, "a");
  // Removing the queued key-down and button-down drops the press and its text, leaving only the
  // button release.
  m_app.GetGameWnd()->RemoveMessage(WM_KEYDOWN, 0);
  m_app.GetGameWnd()->RemoveMessage(WM_LBUTTONDOWN, 0);
  Pump();
  EXPECT_EQ(m_log.lines, std::vector<std::string>({"lbuttonup 0 10 10"}));
}

TEST_F(GameWndTest, PostedCommandRunsOnlyFromTheLoopInOrder) {
  CZepGameWnd* wnd = m_app.GetGameWnd();
  // MAKELONG puts 3 in the high word, so the handlers log 3 and 40009, with 7 as the last
  // argument. Nothing runs until the loop is pumped.
  wnd->PostCommand(MAKELONG(40009, 3), 7);
  EXPECT_TRUE(m_log.lines.empty());
  Pump();
  EXPECT_EQ(m_log.lines, std::vector<std::string>({"app command 3 40009 7", "wnd command 3 40009 7",
                                                   "mgr command 3 40009 7"}));

  // The first receiver that takes it ends the chain.
  m_app.m_takers.wnd = 40010;
  m_log.lines.clear();
  wnd->PostCommand(40010, 0);
  Pump();
  EXPECT_EQ(m_log.lines, std::vector<std::string>({"app command 0 40010 0", "wnd command 0 40010 0"}));

  // A sent command runs at once; nobody taking it gives the not-handled code.
  m_log.lines.clear();
  // A sent command runs at once through all three receivers and, if none takes it, returns
  // SENDMESSAGE_NOT_HANDLED. A taken command returns 0. A sent WM_CLOSE does not start closing.
  EXPECT_EQ(wnd->SendCommand(40011, 0), SENDMESSAGE_NOT_HANDLED);
  EXPECT_EQ(m_log.lines.size(), 3u);
  EXPECT_EQ(wnd->SendCommand(40010, 0), 0);
  EXPECT_EQ(SendMessage(wnd, WM_CLOSE, 0, 0), SENDMESSAGE_NOT_HANDLED);
  EXPECT_FALSE(wnd->IsClosing());
}

TEST_F(GameWndTest, RealWindowSessionEndsByPostedCommand) {
  // The application closes the window when it receives command 40002.
  m_app.m_onCommand = [this](UINT id) {
    if (id != 40002) return false;
    PostMessage(m_app.GetGameWnd(), WM_CLOSE, 0, 0);
    return true;
  };
  gwtest::InjectClick(m_pWindow, 320, 240);
  gwtest::InjectKey(m_pWindow, SDL_SCANCODE_LCTRL, true, KMOD_LCTRL);
  gwtest::InjectClick(m_pWindow, 10, 20);
  gwtest::InjectKey(m_pWindow, SDL_SCANCODE_LCTRL, false);
  gwtest::InjectKey(m_pWindow, SDL_SCANCODE_X, true);
  gwtest::InjectText(m_pWindow, "x");
  m_app.GetGameWnd()->PostCommand(40002, 0);

  CWatchdog watchdog(m_app.GetGameWnd());
  EXPECT_EQ(m_app.Run(), 1);
  EXPECT_FALSE(watchdog.Fired());

  const std::vector<std::string> expect = {
      "lbuttondown 1 320 240", "lbuttonup 0 320 240", "rbuttondown 10 10 20", "rbuttonup 8 10 20",
      "keydown 120 7", "char 120", "unichar 120", "app command 0 40002 0", "wnd close", "app destroy", "mgr destroyed"};
  EXPECT_EQ(m_log.lines, expect);
  EXPECT_TRUE(m_app.GetGameWnd()->IsClosing());
  EXPECT_EQ(m_app.GetGameMgr(), nullptr);
}

TEST_F(GameWndTest, CloseHappensOnceAndTicksRun) {
  int ticks = 0;
  // Both a posted WM_CLOSE and an SDL close event arrive on the third tick. The close is handled
  // once, no fourth tick runs, and the frame timer is removed when Run returns.
  m_app.Mgr()->m_onUpdate = [&] {
    if (++ticks == 3) {
      // A posted close followed by a click on the close box.
      PostMessage(m_app.GetGameWnd(), WM_CLOSE, 0, 0);
      gwtest::InjectWindowEvent(m_pWindow, SDL_WINDOWEVENT_CLOSE);
    }
  };
  CWatchdog watchdog(m_app.GetGameWnd());
  EXPECT_EQ(m_app.Run(), 1);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(m_log.Count("app destroy"), 1);
  EXPECT_EQ(m_log.Count("wnd close"), 1);
  EXPECT_FALSE(CZepEventLoop::IsTimerInstalled());
}

TEST_F(GameWndTest, FrameTickFiresAtOnceThenEvery25ms) {
  std::vector<DWORD> times;
  DWORD start = 0;
  // Ticks are timed from just before Run: the first must come within 20 ms, and the ninth aborts
  // the loop.
  m_app.Mgr()->m_onUpdate = [&] {
    times.push_back(timeGetTime() - start);
    if (times.size() == 9) m_app.Abort(0, 0);
  };
  CWatchdog watchdog(m_app.GetGameWnd());
  start = timeGetTime();
  EXPECT_EQ(m_app.Run(), 1);
  ASSERT_EQ(times.size(), 9u);
  EXPECT_LT(times[0], 20u);
  // Eight intervals of 25 ms, give or take a loaded machine.
  EXPECT_GE(times[8] - times[0], 190u);
  EXPECT_LE(times[8] - times[0], 600u);
}

TEST_F(GameWndTest, SleepNeverReentersTickOrCommand) {
  int depth = 0, maxDepth = 0, ticks = 0;
  bool commandDuringTick = false, clickDuringTick = false;
  bool inCommand = false, nestedCommand = false;
  // Inside a tick, Sleep serves the injected click, but it neither runs a posted command nor
  // starts another tick. Inside a command, Sleep does not run the next posted command (40101).
  // 40101 runs after 40100 returns and closes the window.
  m_app.Mgr()->m_onUpdate = [&] {
    ++ticks;
    maxDepth = std::max(maxDepth, ++depth);
    if (ticks == 1) {
      m_app.GetGameWnd()->PostCommand(40100, 0);
      gwtest::InjectClick(m_pWindow, 1, 1);
      Sleep(60);  // long enough for two more ticks to fall due
      clickDuringTick = m_log.Has("lbuttondown 1 1 1");
      commandDuringTick = m_log.Has("mgr command 0 40100 0");
    }
    --depth;
  };
  m_app.Mgr()->m_onCommand = [&](UINT id) {
    if (id == 40100) {
      nestedCommand = nestedCommand || inCommand;
      inCommand = true;
      m_app.GetGameWnd()->PostCommand(40101, 0);
      Sleep(30);
      nestedCommand = nestedCommand || m_log.Has("mgr command 0 40101 0");
      inCommand = false;
    }
    if (id == 40101) PostMessage(m_app.GetGameWnd(), WM_CLOSE, 0, 0);
  };
  CWatchdog watchdog(m_app.GetGameWnd());
  EXPECT_EQ(m_app.Run(), 1);
  EXPECT_FALSE(watchdog.Fired());
  EXPECT_EQ(maxDepth, 1);
  EXPECT_TRUE(clickDuringTick);
  EXPECT_FALSE(commandDuringTick);
  EXPECT_FALSE(nestedCommand);
  EXPECT_TRUE(m_log.Has("mgr command 0 40101 0"));
}

TEST(GameWndInit, RefusesBadArgumentsAndASecondWindow) {
  CallLog log;
  CRecordingApp app(&log);
  CREATESTRUCT cs = {};
  cs.cx = 64;
  cs.cy = 48;
  cs.lpszName = "one";
  CZepGameWnd first, second;
  EXPECT_EQ(first.Init(nullptr, &app, 0), 0);
  EXPECT_EQ(first.Init(&cs, nullptr, 0), 0);
  EXPECT_EQ(CZepGameWnd::GetGameWnd(), nullptr);
  ASSERT_EQ(first.Init(&cs, &app, 0), 1);
  EXPECT_EQ(second.Init(&cs, &app, 0), 0);
  EXPECT_FALSE(second.IsValid());
  // Constructing or clearing another window leaves the registration alone.
  { CZepGameWnd third; }
  EXPECT_EQ(CZepGameWnd::GetGameWnd(), &first);
  first.Term();
  EXPECT_EQ(CZepGameWnd::GetGameWnd(), nullptr);
  EXPECT_FALSE(first.IsValid());
}

// The game window is the display device's window from its creation to its
// Term: a primary surface draws into it, and in letterboxed full screen the
// handlers get picture positions.
class GameWndDisplayTest : public GameWndTest {
 protected:
  // What the X server shows at a window position (top left origin).
  Pixel Shown(int x, int y) {
    // The {1,2,3} fallback is returned when the window is not on X11 or the read fails.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    Pixel p = {1, 2, 3};
    if (!SDL_GetWindowWMInfo(m_pWindow, &info) || info.subsystem != SDL_SYSWM_X11) return p;
    // XSync makes the server finish pending drawing before the pixel is read.
    XSync(info.info.x11.display, False);
    XImage* img = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!img) return p;
    unsigned long v = XGetPixel(img, 0, 0);
    // The pixel is split into 8-bit fields at bits 16, 8 and 0.
    p = {int((v >> 16) & 0xFF), int((v >> 8) & 0xFF), int(v & 0xFF)};
    XDestroyImage(img);
    return p;
  }
};

TEST_F(GameWndDisplayTest, PrimarySurfaceDrawsIntoTheGameWindow) {
  // The display device must already use the game window.
  ASSERT_EQ(m_pWindow, HostGL_GetWindow());
  DIRECTDRAW2 dd;
  DDSURFACEDESC desc;
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  DIRECTDRAWSURFACE3* primary = nullptr;
  // With no size in the description, the primary surface takes the window's 1024x768.
  ASSERT_EQ(DD_OK, dd.CreateSurface(&desc, &primary, nullptr));
  EXPECT_EQ(1024, primary->GetWidth());
  EXPECT_EQ(768, primary->GetHeight());
  // A page as the engine makes it: a render target the size of the window.
  desc.ddsCaps.dwCaps = DDSCAPS_RENDERTARGET | DDSCAPS_VISIBLE;
  DIRECTDRAWSURFACE3* page = nullptr;
  ASSERT_EQ(DD_OK, dd.CreateSurface(&desc, &page, nullptr));
  EXPECT_TRUE(page->HasRenderFrame());
  DDBLTFX fx;
  std::memset(&fx, 0, sizeof(fx));
  fx.dwSize = sizeof(fx);
  fx.dwFillColor = 0xFF336699;
  page->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
  primary->Blt(nullptr, page, nullptr, 0, nullptr);
  // Filling the page with 0xFF336699 and blitting it to the primary shows red 0x99, green 0x66 and
  // blue 0x33 at the window centre.
  EXPECT_EQ((Pixel{0x99, 0x66, 0x33}), Shown(500, 400));
  // The GL attributes were applied to the window: 8 bits a channel and a
  // double buffer.
  int nRed = 0, nDouble = 0;
  SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &nRed);
  SDL_GL_GetAttribute(SDL_GL_DOUBLEBUFFER, &nDouble);
  EXPECT_EQ(8, nRed);
  EXPECT_EQ(1, nDouble);
  page->Release();
  primary->Release();

  // Term leaves the device without a window.
  m_app.Term();
  // After Term there is no window and no GL context, so making a primary surface fails with
  // DDERR_GENERIC.
  EXPECT_EQ(nullptr, HostGL_GetWindow());
  EXPECT_FALSE(HostGL_HasContext());
  std::memset(&desc, 0, sizeof(desc));
  desc.dwSize = sizeof(desc);
  desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
  EXPECT_EQ(DDERR_GENERIC, dd.CreateSurface(&desc, &primary, nullptr));
}

TEST_F(GameWndDisplayTest, FullScreenInputArrivesInPictureCoordinates) {
  ASSERT_TRUE(HostGL_SetFullScreen(true));
  int dw = 0, dh = 0, vx = 0, vy = 0, vw = 0, vh = 0;
  HostGL_GetDrawableSize(&dw, &dh);
  HostGL_GetViewport(&vx, &vy, &vw, &vh);
  ASSERT_GT(dw, 1024);  // the desktop of the test display is larger
  // The viewport's vy counts from the bottom, so dh - vy - vh gives its top row in window
  // coordinates. Example: a 1920x1080 drawable with a 1440x1080 viewport at 240,0 gives top = 1080
  // - 0 - 1080 = 0.
  const int top = dh - vy - vh;
  Pump();
  m_log.lines.clear();
  gwtest::InjectClick(m_pWindow, dw / 2, dh / 2);
  gwtest::InjectMouseMove(m_pWindow, vx + vw - 1, top + vh - 1, 1, 1);
  gwtest::InjectClick(m_pWindow, vx, top);
  Pump();
  // The window centre maps to 512,384, the viewport's last pixel to 1023,767, and its top-left
  // corner to 0,0.
  EXPECT_EQ((std::vector<std::string>{"lbuttondown 1 512 384", "lbuttonup 0 512 384", "mousemove 0 1023 767",
                                      "lbuttondown 1 0 0", "lbuttonup 0 0 0"}),
            m_log.lines);

  // The cursor position reads in picture coordinates too.
  ASSERT_TRUE(SetCursorPos(300, 200));
  SDL_PumpEvents();
  POINT pt = {0, 0};
  ASSERT_TRUE(GetCursorPos(&pt));
  EXPECT_EQ(300, pt.x);
  EXPECT_EQ(200, pt.y);
  ASSERT_TRUE(HostGL_SetFullScreen(false));
}

// Presses or releases a key on the X server itself, through the XTest
// extension (loaded at run time); false when it is not there.
bool FakeSystemKey(KeySym sym, bool bDown) {
  // Opens its own display connection and flushes with XSync, so the server has the key state
  // before the caller checks it. The display and the library are closed on every path.
  void* pLib = dlopen("libXtst.so.6", RTLD_LAZY);
  if (!pLib) return false;
  typedef int (*FakeKeyFn)(Display*, unsigned, Bool, unsigned long);
  FakeKeyFn fake = reinterpret_cast<FakeKeyFn>(dlsym(pLib, "XTestFakeKeyEvent"));
  Display* pDisplay = XOpenDisplay(nullptr);
  bool bOk = fake && pDisplay;
  if (bOk) {
    fake(pDisplay, XKeysymToKeycode(pDisplay, sym), bDown ? True : False, 0);
    XSync(pDisplay, False);
  }
  if (pDisplay) XCloseDisplay(pDisplay);
  dlclose(pLib);
  return bOk;
}

SDL_Window* g_pBoxParent = nullptr;
// Stands in for the dialog: it records the parent, picks button 0 and returns 0, and the test
// expects MessageBox to return IDOK.
int RecordParent(const SDL_MessageBoxData* pData, int* pnButton) {
  g_pBoxParent = pData->window;
  *pnButton = 0;
  return 0;
}

// Shift held at start, before any window of ours exists, is seen: it opens
// the start-up options dialog.
TEST(StartupKeys, ShiftHeldBeforeAnyWindowIsSeen) {
  // No window of ours has keyboard focus, so the Shift state checked below must come from the X
  // server itself.
  ASSERT_EQ(nullptr, SDL_GetKeyboardFocus());
  HostKeys_ClearKeyState();
  EXPECT_FALSE(macIsKeyDown(56));
  ASSERT_TRUE(FakeSystemKey(XK_Shift_L, true)) << "the X server has no XTest extension";
  EXPECT_TRUE(macIsKeyDown(56));
  EXPECT_TRUE(HostKeys_Modifiers() & MACMOD_SHIFT);
  EXPECT_FALSE(macIsKeyDown(59));
  ASSERT_TRUE(FakeSystemKey(XK_Shift_L, false));
  EXPECT_FALSE(macIsKeyDown(56));
}

// Message boxes open over the game window.
TEST_F(GameWndTest, MessageBoxesHaveTheGameWindowAsParent) {
  // The variable is unset so MessageBox calls the show function. It is set back to "1" before the
  // assertion, so a failure cannot leave it unset.
  unsetenv("GABLEWOOD2_NO_DIALOGS");
  HostMessageBox_SetShowFunc(RecordParent);
  g_pBoxParent = nullptr;
  EXPECT_EQ(IDOK, MessageBox(nullptr, "text", "caption", MB_OK));
  HostMessageBox_SetShowFunc(nullptr);
  setenv("GABLEWOOD2_NO_DIALOGS", "1", 1);
  EXPECT_EQ(m_pWindow, g_pBoxParent);
}

}  // namespace
