/*
 * Runs the score server as a separate process over a fresh SQLite database in a temporary folder,
 * and drives it through the game's own client classes. The tests check the server's replies, the
 * lines it writes to its output and the rows it leaves in the database. The fixture starts a
 * server in SetUp and points the client's shared server address at it, so every Post in a test
 * reaches that process; TearDown clears the address again. A test that stops the server has to
 * start it again and set the address anew before it posts more. The last test calls the form
 * parser and the log cleaner directly, with no server.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <thread>
#include <string>
#include <vector>

#include "lib/encrypt/ZepEncrypt.h"
#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepNetScores.h"
#include "lib/net/ZepServerPost.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"
#include "tools/scoreserver/ScoreServer.h"

namespace {

// m_dir is declared before m_server, so the folder is built first and is destroyed after the
// server.
class ScoreServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << m_server.Output();
    // The address is set through the class rather than an instance, so it holds for every
    // CZepHTTPPost made afterwards, including those inside Post.
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  }
  void TearDown() override { CZepHTTPPost::SetServerAddress(nullptr); }

  // Posts body (bytes) to path on a rotated name; returns the reply.
  std::string Post(const std::string& path, const std::string& body, const char* verb = nullptr) {
    CZepHTTPPost post;
    std::vector<char> reply(70000);
    // The host name given here is what the server logs as host=, as the first test checks.
    EXPECT_EQ(post.Init("try1.srv3.scores.example", path.c_str(), ZEPHTTPPOST_MODE_BLOCKING, 5, verb),
              ZEPHTTPPOST_INITIALIZED);
    // EXPECT rather than ASSERT: a failed post still returns whatever was read, and the message
    // names the path.
    EXPECT_EQ(post.Post(body.data(), body.size(), reply.data(), reply.size()), ZEPHTTPPOST_COMPLETED) << path;
    // Only the bytes actually read are kept, not the whole 70000-byte buffer.
    return std::string(reply.data(), post.GetNumBytesRead());
  }

  gwtest::TempDir m_dir;
  CScoreServerProcess m_server;
};

TEST_F(ScoreServerTest, AnswersHealthLogsHostsAndStopsWithItsDatabaseIntact) {
  EXPECT_EQ(Post("/health", "", "GET"), "ok");
  // The path is given without its leading slash, yet the log line checked below shows /echo.
  EXPECT_EQ(Post("echo", "action=hello&name=Ann"), "retval=ok&echo=action=hello&name=Ann");
  // No --log was given, so the request line appears in the server's own output: host, verb, path,
  // the action's value and the status.
  EXPECT_NE(m_server.Output().find("host=try1.srv3.scores.example POST /echo action=hello 200"), std::string::npos)
      << m_server.Output();

  // Stop returns the exit code, and 0 is expected; only then is the database opened read-only to
  // look at what was left.
  EXPECT_EQ(m_server.Stop(), 0);
  EXPECT_NE(m_server.Output().find("scoreserver: stopped"), std::string::npos);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(m_dir.File("scores.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  // Returns the first column of the first row, or an empty string when preparing or stepping
  // fails, so a missing table shows as a mismatch instead of a crash.
  auto query = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      value = (const char*)sqlite3_column_text(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
  };
  EXPECT_EQ(query("PRAGMA integrity_check"), "ok");
  // Only the first row is read. The three columns are joined with spaces, so host, path and action
  // are compared in a single string.
  EXPECT_EQ(query("SELECT host || ' ' || path || ' ' || action FROM requests"), "try1.srv3.scores.example /echo hello");
  sqlite3_close(db);
}

TEST_F(ScoreServerTest, RefusesWhatIsNotAWellFormedForm) {
  // The reason names the check that refused the body: unknown for a path with no handler, form for
  // a body that fails parsing, cipher for a decrypt request that cannot be deciphered.
  struct Case {
    const char* path;
    std::string body;
    const char* reply;
  } cases[] = {
      {"/nothing-here", "action=x", "retval=error&reason=unknown"},
      {"/echo", "", "retval=error&reason=form"},
      {"/echo", "noequals", "retval=error&reason=form"},
      {"/echo", "a=1&&b=2", "retval=error&reason=form"},
      {"/echo", "a=1&a=2", "retval=error&reason=form"},
      {"/echo", "bad name=1", "retval=error&reason=form"},
      {"/echo", "a=line\nbreak", "retval=error&reason=form"},
      {"/echo", "a=\xE9", "retval=error&reason=form"},
      {"/echo", std::string("a=1\0b", 5), "retval=error&reason=form"},
      {"/echo", "v=" + std::string(5000, 'x'), "retval=error&reason=form"},
      {"/echo", "action=decrypt&type=zepenc1&key=0&data=zz", "retval=error&reason=cipher"},
      {"/echo", "action=decrypt&type=zepenc1&key=1&data=", "retval=error&reason=cipher"},
      {"/echo", "action=decrypt&type=other", "retval=error&reason=cipher"},
  };
  // The body is printed with each failure, since several cases share both a path and a reply.
  for (const Case& c : cases) EXPECT_EQ(Post(c.path, c.body), c.reply) << c.body;
  // Too large a body never reaches a handler.
  EXPECT_NE(Post("/echo", "v=" + std::string(70000, 'x')).find("retval=error"), std::string::npos);
  // The server is still serving.
  EXPECT_EQ(Post("/health", "", "GET"), "ok");
}

TEST_F(ScoreServerTest, DeciphersRequestsAndAnswersInTheSameCoding) {
  // Text coding: the body as the game sends it, terminator included.
  const char* form = "action=hello&v=caf\\351";
  // Twice the form's length plus 64 bytes of slack for the enciphered text.
  std::vector<char> coded(2 * strlen(form) + 64);
  ASSERT_TRUE(zepEncryptToHTTPString(form, coded.data(), (int)coded.size(), 0));
  // strlen + 1 sends the terminating NUL as well.
  std::string reply = Post("/echo", std::string(coded.data(), strlen(coded.data()) + 1));
  // A reply starting with action=decrypt means the server answered in the same text coding. It is
  // deciphered with the same key, 0, and compared with the echo of the plain form.
  ASSERT_EQ(reply.compare(0, 14, "action=decrypt"), 0) << reply;
  std::vector<char> plain(reply.size() + 1);
  ASSERT_TRUE(zepDecryptFromHTTPString(reply.c_str(), plain.data(), (int)plain.size(), 0));
  EXPECT_EQ(std::string(plain.data()), std::string("retval=ok&echo=") + form);

  // Simple binary coding.
  std::string bin = "action=hello&n=1";
  std::vector<unsigned char> binCoded(bin.size() + 1 + 64);
  // The length passed counts the terminator. The return value is the enciphered length and must be
  // positive.
  int n = zepEncryptSimpleBinaryToHTTPString((const unsigned char*)bin.c_str(), binCoded.data(), (int)bin.size() + 1, 0);
  ASSERT_GT(n, 0);
  reply = Post("/echo", std::string((const char*)binCoded.data(), (size_t)n));
  std::vector<unsigned char> binPlain(reply.size());
  ASSERT_TRUE(zepDecryptSimpleBinaryFromHTTPString((const unsigned char*)reply.data(), binPlain.data(),
                                                   (int)reply.size(), 0));
  // The last 39 bytes of the reply's length are left out of the comparison.
  EXPECT_EQ(std::string((const char*)binPlain.data(), reply.size() - 39), "retval=ok&echo=" + bin);
}

TEST_F(ScoreServerTest, LeaderBoardsRefuseWhatTheGameNeverSends) {
  const std::string path = "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet";
  const std::string head = "game=gwd2&version=v1.2&region=northamerica&language=english";
  const std::string entry = "name[1]=Jo&completiontime[1]=100000&workersemployed[1]=2&materialsused[1]=3&";
  // Entries come first in the body and the action, board and header after, so a put depends on the
  // fields' names, not on their order.
  auto put = [&](const std::string& entries, const std::string& board = "casual_6_daily") {
    return Post(path, entries + "action=addscores&board=" + board + "&" + head);
  };
  auto get = [&](const std::string& range, const std::string& board = "casual_6_daily") {
    return Post(path, "action=getscores&board=" + board + "&" + head + range);
  };
  // What the game sends is taken; "demo" and the other items are optional.
  EXPECT_EQ("retval=ok&rank[1]=1", put(entry));
  EXPECT_EQ("retval=ok&rank[1]=1&rank[2]=2",
            put(entry + "name[2]=Al&completiontime[2]=200000&workersemployed[2]=0&materialsused[2]=0&demo[2]=TRUE&"
                        "progstart[2]=-5&numruns[2]=3&installguid[2]=i\\\\d&"));
  // A range from 5 to 20 that lies past every entry on the board still succeeds, with no entries
  // in it.
  EXPECT_EQ("retval=ok", get("&start=5&end=20"));

  struct Case {
    std::string body;
    const char* reason;
  } cases[] = {
      {entry + "action=addscores&" + head, "board"},
      {entry + "action=addscores&board=casual_7_daily&" + head, "board"},
      {entry + "action=addscores&board=casual_1&" + head, "board"},
      {entry + "action=addscores&board=casual_1_daily&game=gwd2", "version"},
      {entry + "action=addscores&board=casual_1_daily&game=a b&version=v&region=r&language=l", "game"},
      {entry + "action=dropscores&board=casual_1_daily&" + head, "action"},
      {"action=addscores&board=casual_1_daily&" + head, "entries"},
      {"name[1]=Jo&action=addscores&board=casual_1_daily&" + head, "entry"},
      {"name[1]=&completiontime[1]=1&workersemployed[1]=0&materialsused[1]=0&action=addscores&board=casual_1_daily&" +
           head, "value"},
      {"name[1]=" + std::string(32, 'n') + "&action=addscores&board=casual_1_daily&" + head, "value"},
      {"name[1]=a\\012b&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "completiontime[2]=0&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "completiontime[2]=12abc&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "workersemployed[2]=-1&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "materialsused[2]=2147483648&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "gameend[2]=99999999999999999999&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "demo[2]=yes&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "gameguid[2]=" + std::string(64, 'g') + "&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "score[2]=1&action=addscores&board=casual_1_daily&" + head, "value"},
      {entry + "name[0]=Jo&action=addscores&board=casual_1_daily&" + head, "field"},
      {entry + "name[-1]=Jo&action=addscores&board=casual_1_daily&" + head, "field"},
      {entry + "name[26]=Jo&action=addscores&board=casual_1_daily&" + head, "field"},
      {entry + "name=Jo&action=addscores&board=casual_1_daily&" + head, "field"},
      {"action=getscores&board=casual_1_daily&" + head, "range"},
      {"action=getscores&board=casual_1_daily&" + head + "&start=0&end=20", "range"},
      {"action=getscores&board=casual_1_daily&" + head + "&start=5&end=4", "range"},
      {"action=getscores&board=casual_1_daily&" + head + "&start=1&end=101", "range"},
      {"action=getscores&board=casual_1_daily&" + head + "&start=1&end=20&name[1]=x", "field"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string("retval=error&reason=") + c.reason, Post(path, c.body)) << c.body;
  // Nothing refused reached a board.
  EXPECT_EQ("retval=ok", get("&start=1&end=20", "casual_1_daily"));
}

TEST_F(ScoreServerTest, TheDailyBoardsKeepTheLastDay) {
  const std::string path = "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet";
  const std::string head = "game=gwd2&version=v1.2&region=northamerica&language=english";
  for (const char* board : {"casual_4_daily", "casual_4_alltime"})
    ASSERT_EQ("retval=ok&rank[1]=1",
              Post(path, std::string("name[1]=Old&completiontime[1]=500000&workersemployed[1]=1&materialsused[1]=1&"
                                     "action=addscores&board=") + board + "&" + head));
  // A day and an hour later (the server stopped in between).
  ASSERT_EQ(0, m_server.Stop());
  sqlite3* db = nullptr;
  ASSERT_EQ(SQLITE_OK, sqlite3_open(m_dir.File("scores.db").c_str(), &db));
  // The shift is made while the server is stopped. It moves both stored scores out of the last
  // day, and the restarted server then sees the changed times.
  ASSERT_EQ(SQLITE_OK, sqlite3_exec(db, "UPDATE scores SET received = received - 90000", nullptr, nullptr, nullptr));
  sqlite3_close(db);
  ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << m_server.Output();
  // The address is set again because the restarted server may listen on another port.
  CZepHTTPPost::SetServerAddress(m_server.Address().c_str());

  auto get = [&](const char* board) {
    return Post(path, std::string("action=getscores&board=") + board + "&" + head + "&start=1&end=20");
  };
  // The daily board now leaves the old score out, while the all-time board still lists it first.
  EXPECT_EQ("retval=ok", get("casual_4_daily"));
  EXPECT_EQ(0u, get("casual_4_alltime").find("retval=ok&name[1]=Old&completiontime[1]=500000&"));
  // A new game is first of the day but second of all time.
  for (const char* board : {"casual_4_daily", "casual_4_alltime"})
    EXPECT_EQ(std::string("retval=ok&rank[1]=") + (strstr(board, "daily") ? "1" : "2"),
              Post(path, std::string("name[1]=New&completiontime[1]=900000&workersemployed[1]=1&materialsused[1]=1&"
                                     "action=addscores&board=") + board + "&" + head));
}

// The largest board the game's client makes: 25 entries with every item
// at its longest (31-byte names and 63-byte ids whose every byte is
// escaped, the widest numbers) and the longest header texts, enciphered as
// the game sends it: taken whole, every entry ranked.
TEST_F(ScoreServerTest, AFullBoardOfTheLargestEntriesTheClientMakesIsTaken) {
  CZepServerPost post;
  ASSERT_TRUE(post.Init());
  const std::string longText(255, 'v');
  CZepNetScores client;
  ASSERT_TRUE(client.Init(&post, "scores.example", "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet", "gwd2",
                          longText.c_str(), longText.c_str(), longText.c_str(), 0, longText.c_str(),
                          longText.c_str()));
  std::string name = "a";
  // One byte plus 15 two-byte sequences makes a 31-byte name.
  for (int i = 0; i < 15; i++) name += "\xC3\xA9";
  for (int n = 1; n <= 25; n++) {
    char id[8];
    snprintf(id, sizeof(id), "%02d", n);
    // 61 repeated punctuation bytes plus a two-digit number give a 63-byte id that differs for
    // each entry. Both '&' and '[' have to be escaped in the form.
    const std::string game = std::string(61, '&') + id, install = std::string(61, '[') + id;
    ASSERT_TRUE(client.AddEntryItem(n, "name", name.c_str()));
    // Times fall as n rises, so entry 25 has the shortest. INT_MAX and INT64_MIN are the widest
    // decimal texts of their types.
    ASSERT_TRUE(client.AddEntryItem(n, "completiontime", 2147483647 - n));
    ASSERT_TRUE(client.AddEntryItem(n, "workersemployed", 2147483647));
    ASSERT_TRUE(client.AddEntryItem(n, "materialsused", 2147483647));
    ASSERT_TRUE(client.AddEntryItem(n, "gameguid", game.c_str()));
    ASSERT_TRUE(client.AddEntryItem(n, "installguid", install.c_str()));
    for (const char* item : {"progstart", "gamestart", "gameend"})
      ASSERT_TRUE(client.AddEntryItem(n, item, (int64_t)INT64_MIN));
    ASSERT_TRUE(client.AddEntryItem(n, "demo", false));
    ASSERT_TRUE(client.AddEntryItem(n, "numruns", 2147483647));
    ASSERT_TRUE(client.AddEntryItem(n, "numscoresubmits", 2147483647));
  }
  EXPECT_GT(client.GetOutputLength(), 22000u);
  int rank = 0;
  // Puts all 25 entries on one board. rank receives the rank the server returns.
  ASSERT_EQ(ZEPNETSCORES_STARTED, client.BeginPutToServer("casual_2_alltime", nullptr, 0, 25, &rank, 0, nullptr));
  int code = client.UpdateServerComm();
  // Polls every 10 ms for up to 1500 rounds, about 15 seconds, until the exchange leaves STARTED.
  for (int i = 0; i < 1500 && code == ZEPNETSCORES_STARTED; i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    code = client.UpdateServerComm();
  }
  EXPECT_EQ(ZEPNETSCORES_DONE, code);
  EXPECT_EQ(1, rank);  // the last entry has the shortest time
  // The server's request line for the put shows status 200, so the server took it whole.
  EXPECT_NE(std::string::npos, m_server.Output().find("action=addscores 200")) << m_server.Output();
  post.Term();
}

TEST(ScoreServerForm, KeepsFieldsInOrderAndDecodesEscapes) {
  CScoreForm form;
  std::string error;
  // The escape \\046 in the C++ source is \046 in the form. The expectations below show that
  // Fields keeps the raw text in the order given, while GetDecoded turns the escape into '&'.
  ASSERT_TRUE(form.Parse("action=put&name[0]=Ann\\046Bo&score[0]=120&empty=", &error)) << error;
  ASSERT_EQ(form.Fields().size(), 4u);
  EXPECT_EQ(form.Fields()[1].first, "name[0]");
  std::string value;
  ASSERT_TRUE(form.GetDecoded("name[0]", &value));
  EXPECT_EQ(value, "Ann&Bo");
  // A field with an empty value is present and reads as "". A field that is absent gives a null
  // pointer instead.
  EXPECT_EQ(*form.Get("empty"), "");
  EXPECT_EQ(form.Get("missing"), nullptr);
  // Each CR and LF becomes '?', so a logged value cannot start a line of its own.
  EXPECT_EQ(ScoreServer_LogSafe("evil\r\nhost"), "evil??host");
}

}  // namespace
