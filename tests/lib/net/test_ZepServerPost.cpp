#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lib/net/ZepNetGlobals.h"
#include "lib/net/ZepNetScores.h"
#include "lib/net/ZepServerPost.h"
#include "lib/scores/ZepNetScoresBase.h"
#include "tests/lib/net/NetTestServers.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"

namespace {

using namespace nettest;
using Clock = std::chrono::steady_clock;

const char kSuffix[] = "scores.example";

// Polls a request until it has finished (or 15 s have passed).
int FinishPost(CZepServerPost& post, CZepServerPostTracker* tracker) {
  int state = post.GetState(tracker);
  for (int i = 0; i < 1500 && state == ZEPSERVERPOST_WORKING; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state = post.GetState(tracker);
  }
  return state;
}

class ZepServerPostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << m_server.Output();
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
    ASSERT_TRUE(m_post.Init());
  }
  void TearDown() override {
    m_post.Term();
    CZepHTTPPost::SetServerAddress(nullptr);
  }
  // One request; returns its final state and leaves the reply in m_sReply.
  int Request(const char* path, const char* text, unsigned int flags, int tries = 1, unsigned long size = 0) {
    CZepServerPostTracker* tracker = nullptr;
    memset(m_sReply, 0, sizeof(m_sReply));
    EXPECT_TRUE(m_post.Post(kSuffix, path, text, flags, m_sReply, size ? size : sizeof(m_sReply), &tracker, 0, 10,
                            tries, 5, nullptr));
    int state = FinishPost(m_post, tracker);
    EXPECT_TRUE(m_post.ReleaseTracker(tracker));
    return state;
  }

  gwtest::TempDir m_dir;
  CScoreServerProcess m_server;
  CZepServerPost m_post;
  char m_sReply[1024];
};

TEST_F(ZepServerPostTest, BodiesAreCodedByFlagsAndDecipheredByTheServer) {
  // Enciphered text both ways: the server deciphers it, answers enciphered,
  // and the caller gets plain text.
  EXPECT_EQ(Request("echo", "action=hello&name=Ann", 0), ZEPSERVERPOST_DONE);
  EXPECT_STREQ(m_sReply, "retval=ok&echo=action=hello&name=Ann");
  // Simple binary both ways.
  EXPECT_EQ(Request("echo", "action=hello&n=2", ZEPSERVERPOST_SIMPLE_BINARY), ZEPSERVERPOST_DONE);
  EXPECT_STREQ(m_sReply, "retval=ok&echo=action=hello&n=2");
  // Raw body: the server answers plain, and the reply is copied raw.
  EXPECT_EQ(Request("echo", "action=plain", ZEPSERVERPOST_RAW_BODY), ZEPSERVERPOST_DONE);
  EXPECT_STREQ(m_sReply, "retval=ok&echo=action=plain");
  // A raw reply must not be enciphered: rejected, and the request fails.
  EXPECT_EQ(Request("echo", "action=hello", ZEPSERVERPOST_RAW_REPLY), ZEPSERVERPOST_BAD_REPLY);
  // What the server refuses is a bad reply too.
  EXPECT_EQ(Request("no-such-path", "action=hello", 0, 2), ZEPSERVERPOST_BAD_REPLY);
  // The server logged the rotated names.
  EXPECT_NE(m_server.Output().find(".srv"), std::string::npos);
  EXPECT_NE(m_server.Output().find("host=try"), std::string::npos);
}

TEST_F(ZepServerPostTest, HundredRequestsFiveAtATime) {
  // (Every attempt under way holds two of the HTTP posts' 64 shared records,
  // so at most 32 attempts can be open at once.) Half the requests are held
  // and released, half recycle themselves; every reply lands in its own
  // buffer, read once no request is left (the caller may not look before).
  const int kCount = 100, kBatch = 5;
  std::vector<std::vector<char>> replies(kCount, std::vector<char>(128, 0));
  std::vector<CZepServerPostTracker*> trackers(kCount, nullptr);
  for (int first = 0; first < kCount; first += kBatch) {
    for (int i = first; i < first + kBatch; ++i) {
      std::string text = "action=n&i=" + std::to_string(i);
      ASSERT_TRUE(m_post.Post(kSuffix, "echo", text.c_str(), i % 3 == 0 ? ZEPSERVERPOST_SIMPLE_BINARY : 0,
                              replies[i].data(), replies[i].size(), i % 2 ? &trackers[i] : nullptr, 0, 20, 3, 5,
                              "extra"));
    }
    for (int i = first; i < first + kBatch; ++i) {
      if (!trackers[i]) continue;
      EXPECT_EQ(FinishPost(m_post, trackers[i]), ZEPSERVERPOST_DONE) << i;
      m_post.ReleaseTracker(trackers[i]);
    }
  }
  for (int wait = 0; wait < 500 && m_post.NumPostsWorking() > 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_EQ(m_post.NumPostsWorking(), 0);
  for (int i = 0; i < kCount; ++i)
    EXPECT_EQ(std::string(replies[i].data()), "retval=ok&echo=action=n&i=" + std::to_string(i));
}

TEST_F(ZepServerPostTest, RefusesBadRequests) {
  char reply[16];
  CZepServerPostTracker* tracker = nullptr;
  EXPECT_FALSE(m_post.Post(kSuffix, "echo", "", 0, reply, sizeof(reply), &tracker, 0, 10, 3, 5, nullptr));
  EXPECT_FALSE(m_post.Post(kSuffix, "echo", "a=1", 0, reply, sizeof(reply), &tracker, 0, 0, 3, 5, nullptr));
  EXPECT_FALSE(m_post.Post(kSuffix, "echo", "a=1", 0, reply, sizeof(reply), &tracker, 0, 10, 0, 5, nullptr));
  EXPECT_FALSE(m_post.Post("", "echo", "a=1", 0, reply, sizeof(reply), &tracker, 0, 10, 3, 5, nullptr));
  EXPECT_EQ(tracker, nullptr);
  EXPECT_EQ(m_post.GetState(nullptr), ZEPSERVERPOST_FREE);
  CZepServerPost idle;
  EXPECT_FALSE(idle.Post(kSuffix, "echo", "a=1", 0, reply, sizeof(reply), &tracker, 0, 10, 3, 5, nullptr));
  EXPECT_FALSE(idle.ReleaseTracker(nullptr));
}

class ZepServerPostLocal : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_post.Init()); }
  void TearDown() override {
    m_post.Term();
    CZepHTTPPost::SetServerAddress(nullptr);
  }
  CZepServerPost m_post;
  char m_sReply[100];
};

TEST_F(ZepServerPostLocal, ReplyChecksAndCopies) {
  TestServer server;
  CZepHTTPPost::SetServerAddress(server.Address().c_str());
  CZepServerPostTracker* tracker = nullptr;

  // Flags 15: the fixed name, the raw body with its terminator, any reply.
  ASSERT_TRUE(m_post.Post("fixed.example", "any", "raw=1", 15, m_sReply, sizeof(m_sReply), &tracker, 0, 10, 1, 5,
                          nullptr));
  EXPECT_EQ(FinishPost(m_post, tracker), ZEPSERVERPOST_DONE);
  m_post.ReleaseTracker(tracker);
  EXPECT_EQ(server.Last().sHost, "fixed.example");
  EXPECT_EQ(server.Last().sBody, std::string("raw=1", 6));
  EXPECT_STREQ(m_sReply, "reply to raw=1");

  // "ok" in any case is good, and a reply longer than the buffer is cut
  // with its terminator.
  ASSERT_TRUE(m_post.Post(kSuffix, "ok", "x=1", ZEPSERVERPOST_RAW_BODY, m_sReply, sizeof(m_sReply), &tracker, 0, 10,
                          1, 5, nullptr));
  EXPECT_EQ(FinishPost(m_post, tracker), ZEPSERVERPOST_DONE);
  m_post.ReleaseTracker(tracker);
  EXPECT_EQ(strlen(m_sReply), sizeof(m_sReply) - 1);
  EXPECT_EQ(std::string(m_sReply, 3), "oK ");
  EXPECT_NE(server.Last().sHost.find(".srv"), std::string::npos);

  // What goes over the wire for each coding.
  struct Coding {
    unsigned int flags;
    const char* prefix;
  } codings[] = {{0, "action=decrypt&type=zepenc1&key=0&data="},
                 {ZEPSERVERPOST_SIMPLE_BINARY, "action=decrypt&type=simpbin&key=0&data="}};
  for (const Coding& coding : codings) {
    ASSERT_TRUE(m_post.Post(kSuffix, "ok", "x=1", coding.flags, m_sReply, sizeof(m_sReply), &tracker, 0, 10, 1, 5,
                            nullptr));
    EXPECT_EQ(FinishPost(m_post, tracker), ZEPSERVERPOST_DONE);
    m_post.ReleaseTracker(tracker);
    std::string body = server.Last().sBody;
    EXPECT_EQ(body.compare(0, strlen(coding.prefix), coding.prefix), 0) << body;
    EXPECT_GT(body.size(), strlen(coding.prefix) + 3);
  }
  const std::string text = server.Last().sBody;
  EXPECT_EQ(text.find("x=1"), std::string::npos);

  // Anything else is rejected, also with 0x8 alone.
  ASSERT_TRUE(m_post.Post(kSuffix, "plain", "x=1", ZEPSERVERPOST_RAW_BODY | ZEPSERVERPOST_NO_CHECK, m_sReply,
                          sizeof(m_sReply), &tracker, 0, 10, 2, 5, nullptr));
  EXPECT_EQ(FinishPost(m_post, tracker), ZEPSERVERPOST_BAD_REPLY);
  m_post.ReleaseTracker(tracker);
}

TEST_F(ZepServerPostLocal, SilentServerGetsSpacedAttemptsThenTheDeadline) {
  SilentServer silent;
  silent.Accept();
  CZepHTTPPost::SetServerAddress(silent.Address().c_str());
  CZepServerPostTracker* tracker = nullptr;
  auto start = Clock::now();
  ASSERT_TRUE(m_post.Post(kSuffix, "x", "a=1", 0, m_sReply, sizeof(m_sReply), &tracker, 0, 3, 3, 1, nullptr));
  EXPECT_EQ(FinishPost(m_post, tracker), ZEPSERVERPOST_ENDED);
  const Clock::time_point end = Clock::now();
  // The deadline ended it, never before its 3 s (how much later depends on
  // the machine, not on the request).
  EXPECT_GE(std::chrono::duration<double>(end - start).count(), 2.9);
  // Each attempt came after the one before, all three before the deadline.
  std::vector<Clock::time_point> times = silent.Times();
  ASSERT_EQ(times.size(), 3u);
  for (int i = 1; i < 3; ++i) EXPECT_GT(times[i] - times[i - 1], std::chrono::milliseconds(0));
  EXPECT_LT(times[2], end);
  // Held: it keeps its outcome until released, then it is recycled.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(m_post.GetState(tracker), ZEPSERVERPOST_ENDED);
  EXPECT_EQ(m_post.NumPostsWorking(), 1);
  m_post.ReleaseTracker(tracker);
  for (int wait = 0; wait < 300 && m_post.NumPostsWorking() > 0; ++wait)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(m_post.NumPostsWorking(), 0);
}

TEST_F(ZepServerPostLocal, AllAttemptsFailingAtOnceAndCancel) {
  std::string closed = ClosedAddress();
  CZepHTTPPost::SetServerAddress(closed.c_str());
  CZepServerPostTracker* tracker = nullptr;
  auto start = Clock::now();
  ASSERT_TRUE(m_post.Post(kSuffix, "x", "a=1", 0, m_sReply, sizeof(m_sReply), &tracker, 0, 60, 3, 5, nullptr));
  int state = FinishPost(m_post, tracker);
  // The attempts failed one after the other at once: the request did not
  // wait the 5 s between attempts it waits when one is under way.
  const auto kBetweenTries = std::chrono::seconds(5);
  EXPECT_LT(Clock::now() - start, kBetweenTries);
  // 6 when the last attempt failed within the request's first second (whole
  // seconds, so 5 is possible when the request began late in a second).
  EXPECT_TRUE(state == ZEPSERVERPOST_ALL_FAILED_FAST || state == ZEPSERVERPOST_ALL_FAILED) << state;
  m_post.ReleaseTracker(tracker);

  SilentServer silent;
  CZepHTTPPost::SetServerAddress(silent.Address().c_str());
  ASSERT_TRUE(m_post.Post(kSuffix, "x", "a=1", 0, m_sReply, sizeof(m_sReply), &tracker, 0, 60, 3, 5, nullptr));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(m_post.GetState(tracker), ZEPSERVERPOST_WORKING);
  start = Clock::now();
  EXPECT_TRUE(m_post.Cancel(tracker));
  EXPECT_EQ(FinishPost(m_post, tracker), ZEPSERVERPOST_ENDED);
  // The cancel ended it before its next attempt was due (and long before
  // its minute).
  EXPECT_LT(Clock::now() - start, kBetweenTries);
  // Cancelling a finished request changes nothing.
  EXPECT_TRUE(m_post.Cancel(tracker));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(m_post.GetState(tracker), ZEPSERVERPOST_ENDED);
  m_post.ReleaseTracker(tracker);

  // Term with a request under way stops the worker promptly.
  ASSERT_TRUE(m_post.Post(kSuffix, "x", "a=1", 0, m_sReply, sizeof(m_sReply), nullptr, 0, 60, 3, 5, nullptr));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  start = Clock::now();
  m_post.Term();
  EXPECT_LT(Clock::now() - start, kBetweenTries);
  EXPECT_FALSE(m_post.GetInitialized());
}

TEST(ZepNetGlobals, TheSharedPosterIsPublishedWhileItRuns) {
  auto madeClient = [] {
    std::unique_ptr<CZepNetScoresBase> client(ZepNetScores_Create());
    return dynamic_cast<CZepNetScores*>(client.get()) != nullptr;
  };
  EXPECT_EQ(g_pZepServerPost, nullptr);
  EXPECT_FALSE(madeClient());
  ASSERT_TRUE(ZepNet_ServerPostInit());
  EXPECT_EQ(g_pZepServerPost, &g_ZepServerPost);
  EXPECT_TRUE(g_ZepServerPost.GetInitialized());
  // Boards made while it runs talk to the leaderboard server.
  EXPECT_TRUE(madeClient());
  ZepNet_ServerPostTerm();
  EXPECT_EQ(g_pZepServerPost, nullptr);
  EXPECT_FALSE(g_ZepServerPost.GetInitialized());
  EXPECT_FALSE(madeClient());
}

TEST(ZepNetGlobals, TheSettingMapsTheScoreServersNamesOnlyAndTheEnvironmentWins) {
  unsetenv("GABLEWOOD2_SERVER_ADDRESS");
  ZepNet_UseServerAddress("127.0.0.1:8080", {"scores.example", "friends.example"});
  EXPECT_EQ("127.0.0.1:8080", CZepHTTPPost::GetServerAddress());
  struct {
    const char* host;
    bool mapped;
  } cases[] = {
      {"scores.example", true},     {"try1.srv3.scores.example", true}, {"TRY3.SRV12.Scores.Example", true},
      {"mail.friends.example", true}, {"games.example", false},          {"xscores.example", false},
      {"scores.example.net", false}, {"127.0.0.1", false},               {"", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.mapped ? "127.0.0.1:8080" : "", CZepHTTPPost::GetMappedAddress(c.host)) << c.host;
  setenv("GABLEWOOD2_SERVER_ADDRESS", "127.0.0.1:9", 1);
  ZepNet_UseServerAddress("127.0.0.1:8080", {"scores.example"});
  EXPECT_EQ("127.0.0.1:9", CZepHTTPPost::GetMappedAddress("try2.srv1.scores.example"));
  EXPECT_EQ("", CZepHTTPPost::GetMappedAddress("games.example"));
  unsetenv("GABLEWOOD2_SERVER_ADDRESS");
  ZepNet_UseServerAddress("", {"scores.example"});
  EXPECT_EQ("", CZepHTTPPost::GetMappedAddress("scores.example"));
  CZepHTTPPost::SetServerAddress(nullptr);
}

// The game reads its server's address from the environment: an IPv6
// loopback address reaches our server with or without its brackets.
TEST(ZepNetGlobals, AnIPv6AddressReachesTheServerWithOrWithoutItsBrackets) {
  gwtest::TempDir dir;
  CScoreServerProcess server;
  ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"), {"--bind", "::1"})) << server.Output();
  const std::string port = std::to_string(server.Port());
  for (const std::string& address : {"[::1]:" + port, "::1:" + port}) {
    SCOPED_TRACE(address);
    setenv("GABLEWOOD2_SERVER_ADDRESS", address.c_str(), 1);
    ZepNet_UseServerAddress("127.0.0.1:8080", {"scores.example"});
    EXPECT_EQ("[::1]:" + port, CZepHTTPPost::GetMappedAddress("try1.srv1.scores.example"));
    CZepHTTPPost post;
    ASSERT_EQ(ZEPHTTPPOST_INITIALIZED,
              post.Init("try1.srv1.scores.example", "/health", ZEPHTTPPOST_MODE_BLOCKING, 10, "GET"));
    char reply[64] = "";
    EXPECT_EQ(ZEPHTTPPOST_COMPLETED, post.Post("", reply, sizeof(reply)));
    EXPECT_STREQ("ok", reply);
    post.Term();
  }
  // Other forms pass as they are.
  for (const char* sSame : {"127.0.0.1:8080", "scores.example.org:80", "[::1]:8080", ""})
    EXPECT_EQ(sSame, CZepHTTPPost::NormalServerAddress(sSame));
  unsetenv("GABLEWOOD2_SERVER_ADDRESS");
  CZepHTTPPost::SetServerAddress(nullptr);
}

}  // namespace
