/*
 * Tests CZepNetScoresLocal, a leaderboard client that builds outgoing entries as
 * "name[index]=value&" text, parses received text of the same shape and stores an encrypted copy
 * in a profile file. The fixture initializes the client with a host, a servlet path and identity
 * strings, and ScopedGameFolders provides the folder where the profile file is written. The tests
 * cover escaping and size limits when adding items, reading and unescaping received items, and a
 * round trip through the stored copy. They also cover the codes that server requests return when
 * there is no network.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "lib/encrypt/ZepEncrypt.h"
#include "lib/scores/ZepNetScoresLocal.h"
#include "platform/Profile.h"
#include "tests/support/TestEnv.h"

namespace {

class LocalScores : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_client.Init(nullptr, "scores.example.invalid", "/ZepLeaderBoard1Servlet/ZepLeaderBoard1Servlet",
                              "gwd2", "v1.2.unl.mac (build)", "english", "northamerica", 0, "", "7"));
  }
  gwtest::ScopedGameFolders m_folders;
  CZepNetScoresLocal m_client;
};

TEST_F(LocalScores, ItemsAreIndexedAndEscaped) {
  // Index 0 is refused and leaves the output empty, while -1 is accepted.
  EXPECT_FALSE(m_client.AddEntryItem(0, "n", "x"));
  EXPECT_EQ("", m_client.GetOutputEntries());
  EXPECT_TRUE(m_client.AddEntryItem(-1, "n", "x"));
  EXPECT_TRUE(m_client.AddEntryItem(1, "n", "a&b=c"));
  EXPECT_TRUE(m_client.AddEntryItem(2, "t", 42));
  EXPECT_TRUE(m_client.AddEntryItem(2, "g", (int64_t)-130000000000000LL));
  EXPECT_TRUE(m_client.AddEntryItem(2, "b", true));
  // & and = become a backslash followed by three octal digits, and true is written as "true".
  EXPECT_EQ("n[-1]=x&n[1]=a\\046b\\075c&t[2]=42&g[2]=-130000000000000&b[2]=true&", m_client.GetOutputEntries());
  // Names may be up to 256 characters and values up to 98304; one more character is refused.
  EXPECT_TRUE(m_client.AddEntryItem(3, std::string(256, 'n').c_str(), "x"));
  EXPECT_FALSE(m_client.AddEntryItem(3, std::string(257, 'n').c_str(), "x"));
  EXPECT_TRUE(m_client.AddEntryItem(3, "v", std::string(98304, 'v').c_str()));
  EXPECT_FALSE(m_client.AddEntryItem(3, "v", std::string(98305, 'v').c_str()));
  m_client.RemoveOutputEntries();
  EXPECT_EQ("", m_client.GetOutputEntries());

  // An item that would pass the end of the entry buffer is refused whole.
  std::string big(98304, 'v');
  EXPECT_TRUE(m_client.AddEntryItem(1, "v", big.c_str()));
  EXPECT_TRUE(m_client.AddEntryItem(2, "v", big.c_str()));
  // After two 98304-byte items, a third would not fit, so it is refused and the output length
  // stays the same.
  const size_t used = m_client.GetOutputEntries().size();
  EXPECT_FALSE(m_client.AddEntryItem(3, "v", big.c_str()));
  EXPECT_EQ(used, m_client.GetOutputEntries().size());
  // Sized so the output ends exactly at ZEPNETSCORES_ENTRIES_SIZE - 1 characters; after that, even
  // a one-character item is refused.
  std::string fits(ZEPNETSCORES_ENTRIES_SIZE - 1 - used - strlen("w[4]=&"), 'w');
  EXPECT_TRUE(m_client.AddEntryItem(4, "w", fits.c_str()));
  EXPECT_EQ(ZEPNETSCORES_ENTRIES_SIZE - 1u, m_client.GetOutputEntries().size());
  EXPECT_FALSE(m_client.AddEntryItem(5, "x", "1"));
  m_client.RemoveOutputEntries();

  // A backslash, brackets and each byte of a two-byte UTF-8 character are also written as octal
  // escapes, one per byte.
  EXPECT_TRUE(m_client.AddEntryItem(1, "v", "\\[]\xC3\xA9"));
  EXPECT_EQ("v[1]=\\\\\\133\\135\\303\\251&", m_client.GetOutputEntries());
}

TEST_F(LocalScores, ReadingReceivedItems) {
  m_client.SetInputEntries("name[1]=Ann\\046Bo&t[1]=12abc&b[1]=TRUE&c[1]=yes&z[1]=&big[1]=130000000000000&");
  char text[32];
  EXPECT_TRUE(m_client.GetEntryItem(1, "name", text, sizeof(text)));
  EXPECT_STREQ("Ann&Bo", text);
  // "12abc" reads as 12 from its leading digits; index 2 has no t, so the default 5 is returned.
  EXPECT_EQ(12, m_client.GetEntryItemInt(1, "t", 5));
  EXPECT_EQ(5, m_client.GetEntryItemInt(2, "t", 5));
  EXPECT_EQ(7, m_client.GetEntryItemInt(1, "z", 7));  // empty reads as missing
  EXPECT_TRUE(m_client.GetEntryItemBool(1, "b", false));
  // TRUE reads as true but yes reads as false.
  EXPECT_FALSE(m_client.GetEntryItemBool(1, "c", true));
  EXPECT_EQ(130000000000000LL, m_client.GetEntryItemInt64(1, "big", 0));
  EXPECT_FALSE(m_client.GetEntryItem(0, "name", text, sizeof(text)));
  CZepNetScoresLocal idle;
  // A client that was never initialized returns 0 rather than the default.
  EXPECT_EQ(0, idle.GetEntryItemInt(1, "t", 5));

  // A key counts only where an item starts.
  struct {
    const char* reply;
    const char* key;
    const char* value;  // null: not found
  } cases[] = {
      {"dailyrank[2]=5&rank[2]=9", "rank[2]", "9"},
      {"dailyrank[2]=5", "rank[2]", nullptr},
      {"rank[2]=9&dailyrank[2]=5", "dailyrank[2]", "5"},
      {"retval=ok&rank=3", "rank", "3"},
      {"xrank=1&rank=", "rank", nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.value != nullptr, CZepNetScoresLocal::GetItemFromBuffer(c.reply, c.key, text, sizeof(text)))
        << c.reply;
    if (c.value) {
      EXPECT_STREQ(c.value, text) << c.reply;
    }
  }
}

TEST_F(LocalScores, StoredCopyRoundTripsThroughTheCipher) {
  m_client.AddEntryItem(1, "name", "Ann & Bo");
  m_client.AddEntryItem(1, "gameend", (int64_t)134000000000000000LL);
  // Writing to the profile file also appends the game, board, version, region, language and
  // channel fields to the outgoing text.
  ASSERT_TRUE(m_client.WriteEntriesToIni("casual_1", "Gablewood2.ini", "Scores"));
  // The outgoing text keeps the header it was stored with.
  const std::string& out = m_client.GetOutputEntries();
  EXPECT_NE(std::string::npos,
            out.find("&game=gwd2&board=casual_1&version=v1.2.unl.mac (build)&region=northamerica&language=english"
                     "&channelid=7"));
  char stored[4096];
  GetPrivateProfileString("Scores", "casual_1", "", stored, sizeof(stored), nullptr);
  // The stored value is a decrypt request followed by cipher text, so the name does not appear in
  // plain text.
  EXPECT_EQ(0, std::string(stored).find("action=decrypt&type=zepenc1&key=0&data="));
  EXPECT_EQ(std::string::npos, std::string(stored).find("Ann"));

  CZepNetScoresLocal reader;
  // A second client with other settings reads the stored copy back and recovers the escaped name
  // and the 64-bit value.
  ASSERT_TRUE(reader.Init(nullptr, "", "/", "gwd2", "v", nullptr, nullptr, 0, nullptr, nullptr));
  ASSERT_TRUE(reader.GetEntriesFromIni("casual_1", "Gablewood2.ini", "Scores"));
  char text[32];
  ASSERT_TRUE(reader.GetEntryItem(1, "name", text, sizeof(text)));
  EXPECT_STREQ("Ann & Bo", text);
  EXPECT_EQ(134000000000000000LL, reader.GetEntryItemInt64(1, "gameend", 0));

  // Data that cannot be deciphered fails and leaves the input empty; a key that is missing from
  // the file also fails.
  WritePrivateProfileString("Scores", "casual_2", "action=decrypt&type=zepenc1&key=0&data=zzzz", nullptr);
  EXPECT_FALSE(reader.GetEntriesFromIni("casual_2", "Gablewood2.ini", "Scores"));
  EXPECT_EQ("", reader.GetInputEntries());
  EXPECT_FALSE(reader.GetEntriesFromIni("casual_3", "Gablewood2.ini", "Scores"));
}

TEST_F(LocalScores, ServerRequestsAreRefusedWithoutANetwork) {
  // Checks run in this order: no entries, then an empty board, then the refusal that the local
  // client always gives.
  EXPECT_EQ(ZEPNETSCORES_NO_ENTRIES, m_client.BeginPutToServer("b", nullptr, 0, 0, nullptr, 0, nullptr));
  m_client.AddEntryItem(1, "name", "Ann");
  EXPECT_EQ(ZEPNETSCORES_BAD_BOARD, m_client.BeginPutToServer("", nullptr, 0, 0, nullptr, 0, nullptr));
  EXPECT_EQ(ZEPNETSCORES_REFUSED, m_client.BeginPutToServer("b", nullptr, 0, 0, nullptr, 0, nullptr));
  // A first rank of 0, or a first rank after the last, is a bad board; a valid range is then
  // refused.
  EXPECT_EQ(ZEPNETSCORES_BAD_BOARD,
            m_client.BeginGetFromServer("b", 0, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_BAD_BOARD,
            m_client.BeginGetFromServer("b", 5, 4, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_REFUSED,
            m_client.BeginGetFromServer("b", 1, 20, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0));
  EXPECT_EQ(ZEPNETSCORES_NOTHING_PENDING, m_client.UpdateServerComm());
  CZepNetScoresLocal idle;
  // A client that was never initialized reports that, and Init fails with a null host.
  EXPECT_EQ(ZEPNETSCORES_NOT_INITIALIZED, idle.UpdateServerComm());
  EXPECT_FALSE(idle.Init(nullptr, nullptr, "/", "g", "v", nullptr, nullptr, 0, nullptr, nullptr));
}

}  // namespace
