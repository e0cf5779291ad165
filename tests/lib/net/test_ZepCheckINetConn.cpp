// The internet check against the score server binary and against sockets
// that refuse or never answer: 1 while the download runs, 2 for a whole 200
// reply, 3 for anything else or once the timeout has passed.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "lib/net/ZepCheckINetConn.h"
#include "lib/net/ZepHTTPPost.h"
#include "tests/lib/net/NetTestServers.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"

namespace {

// Polls the check as the net-check box does, every 25 ms, up to limitMs.
int WaitForAnswer(CZepCheckINetConn& check, int limitMs) {
  int state = check.GetState();
  for (int waited = 0; state == ZEPCHECKINET_CHECKING && waited < limitMs; waited += 25) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    state = check.GetState();
  }
  return state;
}

class CheckINetConnTest : public ::testing::Test {
 protected:
  void TearDown() override { CZepHTTPPost::SetServerAddress(nullptr); }
  gwtest::TempDir m_dir;
};

TEST_F(CheckINetConnTest, AReachablePageIsConnectedAndAMissingOneIsNot) {
  CScoreServerProcess server;
  ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << server.Output();
  // Every host name goes to the local server.
  CZepHTTPPost::SetServerAddress(server.Address().c_str());

  CZepCheckINetConn check;
  ASSERT_TRUE(check.Init("http://games.vantorr.example/moregames", 15));
  EXPECT_EQ(check.GetState(), ZEPCHECKINET_CHECKING);
  // A running check is left alone.
  EXPECT_FALSE(check.Init("http://elsewhere.example/", 15));
  EXPECT_EQ(WaitForAnswer(check, 5000), ZEPCHECKINET_CONNECTED);
  EXPECT_NE(server.Output().find("host=games.vantorr.example GET /moregames 200"), std::string::npos)
      << server.Output();
  check.Term();
  EXPECT_EQ(check.GetState(), ZEPCHECKINET_NOT_STARTED);

  // A server error is no page to show.
  ASSERT_TRUE(check.Init("http://games.vantorr.example/no-such-page", 15));
  EXPECT_EQ(WaitForAnswer(check, 5000), ZEPCHECKINET_NOT_CONNECTED);
}

// The check fetches the address it is given: the score server's address
// stands in for the score server's own names only. A page that answers is
// reached with the score server down, and a page that is gone is not
// passed by a score server that answers.
TEST_F(CheckINetConnTest, ThePageItselfIsFetchedNotTheScoreServer) {
  nettest::TestServer pages;
  CZepHTTPPost::SetServerAddress(nettest::ClosedAddress().c_str(), {"scores.example"});
  CZepCheckINetConn check;
  ASSERT_TRUE(check.Init(("http://" + pages.Address() + "/moregames").c_str(), 15));
  EXPECT_EQ(WaitForAnswer(check, 5000), ZEPCHECKINET_CONNECTED);
  EXPECT_EQ(pages.Last().sTarget, "/moregames");
  check.Term();
  ASSERT_TRUE(check.Init(("http://" + pages.Address() + "/missing").c_str(), 15));
  EXPECT_EQ(WaitForAnswer(check, 5000), ZEPCHECKINET_NOT_CONNECTED);
  check.Term();

  CScoreServerProcess server;
  ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << server.Output();
  CZepHTTPPost::SetServerAddress(server.Address().c_str(), {"scores.example"});
  ASSERT_TRUE(check.Init(("http://" + nettest::ClosedAddress() + "/moregames").c_str(), 15));
  EXPECT_EQ(WaitForAnswer(check, 5000), ZEPCHECKINET_NOT_CONNECTED);
  check.Term();
  // The server's own names still reach it.
  ASSERT_TRUE(check.Init("http://try1.srv1.scores.example/moregames", 15));
  EXPECT_EQ(WaitForAnswer(check, 5000), ZEPCHECKINET_CONNECTED);
}

TEST_F(CheckINetConnTest, RefusedAndSilentServersAreNotConnected) {
  CZepHTTPPost::SetServerAddress(nettest::ClosedAddress().c_str());
  CZepCheckINetConn refused;
  ASSERT_TRUE(refused.Init("http://games.vantorr.example/", 15));
  EXPECT_EQ(WaitForAnswer(refused, 5000), ZEPCHECKINET_NOT_CONNECTED);

  // A server that takes the connection and never answers: 3 at the first
  // look after the timeout, and the download is stopped at once.
  nettest::SilentServer silent;
  silent.Accept();
  CZepHTTPPost::SetServerAddress(silent.Address().c_str());
  CZepCheckINetConn check;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(check.Init("http://games.vantorr.example/", 1));
  EXPECT_EQ(WaitForAnswer(check, 5000), ZEPCHECKINET_NOT_CONNECTED);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GT(seconds, 0.9);
  EXPECT_LT(seconds, 2.6);
  EXPECT_EQ(silent.Times().size(), 1u);
}

TEST_F(CheckINetConnTest, NoAddressOrNoTimeoutStartsNothing) {
  CZepCheckINetConn check;
  EXPECT_FALSE(check.Init(nullptr, 15));
  EXPECT_FALSE(check.Init("", 15));
  EXPECT_FALSE(check.Init("http://games.vantorr.example/", 0));
  EXPECT_EQ(check.GetState(), ZEPCHECKINET_NOT_STARTED);
  // Ending a check that never started is harmless.
  check.Term();
  check.Cancel();
}

}  // namespace
