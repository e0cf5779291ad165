#include <gtest/gtest.h>

#include <memory>

#include "lib/framework/ZepEventLoop.h"
#include "platform/WinTime.h"
#include "tests/lib/framework/RecordingApp.h"
#include "tests/support/TestEnv.h"

namespace {

using gwtest::CallLog;
using gwtest::CRecordingApp;
using gwtest::CRecordingMgr;

// Waits done by Sleep from the limiter: recorded, and the fake clock moves.
std::vector<DWORD> s_waits;
gwtest::FakeClock* s_pClock = nullptr;
void FakeRunLoop(DWORD ms) {
  s_waits.push_back(ms);
  s_pClock->Advance(ms);
}

class GameMgrTest : public ::testing::Test {
 protected:
  void Start(uint32_t clockStart) {
    m_pClock = std::make_unique<gwtest::FakeClock>(clockStart);
    s_pClock = m_pClock.get();
    s_waits.clear();
    ASSERT_EQ(m_app.Init(nullptr, "T", "T", "", ZEPGAMEAPP_WINDOWED | ZEPGAMEAPP_HIDDEN, 64, 48), 1);
    m_pMgr = m_app.Mgr();
    m_pMgr->SetUsingSleep(true);
    SetRunLoopHandler(FakeRunLoop);
  }
  void TearDown() override {
    m_app.Term();
    m_pClock.reset();
    ClearPostedMessages();
  }

  CallLog m_log;
  CRecordingApp m_app{&m_log};
  std::unique_ptr<gwtest::FakeClock> m_pClock;
  CRecordingMgr* m_pMgr = nullptr;
};

TEST_F(GameMgrTest, FrameTimeIsCappedAt100) {
  Start(1000);
  m_pClock->Advance(30);
  m_pMgr->OnUpdate();
  EXPECT_EQ(m_pMgr->GetFrameTime(), 30u);
  m_pClock->Advance(500);
  m_pMgr->OnUpdate();
  EXPECT_EQ(m_pMgr->GetFrameTime(), 100u);
  m_pClock->Advance(100);
  m_pMgr->OnUpdate();
  EXPECT_EQ(m_pMgr->GetFrameTime(), 100u);
  EXPECT_TRUE(s_waits.empty());  // no limit, no waiting
  EXPECT_EQ(m_pMgr->PrevFrameEnd(), m_pClock->Now());
}

TEST_F(GameMgrTest, LimitWaitsOutShortFramesButNeverTheFirst) {
  Start(1000);
  m_pMgr->SetFpsLimit(60);
  EXPECT_EQ(m_pMgr->MinFramePeriod(), 16u);
  m_pMgr->OnUpdate();
  EXPECT_TRUE(s_waits.empty());
  EXPECT_EQ(m_pMgr->PrevFrameEnd(), 1000u);
  for (int i = 0; i < 3; i++) {
    m_pClock->Advance(5);
    m_pMgr->OnUpdate();
  }
  EXPECT_EQ(s_waits, std::vector<DWORD>({11, 11, 11}));
  // The frame time is measured before the wait and includes the last one.
  EXPECT_EQ(m_pMgr->GetFrameTime(), 16u);
  EXPECT_EQ(m_pMgr->PrevFrameEnd(), m_pClock->Now());
  // A long frame does not wait.
  m_pClock->Advance(40);
  m_pMgr->OnUpdate();
  EXPECT_EQ(s_waits.size(), 3u);
  // After ResetTime the next update is a first one again.
  m_pMgr->ResetTime();
  m_pMgr->OnUpdate();
  EXPECT_EQ(s_waits.size(), 3u);
}

TEST_F(GameMgrTest, SnoozeSpinsPastTheWait) {
  Start(1000);
  m_pMgr->SetUsingSleep(false);
  m_pMgr->SetFpsLimit(50);  // 20 ms
  m_pMgr->OnUpdate();
  m_pClock->Advance(5);
  m_pClock->SetAutoAdvance(1);
  uint32_t before = m_pClock->Now();
  m_pMgr->OnUpdate();
  // 15 ms to wait: the spin returns on the first reading past start + 15.
  EXPECT_GE(m_pClock->Now() - before, 16u);
  EXPECT_LE(m_pClock->Now() - before, 20u);
  EXPECT_TRUE(s_waits.empty());
}

TEST_F(GameMgrTest, FramesPerSecondPublishedPerSecond) {
  Start(1000);
  for (int i = 0; i < 9; i++) {
    m_pClock->Advance(100);
    m_pMgr->OnUpdate();
  }
  EXPECT_EQ(m_pMgr->GetFps(), 0u);
  m_pClock->Advance(100);
  m_pMgr->OnUpdate();
  EXPECT_EQ(m_pMgr->GetFps(), 10u);
  for (int i = 0; i < 5; i++) {
    m_pClock->Advance(50);
    m_pMgr->OnUpdate();
  }
  EXPECT_EQ(m_pMgr->GetFps(), 10u);
}

TEST_F(GameMgrTest, ClockWrapGivesTrueDifferences) {
  Start(0xFFFFFFF0u);
  m_pMgr->SetFpsLimit(60);
  m_pMgr->OnUpdate();
  m_pClock->Advance(20);  // wraps past 2^32
  m_pMgr->OnUpdate();
  EXPECT_EQ(m_pMgr->GetFrameTime(), 20u);
  EXPECT_TRUE(s_waits.empty());
  m_pClock->Advance(4);
  m_pMgr->OnUpdate();
  EXPECT_EQ(m_pMgr->GetFrameTime(), 4u);
  EXPECT_EQ(s_waits, std::vector<DWORD>({12}));
  // The published rate counts across the wrap as well.
  for (int i = 0; i < 40; i++) {
    m_pClock->Advance(25);
    m_pMgr->OnUpdate();
  }
  EXPECT_GT(m_pMgr->GetFps(), 0u);
}

TEST_F(GameMgrTest, LimitSwitching) {
  Start(1000);
  EXPECT_FALSE(m_pMgr->IsFpsLimit());
  EXPECT_EQ(m_pMgr->ToggleFpsLimit(60), 1);
  EXPECT_TRUE(m_pMgr->IsFpsLimit());
  EXPECT_EQ(m_pMgr->ToggleFpsLimit(60), 0);
  EXPECT_FALSE(m_pMgr->IsFpsLimit());
  // Clearing keeps the old period, as Init does.
  EXPECT_EQ(m_pMgr->MinFramePeriod(), 16u);
}

TEST(GameMgrInit, RefusesAWindowWithoutNativeWindow) {
  CZepGameMgr mgr;
  CZepGameWnd wnd;
  EXPECT_EQ(mgr.Init(nullptr, ""), 0);
  EXPECT_EQ(mgr.Init(&wnd, ""), 0);
  EXPECT_FALSE(mgr.IsValid());
  // The base answers every input call as not handled.
  EXPECT_EQ(mgr.OnKeyDown(1, 2), 0);
  EXPECT_EQ(mgr.OnCommand(0, 40001, 0), 0);
  EXPECT_EQ(mgr.OnInactiveUpdate(), 0);
}

}  // namespace
