// The score server's log stays bounded: rotated into FILE.old at its size,
// and one client's repeated requests summed up in a line when their minute
// is over, while the operator's lines (start, stop) are always written. On
// the log alone (a clock the test turns), and on the real server flooded by
// one client on the loopback.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/scoreserver/RawHttp.h"
#include "tools/scoreserver/ScoreLog.h"

using gwtest::ReadFile;
using gwtest::TempDir;

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

long SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? (long)st.st_size : -1;
}

std::string Text(const std::string& path) {
  std::string text;
  ReadFile(path, text);
  return text;
}

class ScoreLogTest : public ::testing::Test {
 protected:
  void Open(const CScoreLog::Limits& limits) {
    std::string error;
    ASSERT_TRUE(m_log.Open(m_dir.File("server.log"), limits, &error)) << error;
    m_log.SetClock([this] { return m_nNow; });
  }
  std::string Log() { return Text(m_dir.File("server.log")); }

  TempDir m_dir;
  CScoreLog m_log;
  int64_t m_nNow = 1000;
};

TEST_F(ScoreLogTest, IdenticalLinesOfAClientAreSummedUpWhenTheirMinuteIsOver) {
  CScoreLog::Limits limits;
  limits.nSameLines = 3;
  Open(limits);
  for (int i = 0; i < 50; i++) m_log.Request("10.0.0.1", "GET 200", "host=a GET /health 200");
  // Another client's same line is its own.
  m_log.Request("10.0.0.2", "GET 200", "host=a GET /health 200");
  EXPECT_EQ(4, Count(Log(), "host=a GET /health 200")) << Log();
  EXPECT_EQ(0, Count(Log(), "more like this")) << "not before the minute is over: " << Log();

  m_nNow += 60;
  m_log.Request("10.0.0.3", "GET 200", "host=b GET /health 200");
  EXPECT_EQ(1, Count(Log(), " 47 more like this from 10.0.0.1: host=a GET /health 200\n")) << Log();
  // A new minute: the client's lines are written again (three before,
  // the other client's, the summary's, this one).
  m_log.Request("10.0.0.1", "GET 200", "host=a GET /health 200");
  EXPECT_EQ(6, Count(Log(), "host=a GET /health 200\n")) << Log();
}

TEST_F(ScoreLogTest, PastItsShareAClientsLinesAreCountedByKindAndSummedUpAtTheEnd) {
  CScoreLog::Limits limits;
  limits.nClientLines = 10;
  // Fewer lines remembered than a client's share: forgetting them does not
  // give the client a new share.
  limits.nMaxTracked = 4;
  Open(limits);
  for (int i = 0; i < 30; i++) m_log.Request("10.0.0.1", "GET 404", "GET /nowhere/" + std::to_string(i) + " 404");
  for (int i = 0; i < 5; i++) m_log.Request("10.0.0.1", "POST 429", "POST /echo " + std::to_string(i) + " 429");
  m_log.Request("10.0.0.2", "GET 404", "GET /elsewhere 404");
  EXPECT_EQ(10, Count(Log(), "/nowhere/")) << Log();
  EXPECT_EQ(1, Count(Log(), "/elsewhere")) << "another client's share is its own: " << Log();
  m_log.Note("scoreserver: stopping");
  m_log.Close();
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find(" 25 more requests from 10.0.0.1 not logged one by one (past its 10 lines a "
                                        "minute): GET 404 x 20, POST 429 x 5\n"))
      << log;
  EXPECT_EQ(1, Count(log, "scoreserver: stopping")) << "the operator's lines are always written";
}

TEST_F(ScoreLogTest, TheLogIsRotatedIntoOldAtItsSizeAndSaysWhereItServes) {
  CScoreLog::Limits limits;
  limits.nRotateBytes = 2000;
  limits.nSameLines = 1000000;
  limits.nClientLines = 1000000;
  Open(limits);
  m_log.SetBanner("listening on 127.0.0.1:9");
  for (int i = 0; i < 500; i++) m_log.Request("10.0.0.1", "GET 404", "GET /nowhere/" + std::to_string(i) + " 404");
  const std::string log = Log(), old = Text(m_dir.File("server.log.old"));
  EXPECT_LE(SizeOf(m_dir.File("server.log")), 2000);
  EXPECT_LE(SizeOf(m_dir.File("server.log.old")), 2000);
  EXPECT_NE(std::string::npos, log.find("GET /nowhere/499 404\n")) << "the newest line is kept";
  EXPECT_NE(std::string::npos, log.substr(0, 120).find(" log continued from " + m_dir.File("server.log.old") +
                                                       ": listening on 127.0.0.1:9\n"))
      << log.substr(0, 200);
  EXPECT_NE(std::string::npos, old.find(" 404\n")) << old;
}

// One client floods the real server with health checks and unknown paths;
// the log (with its rotation size set small) stays within its two files,
// another client is still served and logged, and what the flood sent is
// summed up, with the stop, when the server stops.
TEST(ScoreServerLog, AFloodOfOneClientKeepsTheLogBoundedAndTheServerServing) {
  TempDir dir;
  CScoreServerProcess server;
  const std::string log = dir.File("scoreserver.log"), old = log + ".old";
  const long kSize = 8192;
  ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"),
                           {"--log", log, "--log-size", std::to_string(kSize), "--loopback-apart", "1"}))
      << server.Output();
  EXPECT_EQ(std::string::npos, server.Output().find("host=")) << "the log goes to its file";

  const int kRequests = 4000, kSenders = 4;
  EXPECT_EQ(kRequests, rawhttp::Flood(server.Port(), kRequests, kSenders, "127.0.0.1"));
  EXPECT_LE(SizeOf(log), kSize);
  EXPECT_LE(SizeOf(old), kSize);

  // Another client: served, and its line written.
  EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(server.Port(), "GET /health HTTP/1.1\r\nHost: other\r\n\r\n", 5000,
                                                  "127.0.0.2")));
  EXPECT_NE(std::string::npos, Text(log).find("host=other GET /health 200\n")) << Text(log);

  EXPECT_EQ(0, server.Stop());
  const std::string both = Text(old) + Text(log);
  EXPECT_LE(SizeOf(log), kSize);
  EXPECT_LE(SizeOf(old), kSize);
  EXPECT_NE(std::string::npos, both.find("more like this from 127.0.0.1: host=flood GET /health 200\n")) << both;
  EXPECT_NE(std::string::npos, both.find("more requests from 127.0.0.1 not logged one by one")) << both;
  EXPECT_NE(std::string::npos,
            both.find("log continued from " + old + ": listening on 127.0.0.1:" + std::to_string(server.Port())))
      << both;
  EXPECT_NE(std::string::npos, Text(log).find("scoreserver: stopped\n")) << Text(log);
  EXPECT_LT(Count(both, "host=flood"), 400) << "the flood's requests are summed up, not logged one by one";
}

}  // namespace
