#include "tools/scoreserver/ScoreConnections.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <future>

// A server that cannot bind stops its connections a moment after it
// started them: every worker must hear the stop, however early it comes,
// or the server never ends.
TEST(ScoreConnectionsTest, AStopAtAnyInstantAfterTheStartEndsEveryThread) {
  auto startsAndStops = std::async(std::launch::async, [] {
    for (int i = 0; i < 200; i++) {
      CScoreConnections connections;
      CScoreConnections::Limits limits;
      limits.nWorkers = 8;
      if (!connections.Start(limits, [](const std::string&, const std::string&, int) { return std::string(); },
                             [](const CScoreConnections::Refusal&) {}))
        return false;
      connections.Stop();
    }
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
