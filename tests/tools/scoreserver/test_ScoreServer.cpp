#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <string>
#include <vector>

#include "lib/encrypt/ZepEncrypt.h"
#include "lib/net/ZepHTTPPost.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"
#include "tools/scoreserver/ScoreServer.h"

namespace {

class ScoreServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << m_server.Output();
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  }
  void TearDown() override { CZepHTTPPost::SetServerAddress(nullptr); }

  // Posts body (bytes) to path on a rotated name; returns the reply.
  std::string Post(const std::string& path, const std::string& body, const char* verb = nullptr) {
    CZepHTTPPost post;
    std::vector<char> reply(70000);
    EXPECT_EQ(post.Init("try1.srv3.scores.example", path.c_str(), ZEPHTTPPOST_MODE_BLOCKING, 5, verb),
              ZEPHTTPPOST_INITIALIZED);
    EXPECT_EQ(post.Post(body.data(), body.size(), reply.data(), reply.size()), ZEPHTTPPOST_COMPLETED) << path;
    return std::string(reply.data(), post.GetNumBytesRead());
  }

  gwtest::TempDir m_dir;
  CScoreServerProcess m_server;
};

TEST_F(ScoreServerTest, AnswersHealthLogsHostsAndStopsWithItsDatabaseIntact) {
  EXPECT_EQ(Post("/health", "", "GET"), "ok");
  EXPECT_EQ(Post("echo", "action=hello&name=Ann"), "retval=ok&echo=action=hello&name=Ann");
  EXPECT_NE(m_server.Output().find("host=try1.srv3.scores.example POST /echo action=hello 200"), std::string::npos)
      << m_server.Output();

  EXPECT_EQ(m_server.Stop(), 0);
  EXPECT_NE(m_server.Output().find("scoreserver: stopped"), std::string::npos);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(m_dir.File("scores.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  auto query = [&](const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      value = (const char*)sqlite3_column_text(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
  };
  EXPECT_EQ(query("PRAGMA integrity_check"), "ok");
  EXPECT_EQ(query("SELECT host || ' ' || path || ' ' || action FROM requests"), "try1.srv3.scores.example /echo hello");
  sqlite3_close(db);
}

TEST_F(ScoreServerTest, RefusesWhatIsNotAWellFormedForm) {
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
  for (const Case& c : cases) EXPECT_EQ(Post(c.path, c.body), c.reply) << c.body;
  // Too large a body never reaches a handler.
  EXPECT_NE(Post("/echo", "v=" + std::string(70000, 'x')).find("retval=error"), std::string::npos);
  // The server is still serving.
  EXPECT_EQ(Post("/health", "", "GET"), "ok");
}

TEST_F(ScoreServerTest, DeciphersRequestsAndAnswersInTheSameCoding) {
  // Text coding: the body as the game sends it, terminator included.
  const char* form = "action=hello&v=caf\\351";
  std::vector<char> coded(2 * strlen(form) + 64);
  ASSERT_TRUE(zepEncryptToHTTPString(form, coded.data(), (int)coded.size(), 0));
  std::string reply = Post("/echo", std::string(coded.data(), strlen(coded.data()) + 1));
  ASSERT_EQ(reply.compare(0, 14, "action=decrypt"), 0) << reply;
  std::vector<char> plain(reply.size() + 1);
  ASSERT_TRUE(zepDecryptFromHTTPString(reply.c_str(), plain.data(), (int)plain.size(), 0));
  EXPECT_EQ(std::string(plain.data()), std::string("retval=ok&echo=") + form);

  // Simple binary coding.
  std::string bin = "action=hello&n=1";
  std::vector<unsigned char> binCoded(bin.size() + 1 + 64);
  int n = zepEncryptSimpleBinaryToHTTPString((const unsigned char*)bin.c_str(), binCoded.data(), (int)bin.size() + 1, 0);
  ASSERT_GT(n, 0);
  reply = Post("/echo", std::string((const char*)binCoded.data(), (size_t)n));
  std::vector<unsigned char> binPlain(reply.size());
  ASSERT_TRUE(zepDecryptSimpleBinaryFromHTTPString((const unsigned char*)reply.data(), binPlain.data(),
                                                   (int)reply.size(), 0));
  EXPECT_EQ(std::string((const char*)binPlain.data(), reply.size() - 39), "retval=ok&echo=" + bin);
}

TEST(ScoreServerForm, KeepsFieldsInOrderAndDecodesEscapes) {
  CScoreForm form;
  std::string error;
  ASSERT_TRUE(form.Parse("action=put&name[0]=Ann\\046Bo&score[0]=120&empty=", &error)) << error;
  ASSERT_EQ(form.Fields().size(), 4u);
  EXPECT_EQ(form.Fields()[1].first, "name[0]");
  std::string value;
  ASSERT_TRUE(form.GetDecoded("name[0]", &value));
  EXPECT_EQ(value, "Ann&Bo");
  EXPECT_EQ(*form.Get("empty"), "");
  EXPECT_EQ(form.Get("missing"), nullptr);
  EXPECT_EQ(ScoreServer_LogSafe("evil\r\nhost"), "evil??host");
}

}  // namespace
