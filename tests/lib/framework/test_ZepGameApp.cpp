/*
 * Checks CZepGameApp start-up and shutdown through CRecordingApp, whose window and manager
 * factories and handlers append to a CallLog. Each test builds an init record with Record, calls
 * Init, and then checks the order of logged calls, the window geometry read back from SDL, or the
 * state left after Abort and Term. The fixture forces a 1280x800 screen and empties the
 * posted-message queue before and after each test. This keeps full-screen sizes and posted-message
 * counts predictable.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lib/framework/ZepEventLoop.h"
#include "platform/WinTime.h"
#include "platform/host/HostWindow.h"
#include "tests/lib/framework/RecordingApp.h"

namespace {

using gwtest::CallLog;
using gwtest::CRecordingApp;

class GameAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearPostedMessages();
    HostWindow_SetScreenSizeOverride(1280, 800);
  }
  void TearDown() override {
    HostWindow_SetScreenSizeOverride(0, 0);
    ClearPostedMessages();
  }
  // Zeroes the whole record so the title, class name and manager path start empty. dwSize is set
  // to ZEPGAMEAPP_INIT_SIZE, the only size Init accepts.
  static ZepGameAppInit_struct Record(DWORD flags) {
    ZepGameAppInit_struct init;
    memset(&init, 0, sizeof(init));
    init.dwSize = ZEPGAMEAPP_INIT_SIZE;
    init.dwFlags = flags;
    strcpy(init.szAppName, "GABLEWOOD2");
    init.nWidth = 1024;
    init.nHeight = 768;
    return init;
  }
  CallLog m_log;
};

TEST_F(GameAppTest, RecordSizeMustBe788) {
  // The continue skips sizeof(ZepGameAppInit_struct) when it equals the required size, so only
  // wrong sizes are tried. Each one must return 0 and create no window.
  for (DWORD size : {0u, 787u, 789u, static_cast<unsigned>(sizeof(ZepGameAppInit_struct))}) {
    if (size == ZEPGAMEAPP_INIT_SIZE) continue;
    SCOPED_TRACE(size);
    CRecordingApp app(&m_log);
    ZepGameAppInit_struct init = Record(ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN);
    init.dwSize = size;
    EXPECT_EQ(app.Init(&init, nullptr, nullptr), 0);
    EXPECT_EQ(app.GetGameWnd(), nullptr);
  }
  CRecordingApp app(&m_log);
  // A null record is refused before either factory is asked, so the log stays empty.
  EXPECT_EQ(app.Init(nullptr, nullptr, nullptr), 0);
  EXPECT_TRUE(m_log.lines.empty());  // no factory was asked for anything
}

// An empty title takes the app name, and an empty class name becomes the app name with "Class"
// appended.
TEST_F(GameAppTest, EmptyTitleAndClassComeFromTheName) {
  CRecordingApp app(&m_log);
  ZepGameAppInit_struct init = Record(ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN);
  // The manager path must reach the manager's Init unchanged, as shown by "mgr init somewhere".
  strcpy(init.szGameMgrPath, "somewhere");
  ASSERT_EQ(app.Init(&init, nullptr, nullptr), 1);
  EXPECT_STREQ(app.GetInitData().szWndTitle, "GABLEWOOD2");
  EXPECT_STREQ(app.GetInitData().szWndClassName, "GABLEWOOD2Class");
  EXPECT_STREQ(app.GetCreateStruct().lpszName, "GABLEWOOD2");
  EXPECT_STREQ(SDL_GetWindowTitle(app.GetGameWnd()->GetNativeWindow()), "GABLEWOOD2");
  // Window before manager, and the manager gets the window and the path.
  EXPECT_EQ(m_log.lines, std::vector<std::string>({"create wnd", "create mgr", "mgr init somewhere"}));
  EXPECT_EQ(app.GetGameMgr()->GetGameWnd(), app.GetGameWnd());
  EXPECT_EQ(app.GetGameMgr()->GetGameApp(), &app);
}

// Fields filled with no terminator are cut to 127 and 255 characters. The derived class name keeps
// 120 name characters plus "Class", 125 in all.
TEST_F(GameAppTest, UnterminatedFieldsAreCutNotOverrun) {
  CRecordingApp app(&m_log);
  ZepGameAppInit_struct init = Record(ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN);
  memset(init.szAppName, 'N', sizeof(init.szAppName));
  memset(init.szWndTitle, 'T', sizeof(init.szWndTitle));
  ASSERT_EQ(app.Init(&init, nullptr, nullptr), 1);
  EXPECT_EQ(strlen(app.GetInitData().szAppName), 127u);
  EXPECT_EQ(strlen(app.GetInitData().szWndTitle), 255u);
  const char* cls = app.GetInitData().szWndClassName;
  EXPECT_EQ(strlen(cls), 125u);
  EXPECT_STREQ(cls + 120, "Class");
}

TEST_F(GameAppTest, WindowPlacement) {
  struct Case {
    DWORD flags;
    int x, y, cx, cy;
  };
  // Centred: (1280-1024)/2 = 128 and (800-768)/2 = 16. Windowed only: CW_USEDEFAULT, which SDL
  // places at 0,0. Flags 0: the origin and the full 1280x800 screen.
  const Case cases[] = {
      {ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_CENTERED, 128, 16, 1024, 768},
      {ZEPGAMEAPP_WINDOWED, CW_USEDEFAULT, CW_USEDEFAULT, 1024, 768},
      {0, 0, 0, 1280, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    CRecordingApp app(&m_log);
    ZepGameAppInit_struct init = Record(c.flags | ZEPGAMEAPP_HIDDEN);
    ASSERT_EQ(app.Init(&init, nullptr, nullptr), 1);
    const CREATESTRUCT& cs = app.GetCreateStruct();
    EXPECT_EQ(cs.x, c.x);
    EXPECT_EQ(cs.y, c.y);
    EXPECT_EQ(cs.cx, c.cx);
    EXPECT_EQ(cs.cy, c.cy);
    EXPECT_STREQ(cs.lpszClass, "GABLEWOOD2Class");
    // The default position lands at the origin.
    int x = -1, y = -1, w = 0, h = 0;
    SDL_Window* native = app.GetGameWnd()->GetNativeWindow();
    SDL_GetWindowPosition(native, &x, &y);
    SDL_GetWindowSize(native, &w, &h);
    EXPECT_EQ(x, c.x == CW_USEDEFAULT ? 0 : c.x);
    EXPECT_EQ(y, c.y == CW_USEDEFAULT ? 0 : c.y);
    EXPECT_EQ(w, c.cx);
    EXPECT_EQ(h, c.cy);
    // Every placement makes an OpenGL window.
    EXPECT_NE(SDL_GetWindowFlags(native) & SDL_WINDOW_OPENGL, 0u);
  }
  // A windowed record asking for the default size at the default position:
  // the 16-bit bounds wrap to nothing (no overflow on the way) and the window
  // is still made, at its smallest.
  CRecordingApp app(&m_log);
  ZepGameAppInit_struct init = Record(ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN);
  // With CW_USEDEFAULT as the size, the window is still created and SDL reports it as 1x1.
  init.nWidth = CW_USEDEFAULT;
  init.nHeight = CW_USEDEFAULT;
  ASSERT_EQ(app.Init(&init, nullptr, nullptr), 1);
  int w = 0, h = 0;
  SDL_GetWindowSize(app.GetGameWnd()->GetNativeWindow(), &w, &h);
  EXPECT_EQ(w, 1);
  EXPECT_EQ(h, 1);
}

// ZEPGAMEAPP_HIDDEN gives a hidden, inactive window whose ticks go only to OnInactiveUpdate.
// SetUpdating(false) stops all ticks even after SetActive(true).
TEST_F(GameAppTest, HiddenWindowRunsInactiveTicks) {
  CRecordingApp app(&m_log);
  ZepGameAppInit_struct init = Record(ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN);
  ASSERT_EQ(app.Init(&init, nullptr, nullptr), 1);
  EXPECT_NE(SDL_GetWindowFlags(app.GetGameWnd()->GetNativeWindow()) & SDL_WINDOW_HIDDEN, 0u);
  EXPECT_FALSE(app.IsActive());
  app.Mgr()->m_onUpdate = [] { ADD_FAILURE() << "active update while inactive"; };
  // Inactive ticks go to OnInactiveUpdate only.
  app.OnUpdate();
  app.OnUpdate();
  EXPECT_EQ(app.Mgr()->m_nInactiveUpdates, 2);
  // No ticks at all once updating is off.
  app.SetUpdating(false);
  app.SetActive(true);
  app.OnUpdate();
  EXPECT_EQ(app.Mgr()->m_nInactiveUpdates, 2);
  EXPECT_EQ(app.Mgr()->m_nUpdates, 0);
}

TEST_F(GameAppTest, FailedStartLeavesNothingBehind) {
  struct Case {
    const char* name;
    bool nullWindow, failMgr;
    std::vector<std::string> expect;
  };
  // A failed manager Init releases the manager and then the window. The path logged is empty
  // because Record leaves szGameMgrPath empty. A null window stops before any manager is made.
  const Case cases[] = {
      {"manager Init fails", false, true,
       {"create wnd", "create mgr", "mgr init ", "mgr destroyed", "wnd destroyed"}},
      {"no window", true, false, {"create wnd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_log.lines.clear();
    CRecordingApp app(&m_log);
    app.m_bNullWindow = c.nullWindow;
    app.m_bFailMgrInit = c.failMgr;
    ZepGameAppInit_struct init = Record(ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN);
    EXPECT_EQ(app.Init(&init, nullptr, nullptr), 0);
    EXPECT_EQ(app.GetGameWnd(), nullptr);
    EXPECT_EQ(app.GetGameMgr(), nullptr);
    EXPECT_EQ(CZepGameWnd::GetGameWnd(), nullptr);
    EXPECT_EQ(m_log.lines, c.expect);
    // After a failed Init, Run returns 0 straight away.
    EXPECT_EQ(app.Run(), 0);
  }
}

TEST_F(GameAppTest, AbortTwicePostsOneCloseAndKeepsFirstCodes) {
  CRecordingApp app(&m_log);
  ZepGameAppInit_struct init = Record(ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN);
  ASSERT_EQ(app.Init(&init, nullptr, nullptr), 1);
  m_log.lines.clear();
  // The second Abort posts nothing and does not replace the codes, so the log ends with "abort
  // message 3 4".
  app.Abort(3, 4);
  app.Abort(5, 6);
  EXPECT_EQ(CountPostedMessages(), 1);
  EXPECT_TRUE(app.IsAborting());
  EXPECT_FALSE(app.IsUpdating());
  EXPECT_EQ(app.Run(), 1);
  EXPECT_EQ(m_log.lines,
            std::vector<std::string>({"wnd close", "app destroy", "mgr destroyed", "abort message 3 4"}));
  // Once the loop has ended, Sleep serves the queue again: commands still
  // reach the application and window of a closed window.
  m_log.lines.clear();
  // The manager was destroyed when the loop ended, so only the app and the window log these
  // commands.
  app.GetGameWnd()->PostCommand(40001, 0);
  app.GetGameWnd()->PostCommand(40002, 0);
  Sleep(0);
  EXPECT_EQ(m_log.lines, std::vector<std::string>({"app command 0 40001 0", "wnd command 0 40001 0",
                                                   "app command 0 40002 0", "wnd command 0 40002 0"}));
  app.Term();
  EXPECT_EQ(m_log.lines.back(), "wnd destroyed");
  // A second Term logs nothing more, leaving exactly one "wnd destroyed".
  app.Term();  // nothing left to release
  EXPECT_EQ(m_log.Count("wnd destroyed"), 1);
}

TEST_F(GameAppTest, TermReleasesManagerBeforeWindow) {
  CRecordingApp app(&m_log);
  // This Init overload takes the title, name and path strings plus flags and a size, with no
  // record.
  ASSERT_EQ(app.Init(nullptr, "Title", "NAME", "", ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN, 320, 200), 1);
  m_log.lines.clear();
  app.Term();
  // The manager is released before the window, and the static window registration is cleared.
  EXPECT_EQ(m_log.lines, std::vector<std::string>({"mgr destroyed", "wnd destroyed"}));
  EXPECT_EQ(CZepGameWnd::GetGameWnd(), nullptr);
}

}  // namespace
