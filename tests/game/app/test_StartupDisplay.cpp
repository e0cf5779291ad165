// The display check and the engine start against a display double that
// refuses chosen modes.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/app/GameGlobals.h"
#include "game/app/GameMgr.h"
#include "game/app/GameOptions.h"
#include "platform/MessageBox.h"
#include "tests/support/TestEnv.h"

namespace {

// A game manager on a display that refuses the modes it is told to, and
// records every engine start it was asked for.
class DisplayDoubleMgr : public CGameMgr {
 public:
  std::vector<std::pair<int, DWORD>> m_aTries;
  // Accepts a start when this answers true.
  bool (*m_pfnAccept)(int nDepth, DWORD dwFlags) = nullptr;

  void SetMode(bool bFullScreen, int nDesktopHeight) {
    m_bStartFullScreen = bFullScreen ? 1 : 0;
    m_nDesktopHeight = nDesktopHeight;
  }

 protected:
  BOOL InitTrov(int nDepth, DWORD dwFlags) override {
    m_aTries.push_back({nDepth, dwFlags});
    return m_pfnAccept && m_pfnAccept(nDepth, dwFlags);
  }
};

typedef std::vector<std::pair<int, DWORD>> Tries;

class StartupDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    g_bFullScreen32Bit = true;
    g_bDisableSysMemToVid = false;
    g_bPreLoadAllImages = false;
    g_bDisableAllAudio = false;
  }
  gwtest::ScopedGameFolders m_folders;
  DisplayDoubleMgr m_mgr;
};

TEST_F(StartupDisplay, FullScreenFallsBackTo16BitsThenToAWindow) {
  struct Case {
    bool (*pfnAccept)(int, DWORD);
    bool bStarted;
    Tries tries;
  } const kCases[] = {
      // 32 bits accepted at once.
      {[](int, DWORD) { return true; }, true, {{32, 0x1480}}},
      // 32 bits refused: full screen at 16 bits.
      {[](int d, DWORD) { return d == 16; }, true, {{32, 0x1480}, {16, 0x1480}}},
      // Full screen refused altogether: a window at 16 bits.
      {[](int, DWORD f) { return (f & 0x200) != 0; }, true, {{32, 0x1480}, {16, 0x1480}, {16, 0x1680}}},
      // Nothing accepted: the stop box.
      {[](int, DWORD) { return false; }, false, {{32, 0x1480}, {16, 0x1480}, {16, 0x1680}}},
  };
  for (const Case& c : kCases) {
    DisplayDoubleMgr mgr;
    mgr.SetMode(true, 1024);
    mgr.m_pfnAccept = c.pfnAccept;
    int nBoxes = MessageBox_GetLast().nCount;
    EXPECT_EQ(mgr.StartEngine(), c.bStarted);
    EXPECT_EQ(mgr.m_aTries, c.tries);
    EXPECT_EQ(MessageBox_GetLast().nCount, nBoxes + (c.bStarted ? 0 : 1));
  }
  EXPECT_EQ(MessageBox_GetLast().uFlags, (UINT)16);
  EXPECT_EQ(MessageBox_GetLast().sText, "ERROR_CANTINITTROV");  // no texts loaded: the key itself
}

TEST_F(StartupDisplay, AWindowThatFailsIsNotRetriedAndOptionsShapeTheFlags) {
  m_mgr.SetMode(false, 1024);
  EXPECT_FALSE(m_mgr.StartEngine());
  EXPECT_EQ(m_mgr.m_aTries, (Tries{{32, 0x1680}}));

  // 16 bits asked for in full screen: no second try at the same depth.
  DisplayDoubleMgr mgr16;
  g_bFullScreen32Bit = false;
  mgr16.SetMode(true, 1024);
  EXPECT_FALSE(mgr16.StartEngine());
  EXPECT_EQ(mgr16.m_aTries, (Tries{{16, 0x1480}}));

  // No system-memory copies, every image loaded at once.
  DisplayDoubleMgr mgrFlags;
  g_bDisableSysMemToVid = true;
  g_bPreLoadAllImages = true;
  mgrFlags.SetMode(true, 1024);
  mgrFlags.m_pfnAccept = [](int, DWORD) { return true; };
  EXPECT_TRUE(mgrFlags.StartEngine());
  EXPECT_EQ(mgrFlags.m_aTries, (Tries{{16, 0x1880}}));
}

TEST_F(StartupDisplay, ADesktopLowerThan768AsksBeforeAWindow) {
  // Tall enough, or full screen anyway: no question.
  int nBoxes = MessageBox_GetLast().nCount;
  m_mgr.SetMode(false, 768);
  EXPECT_TRUE(m_mgr.CheckDisplay());
  m_mgr.SetMode(true, 600);
  EXPECT_TRUE(m_mgr.CheckDisplay());
  EXPECT_EQ(MessageBox_GetLast().nCount, nBoxes);

  // Yes: full screen instead.
  m_mgr.SetMode(false, 767);
  MessageBox_SetTestPress(1);
  EXPECT_TRUE(m_mgr.CheckDisplay());
  EXPECT_TRUE(m_mgr.IsStartFullScreen());
  EXPECT_EQ(MessageBox_GetLast().sText, "ERROR_DESKTOP_RESOLUTION");
  EXPECT_EQ(MessageBox_GetLast().uFlags, (UINT)0x24);
  EXPECT_EQ(MessageBox_GetLast().nResult, IDYES);

  // No: start-up stops.
  m_mgr.SetMode(false, 600);
  MessageBox_SetTestPress(2);
  EXPECT_FALSE(m_mgr.CheckDisplay());
  EXPECT_FALSE(m_mgr.IsStartFullScreen());
  EXPECT_EQ(MessageBox_GetLast().nResult, IDNO);
}

}  // namespace
