// The score server's log stays bounded: rotated into FILE.old at its size
// (a regular file only), and one client's repeated requests summed up in a
// line when their minute is over, however many clients there are, while
// the operator's lines (start, stop) are always written. A full disk costs
// only the lines that did not fit, and says how many; a log file has one
// server however it is reached, and a server that does not serve leaves
// another's log alone. On the log alone (a clock the test turns), and on
// the real server flooded on the loopback.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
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

// The requests a log accounts for: each line written, and each counted in
// a summary ("N more ...").
long Accounted(const std::string& log) {
  long n = 0;
  for (size_t at = 0; at < log.size();) {
    const size_t end = log.find('\n', at);
    const std::string line = log.substr(at, end - at);
    at = end == std::string::npos ? log.size() : end + 1;
    // After the time: "2024-01-02 03:04:05 ".
    const char* text = line.size() > 20 ? line.c_str() + 20 : "";
    char* after = nullptr;
    const long more = strtol(text, &after, 10);
    n += after != text && strncmp(after, " more ", 6) == 0 ? more : 1;
  }
  return n;
}

// Lines (after their time, "2024-01-02 03:04:05 ") that start with prefix.
int LinesStartingWith(const std::string& log, const std::string& prefix) {
  int n = 0;
  for (size_t at = 0; at < log.size();) {
    const size_t end = log.find('\n', at);
    if (at + 20 <= log.size() && log.compare(at + 20, prefix.size(), prefix) == 0) n++;
    at = end == std::string::npos ? log.size() : end + 1;
  }
  return n;
}

// More clients and lines than the log follows at once: the counts of those
// it follows run to the end of their minute (a client's share and an
// identical line's few hold), the others' requests are counted together,
// and every request is written or counted.
TEST_F(ScoreLogTest, ClientsPastTheTablesCostNoClientItsLimits) {
  CScoreLog::Limits limits;
  limits.nClientLines = 10;
  limits.nSameLines = 3;
  limits.nMaxTracked = 8;
  limits.nMaxLines = 16;
  Open(limits);
  auto burst = [&] {
    for (int i = 0; i < 12; i++) m_log.Request("10.0.0.1", "GET 404", "GET /a/" + std::to_string(i) + " 404");
    for (int i = 0; i < 5; i++) m_log.Request("10.0.0.2", "GET 200", "GET /health 200");
  };
  burst();
  for (int i = 0; i < 40; i++) m_log.Request("10.1.0." + std::to_string(i), "GET 200", "GET /crowd 200");
  burst();
  EXPECT_EQ(10, Count(Log(), "GET /a/")) << "one client's share: " << Log();
  EXPECT_EQ(3, Count(Log(), " GET /health 200\n")) << "an identical line's few: " << Log();

  m_nNow += 60;
  m_log.Close();
  const std::string log = Log();
  EXPECT_NE(std::string::npos, log.find(" 14 more requests from 10.0.0.1 not logged one by one")) << log;
  EXPECT_NE(std::string::npos, log.find(" 7 more like this from 10.0.0.2: GET /health 200\n")) << log;
  EXPECT_NE(std::string::npos, log.find(" more requests not logged one by one (past the 8 clients and 16 lines the "
                                        "log follows at once): GET 200 x "))
      << log;
  EXPECT_EQ(2 * 17 + 40, Accounted(log)) << log;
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

// Requests for count distinct paths under prefix from the loopback address
// from; how many were answered.
int Distinct(int port, const std::string& prefix, int count, const char* from = "127.0.0.1",
             const std::string& host = "a") {
  int answered = 0;
  for (int i = 0; i < count; i++)
    answered +=
        rawhttp::StatusOf(rawhttp::Exchange(
            port, "GET " + prefix + std::to_string(i) + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n", 5000, from)) == 404;
  return answered;
}

bool IsKind(const std::string& path, mode_t kind) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

// Lines that cannot be written are told in words that fit their number
// when the log is closed (on a device that is always full).
TEST(ScoreServerLog, TheLinesLostAreToldInWordsThatFitTheirNumber) {
  const struct {
    int nLines;
    const char* sTold;
  } cases[] = {{1, "1 line of the log was lost"}, {2, "2 lines of the log were lost"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sTold);
    TempDir dir;
    CScoreLog log;
    std::string error;
    ASSERT_TRUE(log.Open("/dev/full", CScoreLog::Limits(), &error)) << error;
    FILE* complaints = std::fopen(dir.File("complaints").c_str(), "w");
    ASSERT_TRUE(complaints);
    log.SetComplaints(complaints);
    for (int i = 0; i < c.nLines; i++) log.Note("scoreserver: a line");
    log.Close();
    std::fclose(complaints);
    EXPECT_NE(std::string::npos, Text(dir.File("complaints"))
                                     .find(std::string("scoreserver: ") + c.sTold +
                                           ": it could not be written (No space left on device)\n"))
        << Text(dir.File("complaints"));
  }
}

// A log that is not a regular file named directly, past its size: written
// as it is, never renamed, and nothing put in its place (the null device,
// made in a folder of the test's; a symbolic link to a file, whose file
// takes every line; a symbolic link to the device).
TEST(ScoreServerLog, OnlyARegularFileNamedDirectlyIsRotated) {
  TempDir dir;
  const std::string device = dir.File("null"), file = dir.File("file.log");
  const bool bDevice = mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
  ASSERT_EQ(0, symlink(file.c_str(), dir.File("to-file.log").c_str()));
  ASSERT_EQ(0, symlink(device.c_str(), dir.File("to-device.log").c_str()));
  const struct {
    const char* sName;
    mode_t kind;
    const char* sFile;  // the file the lines reach, when there is one
  } cases[] = {
      {"null", S_IFCHR, nullptr},
      {"to-file.log", S_IFLNK, "file.log"},
      {"to-device.log", S_IFLNK, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sName);
    if (!bDevice && c.sFile == nullptr) {
      std::printf("  (no device node could be made here: %s left out)\n", c.sName);
      continue;
    }
    const std::string log = dir.File(c.sName);
    CScoreServerProcess server;
    ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"), {"--log", log, "--log-size", "4096"}))
        << server.Output();
    // About 8 KB of lines, each of them distinct.
    EXPECT_EQ(120, Distinct(server.Port(), "/nowhere/", 120));
    EXPECT_EQ(0, server.Stop());
    EXPECT_TRUE(IsKind(log, c.kind)) << "what the log named is left in place";
    EXPECT_FALSE(IsKind(log + ".old", S_IFREG) || IsKind(log + ".old", c.kind)) << "nothing renamed";
    EXPECT_TRUE(IsKind(device, S_IFCHR)) << "the device is left in place";
    EXPECT_FALSE(IsKind(device + ".old", S_IFCHR));
    if (c.sFile) {
      const std::string text = Text(dir.File(c.sFile));
      EXPECT_NE(std::string::npos, text.find("scoreserver: listening on 127.0.0.1:")) << text;
      EXPECT_NE(std::string::npos, text.find("GET /nowhere/119 404\n")) << text;
      EXPECT_FALSE(IsKind(dir.File(c.sFile) + ".old", S_IFREG));
    }
  }
}

// The log on a small file system, full after about 8 KB of lines (the
// server run in a mount namespace of its own, its files seen through its
// /proc root): what was written stays, in the file and never renamed away;
// the loss is told on standard error; once room is made the log goes on,
// saying how many lines were lost (one as one), and every request is
// written or told.
TEST(ScoreServerLog, OnAFullDiskTheLinesWrittenAreKeptAndTheLossIsTold) {
  TempDir dir;
  const std::string folder = dir.File("small");
  ASSERT_EQ(0, mkdir(folder.c_str(), 0700));
  CScoreServerProcess server;
  // 64 KiB, all but 8 KiB of it taken by a filler.
  server.SetWrapper({"unshare", "-rm", "sh", "-c",
                     "mount -t tmpfs -o size=64k tmpfs \"$0\" || exit 125; "
                     "{ head -c 65536 /dev/zero >\"$0/filler\"; truncate -s 57344 \"$0/filler\"; } 2>/dev/null; "
                     "exec \"$@\"",
                     folder});
  const bool bStarted =
      server.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"),
                   {"--log", folder + "/scoreserver.log", "--log-size", "16384", "--loopback-apart", "1"});
  if (!bStarted && server.ExitCode() == 125) GTEST_SKIP() << "no small file system can be mounted here";
  ASSERT_TRUE(bStarted) << server.Output();
  const std::string seen = "/proc/" + std::to_string(server.Pid()) + "/root" + folder;
  ASSERT_TRUE(IsKind(seen + "/filler", S_IFREG));

  // Lines of about 250 bytes: the disk is full after about 30.
  const int kRequests = 200;
  const std::string host(200, 'h');
  EXPECT_EQ(kRequests, Distinct(server.Port(), "/full/", kRequests, "127.0.0.1", host));
  std::string log = Text(seen + "/scoreserver.log");
  EXPECT_NE(std::string::npos, log.find("scoreserver: listening on 127.0.0.1:")) << log;
  EXPECT_NE(std::string::npos, log.find(" GET /full/0 404\n")) << log;
  EXPECT_FALSE(IsKind(seen + "/scoreserver.log.old", S_IFREG)) << "nothing was rotated away";
  EXPECT_NE(std::string::npos, server.Output().find("scoreserver: the log " + folder +
                                                    "/scoreserver.log cannot be written (No space left on "
                                                    "device): its lines are lost until it can be\n"))
      << server.Output();

  // Room again: the next line says how many were lost.
  ASSERT_EQ(0, unlink((seen + "/filler").c_str()));
  EXPECT_EQ(1, Distinct(server.Port(), "/after/", 1));
  log = Text(seen + "/scoreserver.log");
  const size_t told = log.find(" lines of the log were lost: it could not be written (No space left on device)\n");
  ASSERT_NE(std::string::npos, told) << log;
  const size_t from = log.rfind(' ', told - 1) + 1;
  const int lost = atoi(log.c_str() + from);
  EXPECT_GT(lost, 0);
  EXPECT_EQ(kRequests, Count(log, " GET /full/") + lost) << "every request written or counted as lost";
  EXPECT_NE(std::string::npos, log.find(" GET /after/0 404\n", told)) << log;
  EXPECT_NE(std::string::npos, log.find("scoreserver: listening on 127.0.0.1:")) << "the start's line is kept";

  // Full again until one line is lost (the log's last page may still take
  // a few): that one is told as one.
  {
    FILE* filler = std::fopen((seen + "/filler").c_str(), "w");
    ASSERT_TRUE(filler);
    const std::string zeros(4096, '\0');
    while (std::fwrite(zeros.data(), 1, zeros.size(), filler) == zeros.size() && std::fflush(filler) == 0) {
    }
    std::fclose(filler);
  }
  const std::string lostOne = "1 line of the log was lost: it could not be written (No space left on device)\n";
  for (int i = 0; i < 40 && Count(server.Output(), "cannot be written") < 2; i++)
    EXPECT_EQ(1, Distinct(server.Port(), "/one/" + std::to_string(i) + "/", 1, "127.0.0.1", host));
  ASSERT_EQ(0, unlink((seen + "/filler").c_str()));
  EXPECT_EQ(1, Distinct(server.Port(), "/after-one/", 1));
  EXPECT_NE(std::string::npos, Text(seen + "/scoreserver.log").find(" " + lostOne)) << Text(seen + "/scoreserver.log");
  EXPECT_NE(std::string::npos, server.Output().find("scoreserver: " + lostOne)) << server.Output();
  EXPECT_EQ(0, server.Stop());
  EXPECT_NE(std::string::npos, server.Output().find("scoreserver: " + std::to_string(lost) +
                                                    " lines of the log were lost: it could not be written"))
      << server.Output();
}

// A second server pointed at a live server's log, that does not serve (the
// database or the port is held) or may not write that log: it says why on
// standard error, and the live server's log is left as it was. Once the
// log is no one's, a failure to start is written in it.
TEST(ScoreServerLog, AServerThatDoesNotServeLeavesTheLiveServersLogAlone) {
  TempDir dir;
  const std::string log = dir.File("scoreserver.log");
  CScoreServerProcess live;
  ASSERT_TRUE(live.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"), {"--log", log, "--log-size", "4096"}))
      << live.Output();
  // Near its size, so that one line more would rotate it.
  for (int i = 0; SizeOf(log) < 4096 - 150 && i < 100; i++) Distinct(live.Port(), "/fill/" + std::to_string(i), 1);
  const std::string before = Text(log);
  const std::string port = std::to_string(live.Port());
  const struct {
    const char* sWhat;
    std::vector<std::string> args;
    std::string sDatabase;
    std::string sSaid;
  } cases[] = {
      {"its database", {}, dir.File("scores.db"), "is in use by another score server"},
      {"its port", {"--port", port}, dir.File("other.db"), "the port is taken"},
      {"its log alone", {}, dir.File("third.db"), "the log " + log + " is written by another score server"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sWhat);
    std::vector<std::string> args = c.args;
    for (const char* option : {"--log", log.c_str(), "--log-size", "4096"}) args.push_back(option);
    CScoreServerProcess second;
    EXPECT_FALSE(second.Start(GW_SCORESERVER_BINARY, c.sDatabase, args));
    EXPECT_EQ(1, second.ExitCode());
    EXPECT_NE(std::string::npos, second.Output().find(c.sSaid)) << second.Output();
    EXPECT_EQ(before, Text(log)) << "the live server's log was touched";
    EXPECT_FALSE(IsKind(log + ".old", S_IFREG)) << "the live server's log was rotated";
  }
  // The live server serves and logs on.
  EXPECT_EQ(1, Distinct(live.Port(), "/still/", 1));
  EXPECT_NE(std::string::npos, (Text(log + ".old") + Text(log)).find(" GET /still/0 404\n"));
  EXPECT_EQ(0, live.Stop());

  // No one's log: a server whose port is held says why there too.
  const int held = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr = {};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof(addr);
  ASSERT_TRUE(held >= 0 && bind(held, (sockaddr*)&addr, size) == 0 && listen(held, 1) == 0 &&
              getsockname(held, (sockaddr*)&addr, &size) == 0);
  CScoreServerProcess refused;
  EXPECT_FALSE(refused.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"),
                             {"--port", std::to_string(ntohs(addr.sin_port)), "--log", log}));
  close(held);
  EXPECT_NE(std::string::npos, Text(log).find("scoreserver: not started: cannot listen on 127.0.0.1:")) << Text(log);
}

// One server per log file however it is reached. A second server given the
// live server's log by another way (a symbolic link to it, a linked folder,
// a hard link, a path through "..") is refused with the reason and writes
// nothing into it: neither when the log is all it lacks, nor its "not
// started" line when it fails for another reason (the port is taken). The
// other way round, a server that writes the file through a link holds it
// against one that names it directly, and never rotates it.
TEST(ScoreServerLog, ALogFileHasOneServerHoweverItIsReached) {
  TempDir dir;
  const std::string log = dir.File("shared.log");
  ASSERT_EQ(0, mkdir(dir.File("sub").c_str(), 0700));
  ASSERT_EQ(0, close(open(log.c_str(), O_WRONLY | O_CREAT, 0644)));
  ASSERT_EQ(0, symlink(log.c_str(), dir.File("link.log").c_str()));
  ASSERT_EQ(0, symlink(dir.Path().c_str(), dir.File("folder").c_str()));
  const struct {
    const char* sLive;
    const char* sSecond;
  } ways[] = {
      {"shared.log", "link.log"},        {"shared.log", "folder/shared.log"}, {"shared.log", "hard.log"},
      {"shared.log", "sub/../link.log"}, {"link.log", "shared.log"},          {"link.log", "hard.log"},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(std::string(way.sLive) + " written, " + way.sSecond + " given");
    const std::string live = dir.File(way.sLive), second = dir.File(way.sSecond);
    // The file as it is now (a rotation begins a new one).
    unlink(dir.File("hard.log").c_str());
    ASSERT_EQ(0, link(log.c_str(), dir.File("hard.log").c_str()));
    CScoreServerProcess server;
    ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, dir.File("live.db"), {"--log", live, "--log-size", "4096"}))
        << server.Output();
    // Near its size, so that one line more would rotate a file named
    // directly.
    for (int i = 0; SizeOf(log) < 4096 - 150 && i < 100; i++) Distinct(server.Port(), "/fill/" + std::to_string(i), 1);
    const std::string before = Text(log);
    const struct {
      const char* sWhat;
      std::vector<std::string> args;
      std::string sSaid;
    } cases[] = {
        {"its log alone", {}, "scoreserver: the log " + second + " is written by another score server\n"},
        {"its port", {"--port", std::to_string(server.Port())}, "the port is taken"},
    };
    for (const auto& c : cases) {
      SCOPED_TRACE(c.sWhat);
      std::vector<std::string> args = c.args;
      for (const char* option : {"--log", second.c_str(), "--log-size", "4096"}) args.push_back(option);
      CScoreServerProcess refused;
      EXPECT_FALSE(refused.Start(GW_SCORESERVER_BINARY, dir.File("second.db"), args));
      EXPECT_EQ(1, refused.ExitCode());
      EXPECT_NE(std::string::npos, refused.Output().find(c.sSaid)) << refused.Output();
      const std::string now = Text(log);
      EXPECT_TRUE(now == before) << "the live server's log was written to: "
                                 << now.substr(std::min(now.size(), before.size()));
      EXPECT_FALSE(IsKind(log + ".old", S_IFREG)) << "the live server's log was rotated";
    }
    // The live server logs on, and only a file named directly is rotated.
    EXPECT_EQ(3, Distinct(server.Port(), "/still/", 3));
    EXPECT_EQ(0, server.Stop());
    EXPECT_NE(std::string::npos, (Text(log + ".old") + Text(log)).find(" GET /still/2 404\n"));
    EXPECT_EQ(way.sLive == std::string("shared.log"), IsKind(log + ".old", S_IFREG));
    EXPECT_TRUE(IsKind(dir.File("link.log"), S_IFLNK));
    unlink((log + ".old").c_str());
  }
}

// More clients at once than the log follows (4096): one client's share of
// lines (300 a minute) and an identical line's few (20) hold all the same,
// and every request is written or counted.
TEST(ScoreServerLog, TheLimitsHoldForMoreClientsThanTheLogFollows) {
  TempDir dir;
  const std::string log = dir.File("scoreserver.log");
  CScoreServerProcess server;
  ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"),
                           {"--log", log, "--log-size", "1073741824", "--loopback-apart", "1"}))
      << server.Output();
  const int port = server.Port();
  auto health = [&](const char* from, const std::string& host) {
    return rawhttp::StatusOf(
               rawhttp::Exchange(port, "GET /health HTTP/1.1\r\nHost: " + host + "\r\n\r\n", 5000, from)) == 200;
  };
  // One client's distinct lines past its share; another's identical line.
  auto burst = [&](const std::string& prefix) {
    EXPECT_EQ(310, Distinct(port, prefix, 310, "127.0.0.2"));
    for (int i = 0; i < 25; i++) EXPECT_TRUE(health("127.0.0.3", "same"));
  };
  burst("/before/");
  // The crowd: 4200 clients of one request each.
  const int kCrowd = 4200, kSenders = 8;
  std::atomic<int> answered{0};
  std::vector<std::thread> senders;
  for (int s = 0; s < kSenders; s++)
    senders.emplace_back([&, s] {
      for (int i = s; i < kCrowd; i += kSenders) {
        const std::string from = "127.1." + std::to_string(i / 250) + "." + std::to_string(i % 250 + 1);
        if (health(from.c_str(), "crowd")) answered++;
      }
    });
  for (std::thread& t : senders) t.join();
  EXPECT_EQ(kCrowd, answered.load());
  burst("/after/");

  EXPECT_EQ(0, server.Stop());
  const std::string text = Text(log);
  EXPECT_EQ(300, LinesStartingWith(text, "host=a GET /")) << "past its share of lines";
  EXPECT_EQ(0, LinesStartingWith(text, "host=a GET /after/"));
  EXPECT_EQ(20, LinesStartingWith(text, "host=same GET /health 200")) << "an identical line past its few";
  // The operator's three lines (listening, stopping, stopped) besides.
  EXPECT_EQ(2 * (310 + 25) + kCrowd + 3, Accounted(text));
}

}  // namespace
