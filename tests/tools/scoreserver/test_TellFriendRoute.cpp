// The tell-a-friend and e-mail endpoints of the score server, run as its
// binary: the check names the server for the form at a fixed place, the
// form's recipients and the captured addresses are stored, and whatever the
// game never sends is refused and stores nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/net/ZepHTTPPost.h"
#include "tests/support/DatabaseRows.h"
#include "tests/support/ScoreServerProcess.h"
#include "tests/support/TestEnv.h"
#include "tools/scoreserver/TellFriendRoute.h"

namespace {

const std::string kTellInfo =
    "&version=v1.2.unl.mac (Dec 14)&installguid=0A1B-2C3D&language=english&region=northamerica";

class TellFriendRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_server.Start(GW_SCORESERVER_BINARY, m_dir.File("scores.db"))) << m_server.Output();
    CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  }
  void TearDown() override { CZepHTTPPost::SetServerAddress(nullptr); }

  // Posts body (its bytes as given) in the clear; returns the reply.
  std::string Post(const char* path, const std::string& body) {
    CZepHTTPPost post;
    std::vector<char> reply(4096);
    EXPECT_EQ(post.Init("mail.friends.localhost", path, ZEPHTTPPOST_MODE_BLOCKING, 5), ZEPHTTPPOST_INITIALIZED);
    EXPECT_EQ(post.Post(body.data(), body.size(), reply.data(), reply.size()), ZEPHTTPPOST_COMPLETED) << body;
    return std::string(reply.data(), post.GetNumBytesRead());
  }
  std::vector<std::string> Rows(const char* sql) { return gwtest::DatabaseRows(m_dir.File("scores.db"), sql); }

  gwtest::TempDir m_dir;
  CScoreServerProcess m_server;
};

TEST_F(TellFriendRouteTest, CheckNamesTheFormServerAtItsPlaceAndTheFormIsStored) {
  const std::string check = Post(TELLFRIEND_PATH, "action=check" + kTellInfo);
  ASSERT_EQ(check.compare(0, 18, "retval=ok&check=ok"), 0) << check;
  EXPECT_EQ(check.substr(27), "friends.localhost");

  // Only what holds an "@" is written to; the count stands at offset 19.
  const std::string form = Post(TELLFRIEND_PATH,
                                "action=tellfriend&game=gwd2&name=Ann\\046Bo&fromemail=ann@example.org"
                                "&toemail1=bo@example.org&toemail3=no-address&toemail4=cy@example.org" +
                                    kTellInfo);
  ASSERT_EQ(form.compare(0, 9, "retval=ok"), 0) << form;
  EXPECT_EQ(atoi(form.c_str() + 19), 2) << form;
  // The install id came in the clear: it is kept only as its mask.
  const std::vector<std::string> rows = Rows("SELECT host, name, fromemail, toemails, installguid FROM tellfriend");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].substr(0, rows[0].rfind('|')),
            "mail.friends.localhost|Ann&Bo|ann@example.org|bo@example.org cy@example.org");
  const std::string mask = rows[0].substr(rows[0].rfind('|') + 1);
  EXPECT_EQ(mask.size(), 17u) << mask;
  EXPECT_EQ(mask.find("0A1B-2C3D"), std::string::npos);
}

TEST_F(TellFriendRouteTest, RefusesWhatTheGameNeverSendsAndStoresNothing) {
  const std::string good = "action=tellfriend&game=gwd2&name=Ann&fromemail=ann@example.org";
  const std::string bad[] = {
      "action=check&version=v1.2",  // no guid, language, region
      "action=other" + kTellInfo,   // unknown action
      "action=tellfriend&game=other&name=Ann&fromemail=a@b.org&toemail1=b@c.org" + kTellInfo,
      "action=tellfriend&game=gwd2&name=&fromemail=a@b.org&toemail1=b@c.org" + kTellInfo,    // no name
      "action=tellfriend&game=gwd2&name=Ann&fromemail=nobody&toemail1=b@c.org" + kTellInfo,  // no "@"
      good + "&toemail1=nobody" + kTellInfo,                                                 // no recipient
      good + "&toemail1=b@c.org&toemail1=d@e.org" + kTellInfo,                               // repeated field
      good + "&toemail2=b@c.org'); DROP TABLE tellfriend;--" + kTellInfo + "&x=\x01",
  };
  for (const std::string& body : bad) EXPECT_EQ(Post(TELLFRIEND_PATH, body).compare(0, 12, "retval=error"), 0) << body;
  EXPECT_TRUE(Rows("SELECT * FROM tellfriend").empty());
  // A quote in an address is stored as text, never run.
  EXPECT_EQ(Post(TELLFRIEND_PATH, good + "&toemail2=b'--@c.org" + kTellInfo), "retval=ok&mailsent=1");
  EXPECT_EQ(Rows("SELECT toemails FROM tellfriend"), std::vector<std::string>{"b'--@c.org"});
}

TEST_F(TellFriendRouteTest, CapturedAddressesAreStoredWithOrWithoutTheBodysEnd) {
  // The plain post carries the body's terminating NUL.
  EXPECT_EQ(Post(EMAILCAPTURE_PATH, std::string("action=email&email=ann@example.org", 35)), "retval=ok");
  for (const char* body : {"action=email&email=a@b.c", "action=email&email=ann example@x.org", "action=other&email=ann@x.org",
                           "action=email"})
    EXPECT_EQ(Post(EMAILCAPTURE_PATH, body).compare(0, 12, "retval=error"), 0) << body;
  EXPECT_EQ(Rows("SELECT host, email FROM emails"), std::vector<std::string>{"mail.friends.localhost|ann@example.org"});
}

}  // namespace
