/*
 * Tests CZepNetScores end to end. A client is initialised with a running CZepServerPost and given
 * numbered entries with AddEntryItem. It then starts a put or get with BeginPutToServer or
 * BeginGetFromServer and is polled with UpdateServerComm until it stops returning
 * ZEPNETSCORES_STARTED. Most tests run against a score server process whose SQLite file also
 * records every form it receives, so the exact body and its coding are checked alongside the ranks
 * and entries sent back. Further tests cover result codes, the codings picked by flags, the ini
 * copy, server restarts and the decoding of replies from a scripted server.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "lib/net/ZepNetScores.h"
#include "lib/net/ZepServerPost.h"
#include "platform/Profile.h"
#include "tests/lib/net/NetTestServers.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"

namespace {

// Path every form is posted to; the server records it with each form.
const char kPath[] = "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet";
const char kVersion[] = "v1.2.unl.mac";
// The board, game, version, region and language fields that a put sends after its action; %s takes
// the board.
const char kHeader[] = "game=gwd2&board=%s&version=v1.2.unl.mac&region=northamerica&language=english";

// Polls a client until its request stops working (15 s at most).
int FinishScores(CZepNetScores& client) {
  // Polls every 10 ms, up to 1500 times or about 15 s. Returns the first code other than STARTED,
  // or STARTED if time runs out.
  int code = client.UpdateServerComm();
  for (int i = 0; i < 1500 && code == ZEPNETSCORES_STARTED; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    code = client.UpdateServerComm();
  }
  return code;
}

// One request as the server stored it. nCoding is 0 for the plain form, 1 for the enciphered one
// and 2 for simple binary, as the tests below expect.
struct Form {
  std::string sPath;
  int nCoding;
  std::string sBody;
};

struct Score {
  const char* name;
  int time, workers, materials;
  const char* guid;
};

class NetScoresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server is started and its address set before the post is initialised.
    StartServer();
    ASSERT_TRUE(m_post.Init());
  }
  void TearDown() override {
    // The post is stopped before the address it used is cleared.
    m_post.Term();
    CZepHTTPPost::SetServerAddress(nullptr);
  }
  void StartServer() {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << m_server.Output();
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  }
  bool InitClient(CZepNetScores& client, int flags = 0, const char* channel = "7") {
    // The channel defaults to "7", so puts from this client end with channelid=7.
    return client.Init(&m_post, "scores.example", kPath, "gwd2", kVersion, nullptr, nullptr, flags, nullptr, channel);
  }
  static void AddScore(CZepNetScores& client, int n, const Score& s) {
    client.AddEntryItem(n, "name", s.name);
    client.AddEntryItem(n, "completiontime", s.time);
    client.AddEntryItem(n, "workersemployed", s.workers);
    client.AddEntryItem(n, "materialsused", s.materials);
    client.AddEntryItem(n, "gameguid", s.guid);
    // A 64-bit value past the int range, offset by the entry number: entry 1 gets
    // 134100000000000001.
    client.AddEntryItem(n, "gameend", (int64_t)134100000000000000LL + n);
  }
  // Posts scores to board; returns the result code, the rank of entry
  // rankIndex in *rank.
  int PostScores(const char* board, std::vector<Score> scores, int rankIndex, int* rank) {
    // Each call uses a fresh client with entries numbered from 1. A code other than STARTED is
    // returned at once, without polling.
    CZepNetScores client;
    EXPECT_TRUE(InitClient(client));
    for (size_t i = 0; i < scores.size(); i++) AddScore(client, (int)i + 1, scores[i]);
    int code = client.BeginPutToServer(board, nullptr, 0, rankIndex, rank, 0, nullptr);
    return code == ZEPNETSCORES_STARTED ? FinishScores(client) : code;
  }
  // The forms the server received, in order.
  std::vector<Form> Forms() {
    std::vector<Form> forms;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(m_dir.File("scores.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_stmt* stmt = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT path, coding, body FROM forms ORDER BY id", -1, &stmt, nullptr) ==
          SQLITE_OK) {
        // Each row's body is read as a blob with its byte count, so a zero byte does not cut it
        // short.
        while (sqlite3_step(stmt) == SQLITE_ROW)
          forms.push_back({(const char*)sqlite3_column_text(stmt, 0), sqlite3_column_int(stmt, 1),
                           std::string((const char*)sqlite3_column_blob(stmt, 2), sqlite3_column_bytes(stmt, 2))});
        sqlite3_finalize(stmt);
      }
    }
    sqlite3_close(db);
    return forms;
  }
  static std::string Header(const char* board) {
    char text[256];
    // 256 bytes hold the header for the board names used here.
    snprintf(text, sizeof(text), kHeader, board);
    return text;
  }

  gwtest::TempDir m_dir;
  gwtest::ScopedGameFolders m_folders;
  CScoreServerProcess m_server;
  CZepServerPost m_post;
};

TEST_F(NetScoresTest, PostedScoresComeBackAtTheirRanksAndTheServerGetsTheBodiesAsSent) {
  CZepNetScores client;
  ASSERT_TRUE(InitClient(client));
  // Names with the characters the escaping is for, and one that would break
  // SQL pasted together from text.
  AddScore(client, 1, {"Ann & Bo=caf\xC3\xA9", 150000, 4, 30, "game-a"});
  // The quote, parentheses and semicolons pass through unescaped, as the expected body shows.
  AddScore(client, 2, {"Rob'); DROP TABLE scores;--", 140000, 3, 20, "game-b"});
  client.AddEntryItem(2, "demo", false);
  // -5 marks a rank the client never wrote.
  int rank = -5, dailyRank = -5;
  char reply[256];
  ASSERT_EQ(ZEPNETSCORES_STARTED,
            client.BeginPutToServer("casual_1_alltime", reply, sizeof(reply), 1, &rank, 2, &dailyRank));
  // The reply buffer is already set to an empty string when the put starts.
  EXPECT_STREQ("", reply);
  EXPECT_EQ(ZEPNETSCORES_DONE, FinishScores(client));
  // Lower completion times rank higher. Entry 1 at 150000 is behind entry 2 at 140000, so it ranks
  // 2.
  EXPECT_EQ(2, rank);
  EXPECT_EQ(-5, dailyRank);  // the board's answer carries no daily rank
  // A finished put leaves no outgoing entries.
  EXPECT_EQ("", client.GetOutputEntries());

  std::vector<Form> forms = Forms();
  ASSERT_EQ(1u, forms.size());
  EXPECT_EQ(kPath, forms[0].sPath);
  EXPECT_EQ(1, forms[0].nCoding);  // enciphered text
  // Entries go out in the order they were added, followed by the action, the header and the
  // channel.
  EXPECT_EQ("name[1]=Ann \\046 Bo\\075caf\\303\\251&completiontime[1]=150000&workersemployed[1]=4&materialsused[1]=30&"
            "gameguid[1]=game-a&gameend[1]=134100000000000001&"
            "name[2]=Rob'); DROP TABLE scores;--&completiontime[2]=140000&workersemployed[2]=3&materialsused[2]=20&"
            "gameguid[2]=game-b&gameend[2]=134100000000000002&demo[2]=false&"
            "action=addscores&" + Header("casual_1_alltime") + "&channelid=7",
            forms[0].sBody);

  // A later game sits between them; posting the same games again adds nothing.
  EXPECT_EQ(ZEPNETSCORES_DONE, PostScores("casual_1_alltime", {{"Cy", 145000, 9, 9, "game-c"}}, 1, &rank));
  EXPECT_EQ(2, rank);
  // Re-posting game-a puts it third, behind Rob and Cy. The get below finds exactly three entries,
  // so the repeated game was not stored twice.
  EXPECT_EQ(ZEPNETSCORES_DONE, PostScores("casual_1_alltime", {{"Ann & Bo=caf\xC3\xA9", 150000, 4, 30, "game-a"}}, 1,
                                          &rank));
  EXPECT_EQ(3, rank);

  // A get sends the action, the board fields and the range start=1, end=20, but no entries.
  ASSERT_EQ(ZEPNETSCORES_STARTED,
            client.BeginGetFromServer("casual_1_alltime", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_DONE, FinishScores(client));
  forms = Forms();
  EXPECT_EQ("action=getscores&board=casual_1_alltime&game=gwd2&version=v1.2.unl.mac&region=northamerica&"
            "language=english&start=1&end=20&channelid=7",
            forms.back().sBody);
  EXPECT_EQ(1, forms.back().nCoding);
  char text[64];
  const char* names[] = {"Rob'); DROP TABLE scores;--", "Cy", "Ann & Bo=caf\xC3\xA9"};
  for (int n = 1; n <= 3; n++) {
    // The reply numbers entries by rank, so 1 is Rob at 140000, 2 is Cy and 3 is Ann.
    ASSERT_TRUE(client.GetEntryItem(n, "name", text, sizeof(text))) << client.GetInputEntries();
    EXPECT_STREQ(names[n - 1], text);
  }
  EXPECT_FALSE(client.GetEntryItem(4, "name", text, sizeof(text)));
  EXPECT_EQ(145000, client.GetEntryItemInt(2, "completiontime", 0));
  EXPECT_EQ(30, client.GetEntryItemInt(3, "materialsused", 0));
  // Ann's gameend keeps the 64-bit value from her first put, where she was entry 1.
  EXPECT_EQ(134100000000000001LL, client.GetEntryItemInt64(3, "gameend", 0));
  // Rob's entry was sent with demo=false, and it reads back as false despite the true default.
  EXPECT_FALSE(client.GetEntryItemBool(1, "demo", true));
  EXPECT_TRUE(client.GetEntryItemBool(2, "demo", true));  // never sent: the default
  // retval is a top-level field of the reply, not an entry.
  ASSERT_TRUE(client.GetInputItem("retval", text, sizeof(text)));
  EXPECT_STREQ("ok", text);

  // The daily board is a board of its own.
  ASSERT_EQ(ZEPNETSCORES_STARTED,
            client.BeginGetFromServer("casual_1_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_DONE, FinishScores(client));
  // The daily board got no puts, so entry 1 is missing.
  EXPECT_FALSE(client.GetEntryItem(1, "name", text, sizeof(text)));
}

TEST_F(NetScoresTest, ResultCodes) {
  // A client that was never initialised answers every call with NOT_INITIALIZED, and Init fails
  // without a post.
  CZepNetScores idle;
  EXPECT_EQ(ZEPNETSCORES_NOT_INITIALIZED, idle.BeginPutToServer("b", nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(ZEPNETSCORES_NOT_INITIALIZED,
            idle.BeginGetFromServer("b", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_NOT_INITIALIZED, idle.UpdateServerComm());
  EXPECT_EQ(ZEPNETSCORES_NOT_INITIALIZED, idle.CancelServerComm());
  EXPECT_FALSE(idle.Init(nullptr, "scores.example", kPath, "gwd2", kVersion, nullptr, nullptr, 0, nullptr, nullptr));

  CZepNetScores client;
  ASSERT_TRUE(InitClient(client));
  // Without entries a put does not start, so there is nothing to update or cancel.
  EXPECT_EQ(ZEPNETSCORES_NO_ENTRIES, client.BeginPutToServer("casual_2_daily", nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(ZEPNETSCORES_NOTHING_PENDING, client.UpdateServerComm());
  EXPECT_EQ(ZEPNETSCORES_NOTHING_PENDING, client.CancelServerComm());
  AddScore(client, 1, {"Di", 1000, 1, 1, "game-d"});
  // An empty or null board name gives BAD_BOARD. So does a get range that starts at 0 or ends
  // before its start.
  EXPECT_EQ(ZEPNETSCORES_BAD_BOARD, client.BeginPutToServer("", nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(ZEPNETSCORES_BAD_BOARD, client.BeginPutToServer(nullptr, nullptr, 0, 0, nullptr, 0, nullptr));
  for (auto range : {std::make_pair(0, 20), std::make_pair(5, 4)})
    EXPECT_EQ(ZEPNETSCORES_BAD_BOARD, client.BeginGetFromServer("casual_2_daily", range.first, range.second, nullptr,
                                                                0, nullptr, 0, nullptr, 0, nullptr, 0));

  // One request at a time, whichever kind comes second.
  ASSERT_EQ(ZEPNETSCORES_STARTED, client.BeginPutToServer("casual_2_daily", nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(ZEPNETSCORES_PENDING, client.BeginPutToServer("casual_2_daily", nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(ZEPNETSCORES_PENDING,
            client.BeginGetFromServer("casual_2_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  // Cancelling a started request answers CANCELLED and leaves nothing pending.
  EXPECT_EQ(ZEPNETSCORES_CANCELLED, client.CancelServerComm());
  EXPECT_EQ(ZEPNETSCORES_NOTHING_PENDING, client.UpdateServerComm());
  ASSERT_EQ(ZEPNETSCORES_STARTED,
            client.BeginGetFromServer("casual_2_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_PENDING,
            client.BeginGetFromServer("casual_2_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_DONE, FinishScores(client));

  // A board the server does not keep: every reply is refused (4), and the
  // request stays pending until it is cancelled.
  client.RemoveOutputEntries();
  AddScore(client, 1, {"Di", 1000, 1, 1, "game-d"});
  ASSERT_EQ(ZEPNETSCORES_STARTED, client.BeginPutToServer("casual_7_daily", nullptr, 0, 0, nullptr, 0, nullptr));
  // The refusal ends polling with BAD_REPLY, yet the request still counts as pending until
  // CancelServerComm is called.
  EXPECT_EQ(ZEPNETSCORES_BAD_REPLY, FinishScores(client));
  EXPECT_EQ(ZEPNETSCORES_PENDING, client.BeginPutToServer("casual_2_daily", nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(ZEPNETSCORES_CANCELLED, client.CancelServerComm());

  // A binary block that would pass the end of the outgoing text.
  std::vector<char> block(ZEPNETSCORES_ENTRIES_SIZE, 'b');
  // The append itself succeeds; the length is only checked when the put begins.
  ASSERT_TRUE(client.AppendBinaryData("blob=", block.data(), (int)block.size()));
  EXPECT_EQ(ZEPNETSCORES_TOO_LONG, client.BeginPutToServer("casual_2_daily", nullptr, 0, 0, nullptr, 0, nullptr));
  // Appending nothing is accepted as well.
  ASSERT_TRUE(client.AppendBinaryData(nullptr, nullptr, 0));

  // No server listening: every attempt fails at once (6).
  CZepHTTPPost::SetServerAddress(nettest::ClosedAddress().c_str());
  client.RemoveOutputEntries();
  AddScore(client, 1, {"Di", 1000, 1, 1, "game-d"});
  ASSERT_EQ(ZEPNETSCORES_STARTED, client.BeginPutToServer("casual_2_daily", nullptr, 0, 0, nullptr, 0, nullptr));
  // The failure shows up through polling, and the request still has to be cancelled afterwards.
  EXPECT_EQ(ZEPNETSCORES_ALL_FAILED_FAST, FinishScores(client));
  EXPECT_EQ(ZEPNETSCORES_CANCELLED, client.CancelServerComm());

  // A server post that is not running refuses the request (11).
  CZepServerPost stopped;
  CZepNetScores orphan;
  // Init accepts a post that was never initialised. The refusal comes when the put begins, and it
  // leaves nothing pending.
  ASSERT_TRUE(orphan.Init(&stopped, "scores.example", kPath, "gwd2", kVersion, nullptr, nullptr, 0, nullptr, nullptr));
  orphan.AddEntryItem(1, "name", "Di");
  EXPECT_EQ(ZEPNETSCORES_REFUSED, orphan.BeginPutToServer("casual_2_daily", nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(ZEPNETSCORES_NOTHING_PENDING, orphan.UpdateServerComm());
}

TEST_F(NetScoresTest, PlainAndSimpleBinaryCodingsReachTheSameBoards) {
  struct {
    int flags;
    int coding;
  } cases[] = {{ZEPNETSCORES_FLAG_PLAIN, 0}, {ZEPNETSCORES_FLAG_SIMPLE_BINARY, 2}};
  int n = 0;
  for (const auto& c : cases) {
    CZepNetScores client;
    ASSERT_TRUE(InitClient(client, c.flags, nullptr));
    std::string guid = "game-" + std::to_string(++n);
    // Each case uses its own game and a time one lower. The times are 69999, then 69998, which
    // beats the first and so also ranks 1.
    AddScore(client, 1, {"Ed", 70000 - n, 2, 2, guid.c_str()});
    int rank = 0;
    ASSERT_EQ(ZEPNETSCORES_STARTED, client.BeginPutToServer("casual_3_daily", nullptr, 0, 1, &rank, 0, nullptr));
    EXPECT_EQ(ZEPNETSCORES_DONE, FinishScores(client)) << c.flags;
    EXPECT_EQ(1, rank);
    std::vector<Form> forms = Forms();
    ASSERT_FALSE(forms.empty());
    EXPECT_EQ(c.coding, forms.back().nCoding);
    // Whatever the coding, the stored body starts with the first entry, so the server records the
    // decoded form.
    EXPECT_EQ(0u, forms.back().sBody.find("name[1]=Ed&")) << forms.back().sBody;

    ASSERT_EQ(ZEPNETSCORES_STARTED,
              client.BeginGetFromServer("casual_3_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
    EXPECT_EQ(ZEPNETSCORES_DONE, FinishScores(client));
    // The get returns the fastest time, which is this case's own.
    EXPECT_EQ(70000 - n, client.GetEntryItemInt(1, "completiontime", 0));
  }
}

TEST_F(NetScoresTest, StoredCopyRoundTripsAndAnUnreadableOneGivesNothing) {
  CZepNetScores client;
  ASSERT_TRUE(InitClient(client));
  AddScore(client, 1, {"Fay & Gus", 3000, 2, 5, "game-f"});
  // Writes the entries under key casual_4 in section Scores of Gablewood2.ini, and a second client
  // reads them back.
  ASSERT_TRUE(client.WriteEntriesToIni("casual_4", "Gablewood2.ini", "Scores"));
  CZepNetScores reader;
  ASSERT_TRUE(InitClient(reader));
  ASSERT_TRUE(reader.GetEntriesFromIni("casual_4", "Gablewood2.ini", "Scores"));
  char text[32];
  ASSERT_TRUE(reader.GetEntryItem(1, "name", text, sizeof(text)));
  EXPECT_STREQ("Fay & Gus", text);
  EXPECT_EQ(3000, reader.GetEntryItemInt(1, "completiontime", 0));

  // Overwrites the stored copy with text that does not decode to entries.
  WritePrivateProfileString("Scores", "casual_4", "action=decrypt&type=zepenc1&key=0&data=0123", nullptr);
  // A failed read returns false and leaves the input entries empty.
  EXPECT_FALSE(reader.GetEntriesFromIni("casual_4", "Gablewood2.ini", "Scores"));
  EXPECT_EQ("", reader.GetInputEntries());
  EXPECT_FALSE(reader.GetEntryItem(1, "name", text, sizeof(text)));
}

TEST_F(NetScoresTest, RestartingTheServerKeepsItsBoards) {
  int rank = 0;
  ASSERT_EQ(ZEPNETSCORES_DONE, PostScores("casual_5_alltime", {{"Hal", 90000, 1, 1, "game-h"}}, 1, &rank));
  // The server exits with 0 and restarts on the same database file.
  EXPECT_EQ(0, m_server.Stop());
  StartServer();
  ASSERT_EQ(ZEPNETSCORES_DONE, PostScores("casual_5_alltime", {{"Ida", 80000, 1, 1, "game-i"}}, 1, &rank));
  // Ida at 80000 ranks 1, ahead of Hal at 90000, whose score survived the restart.
  EXPECT_EQ(1, rank);
  CZepNetScores client;
  ASSERT_TRUE(InitClient(client));
  ASSERT_EQ(ZEPNETSCORES_STARTED,
            client.BeginGetFromServer("casual_5_alltime", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_DONE, FinishScores(client));
  char text[32];
  ASSERT_TRUE(client.GetEntryItem(2, "name", text, sizeof(text)));
  EXPECT_STREQ("Hal", text);
}

}  // namespace

namespace {

// A leaderboard server that answers as the wire format allows: values read
// back with the form escaping's own decoder, where a backslash that starts
// no escape stays a backslash and the codes 0 and above 255 are no escapes.
TEST(NetScoresReplies, ValuesAreDecodedAsTheEscapingSays) {
  nettest::TestServer server;
  // The name values test one escape case each: a backslash before a non-digit, code 400, a
  // trailing backslash, code 000, code 351, and a doubled backslash followed by two escapes.
  server.Answer(kPath, "retval=ok&name[1]=A\\q&name[2]=x\\400y&name[3]=tail\\&name[4]=B\\000C&name[5]=caf\\351&"
                       "name[6]=\\\\\\133x\\135&completiontime[6]=61000");
  CZepHTTPPost::SetServerAddress(server.Address().c_str());
  CZepServerPost post;
  ASSERT_TRUE(post.Init());
  CZepNetScores client;
  ASSERT_TRUE(client.Init(&post, "scores.example", kPath, "gwd2", kVersion, nullptr, nullptr, 0, nullptr, nullptr));
  ASSERT_EQ(ZEPNETSCORES_STARTED,
            client.BeginGetFromServer("casual_1_daily", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  ASSERT_EQ(ZEPNETSCORES_DONE, FinishScores(client));
  // In C source "\\" is one backslash. Only \351, the doubled backslash, \133 and \135 decode, to
  // the byte 0xE9, '\', '[' and ']'.
  const char* const names[] = {"A\\q", "x\\400y", "tail\\", "B\\000C", "caf\xE9", "\\[x]"};
  char text[32];
  for (int n = 1; n <= 6; n++) {
    ASSERT_TRUE(client.GetEntryItem(n, "name", text, sizeof(text))) << n;
    EXPECT_STREQ(names[n - 1], text) << n;
  }
  EXPECT_EQ(61000, client.GetEntryItemInt(6, "completiontime", 0));
  // A value whose decoded text does not fit is not read.
  EXPECT_FALSE(client.GetEntryItem(2, "name", text, 6));
  // The post is stopped before the address is cleared.
  post.Term();
  CZepHTTPPost::SetServerAddress(nullptr);
}

}  // namespace
