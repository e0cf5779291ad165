// The leaderboards' rules against those who would bend them, on the score
// server binary: a game belongs to the install that first posted it, only
// UTF-8 names and times a game can reach are taken, posts are limited per
// address and per install, nothing refused is kept and the logs stay
// bounded, a client that half closes its socket still gets its answer, and
// while another program holds the database every other client is answered.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScoreServerProcess.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/scoreserver/RawHttp.h"
#include "tools/scoreserver/LeaderBoard.h"

namespace {

const char kRulesHead[] = "&game=gwd2&version=v1.2.unl.mac&region=northamerica&language=english";

// One entry's items as the game sends them.
std::string RulesEntry(int k, const std::string& name, int time, const std::string& game, const std::string& install) {
  const std::string i = "[" + std::to_string(k) + "]=";
  return "name" + i + name + "&completiontime" + i + std::to_string(time) + "&workersemployed" + i +
         "3&materialsused" + i + "40&gameguid" + i + game + "&installguid" + i + install + "&demo" + i + "false&";
}

// The database held by another program (a write transaction of its own)
// until Release.
class CHeldDatabase {
 public:
  explicit CHeldDatabase(const std::string& file) {
    m_bHeld = sqlite3_open(file.c_str(), &m_pDb) == SQLITE_OK &&
              sqlite3_exec(m_pDb, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~CHeldDatabase() {
    Release();
    sqlite3_close(m_pDb);
  }
  bool Held() const { return m_bHeld; }
  void Release() {
    if (m_bHeld) sqlite3_exec(m_pDb, "COMMIT", nullptr, nullptr, nullptr);
    m_bHeld = false;
  }

 private:
  sqlite3* m_pDb = nullptr;
  bool m_bHeld = false;
};

// One client's posts to a board, each of a game of its own, sent at once
// through put: each reply when it comes, and how many have come.
class CQueuedPosts {
 public:
  CQueuedPosts(int count, const std::function<std::string(const std::string&, const std::string&)>& put)
      : m_replies(count) {
    for (int i = 0; i < count; i++)
      m_posters.emplace_back([this, put, i] {
        const std::string n = std::to_string(i);
        m_replies[i] = put("casual_1_alltime", RulesEntry(1, "Q" + n, 200000 + i, "{Q" + n + "}", "{IQ" + n + "}"));
        m_nAnswered++;
      });
  }
  ~CQueuedPosts() { Join(); }
  int Answered() const { return m_nAnswered; }
  const std::vector<std::string>& Join() {
    for (std::thread& poster : m_posters)
      if (poster.joinable()) poster.join();
    return m_replies;
  }

 private:
  std::vector<std::string> m_replies;
  std::vector<std::thread> m_posters;
  std::atomic<int> m_nAnswered{0};
};

const char kHealth[] = "GET /health HTTP/1.1\r\nHost: b\r\n\r\n";

class LeaderBoardRulesTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& options = {}) {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"), options)) << m_server.Output();
  }
  // The reply's status and body, as "403 retval=error&reason=owner" (from
  // the loopback address from, when given).
  std::string Post(const std::string& body, const char* path = LEADERBOARD_PATH, const char* from = nullptr) {
    const std::string reply = rawhttp::Exchange(m_server.Port(), rawhttp::PostText(path, body), 60000, from);
    return std::to_string(rawhttp::StatusOf(reply)) + " " + rawhttp::Body(reply);
  }
  std::string Put(const std::string& board, const std::string& entries, const char* from = nullptr) {
    return Post(entries + "action=addscores&board=" + board + kRulesHead, LEADERBOARD_PATH, from);
  }
  std::string Get(const std::string& board, const char* from = nullptr) {
    return Post("action=getscores&board=" + board + kRulesHead + "&start=1&end=20", LEADERBOARD_PATH, from);
  }
  std::vector<std::string> Rows(const char* sql) { return gwtest::DatabaseRows(m_dir.File("scores.db"), sql); }

  // One entry on a board ("Before"), then the database held by another
  // program while one client (127.0.0.2) has kQueued posts queued.
  void HoldWithPostsQueued() {
    ASSERT_EQ("200 retval=ok&rank[1]=1", Put("casual_1_alltime", RulesEntry(1, "Before", 100000, "{G0}", "{I0}")));
    m_pHold.reset(new CHeldDatabase(m_dir.File("scores.db")));
    ASSERT_TRUE(m_pHold->Held());
    m_pQueued.reset(new CQueuedPosts(kQueued, [this](const std::string& board, const std::string& entries) {
      return Put(board, entries, "127.0.0.2");
    }));
    // Time for the posts to reach the server first (a pause, not a bound).
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // Another client's /health and read of that board, answered.
  void ExpectHealthAndRead() {
    EXPECT_EQ("ok", rawhttp::Body(rawhttp::Exchange(m_server.Port(), kHealth, 60000, "127.0.0.3")));
    const std::string board = Get("casual_1_alltime", "127.0.0.3");
    EXPECT_EQ(0u, board.find("200 retval=ok&name[1]=Before&completiontime[1]=100000&")) << board;
  }

  static constexpr int kQueued = 40;
  gwtest::TempDir m_dir;
  CScoreServerProcess m_server;
  // Ended in this order: the hold, then the posts.
  std::unique_ptr<CQueuedPosts> m_pQueued;
  std::unique_ptr<CHeldDatabase> m_pHold;
};

TEST_F(LeaderBoardRulesTest, AGameBelongsToTheInstallThatFirstPostedIt) {
  Start();
  ASSERT_EQ("200 retval=ok&rank[1]=1", Put("casual_1_daily", RulesEntry(1, "Owner", 250000, "{G1}", "{INSTALL-A}")));
  // The boards show every game's id, but never the install's own.
  const std::string board = Get("casual_1_daily");
  ASSERT_NE(std::string::npos, board.find("&gameguid[1]={G1}&")) << board;
  EXPECT_EQ(std::string::npos, board.find("INSTALL-A")) << board;
  const size_t at = board.find("&installguid[1]=") + 16;
  const std::string shown = board.substr(at, board.find('&', at) - at);
  EXPECT_FALSE(shown.empty());

  // Another install posting that game, under its own id or the one shown,
  // to any board: refused, and nothing of it is kept.
  for (const std::string& install : {std::string("{INSTALL-B}"), shown})
    EXPECT_EQ("403 retval=error&reason=owner",
              Put("casual_2_alltime",
                  RulesEntry(1, "Thief", 60000, "{G1}", install) + RulesEntry(2, "Thief", 70000, "{G9}", install)));
  EXPECT_EQ("200 retval=ok", Get("casual_2_alltime"));

  // The owner's post there is taken, and what the board shows is what the
  // owner sent, also when the owner sends the game again with other values.
  EXPECT_EQ("200 retval=ok&rank[1]=1", Put("casual_2_alltime", RulesEntry(1, "Owner", 250000, "{G1}", "{INSTALL-A}")));
  EXPECT_EQ(0u, Get("casual_2_alltime").find("200 retval=ok&name[1]=Owner&completiontime[1]=250000&"));
  EXPECT_EQ("200 retval=ok&rank[1]=1", Put("casual_2_alltime", RulesEntry(1, "Owen", 240000, "{G1}", "{INSTALL-A}")));
  const std::string again = Get("casual_2_alltime");
  EXPECT_EQ(0u, again.find("200 retval=ok&name[1]=Owen&completiontime[1]=240000&")) << again;
  EXPECT_EQ(std::string::npos, again.find("name[2]")) << again;
  // The game the thief tried to slip in with it is free for its owner.
  EXPECT_EQ("200 retval=ok&rank[1]=2", Put("casual_2_alltime", RulesEntry(1, "Nine", 300000, "{G9}", "{INSTALL-C}")));
}

TEST_F(LeaderBoardRulesTest, NamesAreUTF8AndTimesAreOnesAGameCanReach) {
  Start();
  for (const char* name : {"\\300\\200", "\\355\\240\\200", "caf\\351", "\\303", "\\364\\220\\200\\200", "a\\177"})
    EXPECT_EQ("400 retval=error&reason=value", Put("casual_3_daily", RulesEntry(1, name, 200000, "{N}", "{I}")))
        << name;
  EXPECT_EQ("200 retval=ok&rank[1]=1",
            Put("casual_3_daily", RulesEntry(1, "caf\\303\\251 \\360\\237\\214\\262", 200000, "{N}", "{I}")));
  EXPECT_EQ(0u, Get("casual_3_daily").find("200 retval=ok&name[1]=caf\\303\\251 \\360\\237\\214\\262&"));

  // Below the fastest win of the map: that entry is left out, the others of
  // the post are taken (a player's other games are not held back by it).
  EXPECT_EQ("200 retval=ok&rank[2]=1&refused[1]=time",
            Put("casual_3_alltime",
                RulesEntry(1, "Quick", 59999, "{Q1}", "{I}") + RulesEntry(2, "Fair", 60000, "{Q2}", "{I}")));
  EXPECT_EQ("200 retval=ok&refused[1]=time", Put("casual_3_alltime", RulesEntry(1, "Flash", 1, "{Q3}", "{J}")));
  const std::string board = Get("casual_3_alltime");
  EXPECT_NE(std::string::npos, board.find("&name[1]=Fair&")) << board;
  EXPECT_EQ(std::string::npos, board.find("name[2]")) << board;
}

TEST_F(LeaderBoardRulesTest, PostsAreLimitedPerAddressAndPerInstall) {
  Start({"--posts-per-minute", "5", "--posts-per-install", "3"});
  for (int i = 1; i <= 3; i++)
    EXPECT_EQ("200 retval=ok&rank[1]=" + std::to_string(i),
              Put("casual_4_daily", RulesEntry(1, "Xan", 100000 + i, "{X" + std::to_string(i) + "}", "{INSTALL-X}")));
  EXPECT_EQ("429 retval=error&reason=busy", Put("casual_4_daily", RulesEntry(1, "Xan", 100009, "{X9}", "{INSTALL-X}")));
  // Another install from the same address, up to the address's five.
  EXPECT_EQ("200 retval=ok&rank[1]=4", Put("casual_4_daily", RulesEntry(1, "Yul", 200000, "{Y1}", "{INSTALL-Y}")));
  EXPECT_EQ("429 retval=error&reason=busy", Put("casual_4_daily", RulesEntry(1, "Yul", 200001, "{Y2}", "{INSTALL-Y}")));
  // Reads are counted apart from posts: the address still reads.
  for (int i = 0; i < 8; i++) EXPECT_EQ(0u, Get("casual_4_daily").find("200 retval=ok&name[1]=Xan&"));
}

TEST_F(LeaderBoardRulesTest, OnlyWhatIsTakenIsKeptAndTheLogsStayBounded) {
  Start({"--keep", "40"});
  struct stat before = {};
  ASSERT_EQ(0, stat(m_dir.File("scores.db").c_str(), &before));
  const std::string junk(3000, 'j');
  for (int i = 0; i < 300; i++) {
    const std::string reply =
        Post(i % 3 == 0   ? "junk=" + junk
             : i % 3 == 1 ? "action=addscores&board=casual_1_daily" + std::string(kRulesHead) + "&name[1]=" + junk
                          : "x[1]=" + junk + "&action=getscores");
    ASSERT_EQ(0u, reply.find("400 retval=error")) << i << " " << reply.substr(0, 80);
  }
  EXPECT_TRUE(Rows("SELECT id FROM forms").empty());
  EXPECT_EQ(40u, Rows("SELECT id FROM requests").size());
  // Taken forms are kept, the latest 40.
  for (int i = 0; i < 45; i++)
    ASSERT_EQ("200 retval=ok&echo=n=" + std::to_string(i), Post("n=" + std::to_string(i), "/echo"));
  const std::vector<std::string> kept = Rows("SELECT CAST(body AS TEXT) FROM forms ORDER BY id");
  ASSERT_EQ(40u, kept.size());
  EXPECT_EQ("n=5", kept.front());
  EXPECT_EQ("n=44", kept.back());
  EXPECT_EQ(0, m_server.Stop());
  struct stat after = {};
  ASSERT_EQ(0, stat(m_dir.File("scores.db").c_str(), &after));
  EXPECT_LT(after.st_size - before.st_size, 200 * 1024) << "300 refused bodies of 3 KB each";
}

TEST_F(LeaderBoardRulesTest, AClientThatHalfClosesItsSocketGetsItsAnswer) {
  Start();
  const int fd = rawhttp::Connect(m_server.Port());
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(rawhttp::SendAll(
      fd, rawhttp::PostText(LEADERBOARD_PATH, RulesEntry(1, "Half", 123000, "{H}", "{I}") +
                                                  "action=addscores&board=casual_5_daily" + kRulesHead)));
  shutdown(fd, SHUT_WR);
  const std::string reply = rawhttp::ReadAll(fd);
  close(fd);
  EXPECT_EQ(200, rawhttp::StatusOf(reply)) << reply;
  EXPECT_EQ("retval=ok&rank[1]=1", rawhttp::Body(reply));
  EXPECT_EQ(0u, Get("casual_5_daily").find("200 retval=ok&name[1]=Half&"));
}

// Every number an entry carries is a decimal number and nothing else: one
// that is not is refused like any malformed entry, and the board is left
// as it was.
TEST_F(LeaderBoardRulesTest, AnEntrysNumbersAreNumbersOrTheEntryIsRefused) {
  Start();
  const char* const kItems[] = {"completiontime",  "workersemployed", "materialsused", "numruns",
                                "numscoresubmits", "progstart",       "gamestart",     "gameend"};
  const char* const kNotNumbers[] = {"",    "abc", "1.5",   "1e6", " 7",      "7 ", "+7", "0x1F",
                                     "--1", "7-",  "1,000", "7\\", "\\\\067", "-",  "1 2"};
  for (const char* item : kItems)
    for (const char* value : kNotNumbers) {
      const std::string entry = RulesEntry(1, "Nan", 150000, "{N}", "{I}");
      const std::string field = std::string(item) + "[1]=";
      const size_t at = entry.find(field);
      const std::string bad = at == std::string::npos
                                  ? entry + field + value + "&"
                                  : entry.substr(0, at + field.size()) + value + entry.substr(entry.find('&', at));
      EXPECT_EQ("400 retval=error&reason=value", Put("casual_2_alltime", bad)) << item << "=" << value;
    }
  EXPECT_EQ("200 retval=ok", Get("casual_2_alltime"));
  EXPECT_TRUE(Rows("SELECT id FROM scores").empty());
  EXPECT_EQ("200 retval=ok&rank[1]=1",
            Put("casual_2_alltime", RulesEntry(1, "Num", 150000, "{N}", "{I}") +
                                        "numruns[1]=3&numscoresubmits[1]=0&progstart[1]=-5&gamestart[1]=7&"
                                        "gameend[1]=9223372036854775807&"));
}

// A post finds the database held by another program past the server's
// wait: it is refused as busy, and nothing of it is written.
TEST_F(LeaderBoardRulesTest, APostThatFindsTheDatabaseBusyWritesNothing) {
  Start();
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(m_dir.File("scores.db").c_str(), &db));
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr));
  EXPECT_EQ("503 retval=error&reason=busy", Put("casual_1_daily", RulesEntry(1, "Busy", 150000, "{B}", "{I}")));
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_TRUE(Rows("SELECT id FROM scores").empty());
  EXPECT_TRUE(Rows("SELECT gameguid FROM games").empty());
  EXPECT_EQ("200 retval=ok&rank[1]=1", Put("casual_1_daily", RulesEntry(1, "Busy", 150000, "{B}", "{I}")));
}

// Another program holds the database while one client has 40 posts queued,
// each of which waits for it (the test makes that wait last until the hold
// ends): another client's /health and read are answered meanwhile and none
// of the waiting posts is; once the hold ends every post is stored, and
// every request's row and form are kept.
TEST_F(LeaderBoardRulesTest, WhileAnotherProgramHoldsTheDatabaseAnotherClientIsAnswered) {
  m_server.SetEnv({"GABLEWOOD2_TEST_SCORESERVER_BUSY_MS=600000"});
  Start({"--loopback-apart", "1"});
  ASSERT_NO_FATAL_FAILURE(HoldWithPostsQueued());
  ExpectHealthAndRead();
  EXPECT_EQ(0, m_pQueued->Answered()) << "a post waiting for the database was answered while it was held";
  std::string post;
  std::thread poster(
      [&] { post = Put("casual_2_alltime", RulesEntry(1, "Other", 150000, "{O}", "{IO}"), "127.0.0.3"); });

  m_pHold->Release();
  poster.join();
  EXPECT_EQ("200 retval=ok&rank[1]=1", post);
  const std::vector<std::string>& replies = m_pQueued->Join();
  const auto notStored = std::find_if(replies.begin(), replies.end(), [](const std::string& reply) {
    return reply.find("200 retval=ok&rank[1]=") != 0;
  });
  EXPECT_TRUE(notStored == replies.end()) << "a queued post was not stored: " << *notStored;
  EXPECT_EQ(kQueued + 2u, Rows("SELECT id FROM scores").size());
  EXPECT_EQ(0, m_server.Stop());
  // The first post, the queued ones, the read and the other post.
  EXPECT_EQ(std::vector<std::string>{std::to_string(kQueued + 3)}, Rows("SELECT COUNT(*) FROM requests"));
  EXPECT_EQ(std::vector<std::string>{std::to_string(kQueued + 3)}, Rows("SELECT COUNT(*) FROM forms"));
}

// The same with the server's own wait (two seconds): the posts that found
// the database held past it, the other client's among them, are refused as
// busy and write nothing; its /health and read are answered; the queued
// posts are each answered, and store again once the hold ends; no
// request's row, and no form taken, is lost meanwhile.
TEST_F(LeaderBoardRulesTest, APostRefusedForAHeldDatabaseLeavesEveryOtherRequestAnsweredAndKept) {
  Start({"--loopback-apart", "1"});
  ASSERT_NO_FATAL_FAILURE(HoldWithPostsQueued());
  ExpectHealthAndRead();
  EXPECT_EQ("503 retval=error&reason=busy",
            Put("casual_2_alltime", RulesEntry(1, "Other", 150000, "{O}", "{IO}"), "127.0.0.3"));

  m_pHold->Release();
  size_t stored = 0, refused = 0;
  for (const std::string& reply : m_pQueued->Join()) {
    stored += reply.find("200 retval=ok&rank[1]=") == 0;
    refused += reply == "503 retval=error&reason=busy";
  }
  EXPECT_EQ((size_t)kQueued, stored + refused) << "each queued post is stored or refused as busy";
  EXPECT_EQ(1 + stored, Rows("SELECT id FROM scores").size()) << "only the posts taken are stored";
  EXPECT_EQ("200 retval=ok&rank[1]=1",
            Put("casual_2_alltime", RulesEntry(1, "Other", 150000, "{O}", "{IO}"), "127.0.0.3"));
  EXPECT_EQ(0, m_server.Stop());
  // Every post's row (the first, the queued, the refused, the last) and the
  // read's; a form for each request taken.
  EXPECT_EQ(std::vector<std::string>{std::to_string(kQueued + 4)}, Rows("SELECT COUNT(*) FROM requests"));
  EXPECT_EQ(std::vector<std::string>{std::to_string(stored + 3)}, Rows("SELECT COUNT(*) FROM forms"));
}

}  // namespace
