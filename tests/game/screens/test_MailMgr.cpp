// The letters of a game: the mail file's keys and limits, the choice of a
// letter for a level (a triggered one first, else a random walk that wraps
// round), and the saved record with its trigger goals, short and damaged
// records failing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/screens/MailMgr.h"
#include "game/sim/GoalBase.h"
#include "game/sim/Player.h"
#include "lib/info/ZepInfo.h"
#include "lib/std/ZepRand.h"
#include "platform/ByteOrder.h"

namespace {

void AddFromText(CMailMgr& mgr, const std::string& text) {
  CZepInfo info;
  ASSERT_TRUE(info.LoadFromBuf(text.c_str(), (int)text.size()));
  mgr.AddItemsFromInfo(info);
}

class MailMgrTest : public ::testing::Test {
 protected:
  void TearDown() override {
    m_Mgr.Term();
    g_Player.Clear();
  }
  CMailMgr m_Mgr;
};

TEST_F(MailMgrTest, TheFileGivesEachNamedLetterOnceWithItsDefaults) {
  AddFromText(m_Mgr,
              "[Plain]\nText=Hello town\n"
              "[Full]\nText=A cheque\nMoney=750\nMinLevel=8\nMaxLevel=12\nFontAdj=-40\n"
              "[ZeroMax]\nText=Up to 99\nMaxLevel=0\n"
              "[NoText]\nMoney=5\n"
              "[Trigger]\nText=When rich\nTriggerGoal_Type=money\nTriggerGoal_Data1=5000\n"
              "[BadWord]\nText=Plain after all\nTriggerGoal_Type=NOSUCHGOAL\n"
              // The same letter again (as a language's meta file and the
              // archive both give it): read once, with its first values.
              "[Plain]\nText=Hello again\nMoney=9\n");
  ASSERT_EQ(5, m_Mgr.GetNumItems()) << "the element without text does not count";
  struct Case {
    const char* sText;
    int nMoney, nMin, nMax, nAdj;
    bool bTrigger;
  } cases[] = {
      {"Hello town", 0, 0, 9999, 0, false}, {"A cheque", 750, 8, 12, -40, false}, {"Up to 99", 0, 0, 99, 0, false},
      {"When rich", 0, 0, 9999, 0, true},   {"Plain after all", 0, 0, 9999, 0, false},
  };
  for (int i = 0; i < 5; i++) {
    const CMailItem* p = m_Mgr.GetItem(i);
    const Case& c = cases[i];
    EXPECT_STREQ(c.sText, p->GetString());
    EXPECT_EQ(c.nMoney, p->GetMoney()) << c.sText;
    EXPECT_EQ(c.nMin, p->GetMinLevel()) << c.sText;
    EXPECT_EQ(c.nMax, p->GetMaxLevel()) << c.sText;
    EXPECT_EQ(c.nAdj, p->GetFontAdj()) << c.sText;
    EXPECT_EQ(c.bTrigger, p->ExistTrigger()) << c.sText;
  }
  EXPECT_EQ(GOAL_MONEY, m_Mgr.GetItem(3)->GetTrigger()->GetType());

  // At most 200 letters; a text longer than a letter holds is cut.
  std::string many;
  for (int i = 0; i < 210; i++) many += "[L" + std::to_string(i) + "]\nText=" + std::string(600, 'x') + "\n";
  AddFromText(m_Mgr, many);
  EXPECT_EQ(MAIL_MAX_ITEMS, m_Mgr.GetNumItems());
  EXPECT_EQ(511u, strlen(m_Mgr.GetItem(199)->GetString()));
  EXPECT_EQ(nullptr, m_Mgr.AddItem("one more", 0, 0, 0, 0));
  EXPECT_EQ(nullptr, CMailMgr().AddItem(nullptr, 0, 0, 0, 0));
}

TEST_F(MailMgrTest, ATriggeredLetterComesFirstElseTheWalkFromARandomStart) {
  AddFromText(m_Mgr,
              "[Early]\nText=a\nMinLevel=1\nMaxLevel=7\n"
              "[Eight]\nText=b\nMinLevel=8\nMaxLevel=8\n"
              "[Rich]\nText=c\nMinLevel=8\nTriggerGoal_Type=MONEY\nTriggerGoal_Data1=5000\n"
              "[Late]\nText=d\nMinLevel=9\n"
              "[Any]\nText=e\n");
  // Level ranges include both ends.
  EXPECT_EQ(nullptr, m_Mgr.GetTriggeredItemForLevel(8)) << "the goal is not met";
  for (int nLevel : {7, 8, 9}) {
    for (unsigned nSeed = 1; nSeed < 40; nSeed++) {
      // Where the walk starts: the same draw the manager makes.
      Zep_srand(nSeed);
      const int nStart = Zep_GetRandom(0, m_Mgr.GetNumItems() - 1);
      const CMailItem* pExpected = nullptr;
      for (int n = 0; n < 5 && !pExpected; n++) {
        const CMailItem* p = m_Mgr.GetItem((nStart + n) % 5);
        if (!p->ExistTrigger() && p->IsForLevel(nLevel)) pExpected = p;
      }
      Zep_srand(nSeed);
      EXPECT_EQ(pExpected, m_Mgr.GetRandomUnusedItemForLevel(nLevel)) << "level " << nLevel << " seed " << nSeed;
    }
  }
  // The goal met: the triggered letter wins on its levels only.
  g_Player.AddMoney(5000 - g_Player.GetMoney(), false);
  EXPECT_EQ(m_Mgr.GetItem(2), m_Mgr.GetRandomUnusedItemForLevel(8));
  EXPECT_EQ(m_Mgr.GetItem(2), m_Mgr.GetTriggeredItemForLevel(20));
  EXPECT_EQ(nullptr, m_Mgr.GetTriggeredItemForLevel(7));
  // Read letters never come again; with all read, none comes.
  m_Mgr.GetItem(2)->IncUseCount();
  EXPECT_EQ(nullptr, m_Mgr.GetTriggeredItemForLevel(8));
  m_Mgr.GetItem(1)->IncUseCount();
  m_Mgr.GetItem(4)->IncUseCount();
  EXPECT_EQ(nullptr, m_Mgr.GetRandomUnusedItemForLevel(8));
  EXPECT_EQ(m_Mgr.GetItem(3), m_Mgr.GetRandomUnusedItemForLevel(9));
  EXPECT_EQ(nullptr, CMailMgr().GetRandomUnusedItemForLevel(8));

  // The developer's stepping: letter 0, then the cursor on to the end.
  EXPECT_EQ(m_Mgr.GetItem(0), m_Mgr.GetFirstItem());
  for (int i = 0; i < 5; i++) EXPECT_EQ(m_Mgr.GetItem(i), m_Mgr.GetNextItem());
  EXPECT_EQ(nullptr, m_Mgr.GetNextItem());
}

TEST_F(MailMgrTest, TheRecordRoundTripsWithTriggersAndBadRecordsFail) {
  AddFromText(m_Mgr,
              "[One]\nText=Thank you\nMoney=500\nMinLevel=8\nMaxLevel=20\nFontAdj=30\n"
              "[Two]\nText=When rich\nTriggerGoal_Type=MONEY\nTriggerGoal_Data1=5000\n"
              "[Three]\nText=Hello\n");
  m_Mgr.GetItem(0)->IncUseCount();
  m_Mgr.GetNextItem();
  std::vector<BYTE> buf(8 * 1024, 0xCD);
  BYTE* pEnd = m_Mgr.Save(buf.data(), buf.data() + buf.size());
  ASSERT_NE(nullptr, pEnd);
  buf.resize(pEnd - buf.data());
  EXPECT_EQ(3u, ReadLE32(buf.data()));
  EXPECT_EQ(1u, ReadLE32(buf.data() + 4));
  // The first letter: text field, then money, levels, font, use count.
  const BYTE* p = buf.data() + 8 + MAIL_TEXT_FIELD;
  const uint32_t aryWords[] = {500, 8, 20, 30, 1, 0};
  for (int i = 0; i < 6; i++) EXPECT_EQ(aryWords[i], ReadLE32(p + 4 * i)) << "word " << i;

  CMailMgr other;
  ASSERT_EQ(buf.data() + buf.size(), other.Load(buf.data(), buf.data() + buf.size()));
  EXPECT_EQ(3, other.GetNumItems());
  EXPECT_EQ(1, other.GetCursor());
  EXPECT_STREQ("Thank you", other.GetItem(0)->GetString());
  EXPECT_TRUE(other.GetItem(0)->IsUsed());
  ASSERT_TRUE(other.GetItem(1)->ExistTrigger());
  EXPECT_EQ(GOAL_MONEY, other.GetItem(1)->GetTrigger()->GetType());
  std::vector<BYTE> again(buf.size() + 16);
  ASSERT_EQ(again.data() + buf.size(), other.Save(again.data(), again.data() + again.size()));
  EXPECT_TRUE(std::equal(buf.begin(), buf.end(), again.begin()));

  // Short records, too many letters, a bad trigger: the load fails and
  // leaves no letters behind.
  for (size_t n : {size_t(0), size_t(7), size_t(8 + 100), buf.size() - 1})
    EXPECT_EQ(nullptr, other.Load(buf.data(), buf.data() + n)) << "length " << n;
  auto Patched = [&](size_t nOffset, uint32_t v) {
    std::vector<BYTE> b = buf;
    for (int i = 0; i < 4; i++) b[nOffset + i] = BYTE(v >> (8 * i));
    return b;
  };
  const size_t nSecond = 8 + MAIL_ITEM_RECORD_BYTES;
  for (const std::vector<BYTE>& b : {Patched(0, 201), Patched(0, 0xFFFFFFFF), Patched(nSecond + MAIL_TEXT_FIELD + 20, 7),
                                     Patched(nSecond + MAIL_ITEM_RECORD_BYTES, 999)}) {
    EXPECT_EQ(nullptr, other.Load(b.data(), b.data() + b.size()));
    EXPECT_EQ(0, other.GetNumItems());
  }
  // A text without its end is ended within what a letter holds.
  std::vector<BYTE> b = buf;
  memset(b.data() + 8, 'y', MAIL_TEXT_FIELD);
  ASSERT_NE(nullptr, other.Load(b.data(), b.data() + b.size()));
  EXPECT_EQ(511u, strlen(other.GetItem(0)->GetString()));
}

}  // namespace
