/*
 * Tests the name manager that hands out host names in turns from a primary and a secondary pool,
 * its refusal of bad setups, and the static web helpers that post forms, check replies for "ok",
 * test whether a server can be reached, and post to rotated names. Expected rebuilds the rotation
 * from the two starting numbers, so output that began at random starts can still be compared
 * exactly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepServerURLMgr.h"
#include "tests/lib/net/NetTestServers.h"

namespace {

// Reads the number after the pool prefix: "primary7.d" with "primary" gives 7.
int NumberIn(const std::string& name, const char* pool) { return atoi(name.c_str() + strlen(pool)); }

// What the rotation must give after random starts p and s: primaryTries
// names from the primary pool, then secondaryTries from the secondary, each
// pool going on after the last name it gave.
std::vector<std::string> Expected(int p, int s, int primaryTries, int secondaryTries, int primaryCount,
                                  int secondaryCount, int n) {
  std::vector<std::string> names;
  while ((int)names.size() < n) {
    for (int i = 0; i < primaryTries && (int)names.size() < n; ++i) {
      // p % count + 1 steps through 1..count and wraps: with 12 servers 5 gives 6 and 12 gives 1.
      p = p % primaryCount + 1;
      names.push_back("primary" + std::to_string(p) + ".d");
    }
    for (int i = 0; i < secondaryTries && (int)names.size() < n; ++i) {
      s = s % secondaryCount + 1;
      names.push_back("secondary" + std::to_string(s) + ".d");
    }
  }
  return names;
}

TEST(ZepServerURLMgr, RotatesBetweenPoolsFromRandomStarts) {
  // The worked example: starts 5 and 2.
  EXPECT_EQ(Expected(5, 2, 2, 1, 12, 4, 7),
            (std::vector<std::string>{"primary6.d", "primary7.d", "secondary3.d", "primary8.d", "primary9.d",
                                      "secondary4.d", "primary10.d"}));
  for (int run = 0; run < 3; ++run) {
    ZepServerURLMgr names;
    ASSERT_TRUE(names.Init("d", 2, 1, 12, 4));
    std::vector<std::string> got;
    for (int i = 0; i < 40; ++i) got.push_back(names.getNextURL());
    // The first name of each pool is its start plus one, and got[2] is the first secondary name
    // because primaryTries is 2; a number of 1 gives a start of 0, which is mapped to the pool
    // count, since 12 % 12 + 1 is 1.
    int p = NumberIn(got[0], "primary") - 1, s = NumberIn(got[2], "secondary") - 1;
    p = p == 0 ? 12 : p;
    s = s == 0 ? 4 : s;
    EXPECT_EQ(got, Expected(p, s, 2, 1, 12, 4, 40));
  }
}

TEST(ZepServerURLMgr, RefusesBadPoolsAndEndsWithTerm) {
  ZepServerURLMgr names;
  // In order the calls refuse a null domain, zero primary tries, negative secondary tries, zero
  // primary servers and zero secondary servers when secondary tries are asked for.
  EXPECT_FALSE(names.Init(nullptr, 1, 1, 1, 1));
  EXPECT_FALSE(names.Init("d", 0, 1, 12, 4));
  EXPECT_FALSE(names.Init("d", 2, -1, 12, 4));
  EXPECT_FALSE(names.Init("d", 2, 1, 0, 4));
  EXPECT_FALSE(names.Init("d", 2, 1, 12, 0));
  EXPECT_EQ(names.getNextURL(), nullptr);

  // One primary server: always the same name.
  ASSERT_TRUE(names.Init("d", 3, 1, 1, 2));
  for (int i = 0; i < 8; ++i) {
    std::string name = names.getNextURL();
    if (name.rfind("primary", 0) == 0) {
      EXPECT_EQ(name, "primary1.d");
    }
  }
  // An empty secondary pool is never used (nothing is drawn from it).
  ASSERT_TRUE(names.Init("d", 2, 0, 5, 0));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(std::string(names.getNextURL()).rfind("primary", 0), 0u);
  names.Term();
  EXPECT_FALSE(names.IsInitialized());
  EXPECT_EQ(names.getNextURL(), nullptr);
}

class WebUtilities : public ::testing::Test {
 protected:
  void TearDown() override { CZepHTTPPost::SetServerAddress(nullptr); }
  nettest::TestServer m_server;
};

TEST_F(WebUtilities, PostsFormsAndChecksForOk) {
  char reply[64];
  ASSERT_TRUE(ZepServerURLMgr::HttpPostData(m_server.Address().c_str(), "a=1", 0, reply, sizeof(reply)));
  EXPECT_STREQ(reply, "reply to a=1");
  EXPECT_EQ(m_server.Last().sContentType, "application/x-www-form-urlencoded");
  // A short buffer keeps its terminator.
  ASSERT_TRUE(ZepServerURLMgr::HttpPostData(m_server.Address().c_str(), "a=1", 0, reply, 6));
  EXPECT_STREQ(reply, "reply");
  // Without a reply buffer the result follows the server's answer: say=ok passes and say=no fails.
  EXPECT_TRUE(ZepServerURLMgr::HttpPostData(m_server.Address().c_str(), "say=ok", 0));
  EXPECT_FALSE(ZepServerURLMgr::HttpPostData(m_server.Address().c_str(), "say=no", 0));
  // The reachability check sends a GET and fails against a closed address.
  EXPECT_TRUE(ZepServerURLMgr::ExistInternetConnection((m_server.Address() + "/index").c_str()));
  EXPECT_EQ(m_server.Last().sMethod, "GET");
  EXPECT_FALSE(ZepServerURLMgr::ExistInternetConnection(nettest::ClosedAddress().c_str()));
}

TEST_F(WebUtilities, RedundantPostGoesToRotatedNames) {
  // A null body or a null domain is refused before any name is drawn.
  EXPECT_FALSE(ZepServerURLMgr::HttpRedundantPostData("d.example", nullptr, 0));
  EXPECT_FALSE(ZepServerURLMgr::HttpRedundantPostData(nullptr, "a=ok", 0));
  CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  EXPECT_TRUE(ZepServerURLMgr::HttpRedundantPostData("d.example", "a=ok", 0));
  std::string host = m_server.Last().sHost;
  // The successful post went to a name from the primary pool under the given domain.
  EXPECT_EQ(host.rfind("primary", 0), 0u) << host;
  EXPECT_NE(host.find(".d.example"), std::string::npos) << host;
  // Every one of the five tries refused.
  CZepHTTPPost::SetServerAddress(nettest::ClosedAddress().c_str());
  EXPECT_FALSE(ZepServerURLMgr::HttpRedundantPostData("d.example", "a=ok", 0));
}

}  // namespace
