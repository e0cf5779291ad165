// The score server binary as a stranger on the network meets it, each loop
// bounded in count and time and on the loopback address only: every route
// that stores keeps a bounded number of rows of a bounded size and counts
// posts per client; the boards hold their best rows and rank them right; a
// refused post costs only its sender; one server per port and per
// database; and one reading of a request's framing.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/DatabaseRows.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"
#include "tests/tools/scoreserver/RawHttp.h"
#include "tools/scoreserver/LeaderBoard.h"
#include "tools/scoreserver/ScoreRateLimit.h"
#include "tools/scoreserver/TellFriendRoute.h"

namespace {

const char kHead[] = "&game=gwd2&version=v1.2.unl.mac&region=northamerica&language=english";
const char kCollector[] = "/ZepDataCollectorServer/ZepDataCollectorServer";
const char kInfo[] = "&version=v1.2&installguid=0A1B-2C3D&language=english&region=northamerica";

// How many times text is in the server's log.
int LogLines(const std::string& log, const std::string& text) {
  int lines = 0;
  for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) lines++;
  return lines;
}

// One entry's items as the game sends them.
std::string Entry(int k, const std::string& name, int time, const std::string& game, const std::string& install,
                  int workers = 3) {
  const std::string i = "[" + std::to_string(k) + "]=";
  return "name" + i + name + "&completiontime" + i + std::to_string(time) + "&workersemployed" + i +
         std::to_string(workers) + "&materialsused" + i + "40&gameguid" + i + game + "&installguid" + i + install + "&";
}

class ScoreServerBoundsTest : public ::testing::Test {
 protected:
  void Start(const std::vector<std::string>& options = {}) {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"), options)) << m_server.Output();
  }
  // The reply's status and body, as "429 retval=error&reason=busy".
  std::string Post(const std::string& path, const std::string& body, const char* from = nullptr) {
    const std::string reply = rawhttp::Exchange(m_server.Port(), rawhttp::PostText(path, body), 10000, from);
    return std::to_string(rawhttp::StatusOf(reply)) + " " + rawhttp::Body(reply);
  }
  std::string Put(const std::string& board, const std::string& entries, const char* from = nullptr) {
    return Post(LEADERBOARD_PATH, entries + "action=addscores&board=" + board + kHead, from);
  }
  std::vector<std::string> Rows(const std::string& sql) {
    return gwtest::DatabaseRows(m_dir.File("scores.db"), sql.c_str());
  }
  long Number(const std::string& sql) {
    const std::vector<std::string> rows = Rows(sql);
    return rows.empty() ? -1 : atol(rows[0].c_str());
  }

  gwtest::TempDir m_dir;
  CScoreServerProcess m_server;
};

// A request each storing route takes, numbered, with a long value where the
// route allows one.
struct SideRoute {
  const char* path;
  const char* table;  // its own table, or the forms kept
  std::string (*body)(int);
};

const SideRoute kSideRoutes[] = {
    {kCollector, "datagroups",
     [](int i) {
       return "action=datagroup&1=_datagroupguid={G" + std::to_string(i) +
              "}&1=_appname=gw&3=a=" + std::string(4000, 'a') + "&3=b=" + std::string(4000, 'b') +
              "&3=c=" + std::string(4000, 'c');
     }},
    {"/echo", "forms", [](int i) { return "n=" + std::to_string(i) + "&pad=" + std::string(4000, 'p'); }},
    {TELLFRIEND_PATH, "tellfriend",
     [](int i) {
       return "action=tellfriend&game=gwd2&name=Ann" + std::to_string(i) +
              "&fromemail=ann@example.org&toemail1=bo@example.org" + std::string(kInfo);
     }},
    {EMAILCAPTURE_PATH, "emails", [](int i) { return "action=email&email=a" + std::to_string(i) + "@example.org"; }},
};

TEST_F(ScoreServerBoundsTest, EveryRouteThatStoresKeepsBoundedRowsOfBoundedSize) {
  Start({"--keep", "30", "--keep-side", "10", "--posts-per-minute", "1000"});
  for (const SideRoute& route : kSideRoutes) {
    for (int i = 0; i < 60; i++) ASSERT_EQ(0u, Post(route.path, route.body(i)).find("200 retval=ok")) << route.path;
    const long keep = std::string(route.table) == "forms" ? 30 : 10;
    EXPECT_EQ(keep, Number(std::string("SELECT COUNT(*) FROM ") + route.table)) << route.path;
  }
  // The usage data is kept once (not again among the forms), and only what
  // is small: a group past 16 KiB is refused.
  EXPECT_EQ(0, Number(std::string("SELECT COUNT(*) FROM forms WHERE path = '") + kCollector + "'"));
  EXPECT_EQ(
      "413 retval=error&reason=size",
      Post(kCollector, kSideRoutes[0].body(99) + "&3=d=" + std::string(4000, 'd') + "&3=e=" + std::string(4000, 'e')));
  // A kept form is cut to its first 4 KiB.
  EXPECT_LE(Number("SELECT MAX(LENGTH(body)) FROM forms"), 4096);
  // The install id the tell-a-friend form carries in the clear is kept
  // only as the boards show it.
  EXPECT_TRUE(Rows("SELECT installguid FROM tellfriend WHERE installguid = '0A1B-2C3D'").empty());
  EXPECT_EQ(10u, Rows("SELECT installguid FROM tellfriend WHERE installguid LIKE 'x%'").size());
  EXPECT_EQ(0, m_server.Stop());
  struct stat file = {};
  ASSERT_EQ(0, stat(m_dir.File("scores.db").c_str(), &file));
  EXPECT_LT(file.st_size, 2 * 1024 * 1024) << "240 posts of up to 12 KB, 60 rows kept at most";
}

TEST_F(ScoreServerBoundsTest, EveryRouteThatStoresCountsPostsPerClient) {
  Start({"--posts-per-minute", "5"});
  for (const SideRoute& route : kSideRoutes) {
    // Malformed requests store nothing and cost nothing.
    for (int i = 0; i < 8; i++) EXPECT_EQ(0u, Post(route.path, "junk" + std::to_string(i)).find("400 ")) << route.path;
    for (int i = 0; i < 5; i++) EXPECT_EQ(0u, Post(route.path, route.body(i)).find("200 retval=ok")) << route.path;
    EXPECT_EQ("429 retval=error&reason=busy", Post(route.path, route.body(9))) << route.path;
  }
  // The same for the boards: twenty empty posts do not lock the next out.
  for (int i = 0; i < 20; i++)
    EXPECT_EQ("400 retval=error&reason=entries",
              Post(LEADERBOARD_PATH, "action=addscores&board=casual_1_daily" + std::string(kHead)));
  // The loopback addresses are one machine: one client's five posts.
  const char* kFrom[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
  for (int i = 0; i < 5; i++)
    EXPECT_EQ(0u,
              Put("casual_1_daily",
                  Entry(1, "Ann", 100000 + i, "{A" + std::to_string(i) + "}", "{I" + std::to_string(i) + "}"), kFrom[i])
                  .find("200 retval=ok&rank[1]="))
        << kFrom[i];
  EXPECT_EQ("429 retval=error&reason=busy", Put("casual_1_daily", Entry(1, "Ann", 90000, "{A9}", "{I9}"), "127.0.0.9"));
}

TEST_F(ScoreServerBoundsTest, AnInstallIsChargedOnlyForItsEntriesStored) {
  Start({"--posts-per-minute", "100", "--posts-per-install", "3"});
  // Ten posts naming another player's install, each refused by the time
  // floor: they cost that install nothing.
  for (int i = 0; i < 10; i++)
    EXPECT_EQ("200 retval=ok&refused[1]=time",
              Put("casual_2_daily", Entry(1, "Eve", 1000, "{E" + std::to_string(i) + "}", "{VICTIM}")));
  for (int i = 1; i <= 3; i++)
    EXPECT_EQ("200 retval=ok&rank[1]=" + std::to_string(i),
              Put("casual_2_daily", Entry(1, "Vic", 100000 + i, "{V" + std::to_string(i) + "}", "{VICTIM}")));
  EXPECT_EQ("429 retval=error&reason=busy", Put("casual_2_daily", Entry(1, "Vic", 100009, "{V9}", "{VICTIM}")));
  // The games refused left no claim behind.
  EXPECT_EQ(3, Number("SELECT COUNT(*) FROM games"));
}

TEST_F(ScoreServerBoundsTest, AnInstallIsChargedForEachEntryStored) {
  Start({"--posts-per-minute", "100", "--posts-per-install", "60"});
  // Posts of n entries, the first entry's time and whose install each is.
  auto post = [&](int n, int first, const std::string& install, const std::string& other = "") {
    std::string entries;
    for (int k = 1; k <= n; k++) {
      const std::string game = "{G" + std::to_string(first + k) + "}";
      entries += Entry(k, "Pat", 100000 + first + k, game, k == n && !other.empty() ? other : install);
    }
    const std::string reply = Put("casual_4_alltime", entries);
    return reply.substr(0, reply.find('&'));
  };
  struct Step {
    int entries;
    const char* install;
    const char* other;  // the last entry's install, when not the same
    const char* status;
    long stored;  // the install's entries on the board after the post
  } steps[] = {
      {25, "{PAT}", "", "200 retval=ok", 25},
      {25, "{PAT}", "", "200 retval=ok", 50},
      // Past the install's sixty a minute: the post is refused whole.
      {25, "{PAT}", "", "429 retval=error", 50},
      {11, "{PAT}", "", "429 retval=error", 50},
      {10, "{PAT}", "", "200 retval=ok", 60},
      // A post with one entry of a spent install stores none of the others.
      {5, "{SAM}", "{PAT}", "429 retval=error", 0},
      {5, "{SAM}", "", "200 retval=ok", 5},
  };
  int first = 0;
  for (const Step& step : steps) {
    EXPECT_EQ(step.status, post(step.entries, first, step.install, step.other)) << step.entries << " " << step.install;
    first += step.entries;
    EXPECT_EQ(step.stored, Number(std::string("SELECT COUNT(*) FROM scores WHERE board = 'casual_4_alltime' AND "
                                              "CAST(installguid AS TEXT) = '") +
                                  step.install + "'"))
        << step.entries << " " << step.install;
  }
}

TEST_F(ScoreServerBoundsTest, ScoreReadsAreCountedPerClient) {
  Start({"--reads-per-minute", "3", "--posts-per-minute", "1", "--loopback-apart", "1"});
  auto read = [&](const std::string& range, const char* from) {
    const std::string reply =
        Post(LEADERBOARD_PATH, "action=getscores&board=casual_5_daily" + std::string(kHead) + range, from);
    return reply.substr(0, reply.find('&'));
  };
  struct Case {
    const char* range;
    const char* from;
    const char* status;
  } cases[] = {
      // Malformed reads cost nothing.
      {"&start=5&end=1", "127.0.0.2", "400 retval=error"},
      {"&start=1&end=500", "127.0.0.2", "400 retval=error"},
      {"&start=x&end=2", "127.0.0.2", "400 retval=error"},
      {"&start=1&end=10", "127.0.0.2", "200 retval=ok"},
      {"&start=1&end=10", "127.0.0.2", "200 retval=ok"},
      {"&start=11&end=20", "127.0.0.2", "200 retval=ok"},
      {"&start=1&end=10", "127.0.0.2", "429 retval=error"},
      // Another client has its own reads.
      {"&start=1&end=10", "127.0.0.3", "200 retval=ok"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.status, read(c.range, c.from)) << c.range << " from " << c.from;
  // Reads and posts are counted apart.
  EXPECT_EQ(0u, Put("casual_5_daily", Entry(1, "Ann", 100000, "{R1}", "{RI}"), "127.0.0.2").find("200 retval=ok"));
}

// A request of each route that takes a form, and where the form is kept.
struct KeptRoute {
  const char* path;
  std::string body;
  const char* table;   // the route's own table, or nullptr when kept among the forms
  const char* column;  // the install id's column there
};

TEST_F(ScoreServerBoundsTest, EachFormIsKeptOnceWithTheInstallMasked) {
  Start();
  const std::string kSecret = "{5EC2E7-1D}";
  const KeptRoute routes[] = {
      {LEADERBOARD_PATH,
       Entry(1, "Kim", 100000, "{K1}", kSecret) + "action=addscores&board=casual_1_alltime" + std::string(kHead),
       nullptr, nullptr},
      {TELLFRIEND_PATH, "action=check&version=v1.2&installguid=" + kSecret + "&language=english&region=northamerica",
       nullptr, nullptr},
      {TELLFRIEND_PATH,
       "action=tellfriend&game=gwd2&name=Kim&fromemail=kim@example.org&toemail1=bo@example.org&version=v1.2"
       "&installguid=" +
           kSecret + "&language=english&region=northamerica",
       "tellfriend", "installguid"},
      {EMAILCAPTURE_PATH, "action=email&email=kim@example.org", "emails", nullptr},
      {kCollector, "action=datagroup&1=_datagroupguid={DG1}&1=_appname=gw&1=_appguid=" + kSecret + "&3=a=1",
       "datagroups", "appguid"},
  };
  for (const KeptRoute& route : routes) {
    const long before = Number("SELECT COUNT(*) FROM forms");
    ASSERT_EQ(0u, Post(route.path, route.body).find("200 retval=ok")) << route.body;
    // Kept once: in the route's own table or among the forms, never both.
    EXPECT_EQ(route.table ? 0 : 1, Number("SELECT COUNT(*) FROM forms") - before) << route.body;
    if (route.table) {
      EXPECT_EQ(1, Number(std::string("SELECT COUNT(*) FROM ") + route.table)) << route.body;
    }
  }
  // The install id is nowhere in what was kept of the forms; the mask
  // stands for it, the same one the boards show.
  const std::string board =
      Post(LEADERBOARD_PATH, "action=getscores&board=casual_1_alltime&start=1&end=1" + std::string(kHead));
  const size_t at = board.find("installguid[1]=");
  ASSERT_NE(std::string::npos, at) << board;
  const std::string mask = board.substr(at + 15, board.find('&', at) - at - 15);
  ASSERT_EQ('x', mask[0]) << board;
  EXPECT_TRUE(Rows("SELECT id FROM forms WHERE INSTR(CAST(body AS TEXT), '" + kSecret + "') > 0").empty());
  // The score post and the check carried it.
  EXPECT_EQ(2u, Rows("SELECT id FROM forms WHERE INSTR(CAST(body AS TEXT), '=" + mask + "') > 0").size());
  for (const KeptRoute& route : routes) {
    if (!route.column) continue;
    EXPECT_EQ(std::vector<std::string>{mask}, Rows(std::string("SELECT ") + route.column + " FROM " + route.table))
        << route.table;
  }
}

// Whether the server has closed the socket (without waiting).
bool IsClosed(int fd) {
  char byte;
  const ssize_t n = recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

// How many of the sockets the server has closed, once that many are (or
// after a few seconds).
size_t ClosedOnceThere(const std::vector<int>& fds, size_t expected) {
  size_t closed = 0;
  for (int tries = 0; tries < 300; tries++) {
    if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    closed = (size_t)std::count_if(fds.begin(), fds.end(), IsClosed);
    if (closed == expected) break;
  }
  return closed;
}

TEST_F(ScoreServerBoundsTest, AClientPastItsShareOfConnectionsLosesItsOwn) {
  Start({"--connections-per-client", "3", "--connections", "6", "--loopback-apart", "1"});
  const char kStart[] = "GET /health HTTP/1.1\r\nHost: a\r\n";
  auto open = [&](const char* from, int count) {
    std::vector<int> fds;
    for (int i = 0; i < count; i++) {
      fds.push_back(rawhttp::Connect(m_server.Port(), from));
      EXPECT_TRUE(fds.back() >= 0 && rawhttp::SendAll(fds.back(), kStart)) << from;
    }
    return fds;
  };
  // A quiet client has a request under way; a busy one opens five: two of
  // its own go, the quiet one's stays.
  const std::vector<int> quiet = open("127.0.3.1", 1);
  const std::vector<int> busy = open("127.0.3.2", 5);
  EXPECT_EQ(2u, ClosedOnceThere(busy, 2));
  EXPECT_EQ(0u, ClosedOnceThere(quiet, 0));
  // Past the six of everyone, the client that holds the most gives one up.
  const std::vector<int> third = open("127.0.3.3", 3);
  EXPECT_EQ(3u, ClosedOnceThere(busy, 3));
  EXPECT_EQ(0u, ClosedOnceThere(quiet, 0));
  // Every request still open is answered.
  int answered = 0;
  for (const std::vector<int>* fds : {&quiet, &busy, &third})
    for (int fd : *fds) {
      if (!IsClosed(fd) && rawhttp::SendAll(fd, "\r\n")) {
        const std::string reply = rawhttp::ReadAll(fd, 5000);
        EXPECT_EQ("ok", rawhttp::Body(reply)) << reply;
        answered++;
      }
      close(fd);
    }
  EXPECT_EQ(6, answered);
}

TEST(ScoreServerClients, AClientIsAnAddressAnIPv6SlashSixtyFourOrTheLoopback) {
  struct Case {
    const char* address;
    bool loopbackApart;
    const char* client;
  } cases[] = {
      {"203.0.113.7", false, "203.0.113.7"},
      {"::ffff:203.0.113.7", false, "203.0.113.7"},
      {"127.0.0.1", false, "127.0.0.0/8"},
      {"127.45.6.7", false, "127.0.0.0/8"},
      {"::1", false, "127.0.0.0/8"},
      {"2001:db8:1:2:3:4:5:6", false, "2001:0db8:0001:0002::/64"},
      {"2001:db8:1:2::ffff", false, "2001:0db8:0001:0002::/64"},
      {"2001:db8:1:3::1", false, "2001:0db8:0001:0003::/64"},
      {"not an address", false, "not an address"},
      // Told apart for tests that play several clients on one machine.
      {"127.45.6.7", true, "127.45.6.7"},
      {"::ffff:127.0.0.3", true, "127.0.0.3"},
      {"::1", true, "::1"},
      {"203.0.113.7", true, "203.0.113.7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.client, CScoreRateLimit::ClientOf(c.address, c.loopbackApart)) << c.address << " " << c.loopbackApart;
}

// The rank of each entry the server names, against the board as stored.
void ExpectRanksOfTheBoard(const std::string& reply, const std::vector<std::string>& games,
                           const std::function<std::vector<std::string>(const std::string&)>& rows,
                           const std::string& board) {
  for (size_t k = 0; k < games.size(); k++) {
    const std::string item = "rank[" + std::to_string(k + 1) + "]=";
    const size_t at = reply.find(item);
    const std::vector<std::string> truth =
        rows("SELECT COUNT(*) FROM scores AS o, scores AS me WHERE CAST(me.gameguid AS TEXT) = '" + games[k] +
             "' AND me.board = '" + board +
             "' AND o.board = me.board AND (o.completiontime, o.workersemployed, o.materialsused, o.id) <= "
             "(me.completiontime, me.workersemployed, me.materialsused, me.id) GROUP BY me.id");
    if (truth.empty()) {
      EXPECT_EQ(std::string::npos, at) << games[k] << " is not on the board: " << reply;
    } else {
      ASSERT_NE(std::string::npos, at) << games[k] << ": " << reply;
      EXPECT_EQ(truth[0], reply.substr(at + item.size(), reply.find('&', at) - at - item.size())) << games[k];
    }
  }
}

TEST_F(ScoreServerBoundsTest, ABoardHoldsItsBestRowsAndRanksThemRight) {
  Start({"--board-rows", "25", "--posts-per-minute", "0", "--posts-per-install", "0"});
  std::mt19937 random(7);
  auto rows = [&](const std::string& sql) { return Rows(sql); };
  // Times in a few narrow bands (ties in the same second and the same
  // millisecond), workers breaking ties; games posted again with new values.
  for (int post = 0; post < 40; post++) {
    std::string entries;
    std::vector<std::string> games;
    const int count = 1 + (int)(random() % 4);
    for (int k = 1; k <= count; k++) {
      const int game = (int)(random() % 60);
      const std::string id = "{R" + std::to_string(game) + "}";
      if (std::find(games.begin(), games.end(), id) != games.end()) continue;
      games.push_back(id);
      const int time = 60000 + (int)(random() % 3) * 5000000 + (int)(random() % 2000);
      entries += Entry((int)games.size(), "P", time, id, "{I" + std::to_string(game) + "}", (int)(random() % 3));
    }
    const std::string reply = Put("casual_3_alltime", entries);
    ASSERT_EQ(0u, reply.find("200 retval=ok")) << reply;
    ExpectRanksOfTheBoard(reply, games, rows, "casual_3_alltime");
    ASSERT_LE(Number("SELECT COUNT(*) FROM scores WHERE board = 'casual_3_alltime'"), 25);
  }
  EXPECT_EQ(25, Number("SELECT COUNT(*) FROM scores WHERE board = 'casual_3_alltime'"));
  // The games dropped from the board left no claim behind.
  EXPECT_EQ(25, Number("SELECT COUNT(*) FROM games"));
  // Only one game has boards here.
  EXPECT_EQ(
      "400 retval=error&reason=game",
      Post(LEADERBOARD_PATH, Entry(1, "P", 70000, "{X}", "{I}") +
                                 "action=addscores&board=casual_3_daily&game=gwd3&version=v&region=r&language=l"));

  // A database from before the counts (and a daily board with day-old
  // rows): opened, counted, and the old rows gone with the next post.
  ASSERT_EQ("200 retval=ok&rank[1]=1", Put("casual_3_daily", Entry(1, "Old", 70000, "{OLD}", "{I}")));
  ASSERT_EQ(0, m_server.Stop());
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(m_dir.File("scores.db").c_str(), &db));
  EXPECT_EQ(SQLITE_OK, sqlite3_exec(db,
                                    "DROP TABLE board_counts; UPDATE scores SET received = received - 90000 WHERE"
                                    " board = 'casual_3_daily'",
                                    nullptr, nullptr, nullptr));
  sqlite3_close(db);
  ASSERT_EQ(-1, Number("SELECT COUNT(*) FROM board_counts"));
  Start({"--board-rows", "25"});
  const std::string reply = Put("casual_3_alltime", Entry(1, "New", 3000000, "{NEW}", "{I}"));
  ExpectRanksOfTheBoard(reply, {"{NEW}"}, rows, "casual_3_alltime");
  EXPECT_EQ("200 retval=ok&rank[1]=1", Put("casual_3_daily", Entry(1, "Day", 80000, "{DAY}", "{I}")));
  EXPECT_EQ((std::vector<std::string>{"{DAY}"}),
            Rows("SELECT CAST(gameguid AS TEXT) FROM scores WHERE board = 'casual_3_daily'"));
}

// The address a server listens on is said so that its port reads apart
// from it: an IPv6 address in brackets.
TEST(ScoreServerListening, SaysAnIPv6AddressInBrackets) {
  gwtest::TempDir dir;
  CScoreServerProcess server;
  ASSERT_TRUE(server.Start(GW_SCORESERVER_BINARY, dir.File("scores.db"), {"--bind", "::1"})) << server.Output();
  const std::string address = "[::1]:" + std::to_string(server.Port());
  EXPECT_NE(std::string::npos, server.Output().find("listening on " + address + "\n")) << server.Output();
  EXPECT_EQ(address, server.Address());
}

TEST_F(ScoreServerBoundsTest, OneServerPerPortAndPerDatabase) {
  Start();
  // Another server on the port: refused with a message, the first serves on.
  CScoreServerProcess other;
  EXPECT_FALSE(other.Start(GW_SCORESERVER_BINARY, m_dir.File("other.db"), {"--port", std::to_string(m_server.Port())}));
  EXPECT_EQ(1, other.ExitCode());
  EXPECT_NE(std::string::npos, other.Output().find("the port is taken")) << other.Output();
  // Another server on the database, on a port of its own: refused too.
  EXPECT_FALSE(other.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db")));
  EXPECT_EQ(1, other.ExitCode());
  EXPECT_NE(std::string::npos, other.Output().find("is in use by another score server")) << other.Output();
  EXPECT_EQ(0u, Put("casual_5_daily", Entry(1, "Ann", 100000, "{G}", "{I}")).find("200 retval=ok"));

  // Two started at once on one port: one serves, the other says why not.
  const std::string port = std::to_string(m_server.Port());
  ASSERT_EQ(0, m_server.Stop());
  CScoreServerProcess first, second;
  bool started[2] = {false, false};
  std::thread a([&] { started[0] = first.Start(GW_SCORESERVER_BINARY, m_dir.File("a.db"), {"--port", port}); });
  std::thread b([&] { started[1] = second.Start(GW_SCORESERVER_BINARY, m_dir.File("b.db"), {"--port", port}); });
  a.join();
  b.join();
  EXPECT_NE(started[0], started[1]) << first.Output() << second.Output();
  EXPECT_NE(std::string::npos, (started[0] ? second : first).Output().find("the port is taken"));
}

// Each case is sent whole on a connection of its own, under a host of its
// own: its reply is the only one (a second request served would add its
// reply and its log line), and the server logs it once.
TEST_F(ScoreServerBoundsTest, ARequestHasOneReadingOfItsFraming) {
  Start();
  const std::string chunks = "Transfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n";
  const std::string smuggled = "POST /echo HTTP/1.1\r\nHost: smuggled\r\nContent-Length: 3\r\n\r\nb=2";
  const char kBad[] = "400 retval=error&reason=request";
  struct Case {
    const char* what;
    std::string headers;  // after the request line and its Host line
    std::string reply;
  } cases[] = {
      {"CRLF", "Content-Length: 3\r\n\r\na=1", "200 retval=ok&echo=a=1"},
      {"LF only", "Content-Length: 3\n\na=1", kBad},
      {"one LF", "X: 1\nContent-Length: 3\r\n\r\na=1", kBad},
      {"CR alone", "X: 1\rY: 2\r\nContent-Length: 3\r\n\r\na=1", kBad},
      {"length and chunks", "Content-Length: 3\r\n" + chunks + "\r\n", kBad},
      {"chunks and length", "Transfer-Encoding: chunked\r\nContent-Length: 12\r\n\r\n3\r\na=1\r\n0\r\n\r\n", kBad},
      {"chunks named twice", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n\r\n3\r\na=1\r\n0\r\n\r\n", kBad},
      {"chunks", chunks + "\r\n", "200 retval=ok&echo=a=1"},
      {"a trailer", chunks + "X-Sum: 9\r\nX-More: 1\r\n\r\n", "200 retval=ok&echo=a=1"},
      {"trailers past the header limit", chunks + "X-Pad: " + std::string(17000, 'p') + "\r\n\r\n",
       "431 retval=error&reason=request"},
      {"a trailer without a colon", chunks + "X-Sum 9\r\n\r\n", kBad},
      {"a space before the length's colon", "Content-Length : 3\r\n\r\na=1", kBad},
      {"a tab before the coding's colon", "Transfer-Encoding\t: chunked\r\n\r\n3\r\na=1\r\n0\r\n\r\n", kBad},
      {"a space before a colon, chunks after it", "Transfer-Encoding : chunked\r\nContent-Length: 3\r\n\r\na=1", kBad},
      {"a folded line", "X-Note: a\r\n b\r\nContent-Length: 3\r\n\r\na=1", kBad},
      {"a folded length", "Content-Length:\r\n 3\r\n\r\na=1", kBad},
      {"a control character", std::string("X-Note: a") + '\0' + "b\r\nContent-Length: 3\r\n\r\na=1", kBad},
      {"a body without framing", "\r\na=1", "411 retval=error&reason=request"},
      {"a request after a body without framing", "\r\n" + smuggled, "411 retval=error&reason=request"},
      {"a request after a body with a length", "Content-Length: 3\r\n\r\na=1" + smuggled, "200 retval=ok&echo=a=1"},
      {"a request after chunks", chunks + "\r\n" + smuggled, "200 retval=ok&echo=a=1"},
      // Two hosts: our reader and the library would each take another.
      {"a second host", "Host: other\r\nContent-Length: 3\r\n\r\na=1", kBad},
      {"a second host, told apart by case", "host: other\r\nContent-Length: 3\r\n\r\na=1", kBad},
      // The body is whole before anyone answers: one reply, no interim one.
      {"a client waiting to go on", "Expect: 100-continue\r\nContent-Length: 3\r\n\r\na=1",
       "200 retval=ok&echo=a=1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string host = "f" + std::to_string(++n);
    const std::string request = "POST /echo HTTP/1.1\r\nHost: " + host + "\r\n" + c.headers;
    const std::string reply = rawhttp::Exchange(m_server.Port(), request, 5000);
    EXPECT_EQ(c.reply, std::to_string(rawhttp::StatusOf(reply)) + " " + rawhttp::Body(reply)) << c.what;
    EXPECT_EQ(1, LogLines(m_server.Output(), "host=" + host + " ")) << c.what << "\n" << m_server.Output();
  }
  EXPECT_EQ(std::string::npos, m_server.Output().find("host=smuggled")) << m_server.Output();
}

// Taken or refused, by our reader, a route or the HTTP library: one line
// in the log for each request.
TEST_F(ScoreServerBoundsTest, EachRequestIsLoggedOnce) {
  Start({"--posts-per-minute", "1"});
  struct Case {
    const char* line;
    std::string body;
    int status;
  } cases[] = {
      {"POST /echo", "a=1", 200},
      {"POST /echo", "a=2", 429},
      {"POST /echo", "no-equals", 400},
      {"POST /echo", "action=decrypt&type=rot13", 400},
      {"POST " LEADERBOARD_PATH, "action=getscores&game=gwd2&board=casual_9_daily", 400},
      {"POST /nowhere", "a=1", 404},
      {"GET /nowhere", "", 404},
      {"POST /echo", std::string(70000, 'a'), 413},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string host = "once" + std::to_string(++n);
    const std::string request = std::string(c.line) + " HTTP/1.1\r\nHost: " + host +
                                "\r\nContent-Length: " + std::to_string(c.body.size()) + "\r\n\r\n" + c.body;
    EXPECT_EQ(c.status, rawhttp::StatusOf(rawhttp::Exchange(m_server.Port(), request, 5000))) << c.line << " " << n;
    EXPECT_EQ(1, LogLines(m_server.Output(), "host=" + host + " ")) << c.line << " " << n << "\n" << m_server.Output();
  }
}

}  // namespace
