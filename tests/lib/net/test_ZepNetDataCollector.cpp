/*
 * Tests CZepNetDataCollector, which collects named, typed values into data groups and posts each
 * ended group as a form body. The first two tests need no server. They check formatting, the name
 * rules, the random group id and group recycling. The fixture tests start a score server process
 * over a temporary SQLite file and point CZepHTTPPost at it. They then poll the server's
 * datagroups table until the posted groups appear. The last test posts raw bodies with httplib to
 * check which group forms the server refuses.
 */
#include <gtest/gtest.h>

#include <httplib.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepNetDataCollector.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"

namespace {

// The text of a group without its random id.
std::string Values(CZepNetDataCollector& collector, CZepNetDataCollectorDataGroup* group) {
  // Cuts out the id field and its value up to the next '&'. For
  // "action=datagroup&1=_datagroupguid=X&7=n=1" this keeps "action=datagroup&7=n=1", and when the
  // id is the last field nothing follows it.
  std::string text = collector.FormatGroup(*group);
  size_t id = text.find("&1=_datagroupguid=");
  size_t next = text.find('&', id + 1);
  return text.substr(0, id) + (next == std::string::npos ? "" : text.substr(next));
}

TEST(ZepNetDataCollector, ValuesFollowTheirTypesAndNameRule) {
  CZepNetDataCollector collector;
  // Init fails for a zero last argument and, on the next call, for an empty app name, so the
  // collector stays uninitialised for the rest of this test.
  EXPECT_FALSE(collector.Init("Gablewood", "guid", "1.0", "data.example", 0));
  EXPECT_FALSE(collector.IsInitialized());
  EXPECT_FALSE(collector.Init("", "guid", "1.0", "data.example", 1));

  // Groups can still be started and filled on an uninitialised collector.
  CZepNetDataCollectorDataGroup* group = collector.Start("");
  // These names are refused: one starting with an underscore, one holding a '-', and an empty one;
  // a null block with a nonzero length is refused too. An underscore inside a name, as in Level_3,
  // is allowed.
  EXPECT_FALSE(group->Val("_x", 1));
  EXPECT_FALSE(group->Val("a-b", 1));
  EXPECT_FALSE(group->Val("", 1));
  EXPECT_FALSE(group->Val("blk", nullptr, 4));
  EXPECT_TRUE(group->Val("Level_3", 7));
  EXPECT_TRUE(group->Val("s", "hi"));
  EXPECT_TRUE(group->Val("n", (const char*)nullptr));
  EXPECT_TRUE(group->Val("b", true));
  EXPECT_TRUE(group->Val("f", 1.5f));
  EXPECT_TRUE(group->Val("c", (unsigned char)200));
  EXPECT_TRUE(group->Val("ll", -9000000000LL));
  const unsigned char bytes[] = {0x00, 0xAB, 0x7F};
  EXPECT_TRUE(group->Val("blk", bytes, 3));
  // Not initialised: no header strings, and an empty type gives no type field.
  EXPECT_EQ(Values(collector, group),
            "action=datagroup&7=Level_3=7&1=s=686900&1=n=00&2=b=true&12=f=1.500000e+00&4=c=200"
            "&11=ll=-9000000000&1=blk=00AB7F");
  // Name lookup ignores case, so LEVEL_3 finds the first value, which was stored as Level_3.
  EXPECT_EQ(group->Values().FindByName("LEVEL_3"), group->Values().GetFirst());

  // The id: eleven hexadecimal numbers.
  std::string text = collector.FormatGroup(*group);
  // 15 is the length of "_datagroupguid=", so at points at the first character of the id.
  size_t at = text.find("_datagroupguid=") + 15;
  std::string id = text.substr(at, text.find('&', at) - at);
  // Ten dashes separate eleven hex numbers.
  EXPECT_EQ(std::count(id.begin(), id.end(), '-'), 10) << id;
  EXPECT_EQ(id.find_first_not_of("0123456789ABCDEF-"), std::string::npos) << id;

  char hex[6];
  // The 6-byte buffer holds two bytes as four hex digits plus the terminator. The third byte would
  // need seven, so it is dropped rather than split.
  CZepNetDataCollector::ConvertBufToHexString(bytes, 3, hex, sizeof(hex));
  EXPECT_STREQ(hex, "00AB") << "only whole bytes that fit";
}

TEST(ZepNetDataCollector, EmptyGroupIsNeitherPostedNorFreed) {
  CZepNetDataCollector collector;
  CZepNetDataCollectorDataGroup* group = collector.Start("session");
  // Ending a group with no values returns 1 but sends nothing, and the group stays open.
  EXPECT_EQ(group->End(), 1);
  EXPECT_EQ(collector.GetNumSendsAttempted(), 0);
  // Still open: a value can be added and the group ended for real.
  EXPECT_TRUE(group->Val("n", 1));
  EXPECT_EQ(group->End(), 1);
  // Once the group holds a value, End sends it and counts one attempt.
  EXPECT_EQ(collector.GetNumSendsAttempted(), 1);
  // Groups and values are recycled.
  EXPECT_EQ(collector.Start("again"), group);
}

class DataCollectorServer : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sDb = m_dir.File("scores.db");
    // The server writes to scores.db in the temporary folder, and its output is shown if it fails
    // to start.
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_sDb)) << m_server.Output();
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  }
  // Resets the address set in SetUp so that it doesn't outlive this fixture's server.
  void TearDown() override { CZepHTTPPost::SetServerAddress(nullptr); }

  // Rows of the server's table, "type|values" each, waiting up to 10 s for count.
  std::vector<std::string> Stored(size_t count) {
    std::vector<std::string> rows;
    // Tries up to 500 times, 20 ms apart, for about 10 s. The database is reopened on each try so
    // that rows the server process has written since are seen, and the rows found so far are
    // returned even if there are fewer than count.
    for (int i = 0; i < 500 && rows.size() < count; ++i) {
      rows.clear();
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(m_sDb.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT appname, grouptype, vals FROM datagroups ORDER BY id", -1, &statement,
                               nullptr) == SQLITE_OK) {
          while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < 3; ++c) {
              const unsigned char* text = sqlite3_column_text(statement, c);
              // A NULL column becomes an empty field, so a group with no type yields an empty
              // middle field.
              row += (c ? "|" : "") + std::string(text ? (const char*)text : "");
            }
            rows.push_back(row);
          }
        }
        sqlite3_finalize(statement);
      }
      sqlite3_close(db);
      if (rows.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return rows;
  }

  gwtest::TempDir m_dir;
  std::string m_sDb;
  CScoreServerProcess m_server;
};

TEST_F(DataCollectorServer, EndedGroupsAreStoredByTheServer) {
  CZepNetDataCollector collector;
  ASSERT_TRUE(collector.Init("Gablewood", "A1B2", "1.0 (Dec 14)", "data.example", 1));
  CZepNetDataCollectorDataGroup* group = collector.Start("levelend");
  ASSERT_TRUE(group->Val("level", 3));
  ASSERT_TRUE(group->Val("name", "Ann"));
  group->End();
  CZepNetDataCollectorDataGroup* second = collector.Start("");
  ASSERT_TRUE(second->Val("quit", true));
  second->End();
  // Both sends are counted when End returns, before the server has stored them, so Stored has to
  // wait for the rows.
  EXPECT_EQ(collector.GetNumSendsAttempted(), 2);
  std::vector<std::string> rows = Stored(2);
  ASSERT_EQ(rows.size(), 2u) << m_server.Output();
  // The server post may deliver the two in either order.
  std::sort(rows.begin(), rows.end());
  // The stored values keep their type prefixes but drop the header strings and the group id. The
  // app name comes from Init and the type from Start.
  EXPECT_EQ(rows[0], "Gablewood|levelend|7=level=3&1=name=416E6E00");
  EXPECT_EQ(rows[1], "Gablewood||2=quit=true");
  collector.Term();
}

TEST_F(DataCollectorServer, MalformedGroupsAreRefused) {
  // Posts bodies straight to the collector's path, without the collector, so that only the
  // server's own checks decide.
  httplib::Client client("127.0.0.1", m_server.Port());
  const char* path = CZepNetDataCollector::kPath;
  const char* bad[] = {
      "action=other&1=_datagroupguid=AB",               // not a data group
      "action=datagroup&7=n=1",                         // no group id
      "action=datagroup&1=_datagroupguid=AB&1=_evil=x",  // unknown header
      "action=datagroup&1=_datagroupguid=AB&1=_datagroupguid=CD",
      "action=datagroup&1=_datagroupguid=AB&1234=n=1",  // type of four digits
      "action=datagroup&1=_datagroupguid=AB&7=n'--=1",  // bad name
      "action=datagroup&1=_datagroupguid=AB&7=n",       // no value part
  };
  for (const char* body : bad) {
    auto res = client.Post(path, body, "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400) << body;
  }
  // A well-formed group with no header strings is accepted and stored with an empty app name and
  // type.
  auto res = client.Post(path, "action=datagroup&1=_datagroupguid=AB&1=s=27293B00", "application/x-www-form-urlencoded");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 200);
  EXPECT_EQ(res->body, "retval=ok");
  EXPECT_EQ(Stored(1), std::vector<std::string>{"||1=s=27293B00"});
}

}  // namespace
