#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/net/ZepNetURLMgr.h"

namespace {

std::string Name(int tryNum, int srv) { return "try" + std::to_string(tryNum) + ".srv" + std::to_string(srv) + ".scores.example"; }

// The names a request of n attempts gets, each attempt told the two before it.
std::vector<std::string> Request(CZepNetURLMgr& mgr, int attempts) {
  std::vector<std::string> names;
  for (int i = 0; i < attempts; ++i) {
    const char* cur = names.size() >= 1 ? names[names.size() - 1].c_str() : nullptr;
    const char* prev = names.size() >= 2 ? names[names.size() - 2].c_str() : nullptr;
    names.push_back(mgr.GetURL(cur, prev));
  }
  return names;
}

TEST(ZepNetURLMgr, ThreeTriesOnOneRandomServer) {
  CZepNetURLMgr mgr;
  EXPECT_EQ(mgr.GetURL(nullptr, nullptr), nullptr);
  ASSERT_TRUE(mgr.Init("scores.example"));
  int srv = mgr.GetCurSrv();
  EXPECT_GE(srv, 1);
  EXPECT_LE(srv, 12);
  EXPECT_EQ(Request(mgr, 3), (std::vector<std::string>{Name(1, srv), Name(2, srv), Name(3, srv)}));
  // A fourth attempt starts over on the same server (only the last two names count).
  EXPECT_EQ(Request(mgr, 4)[3], Name(1, srv));
}

TEST(ZepNetURLMgr, GoodAndFailedMemory) {
  CZepNetURLMgr mgr;
  ASSERT_TRUE(mgr.Init("scores.example"));
  mgr.SetCurSrv(5);

  // A good name is every request's first choice; further attempts move on.
  mgr.Success(Name(2, 5).c_str());
  EXPECT_EQ(Request(mgr, 3), (std::vector<std::string>{Name(2, 5), Name(1, 5), Name(3, 5)}));

  // The same name failing later wins: the good memory is gone, and first
  // attempts leave the server that failed.
  mgr.Fail(Name(2, 5).c_str());
  EXPECT_EQ(Request(mgr, 3), (std::vector<std::string>{Name(1, 6), Name(2, 6), Name(3, 6)}));
  mgr.SetCurSrv(5);

  // A failed try 1 on the start server moves first attempts to the next server.
  mgr.Fail(Name(1, 5).c_str());
  EXPECT_EQ(std::string(mgr.GetURL(nullptr, nullptr)), Name(1, 6));
  EXPECT_EQ(mgr.GetCurSrv(), 6);
  // A second attempt after server 5's try 2 skips the failed try 1.
  EXPECT_EQ(std::string(mgr.GetURL(Name(2, 5).c_str(), nullptr)), Name(3, 5));

  // Third attempt after tries 1 and 2 of server 5 while try 3 is the failed one.
  mgr.Fail(Name(3, 5).c_str());
  mgr.SetCurSrv(5);
  EXPECT_EQ(std::string(mgr.GetURL(Name(2, 5).c_str(), Name(1, 5).c_str())), Name(1, 6));

  // Success after Fail of one name clears the failed memory.
  mgr.Success(Name(3, 5).c_str());
  mgr.SetCurSrv(5);
  EXPECT_EQ(std::string(mgr.GetURL(nullptr, nullptr)), Name(3, 5));
  EXPECT_EQ(std::string(mgr.GetURL(Name(3, 5).c_str(), nullptr)), Name(1, 5));
}

TEST(ZepNetURLMgr, ServerTwelveWrapsToOne) {
  CZepNetURLMgr mgr;
  ASSERT_TRUE(mgr.Init("scores.example"));
  mgr.SetCurSrv(12);
  EXPECT_EQ(Request(mgr, 4)[3], Name(1, 12));
  std::vector<std::string> names = Request(mgr, 3);
  mgr.Fail(names[2].c_str());
  // Tries 1 and 2 used and 3 failed: nothing left on 12.
  EXPECT_EQ(std::string(mgr.GetURL(names[1].c_str(), names[0].c_str())), Name(1, 1));
  EXPECT_EQ(mgr.GetCurSrv(), 1);
}

TEST(ZepNetURLMgr, ChromeSuffixAndFixedVariant) {
  CZepNetURLMgr chrome;
  ASSERT_TRUE(chrome.Init("chrome.scores.example"));
  EXPECT_EQ(Request(chrome, 3), (std::vector<std::string>(3, "chrome.scores.example")));

  CZepNetURLMgrFixed fixed;
  EXPECT_FALSE(fixed.Init(nullptr));
  ASSERT_TRUE(fixed.Init("mail.scores.example"));
  fixed.Fail("mail.scores.example");
  EXPECT_EQ(Request(fixed, 3), (std::vector<std::string>(3, "mail.scores.example")));
  // The server post tells the kinds apart by this identity.
  EXPECT_EQ(fixed.GetURL(nullptr, nullptr), fixed.GetSuffix());
  fixed.Term();
  EXPECT_EQ(fixed.GetURL(nullptr, nullptr), nullptr);
}

TEST(ZepNetURLMgr, ReadsNumbersBackFromNames) {
  int srv = -1, tryNum = -1;
  CZepNetURLMgr::GetSrvTry(srv, tryNum, "try3.srv11.scores.example");
  EXPECT_EQ(tryNum, 3);
  EXPECT_EQ(srv, 11);
  CZepNetURLMgr::GetSrvTry(srv, tryNum, "scores.example");
  EXPECT_EQ(tryNum, 0);
  EXPECT_EQ(srv, 0);
  CZepNetURLMgr::GetSrvTry(srv, tryNum, "try99999999999999999.srv2");
  EXPECT_EQ(srv, 2);
}

}  // namespace
