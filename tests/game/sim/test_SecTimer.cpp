// The seconds timer on the real-time clock: its step limits, the command at
// zero, the pause and its record.
#include <gtest/gtest.h>

#include <vector>

#include "game/sim/SecTimer.h"
#include "platform/WinMessages.h"
#include "tests/support/TestEnv.h"

namespace {

// Drains the test's posted-message queue and keeps only the wParam of each WM_COMMAND, in posting
// order, dropping every other message; a call whose result is ignored just empties the queue.
std::vector<int> Posted() {
  std::vector<int> ids;
  MSG m;
  while (TakePostedMessage(&m))
    if (m.message == WM_COMMAND) ids.push_back((int)m.wParam);
  return ids;
}

// One row of the step-limit table: the largest step and the frame length fed to the timer, how
// many frames, then the expected whole seconds left and leftover milliseconds.
struct TimerRun {
  const char* sWhat;
  DWORD dwMaxStep, dwFrame;
  int nFrames;
  DWORD dwSecondsLeft, dwAccumulated;
};

TEST(SecTimer, CountsFramesUpToTheirLimits) {
  const TimerRun aryRuns[] = {
      {"40 ms frames: 25 make a second", 100, 40, 25, 4, 0},
      {"a frame of 250 ms counts 100", 100, 250, 3, 5, 300},
      {"frames longer than the largest step never count", 30, 40, 100, 5, 0},
  };
  // Traced: 25 frames of 40 ms are 1000 ms, so 5 drops to 4 with 0 left over; 3 frames of 250 ms
  // each count only the 100 ms step, giving 300 with 5 seconds untouched; 40 ms frames over a 30
  // ms limit add nothing at all.
  for (const TimerRun& r : aryRuns) {
    gwtest::FakeClock clock(5000);
    CSecTimer t;
    t.m_dwSecondsLeft = 5;
    t.m_dwMaxStep = r.dwMaxStep;
    // The last tick equals the clock's start, so the first frame measures only its own length.
    t.m_dwLastTick = 5000;
    for (int i = 0; i < r.nFrames; i++) {
      clock.Advance(r.dwFrame);
      t.Update();
    }
    EXPECT_EQ(r.dwSecondsLeft, t.m_dwSecondsLeft) << r.sWhat;
    EXPECT_EQ(r.dwAccumulated, t.m_dwAccumulated) << r.sWhat;
  }
}

// Twelve 100 ms frames give 1200 ms from one second, so the count reaches zero and the later
// frames run on past it; exactly one post is expected for a nonzero command, and none for command
// 0.
TEST(SecTimer, ZeroPostsItsCommandOnlyWhenItHasOne) {
  // Empties anything earlier tests left queued, so the comparison below sees only this timer's
  // posts.
  Posted();
  for (int nCommand : {0, 43123}) {
    gwtest::FakeClock clock(0);
    CSecTimer t;
    t.m_dwSecondsLeft = 1;
    t.m_dwMaxStep = 100;
    t.m_nCommand = nCommand;
    for (int i = 0; i < 12; i++) {
      clock.Advance(100);
      t.Update();
    }
    EXPECT_EQ(0u, t.m_dwSecondsLeft);
    EXPECT_EQ(nCommand ? std::vector<int>{nCommand} : std::vector<int>{}, Posted());
  }
}

TEST(SecTimer, APauseCountsAtMostOneStepAfterwards) {
  gwtest::FakeClock clock(0);
  CSecTimer t;
  t.m_dwSecondsLeft = 3;
  t.m_dwMaxStep = 100;
  t.m_bPaused = true;
  // While paused the 5000 ms jump adds nothing; the next unpaused Update, with no further clock
  // change, still counts one 100 ms step of the elapsed time.
  clock.Advance(5000);
  t.Update();
  EXPECT_EQ(0u, t.m_dwAccumulated);
  t.m_bPaused = false;
  t.Update();
  EXPECT_EQ(100u, t.m_dwAccumulated);
  EXPECT_EQ(3u, t.m_dwSecondsLeft);

  // Both outputs start at -1, so a value left unwritten fails the checks; 125 seconds split into 2
  // minutes and 5 seconds, and a null seconds pointer still fills the minutes.
  int m = -1, s = -1;
  t.m_dwSecondsLeft = 125;
  t.FormatTime(&m, &s);
  EXPECT_EQ(2, m);
  EXPECT_EQ(5, s);
  t.FormatTime(&m, nullptr);
  EXPECT_EQ(2, m);

  // Save and Load each return the address just past the fixed-size record, and the copy keeps the
  // seconds, the leftover milliseconds and the cleared pause; a null buffer gives null back.
  BYTE rec[SECTIMER_RECORD_BYTES];
  EXPECT_EQ(rec + SECTIMER_RECORD_BYTES, t.Save(rec));
  CSecTimer u;
  EXPECT_EQ(rec + SECTIMER_RECORD_BYTES, u.Load(rec));
  EXPECT_EQ(125u, u.m_dwSecondsLeft);
  EXPECT_EQ(100u, u.m_dwAccumulated);
  EXPECT_FALSE(u.m_bPaused);
  EXPECT_EQ(nullptr, u.Save(nullptr));
  EXPECT_EQ(nullptr, u.Load(nullptr));
}

}  // namespace
