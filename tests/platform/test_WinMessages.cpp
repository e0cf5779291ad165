/*
 * Checks the queue that PostMessage fills and TakePostedMessage drains, under posts from several
 * threads at once, and that SendMessage hands a message straight to the installed handler without
 * touching that queue.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/WinMessages.h"

namespace {

// Thread t posts with window t+1, wParam 0 to 499 and lParam -t, so each taken message names its
// poster; threads may interleave, but one thread's wParams must come out in order, one higher each
// time.
TEST(WinMessages, PostsFromManyThreadsArriveWholeAndInOrder) {
  ClearPostedMessages();
  const int kThreads = 4, kEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; t++)
    threads.emplace_back([t] {
      for (int i = 0; i < kEach; i++)
        EXPECT_EQ(PostMessage(reinterpret_cast<HWND>(static_cast<uintptr_t>(t + 1)), WM_COMMAND, i, -t), 0);
    });
  for (auto& th : threads) th.join();
  ASSERT_EQ(CountPostedMessages(), kThreads * kEach);
  int next[kThreads] = {};
  MSG msg;
  while (TakePostedMessage(&msg)) {
    int t = static_cast<int>(reinterpret_cast<uintptr_t>(msg.hwnd)) - 1;
    ASSERT_GE(t, 0);
    ASSERT_LT(t, kThreads);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_COMMAND));
    EXPECT_EQ(msg.wParam, static_cast<WPARAM>(next[t]++));
    EXPECT_EQ(msg.lParam, -t);
  }
  for (int n : next) EXPECT_EQ(n, kEach);
  EXPECT_FALSE(TakePostedMessage(&msg));
}

// Returning TRUE only for command 7 lets the test tell a handled send, which returns 0, from
// SENDMESSAGE_NOT_HANDLED.
BOOL TakeOnlyCommand7(const MSG& msg) { return msg.message == WM_COMMAND && msg.wParam == 7; }

TEST(WinMessages, SendRunsTheHandlerAtOnce) {
  SetSendMessageHandler(nullptr);
  EXPECT_EQ(SendMessage(nullptr, WM_COMMAND, 7, 0), SENDMESSAGE_NOT_HANDLED);
  SetSendMessageHandler(TakeOnlyCommand7);
  EXPECT_EQ(SendMessage(nullptr, WM_COMMAND, 7, 0), 0);
  EXPECT_EQ(SendMessage(nullptr, WM_COMMAND, 8, 0), SENDMESSAGE_NOT_HANDLED);
  EXPECT_EQ(CountPostedMessages(), 0);  // nothing went through the queue
  SetSendMessageHandler(nullptr);
}

}  // namespace
