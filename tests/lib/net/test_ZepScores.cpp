/*
 * Tests the score client in five areas: the backslash escaping of special HTTP characters, the
 * building and bounding of outgoing entry items, fetching and posting boards against a local
 * server, moving to another rotated host name after a failed attempt, and caching a board in a
 * profile file. BoardServer runs its own listening thread for each fixture. It deciphers every
 * body, keeps the last plain request so tests can compare exact request text, and answers
 * enciphered. Tests that point the shared server address somewhere else rely on TearDown to clear
 * it.
 */
#include <gtest/gtest.h>

#include <httplib.h>

#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "lib/encrypt/ZepEncrypt.h"
#include "lib/net/ZepHTTPPost.h"
#include "lib/net/ZepNetGlobals.h"
#include "lib/net/ZepScores.h"
#include "platform/Profile.h"
#include "tests/lib/net/NetTestServers.h"
#include "tests/support/TestEnv.h"

namespace {

// Runs the escaper into a buffer of exactly size bytes and trims at the first terminator; a false
// return yields "<fail>", a text no escaped result in these tests equals, so a buffer that is too
// small shows up as its own value.
std::string Encode(const char* text, int size = 256) {
  std::string out((size_t)size, '\0');
  if (!encodeSpecialHTTPChars(text, &out[0], size)) return "<fail>";
  return out.c_str();
}

// Same scheme as Encode, for the unescaper: a failed call yields "<fail>", otherwise the text up
// to the first terminator.
std::string Decode(const char* text, int size = 256) {
  std::string out((size_t)size, '\0');
  if (!decodeSpecialHTTPChars(text, &out[0], size)) return "<fail>";
  return out.c_str();
}

// Special characters become a backslash and three digits, bytes above the ASCII range pass
// unchanged, and a literal backslash is doubled; the decoder leaves sequences it does not accept
// (such as "\\200", "\\000" or a trailing backslash) exactly as written.
TEST(ZepScoresEscaping, FollowsItsTable) {
  EXPECT_EQ(Encode("a&b"), "a\\046b");
  EXPECT_EQ(Encode("x=[y]"), "x\\075\\133y\\135");
  EXPECT_EQ(Encode("\xE9t\xE9"), "\xE9t\xE9");
  EXPECT_EQ(Encode("a\\b"), "a\\\\b");
  // A backslash asks for four free bytes although it writes two.
  EXPECT_EQ(Encode("\\", 4), "<fail>");
  EXPECT_EQ(Encode("\\", 5), "\\\\");
  // An escaped character writes four bytes, so a size of 4 leaves no room for the terminator and
  // the call fails.
  EXPECT_EQ(Encode("&", 4), "<fail>");
  EXPECT_EQ(Decode("\\101"), "A");
  EXPECT_EQ(Decode("\\200"), "\\200");
  EXPECT_EQ(Decode("\\000x"), "\\000x");
  EXPECT_EQ(Decode("a\\\\b"), "a\\b");
  EXPECT_EQ(Decode("end\\"), "end\\");
  // "abc" plus its terminator needs 4 bytes, so a size of 3 fails.
  EXPECT_EQ(Decode("abc", 3), "<fail>");
  // The one-argument overload returns a new buffer, which this test releases with delete[] through
  // unique_ptr<char[]>.
  std::unique_ptr<char[]> owned(encodeSpecialHTTPChars("a=b"));
  ASSERT_TRUE(owned);
  EXPECT_STREQ(owned.get(), "a\\075b");
}

// A board server that speaks the cipher: it answers getscores with one entry
// and addscores with a rank, and notes what it deciphered.
class BoardServer {
 public:
  BoardServer() {
    m_server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::string plain(req.body.size() + 8, '\0');
      if (!zepDecryptFromHTTPString(req.body.c_str(), &plain[0], (int)plain.size(), 0)) {
        res.set_content("garbage", "text/plain");
        return;
      }
      plain = plain.c_str();
      m_sLast = plain;
      std::string answer = m_sAnswer;
      // Without a set answer, getscores gets one entry with an escaped name, and every other
      // request gets both dailyrank[2] and rank[2], so a test can check that the two keys are read
      // apart.
      if (answer.empty())
        answer = plain.find("action=getscores") == 0 ? "retval=ok&name[1]=Ann\\046Bo&score[1]=1500&win[1]=TRUE&"
                                                      : "retval=ok&dailyrank[2]=9&rank[2]=4";
      std::string out(answer.size() * 2 + 128, '\0');
      zepEncryptToHTTPString(answer.c_str(), &out[0], (int)out.size(), 0);
      res.set_content(out.c_str(), "text/plain");
    });
    // Binding before listening fixes the port for Address(); the wait loop keeps a test's first
    // request from arriving before the server thread is listening.
    m_nPort = m_server.bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server.listen_after_bind(); });
    while (!m_server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // stop must come before join, or listen_after_bind never returns and join blocks.
  ~BoardServer() {
    m_server.stop();
    m_thread.join();
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(m_nPort); }

  // m_sLast holds the last deciphered request; a non-empty m_sAnswer replaces the default reply.
  std::string m_sLast, m_sAnswer;

 private:
  httplib::Server m_server;
  std::thread m_thread;
  int m_nPort = 0;
};

class ZepScoresTest : public ::testing::Test {
 protected:
  void SetUp() override { m_scores.reset(new CZepScores); }
  void TearDown() override { CZepHTTPPost::SetServerAddress(nullptr); }
  std::unique_ptr<CZepScores> m_scores;
  BoardServer m_server;
};

TEST_F(ZepScoresTest, EntryItemsAreCheckedAndBounded) {
  ASSERT_TRUE(m_scores->Init("scores.example", "", "gw2", 7, false));
  EXPECT_FALSE(m_scores->AddEntryItem(0, "name", "x"));
  EXPECT_FALSE(m_scores->AddEntryItem(1, "", "x"));
  EXPECT_FALSE(m_scores->AddEntryItem(1, nullptr, "x"));
  EXPECT_FALSE(m_scores->AddEntryItem(1, "name", std::string(129, 'v').c_str()));
  EXPECT_EQ(m_scores->GetOutputLength(), 0);
  // A negative index is accepted, values are escaped, a 64-bit value is written in full, a bool is
  // written as "true", and each item ends with "&".
  EXPECT_TRUE(m_scores->AddEntryItem(-1, "name", "a&b"));
  EXPECT_TRUE(m_scores->AddEntryItem(1, "score", (int64_t)-5000000000LL));
  EXPECT_TRUE(m_scores->AddEntryItem(1, "won", true));
  EXPECT_EQ(m_scores->GetOutputLength(), (int)strlen("name[-1]=a\\046b&score[1]=-5000000000&won[1]=true&"));
  // The outgoing buffer never overflows: the item that does not fit is refused whole.
  int accepted = 0;
  // Each '&' escapes to four bytes, so every item carries a 400-byte value; items are added until
  // the first refusal.
  std::string value(100, '&');
  while (m_scores->AddEntryItem(1, "v", value.c_str())) ++accepted;
  int length = m_scores->GetOutputLength();
  EXPECT_GT(accepted, 20);
  EXPECT_LT(length, CZepScores::ENTRIES_SIZE);
  EXPECT_FALSE(m_scores->AddEntryItem(1, "v", value.c_str()));
  EXPECT_EQ(m_scores->GetOutputLength(), length);
}

TEST_F(ZepScoresTest, FetchesAndPostsAgainstTheServer) {
  ASSERT_TRUE(m_scores->Init(m_server.Address().c_str(), "", "gw2", "1.0", false));
  // A start of 0, and a start past the end, are refused before anything is sent, which is why
  // m_sLast is still empty.
  EXPECT_FALSE(m_scores->GetEntriesFromServer("casual_1", 0, 20, nullptr, 0));
  EXPECT_FALSE(m_scores->GetEntriesFromServer("casual_1", 5, 4, nullptr, 0));
  EXPECT_EQ(m_server.m_sLast, "");

  char out[256];
  ASSERT_TRUE(m_scores->GetEntriesFromServer("casual_1", 1, 20, out, sizeof(out)));
  EXPECT_EQ(m_server.m_sLast, "action=getscores&board=casual_1&game=gw2&version=1.0&start=1&end=20");
  EXPECT_STREQ(out, "retval=ok&name[1]=Ann\\046Bo&score[1]=1500&win[1]=TRUE&");
  char name[64];
  ASSERT_TRUE(m_scores->GetEntryItem(1, "name", name, sizeof(name)));
  EXPECT_STREQ(name, "Ann&Bo");
  EXPECT_EQ(m_scores->GetEntryItemInt64(1, "score", 0), 1500);
  EXPECT_TRUE(m_scores->GetEntryItemBool(1, "win", false));
  EXPECT_EQ(m_scores->GetEntryItemInt(2, "score", -1), -1);

  ASSERT_TRUE(m_scores->AddEntryItem(1, "name", "Cy"));
  int rank = 0;
  ASSERT_TRUE(m_scores->PostEntriesToServer("casual_1", nullptr, 0, 2, &rank));
  // The stored items go first, followed by the action fields.
  EXPECT_EQ(m_server.m_sLast, "name[1]=Cy&action=addscores&game=gw2&board=casual_1&version=1.0");
  // "rank[2]" is read as its own key, never out of "dailyrank[2]".
  EXPECT_EQ(rank, 4);
  // A successful post empties the outgoing items.
  EXPECT_EQ(m_scores->GetOutputLength(), 0);

  // Only an exact "ok" is success.
  m_server.m_sAnswer = "retval=okay";
  EXPECT_FALSE(m_scores->GetEntriesFromServer("casual_1", 1, 20, nullptr, 0));
  ASSERT_TRUE(m_scores->AddEntryItem(1, "name", "Di"));
  EXPECT_FALSE(m_scores->PostEntriesToServer("casual_1", nullptr, 0, 1, &rank));
  EXPECT_GT(m_scores->GetOutputLength(), 0) << "refused entries stay for another try";
}

TEST_F(ZepScoresTest, FailedAttemptMovesToTheNextRotatedName) {
  // The rotated names are shared by every client: forget those of the
  // earlier tests, as the game does when it shuts its network down.
  ZepNet_ServerPostTerm();
  EXPECT_EQ(CZepScores::m_sServer, nullptr);
  // A closed address makes every attempt fail at once.
  CZepHTTPPost::SetServerAddress(nettest::ClosedAddress().c_str());
  ASSERT_TRUE(m_scores->Init("boards.example", "", "gw2", "1.0", true));
  ASSERT_NE(CZepScores::m_sServer, nullptr);
  std::string before = CZepScores::m_sServer;
  // The failure moves the shared name to another one under the same suffix.
  EXPECT_FALSE(m_scores->GetEntriesFromServer("daily", 1, 20, nullptr, 0));
  EXPECT_NE(std::string(CZepScores::m_sServer), before);
  EXPECT_NE(std::string(CZepScores::m_sServer).find(".boards.example"), std::string::npos);
  // With the server reachable under every name, the rotated name is used.
  CZepHTTPPost::SetServerAddress(m_server.Address().c_str());
  EXPECT_TRUE(m_scores->GetEntriesFromServer("daily", 1, 20, nullptr, 0));
}

TEST_F(ZepScoresTest, CacheRoundTripsThroughTheProfile) {
  // ScopedGameFolders supplies a temporary config folder for the profile file.
  gwtest::ScopedGameFolders folders;
  std::string ini = folders.ConfigHome() + "/scores.ini";
  ASSERT_TRUE(m_scores->Init("s", "", "gw2", "1.0", false));
  ASSERT_TRUE(m_scores->AddEntryItem(1, "name", "Eve"));
  // The entries are stored under the board name as the key, in the given section, and a second
  // client reads them back together with the board as an input item.
  ASSERT_TRUE(m_scores->WriteEntriesToIni("casual_2", ini.c_str(), "Scores"));
  CZepScores other;
  ASSERT_TRUE(other.Init("s", "", "gw2", "1.0", false));
  ASSERT_TRUE(other.GetEntriesFromIni("casual_2", ini.c_str(), "Scores"));
  char name[32];
  ASSERT_TRUE(other.GetEntryItem(1, "name", name, sizeof(name)));
  EXPECT_STREQ(name, "Eve");
  char board[32];
  ASSERT_TRUE(other.GetInputItem("board", board, sizeof(board)));
  EXPECT_STREQ(board, "casual_2");
  // Missing, or text that does not decipher: false and no entries.
  EXPECT_FALSE(other.GetEntriesFromIni("casual_3", ini.c_str(), "Scores"));
  ASSERT_TRUE(WritePrivateProfileString("Scores", "casual_4", "not enciphered at all", ini.c_str()));
  EXPECT_FALSE(other.GetEntriesFromIni("casual_4", ini.c_str(), "Scores"));
  EXPECT_FALSE(other.GetEntryItem(1, "name", name, sizeof(name)));
}

}  // namespace
