#include "tools/scoreserver/ScoreConnections.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <thread>

namespace {

bool Start(CScoreConnections* connections) {
  CScoreConnections::Limits limits;
  limits.nWorkers = 8;
  return connections->Start(
      limits, [](const std::string&, const std::string&, int) { return std::string(); },
      [](const CScoreConnections::Refusal&) {});
}

}  // namespace

// A server that cannot bind stops its connections a moment after it
// started them: every worker must hear the stop, however early it comes,
// or the server never ends. Besides the rounds that stop at whatever
// instant comes, one holds a worker where a stop is easiest to miss:
// between its look at the stop and its wait, the stop coming meanwhile.
TEST(ScoreConnectionsTest, AStopAtAnyInstantAfterTheStartEndsEveryThread) {
  auto startsAndStops = std::async(std::launch::async, [] {
    for (int i = 0; i < 200; i++) {
      CScoreConnections connections;
      if (!Start(&connections)) return false;
      connections.Stop();
    }
    CScoreConnections connections;
    std::promise<void> held;
    std::atomic<bool> bOnce{false}, bStopCalled{false};
    connections.SetBeforeWait([&] {
      if (bOnce.exchange(true)) return;
      held.set_value();
      while (!bStopCalled) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // A stop made under the workers' lock waits for this worker to wait;
      // one made without it is made now, and its call to wake the workers
      // with it.
      for (int i = 0; i < 500 && !connections.Stopping(); i++)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      if (connections.Stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(200));
    });
    if (!Start(&connections)) return false;
    held.get_future().wait();
    bStopCalled = true;
    connections.Stop();
    return true;
  });
  if (startsAndStops.wait_for(std::chrono::minutes(2)) != std::future_status::ready) {
    // A thread waits on for a stop it missed: nothing to join.
    fprintf(stderr, "a stop right after the start left a thread waiting\n");
    fflush(stderr);
    _exit(1);
  }
  EXPECT_TRUE(startsAndStops.get());
}
