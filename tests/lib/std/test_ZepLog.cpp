#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "lib/std/ZepLog.h"
#include "tests/support/TestEnv.h"

namespace {

TEST(ZepLog, AppendsAndIgnoresWritesWhenClosed) {
  gwtest::TempDir dir;
  std::string path = dir.File("game.log");
  ASSERT_TRUE(gwtest::WriteFile(path, "old\n"));

  CZepLog log;
  EXPECT_FALSE(log.printf("before %d\n", 1));
  ASSERT_TRUE(log.Init(path.c_str(), true, false));
  EXPECT_FALSE(log.Init("elsewhere", false, false));
  EXPECT_STREQ(log.GetPath(), path.c_str());
  EXPECT_TRUE(log.printf("line %d %s\n", 2, "two"));

  // Flush mode: the line is on disk before printf returns.
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  EXPECT_EQ(text, "old\nline 2 two\n");

  EXPECT_TRUE(log.printString("raw %d\n"));
  log.Term();
  EXPECT_FALSE(log.printf("after\n"));
  EXPECT_FALSE(log.printString("after\n"));
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  EXPECT_EQ(text, "old\nline 2 two\nraw %d\n");
}

TEST(ZepLog, EchoKeepsTheLastTextCut) {
  gwtest::TempDir dir;
  std::string path = dir.File("echo.log");
  CZepLog log;
  ASSERT_TRUE(log.Init(path.c_str(), false, true));
  std::string big(20000, 'x');
  EXPECT_TRUE(log.printf("%s", big.c_str()));
  EXPECT_EQ(std::string(log.GetEcho()), big.substr(0, 10239));
  EXPECT_TRUE(log.printf("short"));
  EXPECT_STREQ(log.GetEcho(), "short");
  log.Term();
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  EXPECT_EQ(text, big + "short");
}

TEST(ZepLog, NoFileStillEchoes) {
  CZepLog log;
  ASSERT_TRUE(log.Init("/nonexistent-folder/x/y.log", false, true));
  // Without its file the log keeps only the echo: printf answers true (it
  // did all it could), printString, which only writes the file, false.
  EXPECT_TRUE(log.printf("a%d", 1));
  EXPECT_STREQ(log.GetEcho(), "a1");
  EXPECT_FALSE(log.printString("b"));
}

TEST(ZepLog, LinesFromThreadsDoNotInterleave) {
  gwtest::TempDir dir;
  std::string path = dir.File("threads.log");
  CZepLog log;
  ASSERT_TRUE(log.Init(path.c_str(), false, false));
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; t++)
    threads.emplace_back([&log, t] {
      for (int i = 0; i < 200; i++) log.printf("%d:%s\n", t, std::string(300, char('a' + t)).c_str());
    });
  for (std::thread& th : threads) th.join();
  log.Term();
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  size_t nLines = 0, pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(pos, end - pos);
    ASSERT_EQ(line.size(), 302u);
    char c = char('a' + (line[0] - '0'));
    EXPECT_EQ(line.substr(2), std::string(300, c));
    nLines++;
    pos = end + 1;
  }
  EXPECT_EQ(nLines, 800u);
}

}  // namespace

namespace {

TEST(ZepLog, BareNameLivesInTheDataFolder) {
  gwtest::ScopedGameFolders folders;
  CZepLog log;
  ASSERT_TRUE(log.Init("GABLEWOOD2.log", true, false));
  const std::string expected = folders.DataHome() + "/GABLEWOOD2/GABLEWOOD2.log";
  EXPECT_EQ(std::string(log.GetPath()), expected);
  EXPECT_TRUE(log.printf("CGameMgr::Init() - Enter\n"));
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(expected, text));
  EXPECT_EQ(text, "CGameMgr::Init() - Enter\n");
  log.Term();
  // Appending: a second run adds to the same file.
  CZepLog again;
  ASSERT_TRUE(again.Init("GABLEWOOD2.log", true, false));
  EXPECT_TRUE(again.printString("second run\n"));
  again.Term();
  ASSERT_TRUE(gwtest::ReadFile(expected, text));
  EXPECT_EQ(text, "CGameMgr::Init() - Enter\nsecond run\n");
}

// The game opens its log by its whole path, and a bare name goes to the
// data folder: under a home of over 216 characters the name was cut (at 228
// the lines went to a file named "GA"), and past 230 a bare name went to
// the working folder.
TEST(ZepLog, ALogUnderALongHomeHasItsWholeName) {
  for (size_t nHome : {100, 217, 228, 234, 1000, 3000}) {
    SCOPED_TRACE("a home of " + std::to_string(nHome) + " characters");
    gwtest::ScopedHome home(nHome);
    const std::string path = home.Path() + "/.local/share/GABLEWOOD2/GABLEWOOD2.log";
    for (bool bBare : {true, false}) {
      CZepLog log;
      ASSERT_TRUE(log.Init(bBare ? "GABLEWOOD2.log" : path.c_str(), true, false));
      EXPECT_EQ(std::string(log.GetPath()), path);
      EXPECT_TRUE(log.printf("%s\n", bBare ? "bare" : "whole"));
      log.Term();
    }
    std::string text;
    ASSERT_TRUE(gwtest::ReadFile(path, text));
    EXPECT_EQ(text, "bare\nwhole\n");
  }
}

TEST(ZepLog, FlushedLinesFromTwoThreadsDoNotInterleave) {
  // The game's mode: every line is flushed by reopening the file.
  gwtest::TempDir dir;
  std::string path = dir.File("flush.log");
  CZepLog log;
  ASSERT_TRUE(log.Init(path.c_str(), true, false));
  std::thread a([&log] {
    for (int i = 0; i < 100; i++) log.printf("A%s\n", std::string(500, 'a').c_str());
  });
  std::thread b([&log] {
    for (int i = 0; i < 100; i++) {
      if (i % 2) log.printString((std::string(400, 'b') + "\n").c_str());
      else log.printf("B%s\n", std::string(300, 'b').c_str());
    }
  });
  a.join();
  b.join();
  log.Term();
  std::string text;
  ASSERT_TRUE(gwtest::ReadFile(path, text));
  size_t pos = 0, lines = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    ASSERT_NE(end, std::string::npos);
    std::string line = text.substr(pos, end - pos);
    const char c = line[0] == 'A' ? 'a' : 'b';
    for (size_t i = 1; i < line.size(); i++) ASSERT_EQ(line[i], c) << line;
    EXPECT_TRUE(line.size() == 501 || line.size() == 301 || line.size() == 400) << line.size();
    lines++;
    pos = end + 1;
  }
  EXPECT_EQ(lines, 200u);
}

}  // namespace

namespace {

// A log given a bound grows to it and no further: the line that would pass
// it is replaced by one saying so, once, and what the run already wrote
// stays (the file of an earlier run counts too).
TEST(ZepLog, ABoundedLogStopsAtItsSize) {
  gwtest::TempDir dir;
  const std::string path = dir.File("bounded.log");
  ASSERT_TRUE(gwtest::WriteFile(path, std::string(100, 'o') + "\n"));
  for (bool bFlush : {true, false}) {
    SCOPED_TRACE(bFlush ? "flushed by reopening" : "buffered");
    CZepLog log;
    ASSERT_TRUE(log.Init(path.c_str(), bFlush, false));
    log.SetMaxSize(400);
    for (int i = 0; i < 100; i++) {
      log.printf("line %02d of the run\n", i);
      log.printString("and a raw one\n");
    }
    log.Term();
    std::string text;
    ASSERT_TRUE(gwtest::ReadFile(path, text));
    EXPECT_LE(text.size(), 400u + 64u);
    EXPECT_EQ(text.substr(0, 101), std::string(100, 'o') + "\n");
    const std::string kFull = "The log is full: later lines are left out.\n";
    EXPECT_EQ(text.find(kFull), text.size() - kFull.size()) << text;
    ASSERT_TRUE(gwtest::WriteFile(path, std::string(100, 'o') + "\n"));
  }
}

}  // namespace
