#include <gtest/gtest.h>

#include "lib/framework/ZepGameWnd.h"
#include "tests/engine/core/TestTrov.h"
#include "tests/lib/framework/RecordingApp.h"

namespace {

// The engine on the framework's own game window. The pages are the test's
// display-free pages: the window test checks what the engine root does with
// the window, not the drawing surfaces.
class TrovWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CREATESTRUCT cs = {};
    cs.cx = 1024;
    cs.cy = 768;
    cs.lpszName = "Engine";
    ASSERT_EQ(m_Wnd.Init(&cs, &m_App, 1), 1);
    ASSERT_NE(m_Wnd.GetNativeWindow(), nullptr);
  }
  void TearDown() override { m_Wnd.Term(); }

  gwtest::CallLog m_Log;
  gwtest::CRecordingApp m_App{&m_Log};
  CZepGameWnd m_Wnd;
};

TEST_F(TrovWindowTest, InitOnTheGameWindow) {
  gwtest::TestTrov trov;
  ASSERT_EQ(trov.Init(m_Wnd.GetHandle(), 1024, 768, 32, 0x1680), 1);
  EXPECT_TRUE(trov.IsValid());
  EXPECT_TRUE(trov.IsDrawOK());
  EXPECT_EQ(trov.GetWindow(), m_Wnd.GetHandle());
  EXPECT_EQ(m_Wnd.GetWRefCon(), 0u);
  EXPECT_TRUE(trov.GetFullDraw().IsValid());
  EXPECT_EQ(trov.GetFullDraw().GetWindow(), m_Wnd.GetHandle());
  EXPECT_NE(trov.GetDirectSoundMgr(), nullptr);

  // A frame with an object, then the switch to full screen and back.
  trov.GetLogicMgr()->AddLogic([](CDynamic* p) { return int(p->GetID()); }, "Id", 0);
  ASSERT_NE(trov.GetDynamicMgr()->AddSprite(3, 10, 10, 1, "Id", 0), nullptr);
  trov.UpdateObjects(1);
  trov.DrawFixedObjects();
  trov.DrawDynamicObjects();
  trov.FullSwap();
  EXPECT_EQ(trov.ToggleScreen(), 1);
  EXPECT_EQ(m_Wnd.GetWRefCon(), 1u);
  EXPECT_EQ(trov.ToggleScreen(), 1);
  EXPECT_EQ(m_Wnd.GetWRefCon(), 0u);
  EXPECT_TRUE(trov.IsValid());
  trov.Term();
  EXPECT_FALSE(trov.IsValid());
}

TEST_F(TrovWindowTest, FullScreenEngineMarksTheWindow) {
  gwtest::TestTrov trov;
  ASSERT_EQ(trov.Init(m_Wnd.GetHandle(), 1024, 768, 16, 0x1480), 1);
  EXPECT_EQ(m_Wnd.GetWRefCon(), 1u);
  EXPECT_EQ(trov.GetBitDepth(), 16);
}

}  // namespace
